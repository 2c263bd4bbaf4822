#pragma once
// The position that the listener hears, as a smooth function of the monotonic clock.
//
// The output device tells, at each buffer it asks for, when the first frame of that buffer will
// be heard. Those reports come in bursts and with scheduling jitter; reading them directly would
// make the position jump back and forth. The clock instead runs at the stream's sample rate from
// an anchor and lets every report pull the anchor a little towards it (a small fixed gain); a report
// far off (an underrun, a device that stalled) moves the anchor at once. The reported position
// never goes back: when the anchor moves back, the position holds until the clock catches up.

#include <algorithm>
#include <cmath>
#include <cstdint>

class THeardClock {
public:
    // Share of each report's error that moves the anchor.
    static constexpr double kGain = 0.05;
    // Reports further off than this (seconds) move the anchor at once.
    static constexpr double kResyncSeconds = 0.05;

    // Playback starts at StartFrame; nothing of it is heard yet.
    void Start(std::int64_t StartFrame, double Rate) {
        FStart = StartFrame;
        FRate = Rate;
        FAnchored = false;
        FLast = double(StartFrame);
    }

    // Frame will be heard at HeardTime (seconds of the monotonic clock).
    void Observe(std::int64_t Frame, double HeardTime) {
        if (!FAnchored) {
            FAnchorFrame = double(Frame);
            FAnchorTime = HeardTime;
            FAnchored = true;
            return;
        }
        const double predicted = FAnchorFrame + (HeardTime - FAnchorTime) * FRate;
        const double error = double(Frame) - predicted;
        FAnchorFrame = std::abs(error) > kResyncSeconds * FRate ? double(Frame) : predicted + error * kGain;
        FAnchorTime = HeardTime;
    }

    bool Anchored() const { return FAnchored; }

    // The heard position at Now, in frames (fractional); never below the start or the last result.
    double Position(double Now) {
        double p = double(FStart);
        if (FAnchored) p = FAnchorFrame + (Now - FAnchorTime) * FRate;
        p = std::max({p, double(FStart), FLast});
        FLast = p;
        return p;
    }

    // Caps the position (the frames handed to the device, the end of the stream).
    void Cap(double MaxFrame) { FLast = std::min(FLast, MaxFrame); }

private:
    std::int64_t FStart = 0;
    double FRate = 44100;
    bool FAnchored = false;
    double FAnchorFrame = 0;
    double FAnchorTime = 0;
    double FLast = 0;
};
