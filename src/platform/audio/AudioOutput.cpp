/*
 * Keeps the list of output devices and builds the output streams ("sinks") that pull rendered
 * stereo float frames from a channel. ScanOutputDevices restarts PortAudio and lists each device
 * that has at least one output channel. It adds the silent device when PortAudio fails to start or
 * none of the listed devices opens a probe stream; OutputDevices returns that list until the next
 * scan. MakeAudioSink picks a PortAudio sink or the clock-driven silent sink by the device's
 * Silent flag. The caller then uses Open, Start and Stop, and each sink calls the render function
 * with the monotonic time at which its first frame will be heard.
 */
#include "platform/audio/AudioOutput.h"

#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioLibrary.h"

// Steady-clock seconds as a double. The sinks add their delays to this same base, so heard times
// and positions can be compared directly.
double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// PortAudio is not thread-safe: every call outside the audio callback holds this lock.
std::mutex& PortAudioLock() {
    // A function-local static is built on first use, with thread-safe initialisation, so it exists
    // before any other static needs it.
    static std::mutex m;
    return m;
}

// ALSA and JACK print their probing of every configured device on stderr ("cannot find card",
// "Cannot connect to server socket"). None of it concerns the user: stderr goes to /dev/null
// while PortAudio probes or opens.
class TQuietStderr {
public:
    // Flushing first sends text buffered earlier to the real stderr. Fd 2 is only redirected when
    // both the saved copy and /dev/null could be opened; otherwise stderr is left as it was.
    TQuietStderr() {
        std::fflush(stderr);
        FSaved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (FSaved >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    // Flushing again sends text written inside the quiet window to /dev/null rather than to the
    // restored stderr later. Then the saved descriptor is put back and its copy closed.
    ~TQuietStderr() {
        std::fflush(stderr);
        if (FSaved >= 0) {
            ::dup2(FSaved, 2);
            ::close(FSaved);
        }
    }

private:
    int FSaved = -1;
};

// True after a successful Pa_Initialize. It is read and written only with PortAudioLock held, and
// gates every use of PortAudio's device list.
bool gPortAudioUp = false;

// With PortAudioLock held.
void RestartPortAudioLocked() {
    // PortAudio's JACK host would try to start a JACK server of its own.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    const TQuietStderr quiet;
    // Terminating before initialising makes PortAudio enumerate its devices again, so a rescan
    // sees devices that changed. If Pa_Initialize fails, the flag stays false and no PortAudio
    // device is used.
    if (gPortAudioUp) Pa_Terminate();
    gPortAudioUp = Pa_Initialize() == paNoError;
}

// Replaced in place by each scan, so the reference OutputDevices hands out stays valid but its
// contents change.
std::vector<TOutputDevice>& Devices() {
    static std::vector<TOutputDevice> d;
    return d;
}

// PortAudioIndex stays -1 and Default false; every path checks Silent before using the index.
TOutputDevice SilentDevice() {
    TOutputDevice d;
    d.Name = "Silent output (no sound device)";
    d.Driver = "silent";
    d.Silent = true;
    return d;
}

// Interleaved stereo 32-bit floats, matching what the render functions write. The device's high
// default latency favours smooth playback; 0.1 s is used when the device has no info.
PaStreamParameters OutputParameters(int Index) {
    PaStreamParameters p{};
    p.device = Index;
    p.channelCount = 2;
    p.sampleFormat = paFloat32;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(Index);
    p.suggestedLatency = info ? info->defaultHighOutputLatency : 0.1;
    return p;
}

// A rescan can shift PortAudio indices. The record is only accepted when its index is in range and
// the device at that index still has the same name. Must be called with PortAudioLock held.
bool ValidRealDevice(const TOutputDevice& Device) {
    if (Device.Silent || !gPortAudioUp || Device.PortAudioIndex < 0 || Device.PortAudioIndex >= Pa_GetDeviceCount())
        return false;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(Device.PortAudioIndex);
    return info && info->name && Device.Name == info->name;
}

// Opens and closes an output stream on the device, with PortAudioLock held.
bool ProbeLocked(int Index) {
    // The stream is opened at 44100 Hz with a silence callback and closed again without starting.
    // A device that cannot open at that rate counts as unable to play.
    const PaStreamParameters p = OutputParameters(Index);
    const TQuietStderr quiet;
    PaStream* stream = nullptr;
    auto silence = [](const void*, void* out, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void*) -> int {
        std::fill_n(static_cast<float*>(out), frames * 2, 0.0f);
        return paContinue;
    };
    if (Pa_OpenStream(&stream, nullptr, &p, 44100, paFramesPerBufferUnspecified, paNoFlag, silence, nullptr) !=
        paNoError)
        return false;
    Pa_CloseStream(stream);
    return true;
}

// ---- PortAudio output ----

class TPortAudioSink final : public TAudioSink {
public:
    TPortAudioSink(const TOutputDevice& Device, int SampleRate, TRenderFunction Render)
        : FDevice(Device), FRate(SampleRate), FRender(std::move(Render)) {}

    // Abort drops queued buffers instead of draining them, under the same lock as every other
    // PortAudio call.
    ~TPortAudioSink() override {
        const std::lock_guard<std::mutex> lock(PortAudioLock());
        if (FStream) {
            Pa_AbortStream(FStream);
            Pa_CloseStream(FStream);
        }
    }

    // Open is repeatable: an already open stream returns true. Error is only written on failure.
    bool Open(int& Error) override {
        const std::lock_guard<std::mutex> lock(PortAudioLock());
        if (FStream) return true;
        if (!ValidRealDevice(FDevice)) {
            Error = BASS_ERROR_DEVICE;
            return false;
        }
        const PaStreamParameters p = OutputParameters(FDevice.PortAudioIndex);
        const TQuietStderr quiet;
        // Buffers of 1024 frames (about 23 ms): small callbacks cost CPU for nothing, since the
        // heard position does not depend on how often the device asks.
        const PaError e = Pa_OpenStream(&FStream, nullptr, &p, FRate, 1024, paNoFlag,
                                        &TPortAudioSink::Callback, this);
        if (e != paNoError) {
            // Reset so that Start returns false and the destructor does not close a stream that
            // never opened. An invalid sample rate is reported as a format error, every other
            // failure as a device error.
            FStream = nullptr;
            Error = e == paInvalidSampleRate ? BASS_ERROR_FORMAT : BASS_ERROR_DEVICE;
            return false;
        }
        const PaStreamInfo* info = Pa_GetStreamInfo(FStream);
        // Also the fallback delay in Callback when the device's timestamps are unusable.
        FLatency = info ? info->outputLatency : 0;
        return true;
    }

    bool Start() override {
        const std::lock_guard<std::mutex> lock(PortAudioLock());
        if (!FStream) return false;
        // 1 means already running. A negative error code falls through to Pa_StartStream, which
        // reports the failure.
        if (Pa_IsStreamActive(FStream) == 1) return true;
        return Pa_StartStream(FStream) == paNoError;
    }

    void Stop() override {
        const std::lock_guard<std::mutex> lock(PortAudioLock());
        // 0 means the stream is running. Aborting discards what the device still holds, so the
        // sound ends at once; a stream never opened or already stopped is left alone.
        if (FStream && Pa_IsStreamStopped(FStream) == 0) Pa_AbortStream(FStream);
    }

    double Latency() const override { return FLatency; }

private:
    // Runs on PortAudio's audio thread without PortAudioLock, touching only FLatency and FRender.
    static int Callback(const void*, void* Output, unsigned long Frames, const PaStreamCallbackTimeInfo* Time,
                        PaStreamCallbackFlags, void* User) {
        auto* self = static_cast<TPortAudioSink*>(User);
        const double now = MonotonicSeconds();
        // The device's own estimate of when this buffer is heard, when it gives a sane one.
        double delay = self->FLatency;
        // PortAudio's timestamps need not share the monotonic clock, so only their difference is
        // added to MonotonicSeconds. Zero timestamps, negative delays and delays of 2 s or more
        // fall back to FLatency. Example: a DAC time of 10.050 and a current time of 10.020 give a
        // heard time of now + 0.030.
        if (Time && Time->outputBufferDacTime > 0 && Time->currentTime > 0) {
            const double d = Time->outputBufferDacTime - Time->currentTime;
            if (d >= 0 && d < 2.0) delay = d;
        }
        self->FRender(static_cast<float*>(Output), Frames, now + delay);
        // Always continues; the stream ends only through Stop or the destructor.
        return paContinue;
    }

    TOutputDevice FDevice;
    int FRate;
    TRenderFunction FRender;
    PaStream* FStream = nullptr;
    double FLatency = 0;
};

// ---- The silent device ----

// Takes the stream's frames in 10 ms periods at the pace of the monotonic clock, 20 ms ahead of
// the time they count as heard, as a real device with a short buffer does.
class TSilentSink final : public TAudioSink {
public:
    static constexpr double kLatency = 0.02;
    static constexpr double kPeriod = 0.01;

    TSilentSink(int SampleRate, TRenderFunction Render) : FRate(SampleRate), FRender(std::move(Render)) {}
    // Joins the worker before the members it uses are destroyed.
    ~TSilentSink() override { Stop(); }

    bool Open(int&) override { return true; }

    bool Start() override {
        // Returns at once while a worker exists. Stop joins it, so a later Start launches a fresh
        // Run with its own start time and frame count.
        if (FThread.joinable()) return true;
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FRunning = true;
        }
        FThread = std::thread([this] { Run(); });
        return true;
    }

    // FRunning is set under the mutex before notifying, so the waiting Run cannot miss it. Calling
    // this without a running worker is harmless.
    void Stop() override {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FRunning = false;
        }
        FWake.notify_all();
        if (FThread.joinable()) FThread.join();
    }

