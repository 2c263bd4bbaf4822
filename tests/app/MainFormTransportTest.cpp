// The transport on the main window: play, stop, rewind, seek, wind, the display timer, the volume
// and the keyboard, over the silent device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/LedIndicator.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/settings/IniFile.h"
#include "audiofixtures/AudioFixtures.h"
#include "lyrics/Transport.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowTesting.h"

namespace {

using namespace std::chrono_literals;

// Builds the application forms in SetUp and destroys them in TearDown, so each test starts from
// newly created forms with a new player over the silent output.
class MainFormTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before CreateApplicationForms, so the forms and their player are created with the
        // silent output already chosen; the ASSERT then ends the test at once when the audio
        // library did not start.
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.path();
        CreateApplicationForms();
        AudioPlayer->SetupTimerTimer();
        ASSERT_TRUE(AudioPlayer->BASSIsOK);
    }
    void TearDown() override { DestroyApplicationForms(); }

    // Opens a WAV file of Seconds the way the open route leaves the transport, with lyrics whose
    // entries lie every half second.
    void Open(double Seconds, const char* Extension = ".wav") {
        const QString path = Dir.filePath(QStringLiteral("song") + QString::fromLatin1(Extension));
        ASSERT_TRUE(WriteSoundFileFixture(path, TFixtureFormat::Wav, Seconds));
        ASSERT_TRUE(AudioPlayer->OpenFile(path));
        MainForm->AudioFileExt = QString::fromLatin1(Extension);
        MainForm->PosSlider->setMaximum(AudioPlayer->SongLength);
        AHyphens entries;
        // Twelve entries at 0, 500, 1000, ..., 5500 ms; indices 3, 7 and 11 (i % 4 == 3) are line
        // breaks and the rest are the syllable "la ".
        for (int i = 0; i < 12; ++i) {
            THyphens e;
            e.Text = i % 4 == 3 ? LineBreakText() : QStringLiteral("la ");
            e.TimePosition = 500 * i;
            entries.append(e);
        }
        // Counted before the sentinel is appended, so HyphenArrayElements is 12 while HyphenArray
        // holds 13 entries, the last one at the song's length.
        MainForm->HyphenArrayElements = int(entries.size());
        entries.append(MakeSentinel(AudioPlayer->SongLength));
        MainForm->HyphenArray = entries;
        MainForm->RebuildLyricsDisplay();
    }

    // Sends the key synchronously to the lyrics memo, which handles the transport keys; Text is
    // the typed character and stays empty for keys such as F4, Shift or PageDown.
    static void Key(QEvent::Type Type, int QtKey, const QString& Text = QString(),
                    Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QKeyEvent e(Type, QtKey, Modifiers, Text);
        QApplication::sendEvent(MainForm->MyMemo, &e);
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
};

