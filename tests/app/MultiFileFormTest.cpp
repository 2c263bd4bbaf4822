// The batch mode over real MP3 files on the silent output device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/MainForm.h"
#include "app/MultiFileForm.h"
#include "audiofixtures/AudioFixtures.h"
#include "formats/LyricsContainer.h"
#include "formats/tags/ID3v2.h"
#include "formats/tags/TagFileRewrite.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"

namespace {

// Five timed lines, each a time, a space and its text, which BuildLyricsContainer turns into the
// lyrics stored in a fixture's ID3v2 tag.
const QStringList kLines = {QStringLiteral("00:00.500 Hal-"), QStringLiteral("00:00.800 lo "),
                            QStringLiteral("00:01.000 Welt"), QStringLiteral("00:01.200 ***_NL_***"),
                            QStringLiteral("00:01.400 Zwei")};

// Each test creates the forms over the silent output and builds its MP3 files under songs/ in a
// temporary folder. Form points to the batch form created with the forms.
class MultiFileFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.filePath(QStringLiteral("Documents"));
        CreateApplicationForms();
        AudioPlayer->SetupTimerTimer();
        ASSERT_TRUE(AudioPlayer->BASSIsOK);
        Form = MultiFileForm;
    }
    void TearDown() override {
        // The rewrite fault is cleared here as well, so a fault set by one test never reaches the
        // next, even when that test ends early.
        SetRewriteFaultForTesting(std::nullopt);
        DestroyApplicationForms();
    }

    // Writes a 1.5 s mono MP3 under songs/ and creates any subfolders first. With WithLyrics it
    // adds an ID3v2 tag with a title and the kLines lyrics.
    QString Mp3(const QString& Name, bool WithLyrics) {
        const QString path = Dir.filePath(QStringLiteral("songs/") + Name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        TMp3FixtureOptions o;
        o.Channels = 1;
        EXPECT_TRUE(WriteMp3Fixture(path, 1.5, o));
        if (WithLyrics) {
            TID3v2 tag;
            tag.ReadFromFile(path);
            tag.SetTitle("Song");
            tag.SetLyrics(BuildLyricsContainer(kLines).Text);
            EXPECT_TRUE(tag.SaveToFile(path));
        }
        // An old date, to see that it is kept.
        struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        return path;
    }
    static qint64 Modified(const QString& File) { return QFileInfo(File).lastModified().toSecsSinceEpoch(); }
    // True when the file now carries the program's own credit (it was saved as our MP3).
    static bool Saved(const QString& File) {
        TID3v2 tag;
        tag.ReadFromFile(File);
        // Both checks are needed. A fixture written WithLyrics already carries lyrics, so only the
        // credit bytes show that the batch saved the file again.
        return !tag.Lyrics().isEmpty() && ReadFileBytes(File).contains("Cantiro");
    }
    // Fills the folder edit and presses the update button. The whole pass ends before
    // Btn_UpdateClick returns, so the result message can be read right after.
    void Run(const QString& Folder) {
        Form->E_Hauptverzeichniss->setText(Folder);
        Form->Btn_UpdateClick();
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
    TMultiFileForm* Form = nullptr;
};

}  // namespace

TEST_F(MultiFileFormTest, ResavesFilesWithLyricsKeepsTheirDatesAndPassesOverTheRest) {
    const QString withLyrics = Mp3(QStringLiteral("a.mp3"), true);
    const QString upper = Mp3(QStringLiteral("sub/B.MP3"), true);
    const QString without = Mp3(QStringLiteral("c.mp3"), false);
    const QByteArray before = ReadFileBytes(without);
    Run(Dir.filePath(QStringLiteral("songs")));
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("Operation terminated successfully!\r\n3 files processed!"));
    EXPECT_TRUE(Saved(withLyrics));
    EXPECT_TRUE(Saved(upper));
    EXPECT_EQ(Modified(withLyrics), 1500000000);
    EXPECT_EQ(Modified(upper), 1500000000);
    EXPECT_EQ(ReadFileBytes(without), before) << "a file without lyrics is passed over";
    EXPECT_EQ(Modified(without), 1500000000);
    EXPECT_FALSE(Form->Converting);
    EXPECT_TRUE(Form->Btn_Update->isEnabled());
    EXPECT_EQ(Form->Btn_Close->text(), QStringLiteral("Close"));
}

