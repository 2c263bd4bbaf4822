// Recording time stamps through the main window, on the silent audio device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/LedIndicator.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "audiofixtures/AudioFixtures.h"
#include "lyrics/TimeText.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowTesting.h"

namespace {

using namespace std::chrono_literals;

class MainFormRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.path();
        CreateApplicationForms();
        AudioPlayer->SetupTimerTimer();
        ASSERT_TRUE(AudioPlayer->BASSIsOK);
        const QString path = Dir.filePath(QStringLiteral("song.wav"));
        ASSERT_TRUE(WriteSoundFileFixture(path, TFixtureFormat::Wav, 6.0));
        ASSERT_TRUE(AudioPlayer->OpenFile(path));
        MainForm->AudioFileExt = QStringLiteral(".wav");
        MainForm->PosSlider->setMaximum(AudioPlayer->SongLength);
    }
    void TearDown() override { DestroyApplicationForms(); }

    // Entries from texts ("|" is a line break), untimed.
    void SetLyrics(const QStringList& Texts) {
        AHyphens a;
        for (const QString& t : Texts) {
            THyphens e;
            e.Text = t == QLatin1String("|") ? LineBreakText() : t;
            e.MTC = TimeToMTC(0);
            a.append(e);
        }
        MainForm->HyphenArrayElements = int(a.size());
        a.append(MakeSentinel(AudioPlayer->SongLength));
        MainForm->HyphenArray = a;
        MainForm->RebuildLyricsDisplay();
        MainForm->CurrentHyphen = -1;
    }

    // The space bar, sent to the memo as a user's key press would arrive.
    static void Space(bool AutoRepeat = false) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), AutoRepeat);
        QApplication::sendEvent(MainForm->MyMemo, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), AutoRepeat);
        QApplication::sendEvent(MainForm->MyMemo, &up);
    }

    // The wall clock just before and just after one press; the stamp is read in between.
    struct TPress {
        qint64 Before = 0;
        qint64 After = 0;
    };

    // The time between two stamps must match the time between the presses. A busy machine may
    // pause the test around a press, so the window is bracketed by the clock readings on both sides.
    static void ExpectStampsFollowTheClock(const AHyphens& a, const int (&Stamped)[5], const QVector<TPress>& Pressed) {
        const int first = a[Stamped[0]].TimePosition;
        for (int i = 1; i < 5; ++i) {
            const int heard = a[Stamped[i]].TimePosition - first;
            EXPECT_GE(heard, Pressed[i].Before - Pressed[0].After - 5) << "press " << i;
            EXPECT_LE(heard, Pressed[i].After - Pressed[0].Before + 5) << "press " << i;
        }
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
};

}  // namespace

TEST_F(MainFormRecordingTest, RecRefusesInAnEditModeAndWithoutLyrics) {
    MainForm->Btn_RecClick();
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral("Please load the text first.")});
    SetLyrics({"a", "b"});
    MainForm->EditingText = true;
    MainForm->Btn_RecClick();
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("Please exit edit mode."));
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_FALSE(MainForm->RecordingTiming);
}

TEST_F(MainFormRecordingTest, SpacePressesStampTheHeardPositionAndTheLastEndsRecording) {
    SetLyrics({"Hel", "lo ", "world", "|", "sec", "ond"});
    MainForm->Btn_RecClick();
    ASSERT_TRUE(MainForm->RecordingTiming);
    EXPECT_TRUE(MainForm->RecLED->State());
    EXPECT_TRUE(MainForm->PlayLED->State());
    QElapsedTimer clock;
    clock.start();

    // Five presses at known moments; the stamps must follow the clock.
    const int moments[] = {300, 700, 1150, 1500, 2100};
    QVector<TPress> pressed;
    for (int m : moments) {
        RunEventsFor(std::chrono::milliseconds(m - clock.elapsed()));
        TPress p;
        p.Before = clock.elapsed();
        Space();
        p.After = clock.elapsed();
        pressed.append(p);
        Space(/*AutoRepeat=*/true);  // a held key repeats: no stamp
    }
    const AHyphens& a = MainForm->HyphenArray;
    const int stamped[] = {0, 1, 2, 4, 5};
    for (int i : stamped) EXPECT_GT(a[i].TimePosition, 0);
    ExpectStampsFollowTheClock(a, stamped, pressed);
    EXPECT_EQ(a[3].TimePosition, a[2].TimePosition + 4) << "the line break after 'world'";
    EXPECT_EQ(MainForm->CurrentHyphen, 5);
    EXPECT_FALSE(MainForm->RecordingTiming) << "stamping the last entry ends recording";
    EXPECT_TRUE(AudioPlayer->Playing) << "and the song plays on";
    EXPECT_TRUE(MainForm->TextChanged);

    MainForm->Btn_StopClick();
    EXPECT_FALSE(MainForm->TextChanged);
    EXPECT_EQ(a[4].MTC, TimeToMTC(a[4].TimePosition)) << "time texts are rebuilt at Stop";
    EXPECT_TRUE(MainForm->MMF_SaveJKT->isEnabled());
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(MainFormRecordingTest, SpaceOutsideRecordingStampsNothing) {
    SetLyrics({"a", "b"});
    MainForm->Btn_PlayClick();
    RunEventsFor(200ms);
    Space();
    EXPECT_EQ(MainForm->HyphenArray[0].TimePosition, 0);
    EXPECT_FALSE(MainForm->TextChanged);
}

TEST_F(MainFormRecordingTest, TypedLyricsAreMarkedCommittedAndRecordedAgainstTheClock) {
    // The user types the lyrics with syllable marks in the plain-text edit mode and leaves it.
    MainForm->MMT_EditClick();
    ASSERT_TRUE(MainForm->EditingText);
    MainForm->MyMemo->SetText(QStringLiteral("Hel-lo world\r\nsec-ond line"));
    MainForm->MMT_EditClick();
    ASSERT_FALSE(MainForm->EditingText) << Dialogs.Messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(MainForm->HyphenArrayElements, 7);  // Hel, lo , world, break, sec, ond , line
    EXPECT_EQ(MainForm->HyphenArray[1].Text, QStringLiteral("lo "));

    MainForm->Btn_RecClick();
    ASSERT_TRUE(MainForm->RecordingTiming);
    QElapsedTimer clock;
    clock.start();
    const int moments[] = {250, 600, 1000, 1350, 1800};
    QVector<TPress> pressed;
    double latencyMs = 0;
    for (int m : moments) {
        RunEventsFor(std::chrono::milliseconds(m - clock.elapsed()));
        latencyMs = AudioLibraryOutputLatency(AudioPlayer->StreamHandle) * 1000.0;
        TPress p;
        p.Before = clock.elapsed();
        Space();
        p.After = clock.elapsed();
        pressed.append(p);
    }
    const AHyphens& a = MainForm->HyphenArray;
    const int stamped[] = {0, 1, 2, 4, 5};
    ExpectStampsFollowTheClock(a, stamped, pressed);
    // The first stamp against the clock since Rec: the silent device reports what is heard after its
    // fixed output latency, so allow for that latency. A busy machine may start the stream a little
    // after Rec returns, which can only make the stamp earlier, never later than the clock.
    EXPECT_LE(a[0].TimePosition, pressed[0].After - latencyMs + 5);
    EXPECT_GE(a[0].TimePosition, pressed[0].Before - latencyMs - 100);
    EXPECT_EQ(a[3].TimePosition, a[2].TimePosition + 4);
    EXPECT_TRUE(MainForm->RecordingTiming) << "one entry is still to be stamped";
}
