// The save handlers of the File menu on a real MP3 file opened on the silent device: LRC files,
// the Cantiro-MP3 save into the open file (while it plays) and into another file, the tags-only
// save, and what a failed save leaves behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/ID3PropertiesForm.h"
#include "app/LedIndicator.h"
#include "app/MainForm.h"
#include "audiofixtures/AudioFixtures.h"
#include "formats/LyricsContainer.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "formats/tags/TagFileRewrite.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"
#include "support/MainWindowTesting.h"

namespace {

using namespace std::chrono_literals;

// Every test runs on the silent output device with the forms created and the audio timer set up.
// It also requires the English texts the messages are compared against. TearDown clears any
// rewrite fault before destroying the forms, so a test that stops early cannot pass a fault on to
// the next one.
class MainFormSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.path();
        CreateApplicationForms();
        AudioPlayer->SetupTimerTimer();
        ASSERT_TRUE(AudioPlayer->BASSIsOK);
        ASSERT_FALSE(MainForm->GermanLang);
    }
    void TearDown() override {
        SetRewriteFaultForTesting(std::nullopt);
        DestroyApplicationForms();
    }

    // Opens a song of four seconds as the open route leaves an MP3 file with syllable-wise lyrics.
    void OpenSong() {
        // Writes a four-second MP3 and keeps its bytes as Audio for later comparisons. It then
        // opens the file and sets the fields the open route would set.
        ASSERT_TRUE(WriteMp3Fixture(Song, 4.0, {}));
        Audio = ReadFileBytes(Song);
        TMainForm& f = *MainForm;
        ASSERT_TRUE(AudioPlayer->OpenFile(Song));
        f.AudioFileName = Song;
        f.AudioFileExt = QStringLiteral(".mp3");
        f.LastAudioSourcePath = Dir.path() + QLatin1Char('/');
        f.PosSlider->setMaximum(AudioPlayer->SongLength);
        // Seven entries with times in ms, including two "\r" line breaks.
        SetLyrics({{"Hel", 400}, {"lo ", 900}, {"\r", 1500}, {"world", 2600}, {"\r", 3000}, {"Last ", 3200}, {"line", 3500}});
        f.MP3TitleTag = "My Song";
        f.MP3ArtistTag = "The Band";
        f.MP3ComposerTag = "Composer";
        f.KorgPaX = false;
        f.MMF_SaveCantiro->setEnabled(true);
        f.MMF_SaveLRC->setEnabled(true);
    }

    // The count excludes the sentinel, which is placed at the song's length.
    static void SetLyrics(std::initializer_list<std::pair<const char*, int>> List) {
        AHyphens a;
        for (const auto& [text, time] : List) {
            THyphens e;
            e.Text = QString::fromUtf8(text);
            e.TimePosition = time;
            a.append(e);
        }
        MainForm->HyphenArrayElements = int(a.size());
        a.append(MakeSentinel(AudioPlayer->SongLength));
        MainForm->HyphenArray = a;
        MainForm->RebuildLyricsDisplay();
    }

    // The audio of a file: what follows its ID3v2 tag and precedes its ID3v1 tag and block.
    static QByteArray AudioOf(const QByteArray& File) {
        // Strips an ID3v2 tag from the front, up to its TagEnd. It then strips a 128-byte trailer
        // beginning "TAG". If what remains ends in "LYRICS200", it also cuts back to the last
        // "LYRICSBEGIN", removing that block.
        const TID3v2Header h = ParseID3v2Header(File, File.size());
        QByteArray rest = File.mid(h.Exists ? h.TagEnd : 0);
        if (rest.size() >= 128 && rest.right(128).startsWith("TAG")) {
            rest.chop(128);
            if (rest.endsWith("LYRICS200")) rest.chop(rest.size() - rest.lastIndexOf("LYRICSBEGIN"));
        }
        return rest;
    }

    void ExpectSavedLyrics(const QString& File) {
        TID3v2 v2;
        ASSERT_TRUE(v2.ReadFromFile(File));
        EXPECT_EQ(v2.Title(), QByteArray("My Song"));
        EXPECT_EQ(v2.Composer(), QByteArray("Composer"));
        // In the ID3v2 lyrics container "Hel" regains its hyphen and each line break is written as
        // "***_NL_***", all with mm:ss.mmm times.
        EXPECT_EQ(AcceptLyricsContainer(v2.Lyrics()),
                  (QStringList{"00:00.400 Hel-", "00:00.900 lo ", "00:01.500 ***_NL_***", "00:02.600 world",
                               "00:03.000 ***_NL_***", "00:03.200 Last ", "00:03.500 line"}));
        TID3v1 v1;
        ASSERT_TRUE(v1.ReadFromFile(File));
        EXPECT_EQ(v1.Artist(), QByteArray("The Band"));
        // The ID3v1 lyrics have one entry per line, stamped with its first entry's time rounded to
        // whole seconds. So 400 ms gives [00:00], and 2600 ms and 3200 ms both give [00:03].
        EXPECT_EQ(v1.Lyrics(), QByteArray("[00:00]Hello \r\n[00:03]world\r\n[00:03]Last line\r\n"));
        EXPECT_EQ(AudioOf(ReadFileBytes(File)), Audio) << "the audio after the tags is unchanged";
    }

    // Hidden files are listed too, so a temporary file left behind by a save would show up.
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir Dir;
    // Dir is declared before Song, so it is constructed first and its path is valid here.
    QString Song = Dir.filePath(QStringLiteral("song.mp3"));
    QByteArray Audio;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
};

