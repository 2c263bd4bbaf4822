#include "platform/audio/AudioDecoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/AudioLibrary.h"

namespace {

// ---- libsndfile: WAV, AIFF, OGG and the rest of its formats ----

class TSndFileDecoder final : public TAudioDecoder {
public:
    TSndFileDecoder(SNDFILE* File, const SF_INFO& Info) : FFile(File), FChannels(Info.channels) {
        FSampleRate = Info.samplerate;
        FFrames = Info.frames;
    }
    ~TSndFileDecoder() override { sf_close(FFile); }

    bool Seek(std::int64_t Frame) override {
        if (Frame < 0 || Frame > FFrames) return false;
        return sf_seek(FFile, Frame, SEEK_SET) == Frame;
    }

    std::int64_t Read(float* Stereo, std::int64_t Count) override {
        if (FChannels == 2) return std::max<sf_count_t>(0, sf_readf_float(FFile, Stereo, Count));
        FBuffer.resize(static_cast<size_t>(Count) * FChannels);
        const sf_count_t n = std::max<sf_count_t>(0, sf_readf_float(FFile, FBuffer.data(), Count));
        for (sf_count_t i = 0; i < n; ++i) {
            const float* in = FBuffer.data() + i * FChannels;
            // Mono plays on both sides; more channels keep their first two.
            Stereo[2 * i] = in[0];
            Stereo[2 * i + 1] = FChannels == 1 ? in[0] : in[1];
        }
        return n;
    }

private:
    SNDFILE* FFile;
    int FChannels;
    std::vector<float> FBuffer;
};

// ---- libvorbisfile: Ogg Vorbis, whose seeking in libsndfile misses the frame ----

class TVorbisDecoder final : public TAudioDecoder {
public:
    ~TVorbisDecoder() override {
        if (FOpen) ov_clear(&FFile);  // closes the FILE as well
        else if (FStream) std::fclose(FStream);
    }

    // Takes Fd over; false when it holds no Vorbis stream.
    bool Open(int Fd) {
        FStream = ::fdopen(Fd, "rb");
        if (!FStream) {
            ::close(Fd);
            return false;
        }
        if (ov_open_callbacks(FStream, &FFile, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) return false;
        FOpen = true;
        const vorbis_info* info = ov_info(&FFile, -1);
        const ogg_int64_t total = ov_pcm_total(&FFile, -1);
        if (!info || info->rate <= 0 || info->channels <= 0 || total <= 0) return false;
        FSampleRate = int(info->rate);
        FFrames = total;
        return true;
    }

    bool Seek(std::int64_t Frame) override {
        if (Frame < 0 || Frame > FFrames) return false;
        return ov_pcm_seek(&FFile, Frame) == 0;
    }

    std::int64_t Read(float* Stereo, std::int64_t Count) override {
        std::int64_t total = 0;
        while (total < Count) {
            float** pcm = nullptr;
            int section = 0;
            const long n = ov_read_float(&FFile, &pcm, int(std::min<std::int64_t>(Count - total, 4096)), &section);
            if (n == OV_HOLE) continue;  // a gap in the stream: go on after it
            if (n <= 0) break;
            const int channels = ov_info(&FFile, section)->channels;
            for (long i = 0; i < n; ++i) {
                Stereo[2 * (total + i)] = pcm[0][i];
                Stereo[2 * (total + i) + 1] = channels == 1 ? pcm[0][i] : pcm[1][i];
            }
            total += n;
        }
        return total;
    }

private:
    FILE* FStream = nullptr;
    OggVorbis_File FFile{};
    bool FOpen = false;
};

// ---- Our own walk over the frames of an MP3 ----
//
// libmpg123's full scan takes every frame through its whole input machinery, which costs several
// times reading the file. Nearly every MP3 is one unbroken run of layer III frames between its
// tags: for such a file a walk over the frame headers finds the same frames, so the same length
// and seek index, at about the cost of reading the file once. Whatever the walk cannot vouch for
// (junk between frames, a cut last frame, a change of version or sample rate, other layers, free
// format, bytes after the frames in which libmpg123 could find one more frame) goes to the
// library's own scan, so the length is always the number of samples that decoding gives.

struct TLayer3Header {
    unsigned Stream = 0;  // version, sample-rate and mono bits: the same in every frame of a stream
    int Bytes = 0;
    int Samples = 0;
    int SideInfo = 0;  // bytes of side information after the header and its checksum
    bool Crc = false;
};

bool ParseLayer3Header(const unsigned char* p, TLayer3Header& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0: MPEG 2.5, 1: reserved, 2: MPEG 2, 3: MPEG 1
    const int layer = (p[1] >> 1) & 3;    // 1: layer III
    const int bitrate = p[2] >> 4, rate = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3 || (p[3] & 3) == 2) return false;
    static constexpr int kBitrates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int kBitrates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int kRates[] = {44100, 48000, 32000};
    const int sampleRate = kRates[rate] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const bool mono = (p[3] >> 6) == 3;
    const int padding = (p[2] >> 1) & 1;
    h.Stream = (unsigned(p[1]) & 0x18) << 8 | (unsigned(p[2]) & 0x0C) | (mono ? 1u : 0u);
    h.Crc = (p[1] & 1) == 0;
    if (version == 3) {
        h.Bytes = 144000 * kBitrates1[bitrate] / sampleRate + padding;
        h.Samples = 1152;
        h.SideInfo = mono ? 17 : 32;
    } else {
        h.Bytes = 72000 * kBitrates2[bitrate] / sampleRate + padding;
        h.Samples = 576;
        h.SideInfo = mono ? 9 : 17;
    }
    return true;
}

// The frame count of a Xing/Info header in a first frame (Head holds its first bytes); -1 when
// the frame holds no such header or the header gives no count.
std::int64_t InfoHeaderFrames(const unsigned char* Head, size_t Size, const TLayer3Header& h) {
    const size_t at = 4 + (h.Crc ? 2 : 0) + size_t(h.SideInfo);
    if (at + 12 > Size) return -1;
    const unsigned char* x = Head + at;
    if (std::memcmp(x, "Xing", 4) != 0 && std::memcmp(x, "Info", 4) != 0) return -1;
    auto be32 = [](const unsigned char* b) { return std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]; };
    if ((be32(x + 4) & 1) == 0) return -1;
    return be32(x + 8);
}

