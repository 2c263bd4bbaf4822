// The audio library's calls on the silent device: devices, streams, positions, errors.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "audiofixtures/AudioFixtures.h"
#include "platform/audio/AudioLibrary.h"

namespace {

using namespace std::chrono_literals;

// Opens a file by its UTF-16 name with a prescan; on failure it returns 0 and leaves the reason in
// BASS_ErrorGetCode, which the error tests read straight after.
std::uint32_t OpenStream(const QString& Path) {
    return BASS_StreamCreateFile(false, Path.utf16(), 0, 0, kBassUnicode | kBassStreamPrescan);
}

// The current byte position converted to seconds at the stream's own rate.
double Seconds(std::uint32_t h) { return BASS_ChannelBytes2Seconds(h, BASS_ChannelGetPosition(h, kBassPosByte)); }

// Each test starts the library on device 1 with only the silent device listed, and TearDown frees
// it again; a test that frees the library itself must start it again before it ends, as the last
// test does.
class AudioLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        AudioLibrarySetSilentOutputOnly(true);
        TBassDeviceInfo info;
        ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
        ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    }
    void TearDown() override { BASS_Free(); }

    // Writes a WAV fixture of the given length into the test's folder; a failed write is reported,
    // but the path is returned anyway.
    QString Wav(const char* Name, double Seconds) {
        const QString p = Dir.filePath(QString::fromUtf8(Name));
        EXPECT_TRUE(WriteSoundFileFixture(p, TFixtureFormat::Wav, Seconds));
        return p;
    }

    // Removed together with all its fixtures when the fixture object is destroyed.
    QTemporaryDir Dir;
};

// Runs without the fixture so it can check the library both before and after a single start, and
// then after its free.
TEST(AudioLibraryDevices, TheSilentDeviceIsListedAndStartsOnce) {
    AudioLibrarySetSilentOutputOnly(true);
    TBassDeviceInfo info;
    ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
    EXPECT_STREQ(info.name, "Silent output (no sound device)");
    EXPECT_TRUE(info.flags & kBassDeviceEnabled);
    EXPECT_TRUE(AudioLibraryIsSilentDevice(1));
    EXPECT_FALSE(BASS_GetDeviceInfo(2, &info));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);

    EXPECT_FALSE(BASS_Init(2, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    // Without a started device the open fails with BASS_ERROR_INIT even though the file does not
    // exist, so the start is checked before the file is looked at.
    EXPECT_EQ(BASS_StreamCreateFile(false, u"x.wav", 0, 0, kBassUnicode), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_TRUE(BASS_Free());
    EXPECT_FALSE(BASS_Free());
}

// Whatever the machine has, some device can play: the real ones, else the silent one.
TEST(AudioLibraryDevices, SomeListedDeviceAlwaysStarts) {
    // Lists the machine's real devices too, and turns silent-only back on at the end so that later
    // tests see only the silent device.
    AudioLibrarySetSilentOutputOnly(false);
    TBassDeviceInfo info;
    bool started = false, silentListed = false;
    // Device indexes start at 1, and the list ends at the first index GetDeviceInfo refuses; only
    // the first device that starts is used, and it is freed again at once.
    for (std::uint32_t d = 1; BASS_GetDeviceInfo(d, &info); ++d) {
        silentListed = silentListed || AudioLibraryIsSilentDevice(int(d));
        if (!started && BASS_Init(int(d), 44100, 0, nullptr, nullptr)) {
            started = true;
            EXPECT_TRUE(BASS_Free());
        }
    }
    EXPECT_TRUE(started) << (silentListed ? "the silent device is listed" : "no silent device listed");
    AudioLibrarySetSilentOutputOnly(true);
}

// A 2-second 48 kHz mono file is counted in stereo frames of 4 bytes: 96000 frames give 384000
// bytes, and 1.5 s gives 72000 frames.
TEST_F(AudioLibrary, BytesSecondsAndPositionsCountStereoFramesAtTheFileRate) {
    const QString p = Dir.filePath(QStringLiteral("48k mono.wav"));
    ASSERT_TRUE(WriteSoundFileFixture(p, TFixtureFormat::Wav, 2.0, 48000, 1));
    const std::uint32_t h = OpenStream(p);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(BASS_ChannelGetLength(h, kBassPosByte), 96000u * 4);
    EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(h, 96000u * 4), 2.0);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(h, 1.5), 72000u * 4);
    // 0.0001 s at 48000 Hz is 4.8 frames, which becomes 4.
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(h, 0.0001), 4u * 4);  // whole frames, rounded down
    EXPECT_EQ(BASS_ChannelGetPosition(h, kBassPosByte), 0u);
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActiveStopped);

    EXPECT_TRUE(BASS_ChannelSetPosition(h, 10, kBassPosByte));
    EXPECT_EQ(BASS_ChannelGetPosition(h, kBassPosByte), 8u) << "taken down to a whole frame";
    EXPECT_TRUE(BASS_ChannelSetPosition(h, 96000u * 4 - 4, kBassPosByte));
    EXPECT_EQ(BASS_ChannelGetPosition(h, kBassPosByte), 96000u * 4 - 4);
    // 96001 frames lies past the 96000-frame length, so this seek fails and leaves the last
    // position in place.
    EXPECT_FALSE(BASS_ChannelSetPosition(h, 96001u * 4, kBassPosByte));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
    EXPECT_EQ(BASS_ChannelGetPosition(h, kBassPosByte), 96000u * 4 - 4) << "a failed seek moves nothing";
    EXPECT_EQ(AudioLibraryStreamSampleRate(h), 48000);
}

