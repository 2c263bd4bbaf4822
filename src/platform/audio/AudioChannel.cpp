/*
 * Plays a decoded stream through an audio sink, with a worker thread in between. The worker
 * decodes chunks into a ring of interleaved stereo floats, and the sink's audio thread drains it
 * in Render. Play, Pause, Stop and SetPosition only change state under FMutex and wake the worker.
 * Bumping FGeneration marks buffered audio as stale, so the worker empties the ring and refills it
 * from FNextFrame. FNextFrame is the frames delivered while playing and the resume point
 * otherwise.
 */
#include "platform/audio/AudioChannel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/audio/AudioLibrary.h"

namespace {
// Count of worker threads not yet finished, shared by all channels so that WaitForWorkers can wait
// for all of them together.
std::mutex gWorkersMutex;
std::condition_variable gWorkersDone;
int gLiveWorkers = 0;
}  // namespace

TAudioChannel::TAudioChannel(std::unique_ptr<TAudioDecoder> Decoder, const TOutputDevice& Device)
    : FRate(Decoder->SampleRate()), FLength(Decoder->Frames()), FDecoder(std::move(Decoder)) {
    FRing.resize(kRingFrames * 2);
    FSink = MakeAudioSink(Device, FRate,
                          [this](float* Out, unsigned long Frames, double Heard) { Render(Out, Frames, Heard); });
}

TAudioChannel::~TAudioChannel() = default;

void TAudioChannel::StartWorker() {
    {
        const std::lock_guard<std::mutex> lock(gWorkersMutex);
        // The worker is counted before its thread exists, so WaitForWorkers never sees zero while
        // a started worker is still pending.
        ++gLiveWorkers;
    }
    // The thread holds a shared_ptr to the channel, so the channel outlives its loop; the channel
    // must therefore already be owned by a shared_ptr.
    std::thread([self = shared_from_this()] {
        self->WorkerLoop();
        // The sink's audio thread may still call Render until the sink is gone.
        self->FSink.reset();
        self->FDecoder.reset();
        const std::lock_guard<std::mutex> lock(gWorkersMutex);
        --gLiveWorkers;
        gWorkersDone.notify_all();
    }).detach();
}

void TAudioChannel::Shutdown() {
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FQuit = true;
    }
    FWake.notify_all();
}

int TAudioChannel::LiveWorkers() {
    const std::lock_guard<std::mutex> lock(gWorkersMutex);
    return gLiveWorkers;
}

bool TAudioChannel::WaitForWorkers(double TimeoutSeconds) {
    std::unique_lock<std::mutex> lock(gWorkersMutex);
    return gWorkersDone.wait_for(lock, std::chrono::duration<double>(TimeoutSeconds), [] { return gLiveWorkers == 0; });
}

bool TAudioChannel::Play(int& Error) {
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        if (FState == TState::Playing) return true;
        if (FNextFrame >= FLength) {
            // Nothing left to play: the stream ends at once, as it would after its last frame.
            FState = TState::Playing;
            FClock.Start(FNextFrame, FRate);
            FEndKnown = true;
            FEndHeard = MonotonicSeconds();
            return true;
        }
    }
    // Opening the device is not shared with the audio thread: the sink is not running yet.
    if (!FSinkOpen) {
        if (!FSink->Open(Error)) return false;
        FSinkOpen = true;
    }
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FState = TState::Playing;
        FClock.Start(FNextFrame, FRate);
        FEndKnown = false;
        FSinkWanted = true;
    }
    FWake.notify_all();
    return true;
}

void TAudioChannel::HaltLocked(TState NewState, double Now) {
    if (FState == TState::Playing) {
        // While playing, FNextFrame has run ahead to the last frame delivered. Pulling it back to
        // the heard position makes the buffered but unheard frames play again on resume: 48000
        // delivered and 47000.6 heard resume at 47000.
        FNextFrame = std::min<std::int64_t>(FLength, std::int64_t(std::floor(PositionLocked(Now))));
        ++FGeneration;
        FSinkWanted = false;
    }
    FState = NewState;
}

bool TAudioChannel::Pause(int& Error) {
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        PositionLocked(MonotonicSeconds());  // notices the end of the stream
        if (FState != TState::Playing) {
            // A stream that has just ended, or one that is paused or stopped, fails with the
            // no-play error.
            Error = BASS_ERROR_NOPLAY;
            return false;
        }
        HaltLocked(TState::Paused, MonotonicSeconds());
    }
    FWake.notify_all();
    return true;
}

void TAudioChannel::Stop() {
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        HaltLocked(TState::Stopped, MonotonicSeconds());
    }
    FWake.notify_all();
}

std::uint32_t TAudioChannel::Activity() {
    const std::lock_guard<std::mutex> lock(FMutex);
    PositionLocked(MonotonicSeconds());
    switch (FState) {
        case TState::Playing: return kBassActivePlaying;
        case TState::Paused: return kBassActivePaused;
        default: return kBassActiveStopped;
    }
}

std::int64_t TAudioChannel::Position() {
    bool ended = false;
    std::int64_t result = 0;
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        const bool wasPlaying = FState == TState::Playing;
        result = std::int64_t(std::floor(PositionLocked(MonotonicSeconds())));
        ended = wasPlaying && FState != TState::Playing;
    }
    // When this call ended the stream, FSinkWanted was cleared, and the worker must wake to stop
    // the sink.
    if (ended) FWake.notify_all();
    return result;
}

double TAudioChannel::PositionLocked(double Now) {
    if (FState != TState::Playing) return double(FNextFrame);
    if (FEndKnown && Now >= FEndHeard) {
        // The last frame has been heard: the stream stops at its end.
        FState = TState::Stopped;
        FNextFrame = FLength;
        ++FGeneration;
        FSinkWanted = false;
        return double(FLength);
    }
    double p = FClock.Position(Now);
    // Nothing can be heard that has not been handed to the device yet.
    p = std::min({p, double(FNextFrame), double(FLength)});
    FClock.Cap(p);
    return p;
}

