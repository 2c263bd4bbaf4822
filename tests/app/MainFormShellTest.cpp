// The main window's size limits, closing (the question and the window positions), the about box
// and the manual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "app/AboutForm.h"
#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "app/settings/IniFile.h"
#include "audiofixtures/AudioFixtures.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"

namespace {

// Each test calls Start itself rather than relying on a SetUp, so it can pick the settings text
// and the language before the forms are created. Tests that need a second start call
// DestroyApplicationForms and CreateApplicationForms on their own.
class MainFormShellTest : public ::testing::Test {
protected:
    // The folders, the ini file and the silent audio output are all prepared before
    // CreateApplicationForms, because the forms read the settings when they are created. The
    // program folder's name holds a space, an apostrophe and quotes, so every path built from it
    // is exercised with those characters. An ASSERT failure here returns only from Start, not from
    // the calling test.
    void Start(const QByteArray& Settings = QByteArray(), const QString& Language = QStringLiteral("en-US")) {
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.filePath(QStringLiteral("Documents"));
        Desktop.ExeFolder = Dir.filePath(QStringLiteral("My Apps/Cantiro's \"bin\""));
        Desktop.Language = Language;
        QDir().mkpath(Desktop.Documents + QStringLiteral("/Cantiro Maker 2"));
        QDir().mkpath(Desktop.ExeFolder);
        // A default QByteArray is null, so no settings file is written at all; QByteArray("")
        // would be empty but not null and would write a file holding just the header.
        if (!Settings.isNull()) WriteFileBytes(IniFile(), "[Settings]\n" + Settings);
        CreateApplicationForms();
        AudioPlayer->SetupTimerTimer();
        ASSERT_TRUE(AudioPlayer->BASSIsOK);
    }
    void TearDown() override { DestroyApplicationForms(); }

    QString IniFile() const { return Desktop.Documents + QStringLiteral("/Cantiro Maker 2/Settings.ini"); }
    QByteArray Settings() const { return ReadFileBytes(IniFile()); }
    // The default -12345 makes a key that is missing from the file show up as that value instead
    // of passing as 0.
    int Stored(const char* Key) const {
        return TIniFile(IniFile()).ReadInteger(QStringLiteral("Settings"), QString::fromLatin1(Key), -12345);
    }

    // Loads a three-second WAV fixture as the open song. Closing asks its question only when a
    // file is loaded, as the tests that skip this call show.
    void OpenSong() {
        const QString path = Dir.filePath(QStringLiteral("song.wav"));
        ASSERT_TRUE(WriteSoundFileFixture(path, TFixtureFormat::Wav, 3.0));
        ASSERT_TRUE(AudioPlayer->OpenFile(path));
        MainForm->AudioFileName = path;
        MainForm->PosSlider->setMaximum(AudioPlayer->SongLength);
    }