TEST_F(MainFormSaveTest, SavingTheOpenFileWhilePlayingResumesAtTheSlidersPosition) {
    OpenSong();
    MainForm->Btn_PlayClick();
    ASSERT_TRUE(AudioPlayer->Playing);
    RunEventsFor(700ms);

    // Answering with the open file's own path makes the save write into the file that is playing.
    Dialogs.AnswerFile(Song);
    MainForm->MMF_SaveCantiro->trigger();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join(" / ").toStdString();
    ASSERT_EQ(Dialogs.FileRequests.size(), 1);
    EXPECT_EQ(Dialogs.FileRequests[0].Title, QStringLiteral(" Cantiro-MP3 speichern"));
    EXPECT_EQ(Dialogs.FileRequests[0].InitialDir, Dir.path() + QLatin1Char('/'));
    // The proposal splits the open file into its folder, with a trailing slash, and its bare file
    // name.
    EXPECT_EQ(Dialogs.FileRequests[0].FileName, QStringLiteral("song.mp3"));
    ExpectSavedLyrics(Song);
    // Only the song remains in the folder, so no temporary or backup file is left behind.
    EXPECT_EQ(Files(), QStringList{"song.mp3"});

    // The stream was opened again and resumed where the slider stood, not at the start.
    ASSERT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_TRUE(AudioPlayer->Playing);
    EXPECT_TRUE(MainForm->PlayLED->State());
    EXPECT_TRUE(MainForm->DisplayTimer->isActive());
    const int slider = MainForm->PosSlider->value();
    EXPECT_GT(slider, 500);
    // Playing on: what is heard may have moved past the slider's last update, never behind it.
    EXPECT_GE(HeardSeconds(), slider / 1000.0 - 0.03);
    EXPECT_LE(HeardSeconds(), slider / 1000.0 + 0.25);
    RunEventsFor(300ms);
    EXPECT_GT(MainForm->PosSlider->value(), slider + 150) << "and it goes on playing";
    EXPECT_EQ(MainForm->HyphenArray[3].MTC, QStringLiteral("00:02.600"));
}

TEST_F(MainFormSaveTest, SavingAStoppedOpenFileReopensItStoppedAtTheSlidersPosition) {
    OpenSong();
    MainForm->PosSlider->setValue(1800);
    Dialogs.AnswerFile(Song);
    MainForm->MMF_SaveCantiro->trigger();
    ExpectSavedLyrics(Song);
    ASSERT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_FALSE(AudioPlayer->Playing);
    // Saving a stopped file reopens it at the slider's 1800 ms, within 30 ms.
    EXPECT_NEAR(HeardSeconds(), 1.8, 0.03);
}

TEST_F(MainFormSaveTest, SavingUnderAnotherNameLeavesTheOpenFilePlaying) {
    OpenSong();
    const QString other = Dir.filePath(QStringLiteral("copy.mp3"));
    // An unrelated older file of that name must be replaced by the saved copy.
    WriteFileBytes(other, "an older file of that name");
    MainForm->Btn_PlayClick();
    RunEventsFor(200ms);
    // The stream handle is kept to show that saving elsewhere does not reopen the stream.
    const std::uint32_t stream = AudioPlayer->StreamHandle;

    Dialogs.AnswerFile(other);
    MainForm->MMF_SaveCantiro->trigger();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join(" / ").toStdString();
    ExpectSavedLyrics(other);
    EXPECT_EQ(ReadFileBytes(Song), Audio) << "the open file itself is not touched";
    EXPECT_EQ(AudioPlayer->StreamHandle, stream) << "nor its stream";
    EXPECT_TRUE(AudioPlayer->Playing);
}