bool TAudioChannel::SetPosition(std::int64_t Frame) {
    // The end itself is a valid target.
    if (Frame < 0 || Frame > FLength) return false;
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FNextFrame = Frame;
        ++FGeneration;
        if (FState == TState::Playing) {
            FClock.Start(Frame, FRate);
            FEndKnown = false;
        }
    }
    FWake.notify_all();
    return true;
}

double TAudioChannel::Latency() {
    const std::lock_guard<std::mutex> lock(FMutex);
    return FSinkRunning ? FSink->Latency() : 0.0;
}

// Runs on the sink's audio thread. Out takes Frames interleaved stereo frames, and HeardTime is
// when the first of them will be heard.
void TAudioChannel::Render(float* Out, unsigned long Frames, double HeardTime) {
    std::int64_t delivered = 0;
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        // Frames buffered for an older generation are never played; until the worker has refilled
        // the ring, the buffer gets silence.
        if (FState == TState::Playing && FRingGeneration == FGeneration) {
            const float gain = FVolume.load();
            delivered = std::min<std::int64_t>(std::int64_t(Frames), FRingCount);
            for (std::int64_t i = 0; i < delivered; ++i) {
                const float* in = &FRing[size_t(((FRingHead + i) % kRingFrames) * 2)];
                Out[2 * i] = in[0] * gain;
                Out[2 * i + 1] = in[1] * gain;
            }
            FRingHead = (FRingHead + delivered) % kRingFrames;
            FRingCount -= delivered;
            FRingStart += delivered;
            // Tells the clock which frame starts this buffer and when it will be heard.
            if (delivered > 0) FClock.Observe(FNextFrame, HeardTime);
            FNextFrame += delivered;
            if (delivered < std::int64_t(Frames) && FNextFrame >= FLength && !FEndKnown) {
                FEndKnown = true;
                // A short delivery at the stream's end fixes when the last frame is heard: at
                // 44100 Hz, 441 delivered frames put the end 10 ms after HeardTime.
                FEndHeard = HeardTime + double(delivered) / FRate;
            }
            wake = FRingCount < kRingFrames / 2;
        }
    }
    // The rest of the buffer is silence, and so is all of it when nothing was delivered.
    std::fill(Out + 2 * delivered, Out + 2 * Frames, 0.0f);
    if (wake) FWake.notify_one();
}

bool TAudioChannel::NeedFillLocked() const {
    if (FRingGeneration != FGeneration) return true;
    // A stale ring always needs work; otherwise a whole chunk must fit and frames must remain
    // beyond the ring's end.
    return FRingCount + kChunkFrames <= kRingFrames && FRingStart + FRingCount < FLength;
}

void TAudioChannel::WorkerLoop() {
    std::vector<float> chunk(kChunkFrames * 2);
    std::int64_t decoderAt = 0;  // where the decoder stands; -1 when unknown
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FWake.wait(lock, [this] { return FQuit || FSinkWanted != FSinkRunning || NeedFillLocked(); });
        if (FQuit) break;

        if (FSinkWanted != FSinkRunning) {
            const bool want = FSinkWanted;
            // The sink starts or stops without FMutex held, so Render, which takes FMutex on the
            // audio thread, is not blocked meanwhile.
            lock.unlock();
            bool ok = true;
            if (want)
                ok = FSink->Start();
            else
                FSink->Stop();
            lock.lock();
            FSinkRunning = want && ok;
            if (want && !ok) {
                // The device would not start: playback halts where it stands.
                FSinkWanted = false;
                if (FState == TState::Playing) HaltLocked(TState::Stopped, MonotonicSeconds());
            }
            continue;
        }

        if (FRingGeneration != FGeneration) {
            FRingGeneration = FGeneration;
            FRingStart = FNextFrame;
            FRingHead = 0;
            FRingCount = 0;
        }
        const std::uint64_t generation = FGeneration;
        const std::int64_t from = FRingStart + FRingCount;
        const std::int64_t count = std::min(kChunkFrames, FLength - from);
        if (count <= 0) continue;
        lock.unlock();

        std::int64_t got = 0;
        // Reading on from where the last full read ended skips the seek. After a failed seek
        // nothing is read, and the chunk is all silence.
        if (decoderAt == from || FDecoder->Seek(from)) got = FDecoder->Read(chunk.data(), count);
        // A damaged stretch plays as silence, so that length and positions stay as scanned.
        std::fill(chunk.begin() + 2 * got, chunk.begin() + 2 * count, 0.0f);
        decoderAt = got == count ? from + count : -1;

        lock.lock();
        // A seek or halt during decoding changes the generation or the ring's end, and the chunk
        // is then dropped.
        if (generation == FGeneration && FRingGeneration == generation && FRingStart + FRingCount == from) {
            const std::int64_t tail = (FRingHead + FRingCount) % kRingFrames;
            // The chunk is copied in up to two parts around the wrap: with tail at kRingFrames -
            // 100 and count 400, 100 frames go to the end and 300 to the start.
            const std::int64_t first = std::min(count, kRingFrames - tail);
            std::memcpy(&FRing[size_t(tail * 2)], chunk.data(), size_t(first * 2) * sizeof(float));
            std::memcpy(&FRing[0], chunk.data() + 2 * first, size_t((count - first) * 2) * sizeof(float));
            FRingCount += count;
        }
    }
    const bool running = FSinkRunning;
    FSinkRunning = false;
    lock.unlock();
    // The sink is stopped outside the lock for the same reason as inside the loop.
    if (running) FSink->Stop();
}