TEST_F(MultiFileFormTest, AFileThatCannotBeSavedCountsAsNotProcessedAndStaysIntact) {
    const QString a = Mp3(QStringLiteral("a.mp3"), true);
    const QByteArray before = ReadFileBytes(a);
    // With the Write fault set, the save fails. The message reports 1 out of 1 not processed, and
    // the file keeps its bytes.
    SetRewriteFaultForTesting(TRewriteFault::Write);
    Run(Dir.filePath(QStringLiteral("songs")));
    SetRewriteFaultForTesting(std::nullopt);
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("Operation terminated!\r\n1 out of 1 files were NOT processed!"));
    EXPECT_EQ(ReadFileBytes(a), before);
}

// The broken file in the later subfolder still counts in "2 files processed", but its bytes stay
// as written. So the lyrics read from a.mp3 just before it are never saved into it.
TEST_F(MultiFileFormTest, AFileThatCannotBeOpenedNeverGetsThePreviousSongsLyrics) {
    Mp3(QStringLiteral("a.mp3"), true);
    // In a subfolder, so it comes after the song with lyrics.
    QDir().mkpath(Dir.filePath(QStringLiteral("songs/later")));
    const QString broken = Dir.filePath(QStringLiteral("songs/later/b.mp3"));
    WriteFileBytes(broken, QByteArray("this is not audio at all, just text").repeated(20));
    const QByteArray before = ReadFileBytes(broken);
    Run(Dir.filePath(QStringLiteral("songs")));
    EXPECT_EQ(ReadFileBytes(broken), before);
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("Operation terminated successfully!\r\n2 files processed!"));
}

TEST_F(MultiFileFormTest, CancelStopsBeforeTheNextFile) {
    const QString first = Mp3(QStringLiteral("a.mp3"), true);
    const QString second = Mp3(QStringLiteral("sub/b.mp3"), true);
    const QByteArray untouched = ReadFileBytes(second);
    // The press reaches the dialog while the first file is being opened (the open route handles
    // pending events then).
    QTimer::singleShot(0, Form, [this] { Form->Btn_CloseClick(); });
    Run(Dir.filePath(QStringLiteral("songs")));
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("Operation cancelled!"));
    EXPECT_TRUE(Saved(first)) << "the file in work is finished";
    EXPECT_EQ(ReadFileBytes(second), untouched);
    EXPECT_TRUE(Form->isHidden() || !Form->isVisible());
}

// An empty edit returns without a message. A path that cannot be read is named in the message, and
// a folder without MP3 files is reported. The folder button stores its answer under
// MultiSourcePath in the ini file, and MMF_MultiModeClick shows the form.
TEST_F(MultiFileFormTest, FolderChecksAndSetting) {
    Run(QString());
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << "an empty edit does nothing";
    Run(QStringLiteral("--"));
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("Kann auf Verzeichniss -- nicht zugreifen!"));
    QDir().mkpath(Dir.filePath(QStringLiteral("empty")));
    Run(Dir.filePath(QStringLiteral("empty")));
    EXPECT_EQ(Dialogs.Messages.last(), QStringLiteral("No MP3 files found!"));

    Dialogs.AnswerFile(Dir.filePath(QStringLiteral("empty")));
    Form->E_HauptverzeichnissButtonClick();
    EXPECT_EQ(Form->E_Hauptverzeichniss->text(), Dir.filePath(QStringLiteral("empty")));
    EXPECT_EQ(MainForm->ReadStringFromIniFile(QStringLiteral("Settings"), QStringLiteral("MultiSourcePath"), QString()),
              Dir.filePath(QStringLiteral("empty")));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral(" Multi mode"));
    MainForm->MMF_MultiModeClick();
    EXPECT_TRUE(Form->isVisible());
}