struct TFrameWalk {
    std::vector<off_t> Offsets;  // of every frame, the first one at the start of the audio
    TLayer3Header First;  // every frame has its stream parameters and number of samples
    unsigned char FirstHead[64] = {};  // the first bytes of the first frame
};

ssize_t PreadFully(int Fd, unsigned char* Out, size_t Bytes, off_t At) {
    size_t done = 0;
    while (done < Bytes) {
        const ssize_t n = ::pread(Fd, Out + done, Bytes - done, At + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return ssize_t(done);
}

// Walks the frames of the file on Fd (Size bytes) with Buffer as scratch space, without moving
// the descriptor's offset. False when the file is not one clean run of layer III frames: after
// an ID3v2 tag (and zero bytes of padding) the frames must follow one another with the same
// stream parameters, and the bytes after the last whole frame must hold nothing that begins like
// a frame header.
bool WalkMpegFrames(int Fd, off_t Size, unsigned char* Buffer, size_t BufferSize, TFrameWalk& Walk) {
    ssize_t got = PreadFully(Fd, Buffer, std::min<size_t>(BufferSize, size_t(Size)), 0);
    if (got < 10) return false;
    off_t pos = 0;
    const unsigned char* b = Buffer;
    if (std::memcmp(b, "ID3", 3) == 0 && b[3] != 0xFF && b[4] != 0xFF && ((b[6] | b[7] | b[8] | b[9]) & 0x80) == 0) {
        const off_t body = off_t(b[6]) << 21 | off_t(b[7]) << 14 | off_t(b[8]) << 7 | off_t(b[9]);
        pos = 10 + body + ((b[5] & 0x10) ? 10 : 0);
    }
    // The run of frames, chunk by chunk: a chunk is read again from the first header it lacks.
    off_t bufferAt = 0;  // the file offset of Buffer[0]; got bytes are there
    bool first = true;
    for (;;) {
        if (pos + 4 > bufferAt + got) {
            got = PreadFully(Fd, Buffer, BufferSize, pos);
            if (got < 0) return false;
            bufferAt = pos;
        }
        size_t local = size_t(pos - bufferAt);
        const size_t from = local;
        if (first) {
            while (local < size_t(got) && Buffer[local] == 0) ++local;  // padding after the tag
        }
        bool stop = false;
        while (local + 4 <= size_t(got)) {
            TLayer3Header h;
            const off_t at = bufferAt + off_t(local);
            if (!ParseLayer3Header(Buffer + local, h) || at + h.Bytes > Size) {
                stop = true;
                break;
            }
            if (first) {
                Walk.First = h;
                std::memcpy(Walk.FirstHead, Buffer + local, std::min(sizeof Walk.FirstHead, size_t(got) - local));
                first = false;
            } else if (h.Stream != Walk.First.Stream) {
                stop = true;
                break;
            }
            Walk.Offsets.push_back(at);
            local += size_t(h.Bytes);
        }
        // Every frame fits in the file, so pos stays inside it.
        pos = bufferAt + off_t(local);
        if (stop || first || local == from || pos + 4 > Size) break;
    }
    if (Walk.Offsets.empty()) return false;
    // What follows the frames (tags, or a cut frame) must give libmpg123 nothing to find either.
    for (off_t at = pos; at + 1 < Size;) {
        got = PreadFully(Fd, Buffer, BufferSize, at);
        if (got < 2) return false;
        for (ssize_t i = 0; i + 1 < got; ++i)
            if (Buffer[i] == 0xFF && (Buffer[i + 1] & 0xE0) == 0xE0) return false;
        at += off_t(got) - 1;  // the last byte again, with the one after it
    }
    return true;
}

// ---- libmpg123: MP3 ----

// A buffered reader over a file descriptor for libmpg123: the full scan at open reads every frame
// header, and small reads straight from the descriptor would cost a system call each.
struct TBufferedFile {
    int Fd = -1;
    static constexpr size_t kSize = 256 * 1024;
    std::unique_ptr<unsigned char[]> Buffer{new unsigned char[kSize]};  // not zeroed: only read into
    size_t Begin = 0, End = 0;  // unread bytes in Buffer
    off_t FilePos = 0;          // file offset of Buffer[End]

    static ssize_t Read(void* Handle, void* Out, size_t Bytes) {
        auto* f = static_cast<TBufferedFile*>(Handle);
        auto* out = static_cast<unsigned char*>(Out);
        size_t done = 0;
        while (done < Bytes) {
            if (f->Begin == f->End) {
                if (Bytes - done >= kSize) {
                    const ssize_t n = ::read(f->Fd, out + done, Bytes - done);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) return done > 0 ? ssize_t(done) : n;
                    f->FilePos += n;
                    done += size_t(n);
                    continue;
                }
                const ssize_t n = ::read(f->Fd, f->Buffer.get(), kSize);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return done > 0 ? ssize_t(done) : n;
                f->Begin = 0;
                f->End = size_t(n);
                f->FilePos += n;
            }
            const size_t take = std::min(Bytes - done, f->End - f->Begin);
            std::memcpy(out + done, f->Buffer.get() + f->Begin, take);
            f->Begin += take;
            done += take;
        }
        return ssize_t(done);
    }

    static off_t Seek(void* Handle, off_t Offset, int Whence) {
        auto* f = static_cast<TBufferedFile*>(Handle);
        const off_t current = f->FilePos - off_t(f->End - f->Begin);
        off_t target = Offset;
        if (Whence == SEEK_CUR) target = current + Offset;
        if (Whence == SEEK_END) {
            const off_t end = ::lseek(f->Fd, 0, SEEK_END);
            if (end < 0) return -1;
            f->Begin = f->End = 0;
            f->FilePos = end;
            target = end + Offset;
        }
        if (target < 0) return -1;
        // Inside the buffer: no system call.
        const off_t bufferStart = f->FilePos - off_t(f->End);
        if (f->End > 0 && target >= bufferStart && target <= f->FilePos) {
            f->Begin = size_t(target - bufferStart);
            return target;
        }
        const off_t r = ::lseek(f->Fd, target, SEEK_SET);
        if (r < 0) return -1;
        f->Begin = f->End = 0;
        f->FilePos = r;
        return r;
    }

    static void Cleanup(void* Handle) {
        auto* f = static_cast<TBufferedFile*>(Handle);
        if (f->Fd >= 0) ::close(f->Fd);
        f->Fd = -1;
    }
};

class TMpg123Decoder final : public TAudioDecoder {
public:
    ~TMpg123Decoder() override {
        if (FHandle) {
            mpg123_close(FHandle);
            mpg123_delete(FHandle);
        }
        TBufferedFile::Cleanup(&FFile);
    }

    // Opens the file on Fd (taken over) and scans it. Error is an audio-layer error code.
    bool Open(int Fd, TMp3Scan Scan, int& Error) {
        FFile.Fd = Fd;
        struct stat st{};
        if (fstat(Fd, &st) != 0) {
            Error = BASS_ERROR_FILEFORM;
            return false;
        }
        FFileSize = st.st_size;
        // The walk borrows the reader's buffer before libmpg123 reads anything into it.
        TFrameWalk walk;
        const bool walked = Scan == TMp3Scan::FrameWalk &&
                            WalkMpegFrames(Fd, st.st_size, FFile.Buffer.get(), TBufferedFile::kSize, walk);
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        int err = MPG123_OK;
        FHandle = mpg123_new(nullptr, &err);
        if (!FHandle) {
            Error = BASS_ERROR_MEM;
            return false;
        }
        mpg123_param(FHandle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_FORCE_FLOAT,
                     0);
        // An index of every frame, grown in large steps: seeks go straight to the right frame.
        mpg123_param(FHandle, MPG123_INDEX_SIZE, -8192, 0);
        mpg123_format_none(FHandle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i) mpg123_format(FHandle, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_replace_reader_handle(FHandle, &TBufferedFile::Read, &TBufferedFile::Seek, nullptr) != MPG123_OK ||
            mpg123_open_handle(FHandle, &FFile) != MPG123_OK) {
            Error = BASS_ERROR_FILEFORM;
            return false;
        }
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(FHandle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
            encoding != MPG123_ENC_FLOAT_32 || channels != 2) {
            Error = BASS_ERROR_FILEFORM;
            return false;
        }
        off_t length = 0, frames = 0;
        FFrameWalk = walked && TakeWalk(walk, length, frames);
        if (!FFrameWalk) {
            if (mpg123_scan(FHandle) != MPG123_OK) {
                Error = BASS_ERROR_FILEFORM;
                return false;
            }
            length = mpg123_length(FHandle);
            frames = mpg123_framelength(FHandle);
        }
        if (length <= 0 || !LooksLikeMpegAudio(frames)) {
            Error = BASS_ERROR_FILEFORM;
            return false;
        }
        FSampleRate = int(rate);
        FFrames = length;
        if (mpg123_seek(FHandle, 0, SEEK_SET) != 0) {
            Error = BASS_ERROR_FILEFORM;
            return false;
        }
        return true;
    }

    bool UsedFrameWalk() const { return FFrameWalk; }

    bool Seek(std::int64_t Frame) override {
        if (Frame < 0 || Frame > FFrames) return false;
        return mpg123_seek(FHandle, off_t(Frame), SEEK_SET) == off_t(Frame);
    }

    std::int64_t Read(float* Stereo, std::int64_t Count) override {
        std::int64_t total = 0;
        while (total < Count) {
            size_t done = 0;
            const int r = mpg123_read(FHandle, Stereo + 2 * total, size_t(Count - total) * 2 * sizeof(float), &done);
            total += std::int64_t(done / (2 * sizeof(float)));
            if (r == MPG123_NEW_FORMAT) continue;  // the output format is fixed; only the notice
            if (r != MPG123_OK || done == 0) break;
        }
        return total;
    }

private:
    // Hands the walk's frames to libmpg123 as its seek index, when libmpg123 starts at the same
    // frame and would count the same frames: Length (samples as decoding gives them) and Frames.
    bool TakeWalk(TFrameWalk& Walk, off_t& Length, off_t& Frames) {
        off_t* offsets = nullptr;
        off_t step = 0;
        size_t fill = 0;
        if (mpg123_index(FHandle, &offsets, &step, &fill) != MPG123_OK || fill == 0 || !offsets) return false;
        long delay = -1;
        double ignored = 0;
        mpg123_getstate(FHandle, MPG123_ENC_DELAY, &delay, &ignored);
        const std::int64_t infoFrames = InfoHeaderFrames(Walk.FirstHead, sizeof Walk.FirstHead, Walk.First);
        const std::int64_t walked = std::int64_t(Walk.Offsets.size());
        size_t skip = 0;
        if (offsets[0] == Walk.Offsets[0] && infoFrames < 0 && delay < 0) {
            // No info header: what decoding gives is every frame's samples, no delay or padding
            // removed.
            Frames = off_t(walked);
            Length = off_t(walked * Walk.First.Samples);
        } else if (walked > 1 && offsets[0] == Walk.Offsets[1] && infoFrames == walked - 1 &&
                   mpg123_framelength(FHandle) == off_t(infoFrames)) {
            // The first frame is the info header, and its count is right: libmpg123 already
            // knows the length and the encoder's delay and padding, as its scan would leave them.
            skip = 1;
            Frames = off_t(infoFrames);
            Length = mpg123_length(FHandle);
        } else {
            return false;
        }
        return mpg123_set_index(FHandle, Walk.Offsets.data() + skip, 1, Walk.Offsets.size() - skip) == MPG123_OK;
    }

    // Random bytes can hold a few things that look like frame headers. A real MP3 decodes to a
    // steady sequence of frames: demand some of them, or a short file that is one run of frames.
    bool LooksLikeMpegAudio(off_t Frames) {
        mpg123_frameinfo info{};
        if (mpg123_info(FHandle, &info) != MPG123_OK) return false;
        if (Frames <= 0) return false;
        if (Frames >= 8) return true;
        // Under eight frames: every byte of the file (after tags) must belong to them.
        return info.framesize > 0 && off_t(Frames) * (info.framesize + 4) * 2 >= FFileSize;
    }

    mpg123_handle* FHandle = nullptr;
    TBufferedFile FFile;
    off_t FFileSize = 0;
    bool FFrameWalk = false;
};

bool IsMpegContainer(const SF_INFO& Info) { return (Info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG; }

}  // namespace

TDecoderOpenResult OpenAudioDecoder(const std::string& Path, TMp3Scan Scan) {
    TDecoderOpenResult result;
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.Error = BASS_ERROR_FILEOPEN;
        return result;
    }
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.Error = BASS_ERROR_FILEOPEN;
        return result;
    }
    if (st.st_size == 0) {
        ::close(fd);
        result.Error = BASS_ERROR_FILEFORM;
        return result;
    }

    unsigned char magic[4] = {};
    const bool haveMagic = ::pread(fd, magic, 4, 0) == 4;
    if (haveMagic && std::memcmp(magic, "OggS", 4) == 0) {
        const int own = ::dup(fd);
        auto vorbis = std::make_unique<TVorbisDecoder>();
        if (own >= 0 && vorbis->Open(own)) {
            ::close(fd);
            result.Decoder = std::move(vorbis);
            return result;
        }
        // Another codec in an Ogg container: libsndfile may know it.
    }

    // libsndfile knows its formats by their headers. It reads MP3 as well, but its length of a
    // VBR file without an info header is wrong and opening through it costs a second pass: only
    // the containers below go to libsndfile, the rest to libmpg123.
    // Everything else that libsndfile reads is a container with a magic number of its own.
    static const char* const containers[] = {"RIFF", "RIFX", "RF64", "BW64", "FORM", "fLaC", "caff", ".snd", "OggS"};
    bool container = false;
    for (const char* c : containers) container = container || (haveMagic && std::memcmp(magic, c, 4) == 0);
    SF_INFO info{};
    if (SNDFILE* sf = container ? sf_open(Path.c_str(), SFM_READ, &info) : nullptr) {
        if (!IsMpegContainer(info)) {
            ::close(fd);
            if (info.frames <= 0 || info.samplerate <= 0 || info.channels <= 0) {
                sf_close(sf);
                result.Error = BASS_ERROR_FILEFORM;
                return result;
            }
            result.Decoder = std::make_unique<TSndFileDecoder>(sf, info);
            return result;
        }
        sf_close(sf);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        result.Error = BASS_ERROR_FILEOPEN;
        return result;
    }
    auto mp3 = std::make_unique<TMpg123Decoder>();
    int error = BASS_OK;
    if (!mp3->Open(fd, Scan, error)) {  // the decoder owns fd from here on
        result.Error = error;
        return result;
    }
    result.FrameWalk = mp3->UsedFrameWalk();
    result.Decoder = std::move(mp3);
    return result;
}