    // Places the windows whose positions closing stores.
    static void PlaceWindows() {
        // Every size stays above the 500x300 minimum so nothing is clamped, and every number is
        // distinct so each stored key can be told apart.
        MainForm->resize(820, 610);
        MainForm->move(31, 42);
        LyricsOffsetForm->resize(700, 80);
        LyricsOffsetForm->move(5, 600);
        EditTransposeForm->move(900, 7);
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
};

TEST_F(MainFormShellTest, WindowKeepsItsMinimumSize) {
    Start();
    MainForm->show();
    // 400x250 is raised to the minimum 500x300 in both directions; 640x200 keeps its width and has
    // only its height raised.
    MainForm->resize(400, 250);
    EXPECT_EQ(MainForm->size(), QSize(500, 300));
    MainForm->resize(640, 200);
    EXPECT_EQ(MainForm->size(), QSize(640, 300));
}

TEST_F(MainFormShellTest, ClosingWithoutAFileAsksNothingAndStoresThePositions) {
    // ConfirmTerminate=1 would normally ask, but no song is open, so nothing is asked.
    // MainFormWidth=740 is the start-up key that closing must replace.
    Start(QByteArray("ConfirmTerminate=1\nMainFormWidth=740\n"));
    MainForm->show();
    PlaceWindows();
    EXPECT_TRUE(MainForm->close());
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    EXPECT_EQ(Stored("LyricsOffsetFormLeft"), 5);
    EXPECT_EQ(Stored("LyricsOffsetFormTop"), 600);
    EXPECT_EQ(Stored("LyricsOffsetFormWidth"), 700);
    EXPECT_EQ(Stored("MainFormHeight"), 610);
    EXPECT_EQ(Stored("MainFormLeft"), 31);
    EXPECT_EQ(Stored("MainFormTop"), 42);
    EXPECT_EQ(Stored("TransposeFormLeft"), 900);
    EXPECT_EQ(Stored("TransposeFormTop"), 7);
    // The width is stored under its own spelling and replaces the start-up key.
    const QByteArray text = Settings();
    // The newlines on both sides make this match only a whole line, under the lowercase "f"
    // spelling.
    EXPECT_TRUE(text.contains("\nMainformWidth=820\n")) << text.constData();
    EXPECT_FALSE(text.contains("MainFormWidth"));
    // The header and the kept ConfirmTerminate line come first, and the first stored position
    // follows them directly.
    EXPECT_TRUE(text.startsWith("[Settings]\nConfirmTerminate=1\nLyricsOffsetFormLeft=5\n")) << text.constData();

    // The next start reads it back.
    DestroyApplicationForms();
    // The new forms read the file that closing just wrote, so 820 comes from MainformWidth and the
    // height from MainFormHeight.
    CreateApplicationForms();
    EXPECT_EQ(MainForm->MainFormWidth, 820);
    EXPECT_EQ(MainForm->size(), QSize(820, 610));
}

TEST_F(MainFormShellTest, AnsweringNoKeepsTheWindowOpenAndTheSettingsUntouched) {
    // German selects the German question text. VolumeValue gives the file some content, so
    // "unchanged" is a real comparison.
    Start(QByteArray("VolumeValue=100\n"), QStringLiteral("de-DE"));
    OpenSong();
    MainForm->show();
    PlaceWindows();
    const QByteArray before = Settings();
    Dialogs.AnswerNo();
    EXPECT_FALSE(MainForm->close());
    EXPECT_EQ(Dialogs.Questions, QStringList{QStringLiteral("Cantiro Maker 2 beenden?")});
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ(Settings(), before);
    EXPECT_TRUE(AudioPlayer->FileLoaded);
}

TEST_F(MainFormShellTest, AnsweringYesStopsPlaybackAndStoresThePositions) {
    Start();
    OpenSong();
    MainForm->show();
    PlaceWindows();
    // Playing is checked before closing, so its later false can only come from the close.
    MainForm->Btn_PlayClick();
    ASSERT_TRUE(AudioPlayer->Playing);
    Dialogs.AnswerYes();
    EXPECT_TRUE(MainForm->close());
    EXPECT_EQ(Dialogs.Questions, QStringList{QStringLiteral("Terminate Cantiro Maker 2?")});
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_EQ(Stored("MainformWidth"), 820);
}

TEST_F(MainFormShellTest, NoQuestionWhenTheSettingsSaySo) {
    Start(QByteArray("ConfirmTerminate=0\n"));
    OpenSong();
    MainForm->show();
    EXPECT_TRUE(MainForm->close());  // an unexpected question would fail the test
    // No PlaceWindows here, so the stored height is compared with whatever the window has.
    EXPECT_EQ(Stored("MainFormHeight"), MainForm->height());
}

TEST_F(MainFormShellTest, TheQuitItemAsksOnce) {
    Start();
    OpenSong();
    MainForm->show();
    Dialogs.AnswerYes();  // a second question would find no answer and fail the test
    // The quit item closes the window, and the close event must not ask a second time.
    MainForm->MMS_QuitClick();
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_TRUE(Dialogs.AllAnswersUsed());
}

// Runs Check on the about box while it is shown modally.
void WhileAboutBoxIsShown(const std::function<void(TAboutForm*)>& Check) {
    // MMS_AboutClick blocks in the modal box's own event loop, so the check is queued before the
    // call and runs once that loop is turning.
    QTimer::singleShot(0, [Check] {
        auto* box = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        Check(box);
        // If a failed expectation left the box open, rejecting it lets the modal call return.
        if (box->isVisible()) box->reject();  // never leave the test waiting
    });
}

// Sends a key press without modifiers synchronously, so its effect can be checked on the very next
// line.
void Key(QWidget* W, int QtKey) {
    QKeyEvent e(QEvent::KeyPress, QtKey, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

TEST_F(MainFormShellTest, AboutBoxShowsTheVersionAndClosesWithReturnOrEscape) {
    Start(QByteArray(), QStringLiteral("de-DE"));
    // The QPointer turns null when the box is deleted, which is what shows it was freed.
    QPointer<TAboutForm> first;
    MainForm->VersionString = QStringLiteral("version one");
    WhileAboutBoxIsShown([&](TAboutForm* box) {
        first = box;
        EXPECT_EQ(box->windowTitle(), QStringLiteral(" ... über Cantiro Maker 2"));
        EXPECT_EQ(box->L_ProductName->text(), QStringLiteral("Cantiro Maker 2"));
        EXPECT_EQ(box->L_Version->text(), QStringLiteral("version one"));
        EXPECT_EQ(box->L_ForWho->text(), QStringLiteral("Für Sängerinnen, Sänger und Karaoke-Gastgeber"));
        EXPECT_EQ(box->size(), QSize(400, 240));
        Key(box, Qt::Key_A);
        EXPECT_TRUE(box->isVisible()) << "any other key leaves it open";
        Key(box, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible());
    });
    MainForm->MMS_AboutClick();
    EXPECT_TRUE(first.isNull()) << "freed after showing";

    // Clearing GermanLang switches the box to English without recreating the forms.
    MainForm->GermanLang = false;
    MainForm->VersionString = QStringLiteral("version two");
    WhileAboutBoxIsShown([&](TAboutForm* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("about Cantiro Maker 2"));
        EXPECT_EQ(box->L_Version->text(), QStringLiteral("version two"));
        EXPECT_EQ(box->L_ForWho->text(), QStringLiteral("For singers and karaoke hosts"));
        Key(box, Qt::Key_Escape);
        EXPECT_FALSE(box->isVisible());
    });
    MainForm->MMS_AboutClick();
    EXPECT_TRUE(MainForm->findChildren<TAboutForm*>().isEmpty());
}

TEST_F(MainFormShellTest, ManualIsHandedToTheDesktopAsAFile) {
    Start();
    // The desktop is expected to receive the plain file path, built from the program folder with
    // its quotes and apostrophe.
    const QString manual = Desktop.ExeFolder + QStringLiteral("/Manual/Index.html");
    QDir().mkpath(Desktop.ExeFolder + QStringLiteral("/Manual"));
    WriteFileBytes(manual, "<html></html>");
    MainForm->MMH_OperatingManualClick();
    EXPECT_EQ(Desktop.OpenedDocuments, QStringList{manual});
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(MainFormShellTest, MissingManualSaysWhichFile) {
    // Every pass creates the forms anew and destroys them at its end. Dialogs is shared across
    // passes, so one message per language adds up to two; "\r" separates the message text from the
    // path.
    for (const char* lang : {"en-US", "de-DE"}) {
        Start(QByteArray(), QString::fromLatin1(lang));
        MainForm->MMH_OperatingManualClick();
        const QString path = Desktop.ExeFolder + QStringLiteral("/Manual/Index.html");
        EXPECT_EQ(Dialogs.Messages.last(), (MainForm->GermanLang ? QStringLiteral("Datei nicht gefunden:\r")
                                                                 : QStringLiteral("File not found:\r")) + path);
        EXPECT_TRUE(Desktop.OpenedDocuments.isEmpty());
        DestroyApplicationForms();
    }
    EXPECT_EQ(Dialogs.Messages.size(), 2);
}

// The build copies the shipped manual beside the program.
TEST(ShippedManual, LiesBesideTheProgram) {
    // This check runs against the real program folder, not the fake desktop, and looks for both
    // the English heading and the German title.
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/Manual/Index.html");
    const QByteArray html = ReadFileBytes(manual);
    EXPECT_TRUE(html.contains("<h2 id=\"english\">Operating manual</h2>")) << manual.toStdString();
    EXPECT_TRUE(html.contains("Bedienungsanleitung"));
}

}  // namespace
