// The audio player over the silent device: set-up, opening, playing and the error messages.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/MainForm.h"
#include "audiofixtures/AudioFixtures.h"
#include "lyrics/AudioDevices.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"

namespace {

using namespace std::chrono_literals;

// Each test runs on a fresh set of application forms over a temporary documents folder, with the
// audio library limited to its silent output so that no sound hardware is needed.
class AudioPlayerTest : public ::testing::Test {
protected:
    // The silent-only switch comes before the forms are created. The stored device name is set
    // before the setup timer's handler is run by hand, so the handler finds no device of that
    // name.
    void SetUp() override {
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.path();
        CreateApplicationForms();
        MainForm->AudioDeviceName = QStringLiteral("A device that is gone");
        AudioPlayer->SetupTimerTimer();
    }
    void TearDown() override { DestroyApplicationForms(); }

    // Writes a WAV fixture of the given length into the temporary folder and returns its path; a
    // failed write is recorded as a test failure, but the path is still returned.
    QString Wav(const char* Name, double Seconds) {
        const QString p = Dir.filePath(QString::fromUtf8(Name));
        EXPECT_TRUE(WriteSoundFileFixture(p, TFixtureFormat::Wav, Seconds));
        return p;
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
};

TEST_F(AudioPlayerTest, SetUpStartsTheLibraryOnTheOnlyDeviceUnderItsOwnName) {
    EXPECT_FALSE(AudioPlayer->SetupTimer->isActive());
    ASSERT_EQ(AudioPlayer->AudioOutDevListElm, 1);
    EXPECT_EQ(AudioPlayer->AudioOutDevList[0].Name, QStringLiteral("Silent output (no sound device)"));
    EXPECT_EQ(AudioPlayer->AudioOutDevID, 1);
    EXPECT_TRUE(AudioPlayer->BASSIsOK);
    // The stored name matched nothing: the chosen device's name replaces it in memory.
    EXPECT_EQ(MainForm->AudioDeviceName, QStringLiteral("Silent output (no sound device)"));
}

TEST_F(AudioPlayerTest, OpenFileGivesLengthsAndTheVolumeOfTheSlider) {
    MainForm->VolumeValue = 0;
    ASSERT_TRUE(AudioPlayer->OpenFile(Wav("song.wav", 2.5)));
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_NE(AudioPlayer->StreamHandle, 0u);
    // The 2.5 s fixture holds 2.5 × 44100 = 110250 frames of 4 bytes each, and its length is kept
    // in milliseconds.
    EXPECT_EQ(AudioPlayer->SongBytes, 110250 * 4);
    EXPECT_EQ(AudioPlayer->SongLength, 2500);
    EXPECT_EQ(AudioPlayer->TimePosition, 0);
    // The slider value 0 gives stream volume 0.0 and 100 gives 1.0, taken at open time.
    EXPECT_EQ(AudioLibraryStreamVolume(AudioPlayer->StreamHandle), 0.0f) << "opens silent at volume 0";

    MainForm->VolumeValue = 100;
    ASSERT_TRUE(AudioPlayer->OpenFile(Wav("second.wav", 1.0)));
    EXPECT_EQ(AudioLibraryStreamVolume(AudioPlayer->StreamHandle), 1.0f);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(AudioPlayerTest, AFileThatCannotBeOpenedShowsTheErrorAndLeavesNoStream) {
    ASSERT_TRUE(AudioPlayer->OpenFile(Wav("good.wav", 1.0)));
    const QString bad = Dir.filePath(QStringLiteral("bad.mp3"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no audio in here\n");
    f.close();
    // A file of plain text fails with the library's format error, and the good stream opened
    // before it is dropped too.
    EXPECT_FALSE(AudioPlayer->OpenFile(bad));
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral("Error BASS_ERROR_FILEFORM")});
    EXPECT_FALSE(AudioPlayer->FileLoaded);
    EXPECT_EQ(AudioPlayer->StreamHandle, 0u);

    EXPECT_FALSE(AudioPlayer->OpenFile(Dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("Error BASS_ERROR_FILEOPEN"));
}

TEST_F(AudioPlayerTest, WithoutTheLibraryEveryOpenFailsSilently) {
    // With the library marked as not started, OpenFile returns false without showing any message.
    AudioPlayer->BASSIsOK = false;
    EXPECT_FALSE(AudioPlayer->OpenFile(Wav("song.wav", 1.0)));
    EXPECT_FALSE(AudioPlayer->FileLoaded);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(AudioPlayerTest, StopThenPlayResumesAndPauseNeedsAPlayingStream) {
    ASSERT_TRUE(AudioPlayer->OpenFile(Wav("song.wav", 5.0)));
    const std::uint32_t h = AudioPlayer->StreamHandle;
    AudioPlayer->Pause();  // not playing: nothing happens
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActiveStopped);
    AudioPlayer->Play();
    EXPECT_TRUE(AudioPlayer->Playing);
    // The wait lets the position move past zero, so a resume from the stop point can be told apart
    // from a restart.
    std::this_thread::sleep_for(250ms);
    AudioPlayer->Stop();
    EXPECT_FALSE(AudioPlayer->Playing);
    const std::uint64_t stopped = BASS_ChannelGetPosition(h, kBassPosByte);
    EXPECT_GT(stopped, 0u);
    AudioPlayer->Play();
    AudioPlayer->Pause();
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_EQ(BASS_ChannelIsActive(h), kBassActivePaused);
    const std::uint64_t resumed = BASS_ChannelGetPosition(h, kBassPosByte);
    EXPECT_GE(resumed, stopped);
    // Play after Stop continues from the stopped byte position instead of the start: the position
    // is at least the stopped one and less than 0.1 s past it.
    EXPECT_LT(BASS_ChannelBytes2Seconds(h, resumed - stopped), 0.1);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

}  // namespace