    double Latency() const override { return kLatency; }

private:
    void Run() {
        // Frames per 10 ms, rounded: 44100 Hz gives 441, and 22050 Hz gives 220.5 + 0.5, which
        // becomes 221.
        const unsigned long period = static_cast<unsigned long>(FRate * kPeriod + 0.5);
        std::vector<float> buffer(period * 2);
        const auto start = std::chrono::steady_clock::now();
        const double startSeconds = std::chrono::duration<double>(start.time_since_epoch()).count();
        std::int64_t rendered = 0;
        std::unique_lock<std::mutex> lock(FMutex);
        while (FRunning) {
            // Each due time comes from the frames rendered so far, not from the last wake-up, so a
            // late wake-up does not push back later periods. For example, after 3 periods at 44100
            // Hz (1323 frames) the next one is due 0.03 s after start; the first period is due at
            // once.
            const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(double(rendered) / FRate));
            // Returns true only when Stop cleared FRunning; a plain timeout returns false and the
            // next period is rendered.
            if (FWake.wait_until(lock, due, [this] { return !FRunning; })) break;
            // The mutex is released while rendering, so Stop never waits on a render call.
            lock.unlock();
            // Each period counts as heard 20 ms after it is due. The buffer itself is thrown away.
            FRender(buffer.data(), period, startSeconds + double(rendered) / FRate + kLatency);
            rendered += std::int64_t(period);
            lock.lock();
        }
    }

    int FRate;
    TRenderFunction FRender;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FRunning = false;
    std::thread FThread;
};

}  // namespace