TEST_F(MainFormSaveTest, AFailedSaveLeavesTheFileAsItWasAndSaysSo) {
    OpenSong();
    MainForm->Btn_PlayClick();
    RunEventsFor(300ms);
    // Makes the rewrite fail at its commit step. The song must stay byte for byte as it was, with
    // no leftover file, and playback must go on.
    SetRewriteFaultForTesting(TRewriteFault::Commit);
    Dialogs.AnswerFile(Song);
    MainForm->MMF_SaveCantiro->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(QStringLiteral("Could not save file \"%1\"; nothing was changed.").arg(Song)))
        << Dialogs.Messages[0].toStdString();
    EXPECT_EQ(ReadFileBytes(Song), Audio);
    EXPECT_EQ(Files(), QStringList{"song.mp3"});
    EXPECT_TRUE(AudioPlayer->Playing) << "playback goes on after the failure too";
    SetRewriteFaultForTesting(std::nullopt);

    // A folder that does not exist: nothing is created anywhere.
    Dialogs.AnswerFile(Dir.filePath(QStringLiteral("missing/song.mp3")));
    MainForm->MMF_SaveCantiro->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 2);
    EXPECT_TRUE(Dialogs.Messages[1].contains(QStringLiteral("missing/song.mp3")));
    EXPECT_EQ(Files(), QStringList{"song.mp3"});
}

TEST_F(MainFormSaveTest, LyricsThatCannotBeStoredLeaveTheFileAlone) {
    OpenSong();
    // A first line of 220 characters cannot be stored. The message gives the limit of 213, and
    // neither the file nor the loaded stream is touched.
    SetLyrics({{std::string(220, 'x').c_str(), 500}, {"\r", 900}, {"end", 1000}});
    Dialogs.AnswerFile(Song);
    MainForm->MMF_SaveCantiro->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(QStringLiteral("The first line of the lyrics is too long")))
        << Dialogs.Messages[0].toStdString();
    EXPECT_TRUE(Dialogs.Messages[0].contains(QStringLiteral("at most 213 characters")));
    EXPECT_EQ(ReadFileBytes(Song), Audio);
    EXPECT_TRUE(AudioPlayer->FileLoaded);
}

TEST_F(MainFormSaveTest, TheMenuItemChecksTheEditModeAndTheLengthFirst) {
    OpenSong();
    MainForm->EditingText = true;
    // The checks come in order. Edit mode is refused first. With TitleArtistInText on, fewer than
    // three lines are refused next, in either language, before any file is requested.
    MainForm->MMF_SaveCantiro->trigger();
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral("Please exit \"Edit-Mode\" first.")});
    MainForm->EditingText = false;

    MainForm->TitleArtistInText = true;
    SetLyrics({{"Song", 100}, {"\r", 200}});
    MainForm->MMF_SaveCantiro->trigger();
    EXPECT_EQ(Dialogs.Messages.value(1), QStringLiteral("Not enough text to save. Please type at least 3 lines."));
    MainForm->GermanLang = true;
    MainForm->MMF_SaveCantiro->trigger();
    EXPECT_EQ(Dialogs.Messages.value(2),
              QStringLiteral("Nicht genügend Text zum Speichern!\r\rDa Sie die Einstellung \"Songname/Interpret im Text\" "
                             "aktiviert haben,\rgeben Sie bitte mindestens 3 Zeilen ein."));
    EXPECT_TRUE(Dialogs.FileRequests.isEmpty());

    SetLyrics({{"Song", 100}, {"\r", 200}, {"Band", 300}});
    // Once the length check passes, the file dialog appears. Cancelling it writes nothing and adds
    // no message.
    Dialogs.AnswerFile(QString());  // cancelled
    MainForm->MMF_SaveCantiro->trigger();
    EXPECT_EQ(Dialogs.FileRequests.size(), 1);
    EXPECT_EQ(ReadFileBytes(Song), Audio);
    EXPECT_EQ(Dialogs.Messages.size(), 3);
}