// Stopping takes two steps. The first stop pauses at the heard position and reattaches the slider
// handlers, which are detached while playing. A second stop on a stopped song rewinds the stream,
// the slider, the time and the highlight to the start and clears the memo selection.
TEST_F(MainFormTransportTest, FirstStopKeepsThePositionASecondStopRewinds) {
    Open(5.0);
    MainForm->Btn_PlayClick();
    ASSERT_TRUE(AudioPlayer->Playing);
    EXPECT_TRUE(MainForm->PlayLED->State());
    EXPECT_TRUE(MainForm->DisplayTimer->isActive());
    EXPECT_FALSE(MainForm->PosSliderHandlersAttached());
    // After 1200 ms of events the slider only has to pass 600, which leaves room for a slow start
    // of the display timer.
    RunEventsFor(1200ms);
    EXPECT_GT(MainForm->PosSlider->value(), 600) << "the display timer follows the position";
    EXPECT_GT(MainForm->CurrentHyphen, 0) << "and highlights the sung entry";

    MainForm->Btn_StopClick();
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_FALSE(MainForm->PlayLED->State());
    EXPECT_TRUE(MainForm->PosSliderHandlersAttached());
    const double kept = HeardSeconds();
    EXPECT_GT(kept, 0.6);

    // Resuming must not move back, and must not move more than 0.1 s ahead of where the first stop
    // left the stream.
    MainForm->Btn_PlayClick();  // resumes where it stopped
    EXPECT_GE(HeardSeconds(), kept);
    EXPECT_LT(HeardSeconds(), kept + 0.1);
    MainForm->Btn_StopClick();
    MainForm->Btn_StopClick();  // stopped already: rewind
    EXPECT_EQ(HeardSeconds(), 0.0);
    EXPECT_EQ(MainForm->PosSlider->value(), 0);
    EXPECT_EQ(AudioPlayer->TimePosition, 0);
    EXPECT_EQ(MainForm->CurrentHyphen, -1);
    EXPECT_EQ(MainForm->MyMemo->SelStart(), 0);
    EXPECT_EQ(MainForm->MyMemo->SelLength(), 0);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// 1.234 s at 44100 Hz is frame 54419 (1.234 × 44100 = 54419.4, truncated), which is byte 217676 at
// 4 bytes per frame, passed through SeekBytePosition. Setting the maximum, 3000, lands on the last
// whole frame, SongBytes - 4, and not on SongBytes.
TEST_F(MainFormTransportTest, SeekingWithTheSliderSetsWholeFramesUpToTheLastOne) {
    Open(3.0);
    MainForm->PosSlider->setValue(1234);
    EXPECT_EQ(BASS_ChannelGetPosition(AudioPlayer->StreamHandle, kBassPosByte),
              std::uint64_t(SeekBytePosition(std::int64_t(1.234 * 44100) * 4, AudioPlayer->SongBytes)));
    MainForm->PosSlider->setValue(3000);  // the very end
    EXPECT_EQ(BASS_ChannelGetPosition(AudioPlayer->StreamHandle, kBassPosByte), std::uint64_t(AudioPlayer->SongBytes - 4));
    EXPECT_EQ(MainForm->L_Position->text(), QStringLiteral("0:03"));
}

// The step sizes, traced: rewinding from 200 stops at 0. Winding forward from 0 adds 300. With
// Shift each step adds 1500, so 300 becomes 1800, and then 1800 + 1500 = 3300 is held at the
// maximum 3000. TransportTimerTimer is called directly, so no real timer tick is awaited.
TEST_F(MainFormTransportTest, WindingStepsWithAndWithoutShiftAndStopsAtTheEnds) {
    Open(3.0);
    MainForm->PosSlider->setValue(200);
    MainForm->Btn_RewMouseDown();
    EXPECT_TRUE(MainForm->TransportTimer->isActive());
    MainForm->TransportTimerTimer();
    EXPECT_EQ(MainForm->PosSlider->value(), 0);
    MainForm->Btn_RewMouseUp();
    EXPECT_FALSE(MainForm->TransportTimer->isActive());

    MainForm->Btn_FrwdMouseDown();
    MainForm->TransportTimerTimer();
    EXPECT_EQ(MainForm->PosSlider->value(), 300);
    // Winding with the buttons moves only the slider. The stream stays at byte 0 until
    // Btn_FrwdMouseUp, which then seeks to the last whole frame.
    EXPECT_EQ(BASS_ChannelGetPosition(AudioPlayer->StreamHandle, kBassPosByte), 0u)
        << "winding with the buttons seeks only on release";
    MainForm->ShiftKeyPressed = true;
    MainForm->TransportTimerTimer();
    EXPECT_EQ(MainForm->PosSlider->value(), 1800);
    MainForm->TransportTimerTimer();
    EXPECT_EQ(MainForm->PosSlider->value(), 3000) << "not past the slider's maximum";
    MainForm->Btn_FrwdMouseUp();
    EXPECT_EQ(BASS_ChannelGetPosition(AudioPlayer->StreamHandle, kBassPosByte), std::uint64_t(AudioPlayer->SongBytes - 4));
    EXPECT_TRUE(MainForm->PosSliderHandlersAttached());
}

TEST_F(MainFormTransportTest, TheEndOfTheSongRewindsPausedAndRebuildsTheTimeTexts) {
    // The 0.4 s song ends well within the 5 s limit. The loop runs events in 20 ms slices until
    // the display timer stops itself at the end of the song.
    Open(0.4);
    // TextChanged and an entry time of 61234 ms are set before playing to show that the end
    // rebuilds the time texts. 61234 ms is 1 min 1.234 s and is shown as "01:01.234", and
    // TextChanged is cleared.
    MainForm->TextChanged = true;
    MainForm->HyphenArray[1].TimePosition = 61234;
    MainForm->Btn_PlayClick();
    ASSERT_TRUE(AudioPlayer->Playing);
    QElapsedTimer t;
    t.start();
    while (MainForm->DisplayTimer->isActive() && t.elapsed() < 5000) RunEventsFor(20ms);
    ASSERT_FALSE(MainForm->DisplayTimer->isActive());
    EXPECT_FALSE(AudioPlayer->Playing);
    // At the end the stream is left paused at 0, not stopped, and the slider, the position label,
    // the LED and the highlight are reset with it.
    EXPECT_EQ(BASS_ChannelIsActive(AudioPlayer->StreamHandle), kBassActivePaused);
    EXPECT_EQ(HeardSeconds(), 0.0);
    EXPECT_EQ(MainForm->PosSlider->value(), 0);
    EXPECT_EQ(MainForm->L_Position->text(), QStringLiteral("0:00"));
    EXPECT_FALSE(MainForm->PlayLED->State());
    EXPECT_EQ(MainForm->CurrentHyphen, -1);
    EXPECT_FALSE(MainForm->TextChanged);
    EXPECT_EQ(MainForm->HyphenArray[1].MTC, QStringLiteral("01:01.234"));
    EXPECT_TRUE(MainForm->MMF_SaveJKT->isEnabled());
    EXPECT_TRUE(MainForm->MMF_SaveLRC->isEnabled());
    EXPECT_FALSE(MainForm->MMF_SaveCantiro->isEnabled()) << "not for a WAV file";
}

// VolumeValue is 100 minus the slider: 100 gives 0 and 75 gives 25. For 25 the stream volume is
// 10^-0.75, about 0.178, and for 0 it is 0. The ini file is written on each change, even with no
// file open.
TEST_F(MainFormTransportTest, VolumeIsStoredAtOnceAndAppliedToTheStream) {
    MainForm->VolSlider->setValue(100);  // no file yet: still stored
    EXPECT_EQ(MainForm->VolumeValue, 0);
    EXPECT_EQ(TIniFile(MainForm->IniFileName).ReadInteger(QStringLiteral("Settings"), QStringLiteral("VolumeValue"), -1), 0);
    Open(1.0);
    MainForm->VolSlider->setValue(75);
    EXPECT_EQ(MainForm->VolumeValue, 25);
    EXPECT_FLOAT_EQ(AudioLibraryStreamVolume(AudioPlayer->StreamHandle), std::pow(10.0f, -0.75f));
    MainForm->VolSlider->setValue(100);
    EXPECT_EQ(AudioLibraryStreamVolume(AudioPlayer->StreamHandle), 0.0f);

    // isVisibleTo is checked against the main form, so the panel's toggling by the volume label
    // shows up without any window on screen.
    EXPECT_FALSE(MainForm->PanelVolume->isVisibleTo(MainForm));
    MainForm->L_VolumeClick();
    EXPECT_TRUE(MainForm->PanelVolume->isVisibleTo(MainForm));
    MainForm->L_VolumeClick();
    EXPECT_FALSE(MainForm->PanelVolume->isVisibleTo(MainForm));
}

// Outside the edit modes the memo consumes the transport keys, so its text stays unchanged. Both
// "P" and a lower-case "s" take effect. With EditingText on and the memo editable, the same keys
// are typed as text and nothing plays.
TEST_F(MainFormTransportTest, KeysReachTheTransportThroughTheMemoOutsideTheEditModes) {
    Open(5.0);
    const QString shown = MainForm->MyMemo->Text();
    Key(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(AudioPlayer->Playing) << "Return plays";
    Key(QEvent::KeyPress, Qt::Key_S, QStringLiteral("s"));
    EXPECT_FALSE(AudioPlayer->Playing) << "S stops";
    Key(QEvent::KeyPress, Qt::Key_P, QStringLiteral("P"));
    EXPECT_TRUE(AudioPlayer->Playing) << "P plays";
    Key(QEvent::KeyPress, Qt::Key_F4);
    EXPECT_FALSE(AudioPlayer->Playing) << "F4 stops";
    // Pressing Shift sets ShiftKeyPressed, the flag that selects the long winding step, and
    // releasing it clears the flag.
    Key(QEvent::KeyPress, Qt::Key_Shift, QString(), Qt::ShiftModifier);
    EXPECT_TRUE(MainForm->ShiftKeyPressed);
    Key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_FALSE(MainForm->ShiftKeyPressed);
    EXPECT_EQ(MainForm->MyMemo->Text(), shown) << "the keys were consumed, nothing was typed";

    // In an edit mode the keys belong to the memo.
    const QString before = MainForm->MyMemo->Text();
    MainForm->EditingText = true;
    MainForm->MyMemo->SetEditable(true);
    Key(QEvent::KeyPress, Qt::Key_P, QStringLiteral("p"));
    Key(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_NE(MainForm->MyMemo->Text(), before);
}

// The song starts at 3000 ms of 5 s. PageDown while recording ends the recording, pauses, and
// starts the transport timer to wind back. PlayingBeforeSeek records that play must resume when
// the key is released. Unlike winding with the buttons, each key step also seeks the stream.
TEST_F(MainFormTransportTest, PageDownWhileRecordingEndsRecordingRewindsAndResumesPlaying) {
    Open(5.0);
    MainForm->PosSlider->setValue(3000);
    MainForm->Btn_PlayClick();
    MainForm->RecordingTiming = true;
    Key(QEvent::KeyPress, Qt::Key_PageDown);
    EXPECT_FALSE(MainForm->RecordingTiming);
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_TRUE(MainForm->TransportTimer->isActive());
    EXPECT_TRUE(MainForm->PlayingBeforeSeek);
    // One step is called directly. The slider must end below 3000, and the stream must stand
    // within 1 ms of the slider's value.
    MainForm->TransportTimerTimer();
    const int wound = MainForm->PosSlider->value();
    EXPECT_LT(wound, 3000);
    EXPECT_NEAR(HeardSeconds(), wound / 1000.0, 0.001) << "each step by key also seeks";
    Key(QEvent::KeyRelease, Qt::Key_PageDown);
    EXPECT_FALSE(MainForm->TransportTimer->isActive());
    EXPECT_TRUE(AudioPlayer->Playing);
    EXPECT_FALSE(MainForm->RecordingTiming);
    EXPECT_FALSE(MainForm->PlayingBeforeSeek);
}

}  // namespace