// The list is cleared first. With SilentOnly, PortAudio is neither restarted nor terminated.
void ScanOutputDevices(bool SilentOnly) {
    std::vector<TOutputDevice>& list = Devices();
    list.clear();
    if (!SilentOnly) {
        const std::lock_guard<std::mutex> lock(PortAudioLock());
        RestartPortAudioLocked();
        if (gPortAudioUp) {
            const TQuietStderr quiet;
            const PaDeviceIndex defaultIndex = Pa_GetDefaultOutputDevice();
            bool anyCanPlay = false;
            for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
                const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
                // Skips entries without info or a name, and input-only devices.
                if (!info || info->maxOutputChannels < 1 || !info->name) continue;
                const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi);
                TOutputDevice d;
                d.Name = info->name;
                d.Driver = std::string(host && host->name ? host->name : "PortAudio") + ": " + info->name;
                d.PortAudioIndex = i;
                // When there is no default device (paNoDevice), no entry is marked default.
                d.Default = i == defaultIndex;
                list.push_back(d);
            }
            // The same test as the start of a device: one that opens is enough.
            for (const TOutputDevice& d : list) {
                // The first device that opens is enough. With an empty list the loop does not run
                // and the silent device is added.
                if (ProbeLocked(d.PortAudioIndex)) {
                    anyCanPlay = true;
                    break;
                }
            }
            if (!anyCanPlay) list.push_back(SilentDevice());
        } else {
            // Pa_Initialize failed, so the silent device is the only entry.
            list.push_back(SilentDevice());
        }
    } else {
        list.push_back(SilentDevice());
    }
}

const std::vector<TOutputDevice>& OutputDevices() { return Devices(); }

// The silent device always passes without touching PortAudio.
bool ProbeOutputDevice(const TOutputDevice& Device) {
    if (Device.Silent) return true;
    const std::lock_guard<std::mutex> lock(PortAudioLock());
    return ValidRealDevice(Device) && ProbeLocked(Device.PortAudioIndex);
}

// The PortAudio sink is not checked here; Open validates the device later.
std::unique_ptr<TAudioSink> MakeAudioSink(const TOutputDevice& Device, int SampleRate, TRenderFunction Render) {
    if (Device.Silent) return std::make_unique<TSilentSink>(SampleRate, std::move(Render));
    return std::make_unique<TPortAudioSink>(Device, SampleRate, std::move(Render));
}