TEST_F(MainFormSaveTest, WithoutLyricsTheDialogsEmptyTextsRemoveBothTags) {
    OpenSong();
    // The file carries tags from an earlier save.
    Dialogs.AnswerFile(Song);
    // The first save gives the file tags, so that removing them later can be seen.
    MainForm->MMF_SaveCantiro->trigger();
    ASSERT_NE(ReadFileBytes(Song), Audio);

    SetLyrics({});
    MainForm->EditingText = true;  // a song without lyrics is in the edit mode
    MainForm->MMF_ID3PropertiesClick();
    ID3PropertiesForm->Btn_Delete->click();
    ID3PropertiesForm->Btn_Ok->click();
    EXPECT_FALSE(MainForm->EditingText);
    Dialogs.AnswerFile(Song);
    MainForm->MMF_SaveCantiro->trigger();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join(" / ").toStdString();
    // With no lyrics and every dialog text emptied, the save removes both tags, leaving exactly
    // the original audio bytes.
    EXPECT_EQ(ReadFileBytes(Song), Audio);

    // One text set: both tags, without lyrics.
    MainForm->MP3YearTag = "1999";
    Dialogs.AnswerFile(Song);
    MainForm->MMF_SaveCantiro->trigger();
    TID3v1 v1;
    ASSERT_TRUE(v1.ReadFromFile(Song));
    EXPECT_EQ(v1.Year(), QByteArray("1999"));
    EXPECT_FALSE(v1.LyricsPresent());
    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(Song));
    EXPECT_EQ(v2.Year(), QByteArray("1999"));
    EXPECT_TRUE(v2.Lyrics().isEmpty());
    EXPECT_EQ(AudioOf(ReadFileBytes(Song)), Audio);
    EXPECT_TRUE(AudioPlayer->FileLoaded);
}

TEST_F(MainFormSaveTest, LRCIsProposedBesideTheChosenAudioFileAndWrittenWhole) {
    OpenSong();
    SetLyrics({{"Sonovale", 100}, {"\r", 200}, {"Hel", 10000}, {"lo ", 10500}, {"world", 11000}, {"\r", 12000},
               {"Next ", 14000}, {"line", 14500}});
    MainForm->MP3ArtistTag.clear();
    // The title's single non-ASCII byte comes out UTF-8 encoded in the [ti:] line. The empty
    // artist leaves the [by:] value to the first lyric line.
    MainForm->MP3TitleTag = "Caf\xE9";
    MainForm->Dlg_OpenAudio.FileName = Song;
    const QString lrc = Dir.filePath(QStringLiteral("song.lrc"));
    WriteFileBytes(lrc, "an older LRC file");
    Dialogs.AnswerFile(lrc);
    MainForm->MMF_SaveLRC->trigger();
    ASSERT_EQ(Dialogs.FileRequests.size(), 1);
    EXPECT_EQ(Dialogs.FileRequests[0].Title, QStringLiteral(" Save LRC file"));
    EXPECT_EQ(Dialogs.FileRequests[0].FileName, lrc);
    EXPECT_EQ(Dialogs.FileRequests[0].Filters, QStringList{QStringLiteral("LRC-Files (*.lrc)")});
    // Each lyric line opens with a stamp 50 ms before its first entry, so 10000 ms gives
    // [00:09.95]. Each entry then carries its own stamp in angle brackets.
    EXPECT_EQ(ReadFileBytes(lrc), QByteArray("\xEF\xBB\xBF"
                                             "[ti:Caf\xC3\xA9]\n[by:Sonovale]\n[ve:V2.20]\n"
                                             "[00:09.95]<00:10.00>Hel<00:10.50>lo <00:11.00>world<00:13.00>\n"
                                             "[00:13.95]<00:14.00>Next <00:14.50>line\n"));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());

    // A folder in the file's place: a message, and the old file is not touched.
    MainForm->GermanLang = true;
    // A folder named taken.lrc blocks writing the file. The German title and message are checked,
    // and the older song.lrc is left as written.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("taken.lrc")));
    Dialogs.AnswerFile(Dir.filePath(QStringLiteral("taken.lrc")));
    MainForm->MMF_SaveLRC->trigger();
    EXPECT_EQ(Dialogs.FileRequests[1].Title, QStringLiteral(" LRC-Datei speichern"));
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.")
                                                    .arg(Dir.filePath(QStringLiteral("taken.lrc")))));

    // Six entries or fewer: no file, no message.
    SetLyrics({{"a", 100}, {"\r", 200}, {"b", 300}});
    const QString small = Dir.filePath(QStringLiteral("small.lrc"));
    Dialogs.AnswerFile(small);
    MainForm->MMF_SaveLRC->trigger();
    EXPECT_FALSE(QFileInfo::exists(small));
    EXPECT_EQ(Dialogs.Messages.size(), 1);
}

}  // namespace