TEST_F(AudioLibrary, PlayAdvancesInRealTimeStopKeepsThePositionAndPlayResumesThere) {
    const std::uint32_t h = OpenStream(Wav("song.wav", 5.0));
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActivePlaying);
    const auto t0 = std::chrono::steady_clock::now();
    double prev = 0;
    // Samples the position every 5 ms for 400 ms to check that it never goes backwards.
    while (std::chrono::steady_clock::now() - t0 < 400ms) {
        const double s = Seconds(h);
        ASSERT_GE(s, prev) << "never backwards while playing";
        prev = s;
        std::this_thread::sleep_for(5ms);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double played = Seconds(h);
    // The silent device is heard 20 ms after it takes a frame; allow for a busy machine.
    EXPECT_GT(played, 0.15);
    // The time played can never exceed the wall time since play started.
    EXPECT_LE(played, wall);

    ASSERT_TRUE(BASS_ChannelStop(h));
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActiveStopped);
    const std::uint64_t stopped = BASS_ChannelGetPosition(h, kBassPosByte);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(BASS_ChannelGetPosition(h, kBassPosByte), stopped) << "the position survives the stop";

    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    const std::uint64_t resumed = BASS_ChannelGetPosition(h, kBassPosByte);
    // Play may already have moved the position a little before it is read, so the check allows up
    // to 0.1 s and does not ask for equality.
    EXPECT_GE(resumed, stopped);
    EXPECT_LT(BASS_ChannelBytes2Seconds(h, resumed - stopped), 0.1) << "play resumes where it stopped";
    std::this_thread::sleep_for(150ms);
    EXPECT_GT(BASS_ChannelGetPosition(h, kBassPosByte), stopped);

    ASSERT_TRUE(BASS_ChannelPause(h));
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActivePaused);
    // Pausing a stream that is already paused fails, since it is no longer playing.
    EXPECT_FALSE(BASS_ChannelPause(h));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOPLAY);
}

TEST_F(AudioLibrary, AStreamStopsAtItsEndWithThePositionAtTheLength) {
    const std::uint32_t h = OpenStream(Wav("short.wav", 0.25));
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    const auto t0 = std::chrono::steady_clock::now();
    // Waits at most 5 s for the stream to stop by itself, so a stream that never ends fails the
    // test instead of hanging it.
    while (BASS_ChannelIsActive(h) == kBassActivePlaying && std::chrono::steady_clock::now() - t0 < 5s)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActiveStopped);
    EXPECT_EQ(BASS_ChannelGetPosition(h, kBassPosByte), BASS_ChannelGetLength(h, kBassPosByte));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 200ms) << "not before the song has been heard";

    // Playing from the end ends at once; after a seek to the start it plays again.
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActiveStopped);
    ASSERT_TRUE(BASS_ChannelSetPosition(h, 0, kBassPosByte));
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActivePlaying);
}

TEST_F(AudioLibrary, SeekingWhilePlayingGoesOnFromTheNewPosition) {
    const std::uint32_t h = OpenStream(Wav("seek.wav", 5.0));
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    std::this_thread::sleep_for(50ms);
    // The 3.0 s target is converted to bytes at the stream's rate before the seek.
    ASSERT_TRUE(BASS_ChannelSetPosition(h, BASS_ChannelSeconds2Bytes(h, 3.0), kBassPosByte));
    EXPECT_NEAR(Seconds(h), 3.0, 0.01);
    std::this_thread::sleep_for(200ms);
    // After 200 ms of play from 3.0 s the position has moved on, but by less than half a second.
    EXPECT_GT(Seconds(h), 3.05);
    EXPECT_LT(Seconds(h), 3.5);
}

