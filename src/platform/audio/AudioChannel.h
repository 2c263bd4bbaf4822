#pragma once
// One open stream: its decoder, a buffer of decoded audio ahead of the output, the output sink,
// and the clock of the heard position.
//
// Threads: the GUI thread calls the public methods; a worker thread per channel decodes ahead and
// starts and stops the sink; the sink's audio thread takes frames through Render. One mutex guards
// the shared state, and nobody holds it for more than a copy.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/HeardClock.h"

class TAudioChannel : public std::enable_shared_from_this<TAudioChannel> {
public:
    TAudioChannel(std::unique_ptr<TAudioDecoder> Decoder, const TOutputDevice& Device);
    ~TAudioChannel();

    // Starts the worker thread; it keeps the channel alive until Shutdown.
    void StartWorker();
    // Ends the worker; the sink and the decoder are released on the worker thread.
    void Shutdown();

    int SampleRate() const { return FRate; }
    std::int64_t Length() const { return FLength; }

    // Audio-layer error code in Error on failure.
    bool Play(int& Error);
    bool Pause(int& Error);
    void Stop();
    std::uint32_t Activity();
    std::int64_t Position();
    bool SetPosition(std::int64_t Frame);
    void SetVolume(float Gain) { FVolume.store(Gain); }
    float Volume() const { return FVolume.load(); }
    double Latency();

    // How many channel workers are still running, and waiting until none is.
    static int LiveWorkers();
    static bool WaitForWorkers(double TimeoutSeconds);

private:
    enum class TState { Stopped, Paused, Playing };

    void Render(float* Out, unsigned long Frames, double HeardTime);
    void WorkerLoop();
    bool NeedFillLocked() const;
    double PositionLocked(double Now);
    void HaltLocked(TState NewState, double Now);

    static constexpr std::int64_t kRingFrames = 32768;
    static constexpr std::int64_t kChunkFrames = 4096;

    const int FRate;
    const std::int64_t FLength;
    std::unique_ptr<TAudioDecoder> FDecoder;  // worker thread only, after construction
    std::unique_ptr<TAudioSink> FSink;

    std::mutex FMutex;
    std::condition_variable FWake;
    bool FQuit = false;
    TState FState = TState::Stopped;
    bool FSinkOpen = false;
    bool FSinkWanted = false;
    bool FSinkRunning = false;

    // Every seek and stop starts a new generation; decoded audio of an older one is dropped.
    std::uint64_t FGeneration = 1;
    std::int64_t FNextFrame = 0;  // the next frame to hand to the output; the position when halted

    std::vector<float> FRing;  // kRingFrames stereo frames
    std::uint64_t FRingGeneration = 0;
    std::int64_t FRingStart = 0;  // frame number of the oldest frame in the ring
    std::int64_t FRingHead = 0;   // its index in the ring
    std::int64_t FRingCount = 0;

    THeardClock FClock;
    bool FEndKnown = false;  // every frame has been handed to the output
    double FEndHeard = 0;    // when the last one is heard

    std::atomic<float> FVolume{1.0f};
};
