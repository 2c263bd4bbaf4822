// Playback through a real sound server: the PulseAudio null sink that scripts/test.sh starts.
// Without a server no real device can play, and the test says so and is skipped.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "audiofixtures/AudioFixtures.h"
#include "platform/audio/AudioLibrary.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double Seconds(std::uint32_t h) { return BASS_ChannelBytes2Seconds(h, BASS_ChannelGetPosition(h, kBassPosByte)); }

// Starts the library on the default real device, else on the first real one that starts.
bool StartRealDevice() {
    AudioLibrarySetSilentOutputOnly(false);
    std::vector<int> candidates;
    TBassDeviceInfo info;
    for (std::uint32_t d = 1; BASS_GetDeviceInfo(d, &info); ++d) {
        if (AudioLibraryIsSilentDevice(int(d))) continue;
        if (info.flags & kBassDeviceDefault)
            candidates.insert(candidates.begin(), int(d));
        else
            candidates.push_back(int(d));
    }
    for (int d : candidates)
        if (BASS_Init(d, 44100, 0, nullptr, nullptr)) return true;
    return false;
}

TEST(AudioPulse, PositionFollowsTheWallClockAndStopPlayResumesWhereItStopped) {
    if (!StartRealDevice())
        GTEST_SKIP() << "no real output device can play here (no PulseAudio server running); "
                        "scripts/test.sh starts one with a null sink";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pulse.wav"));
    ASSERT_TRUE(WriteSoundFileFixture(path, TFixtureFormat::Wav, 8.0));
    const std::uint32_t h = BASS_StreamCreateFile(false, path.utf16(), 0, 0, kBassUnicode);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();

    ASSERT_TRUE(BASS_ChannelPlay(h, false)) << BASS_ErrorGetCode();
    const auto t0 = Clock::now();
    double prev = 0, firstHeard = -1;
    while (Clock::now() - t0 < 1500ms) {
        const double s = Seconds(h);
        ASSERT_GE(s, prev) << "the position never goes back while playing";
        if (s > 0 && firstHeard < 0) firstHeard = std::chrono::duration<double>(Clock::now() - t0).count();
        prev = s;
        std::this_thread::sleep_for(10ms);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double played = Seconds(h);
    const double latency = AudioLibraryOutputLatency(h);
    ASSERT_GE(firstHeard, 0) << "the position advanced";
    // What was played is the wall-clock time less the device's latency and the start-up.
    EXPECT_NEAR(played, wall - latency, 0.15) << "latency " << latency << " s, first heard " << firstHeard;

    ASSERT_TRUE(BASS_ChannelStop(h));
    const double stopped = Seconds(h);
    std::this_thread::sleep_for(200ms);
    EXPECT_DOUBLE_EQ(Seconds(h), stopped);
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    const double resumed = Seconds(h);
    EXPECT_GE(resumed, stopped);
    EXPECT_LT(resumed - stopped, 0.05);
    const auto t1 = Clock::now();
    std::this_thread::sleep_for(1000ms);
    const double after = Seconds(h) - stopped;
    const double wall1 = std::chrono::duration<double>(Clock::now() - t1).count();
    EXPECT_NEAR(after, wall1 - latency, 0.15);
    BASS_ChannelStop(h);
    BASS_Free();
}

}  // namespace