// Bad input gives the error code that the player shows, and no stream.
TEST_F(AudioLibrary, FilesThatCannotBePlayedGiveTheirErrorCode) {
    // Builds unplayable inputs: text under an audio name, pseudo-random bytes, an empty file and a
    // folder, and beside them a path that does not exist.
    const QString text = Dir.filePath(QStringLiteral("notes.mp3"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(QByteArray("These are the lyrics, not a song.\n").repeated(200));
    t.close();
    const QString noise = Dir.filePath(QStringLiteral("noise.mp3"));
    QFile n(noise);
    ASSERT_TRUE(n.open(QIODevice::WriteOnly));
    QByteArray bytes(64 * 1024, '\0');
    // A fixed seed gives the same noise on every run, and each byte is the top eight bits of the
    // next value of the generator.
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    n.write(bytes);
    n.close();
    const QString empty = Dir.filePath(QStringLiteral("empty.wav"));
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    const QString folder = Dir.filePath(QStringLiteral("folder.mp3"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // Content that can be read but is not audio gives FILEFORM, while a path that cannot be opened
    // as a file gives FILEOPEN.
    const struct {
        QString Path;
        int Error;
    } cases[] = {
        {text, BASS_ERROR_FILEFORM},
        {noise, BASS_ERROR_FILEFORM},
        {empty, BASS_ERROR_FILEFORM},
        {Dir.filePath(QStringLiteral("missing.mp3")), BASS_ERROR_FILEOPEN},
        {folder, BASS_ERROR_FILEOPEN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenStream(c.Path), 0u) << c.Path.toStdString();
        EXPECT_EQ(BASS_ErrorGetCode(), c.Error) << c.Path.toStdString();
    }
    if (::geteuid() != 0) {  // root reads every file
        const QString locked = Wav("locked.wav", 0.5);
        // With every permission removed, the file cannot be read, which counts as FILEOPEN just
        // like a missing one.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        EXPECT_EQ(OpenStream(locked), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    }
}

TEST_F(AudioLibrary, ATruncatedMp3PlaysWhatItHolds) {
    const QString whole = Dir.filePath(QStringLiteral("whole.mp3"));
    TMp3FixtureOptions o;
    ASSERT_TRUE(WriteMp3Fixture(whole, 4.0, o));
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString cut = Dir.filePath(QStringLiteral("cut.mp3"));
    QFile c(cut);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // Half the bytes of a 4-second file should hold about 2 seconds, hence the bounds of 1.5 and
    // 2.5 s below.
    c.write(bytes.left(bytes.size() / 2 + 77));  // ends inside a frame
    c.close();
    const std::uint32_t h = OpenStream(cut);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    const double length = BASS_ChannelBytes2Seconds(h, BASS_ChannelGetLength(h, kBassPosByte));
    EXPECT_GT(length, 1.5);
    EXPECT_LT(length, 2.5);
    // A seek to the last whole frame of the scanned length must still succeed.
    ASSERT_TRUE(BASS_ChannelSetPosition(h, BASS_ChannelGetLength(h, kBassPosByte) - 4, kBassPosByte));
}

TEST_F(AudioLibrary, NamesWithBlanksQuotesAndNonAsciiLettersOpen) {
    const std::uint32_t h = OpenStream(Wav("Lied \"mit\" 'Zitat' – Grüße ÄÖÜ ß 日本.wav", 0.5));
    EXPECT_NE(h, 0u) << BASS_ErrorGetCode();
    const QByteArray utf8 = Wav("Übung 2.wav", 0.5).toUtf8();
    // Without kBassUnicode, an 8-bit name is read as UTF-8.
    EXPECT_NE(BASS_StreamCreateFile(false, utf8.constData(), 0, 0, 0), 0u) << "an 8-bit name is UTF-8";
}

// Calls on an unknown handle fail with BASS_ERROR_HANDLE, except that reading its position gives
// all bits set and asking about its activity reports it as stopped.
TEST_F(AudioLibrary, UnknownHandlesAndAttributesAreRefused) {
    EXPECT_FALSE(BASS_ChannelPlay(4711, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelGetPosition(4711, kBassPosByte), ~std::uint64_t(0));
    EXPECT_EQ(BASS_ChannelIsActive(4711), kBassActiveStopped);
    const std::uint32_t h = OpenStream(Wav("a.wav", 0.5));
    EXPECT_FALSE(BASS_ChannelSetAttribute(h, 1, 0.5f));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
    EXPECT_TRUE(BASS_ChannelSetAttribute(h, kBassAttribVolume, 0.5f));
    EXPECT_TRUE(BASS_StreamFree(h));
    // A handle that has been freed counts as unknown.
    EXPECT_FALSE(BASS_StreamFree(h));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

    // Freeing the library frees its streams.
    const std::uint32_t g = OpenStream(Wav("b.wav", 0.5));
    ASSERT_TRUE(BASS_ChannelPlay(g, false));
    ASSERT_TRUE(BASS_Free());
    // Freeing the library made the playing stream's handle invalid, and the start after it
    // restores the state that TearDown expects to free.
    EXPECT_FALSE(BASS_ChannelStop(g));
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
}

}  // namespace
