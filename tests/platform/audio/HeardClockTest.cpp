// The heard-position clock: smooth, never backwards, close to the device's reports.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/audio/HeardClock.h"

namespace {

constexpr double kRate = 44100;

TEST(HeardClock, HoldsTheStartUntilTheFirstFrameIsHeard) {
    THeardClock c;
    c.Start(1000, kRate);
    EXPECT_EQ(c.Position(10.0), 1000);
    c.Observe(1000, 10.5);  // the first frame is heard half a second from now
    EXPECT_EQ(c.Position(10.2), 1000);
    EXPECT_NEAR(c.Position(10.6), 1000 + 0.1 * kRate, 1e-6);
}

// Reports with scheduling jitter and in bursts, as a sound server delivers them: the position
// follows the true one within a fraction of the jitter and never steps back.
TEST(HeardClock, FollowsJitteredReportsSmoothlyAndNeverGoesBack) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);
    THeardClock c;
    c.Start(0, kRate);
    const double t0 = 100.0, latency = 0.03;
    std::int64_t frame = 0;
    double prev = 0, worst = 0;
    double now = t0;
    int backwards = 0;
    for (int cb = 0; cb < 2000; ++cb) {
        const int burst = (cb % 4 == 0) ? 4 : 1;  // sometimes several buffers at once
        for (int b = 0; b < burst; ++b) {
            c.Observe(frame, t0 + latency + double(frame) / kRate + jitter(rng));
            frame += 441;
        }
        for (int k = 0; k < 3; ++k) {
            now += 0.0033;
            const double p = c.Position(now);
            if (p < prev) ++backwards;
            prev = p;
            if (now > t0 + latency + 1.0) {
                const double truth = (now - t0 - latency) * kRate;
                worst = std::max(worst, std::abs(p - truth) / kRate);
            }
        }
    }
    EXPECT_EQ(backwards, 0);
    EXPECT_LT(worst, 0.003) << "seconds off the true position";
}

TEST(HeardClock, AnUnderrunHoldsThePositionInsteadOfRunningAhead) {
    THeardClock c;
    c.Start(0, kRate);
    c.Observe(0, 1.0);
    c.Observe(4410, 1.1);
    const double before = c.Position(1.15);
    // The device starved for 200 ms: frame 8820 is heard only at 1.4 s.
    c.Observe(8820, 1.4);
    double prev = before;
    for (double t = 1.15; t < 1.5; t += 0.01) {
        const double p = c.Position(t);
        EXPECT_GE(p, prev);
        prev = p;
    }
    EXPECT_NEAR(c.Position(1.5), 8820 + 0.1 * kRate, 1.0);
}

}  // namespace
