/*
 * Generates a deterministic stereo test signal and encodes it into audio files. FixtureSample
 * computes any frame and channel on its own from the frame index, and both writers fill fixed-size
 * blocks from it, so every format carries the same samples. WriteSoundFileFixture hands
 * interleaved float blocks to libsndfile for WAV, AIFF or Ogg Vorbis. WriteMp3Fixture feeds
 * separate left and right blocks to LAME, flushes the encoder, then optionally writes the Info
 * header. Both return false on any open, encode or write failure, and they still close whatever
 * they opened.
 */
#include "audiofixtures/AudioFixtures.h"

#include <QFile>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <lame/lame.h>
#include <sndfile.h>

float FixtureSample(long long Frame, int Channel, int SampleRate) {
    // Phase of a sweep whose frequency moves between 200 Hz and 4 kHz every 4 s (a triangle).
    const double t = double(Frame) / SampleRate;
    // The frequency rises linearly for 4 s and falls for 4 s, so the pattern repeats every 8 s; k
    // is the slope, 950 Hz per second.
    const double period = 8.0;
    const double cycles = std::floor(t / period);
    const double u = t - cycles * period;
    const double f0 = 200, f1 = 4000, half = period / 2, k = (f1 - f0) / half;
    // Integral of the frequency: whole periods, then the rising or falling half.
    const double perPeriod = (f0 + f1) * half;
    // Each full period adds (200 + 4000) × 4 = 16800 cycles. Example: t = 2 s gives u = 2 and
    // phase 200 × 2 + 950 × 4 / 2 = 2300 cycles, and the frequency there has reached 2100 Hz.
    double phase = cycles * perPeriod;
    if (u < half)
        phase += f0 * u + k * u * u / 2;
    else
        phase += (f0 + f1) * half / 2 + f1 * (u - half) - k * (u - half) * (u - half) / 2;
    // Hashes frame and channel into 32 bits, so the noise is the same on every run and differs
    // between the channels.
    std::uint32_t x = std::uint32_t(Frame * 2654435761u) ^ std::uint32_t(Channel * 40503u);
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // The low 16 bits scaled to about ±0.01; with the amplitudes 0.5 and 0.4, every sample stays
    // well inside ±1.
    const double noise = (double(x & 0xffff) / 65535.0 - 0.5) * 0.02;
    const double pan = Channel == 0 ? 0.5 : 0.4;
    return float(pan * std::sin(2 * M_PI * phase + Channel * 0.7) + noise);
}

bool WriteSoundFileFixture(const QString& Path, TFixtureFormat Format, double Seconds, int SampleRate, int Channels) {
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = Channels;
    switch (Format) {
        case TFixtureFormat::Wav: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
        case TFixtureFormat::Aiff: info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16; break;
        case TFixtureFormat::Ogg: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    }
    SNDFILE* f = sf_open(QFile::encodeName(Path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    // Rounded, so 0.5 s at 44100 Hz is exactly 22050 frames; the last block may be shorter than
    // 4096.
    const long long frames = std::llround(Seconds * SampleRate);
    std::vector<float> block(4096 * size_t(Channels));
    bool ok = true;
    for (long long done = 0; done < frames && ok;) {
        const long long n = std::min<long long>(4096, frames - done);
        for (long long i = 0; i < n; ++i)
            for (int c = 0; c < Channels; ++c) block[size_t(i * Channels + c)] = FixtureSample(done + i, c, SampleRate);
        // libsndfile returns the number of frames written; a short count stops the loop, but the
        // file is still closed below.
        ok = sf_writef_float(f, block.data(), n) == n;
        done += n;
    }
    return sf_close(f) == 0 && ok;
}

bool WriteMp3Fixture(const QString& Path, double Seconds, const TMp3FixtureOptions& Options) {
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, Options.SampleRate);
    lame_set_out_samplerate(lame, Options.SampleRate);
    lame_set_num_channels(lame, Options.Channels);
    lame_set_mode(lame, Options.Channels == 1 ? MONO : JOINT_STEREO);
    if (Options.Vbr) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_quality(lame, 4);
    } else {
        lame_set_VBR(lame, vbr_off);
        lame_set_brate(lame, Options.Bitrate);
    }
    lame_set_quality(lame, 7);  // fast: the fixtures test the decoder, not the encoder
    // The header frame is only reserved during encoding; its contents are written after the flush
    // by lame_mp3_tags_fid.
    lame_set_bWriteVbrTag(lame, Options.InfoHeader ? 1 : 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // Opened for update, because lame_mp3_tags_fid goes back to the start of the file to write the
    // header frame.
    FILE* out = std::fopen(QFile::encodeName(Path).constData(), "w+b");
    if (!out) {
        lame_close(lame);
        return false;
    }
    const long long frames = std::llround(Seconds * Options.SampleRate);
    const int block = 4608;
    std::vector<float> left(block), right(block);
    // LAME's worst-case output for one block, 1.25 bytes per sample plus 7200, so a single encode
    // call always fits.
    std::vector<unsigned char> mp3(size_t(1.25 * block + 7200));
    bool ok = true;
    for (long long done = 0; done < frames && ok;) {
        const int n = int(std::min<long long>(block, frames - done));
        for (int i = 0; i < n; ++i) {
            left[size_t(i)] = FixtureSample(done + i, 0, Options.SampleRate);
            right[size_t(i)] = FixtureSample(done + i, 1, Options.SampleRate);
        }
        // For one channel the right buffer is passed as nullptr and only the left samples are
        // encoded.
        const int bytes = lame_encode_buffer_ieee_float(lame, left.data(), Options.Channels == 2 ? right.data() : nullptr,
                                                        n, mp3.data(), int(mp3.size()));
        // A negative count is a LAME error code, and it ends the loop.
        ok = bytes >= 0 && std::fwrite(mp3.data(), 1, size_t(bytes), out) == size_t(bytes);
        done += n;
    }
    if (ok) {
        // Emits the frames LAME still holds; without this step the end of the signal would be
        // missing from the file.
        const int bytes = lame_encode_flush(lame, mp3.data(), int(mp3.size()));
        ok = bytes >= 0 && std::fwrite(mp3.data(), 1, size_t(bytes), out) == size_t(bytes);
    }
    if (ok && Options.InfoHeader) lame_mp3_tags_fid(lame, out);
    // fclose runs even after a failure, and its own failure also makes the result false.
    ok = std::fclose(out) == 0 && ok;
    lame_close(lame);
    return ok;
}
