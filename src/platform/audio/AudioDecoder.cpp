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
    bool Open(int Fd, int& Error) {
        FFile.Fd = Fd;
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
        if (mpg123_scan(FHandle) != MPG123_OK) {
            Error = BASS_ERROR_FILEFORM;
            return false;
        }
        const off_t length = mpg123_length(FHandle);
        if (length <= 0 || !LooksLikeMpegAudio()) {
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
    // Random bytes can hold a few things that look like frame headers. A real MP3 decodes to a
    // steady sequence of frames: demand some of them, or a short file that is one run of frames.
    bool LooksLikeMpegAudio() {
        mpg123_frameinfo info{};
        if (mpg123_info(FHandle, &info) != MPG123_OK) return false;
        const off_t frames = mpg123_framelength(FHandle);
        if (frames <= 0) return false;
        if (frames >= 8) return true;
        // Under eight frames: every byte of the file (after tags) must belong to them.
        struct stat st{};
        if (fstat(FFile.Fd, &st) != 0) return false;
        return info.framesize > 0 && off_t(frames) * (info.framesize + 4) * 2 >= st.st_size;
    }

    mpg123_handle* FHandle = nullptr;
    TBufferedFile FFile;
};

bool IsMpegContainer(const SF_INFO& Info) { return (Info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG; }

}  // namespace

TDecoderOpenResult OpenAudioDecoder(const std::string& Path) {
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
    if (!mp3->Open(fd, error)) {  // the decoder owns fd from here on
        result.Error = error;
        return result;
    }
    result.Decoder = std::move(mp3);
    return result;
}
