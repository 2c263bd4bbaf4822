// Opening files end to end on the silent output device: the lyrics stored with an audio file (the
// MP3 container, the Lyrics3 lines, the companion JKT file), the open routes (dialog, recent files,
// drag and drop, the desktop's open-file and quit requests, autoload) and text import.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QMimeData>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>

#include "app/ApplicationDelegate.h"
#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "audiofixtures/AudioFixtures.h"
#include "formats/LyricsContainer.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "platform/Windows1252.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"

namespace {

// The container lines of the test song. kSongTexts is what the entries read after opening: "Hal-"
// loses its hyphen and the line-break marker becomes "\r".
const QStringList kSongLines = {
    QStringLiteral("00:00.500 Hal-"), QStringLiteral("00:00.800 lo "), QStringLiteral("00:01.000 Welt"),
    QStringLiteral("00:01.200 ***_NL_***"), QStringLiteral("00:01.400 Zwei"),
};
const QStringList kSongTexts = {"Hal", "lo ", "Welt", "\r", "Zwei"};
// The bytes of a companion JKT file placed beside the audio: two timed lines that open as the
// entries "Neben" and "an".
const QByteArray kCompanion = "\xEF\xBB\xBF"
                              "00:00.300 Neben-\n"
                              "00:00.600 an\n";

// Forms are created in Start, kept apart from SetUp, so a test can destroy and rebuild them as on
// a new program start. f is set again each time to the new main form.
class OpenRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.filePath(QStringLiteral("Documents"));
        Start();
    }
    void TearDown() override {
        // Each answer queued for the fake dialogs must have been taken, so a dialog that was
        // expected but never opened fails the test.
        EXPECT_TRUE(Dialogs.AllAnswersUsed());
        DestroyApplicationForms();
    }
    void Start() {
        CreateApplicationForms();
        f = MainForm;
        AudioPlayer->SetupTimerTimer();
        ASSERT_TRUE(AudioPlayer->BASSIsOK);
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    // A 2.0 s mono MP3, with its folders created first; a fixture of 2 s reports a SongLength
    // above 1900 ms.
    QString Mp3(const QString& Name) {
        const QString path = Path(Name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        TMp3FixtureOptions o;
        o.Channels = 1;
        EXPECT_TRUE(WriteMp3Fixture(path, 2.0, o));
        return path;
    }
    // A 2.0 s WAV at 22050 Hz, one channel, with its folders created first.
    QString Wav(const QString& Name) {
        const QString path = Path(Name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(WriteSoundFileFixture(path, TFixtureFormat::Wav, 2.0, 22050, 1));
        return path;
    }
    QString Write(const QString& Name, const QByteArray& Bytes) {
        const QString path = Path(Name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFileBytes(path, Bytes);
        return path;
    }
    // Writes an ID3v2 tag with a title, a composer and the lyrics container built from JKTLines.
    // The ASSERT stops the test when the builder did not report Built. An empty Title leaves the
    // ID3v2 title empty.
    static void AddContainer(const QString& File, const QStringList& JKTLines, const QByteArray& Title = "V2 Title") {
        TID3v2 tag;
        tag.ReadFromFile(File);
        tag.SetTitle(Title);
        tag.SetComposer("Composer");
        const TLyricsContainerResult c = BuildLyricsContainer(JKTLines);
        ASSERT_EQ(c.Status, TLyricsContainerStatus::Built);
        tag.SetLyrics(c.Text);
        ASSERT_TRUE(tag.SaveToFile(File));
    }
    // Writes an ID3v1 tag with a title, an artist, the application text and the Lyrics3 lines. The
    // present and synchro flags are set only when Lyrics is not empty.
    static void AddLyrics3(const QString& File, const QByteArray& Lyrics) {
        TID3v1 tag;
        tag.SetTitle("V1 Title");
        tag.SetArtist("V1 Artist");
        tag.SetAppInfo("Cantiro Maker 2");
        tag.SetLyrics(Lyrics);
        tag.SetLyricsPresent(!Lyrics.isEmpty());
        tag.SetLyricsSynchro(!Lyrics.isEmpty());
        ASSERT_TRUE(tag.SaveToFile(File));
    }

    // Reads only the first HyphenArrayElements entries and leaves out the sentinel that follows
    // them.
    QStringList Texts() const {
        QStringList t;
        for (int i = 0; i < f->HyphenArrayElements; ++i) t.append(f->HyphenArray[i].Text);
        return t;
    }
    // The whole ini file as text, or empty when it cannot be opened. Tests compare it before and
    // after an action, or look for a key in it.
    QString Settings() const {
        QFile file(f->IniFileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The recent-files entry as stored, which holds the paths joined by tabs.
    QString StoredRecentFiles() const {
        return ReadStringFromIniFile(f->IniFileName, QStringLiteral("Settings"), QStringLiteral("LastMP3filesList"), QString());
    }
    // Counts only the visible actions, because the history menu's hidden actions are not part of
    // the list shown.
    QStringList HistoryCaptions() const {
        QStringList c;
        for (QAction* a : f->MMF_HistoryItems)
            if (a->isVisible()) c.append(a->text());
        return c;
    }
    // Lyrics shown read-only, with the menus of loaded lyrics.
    void ExpectLyricsShown(bool Mp3File) const {
        EXPECT_FALSE(f->EditingText);
        EXPECT_TRUE(f->MyMemo->isReadOnly());
        EXPECT_TRUE(f->MMF_SaveJKT->isEnabled());
        EXPECT_TRUE(f->MMF_SaveLRC->isEnabled());
        EXPECT_EQ(f->MMF_SaveCantiro->isEnabled(), Mp3File);
        EXPECT_EQ(f->MMF_ID3Properties->isEnabled(), Mp3File);
        EXPECT_TRUE(f->MM_Text->isEnabled());
        EXPECT_EQ(f->MMT_Edit->text(), QStringLiteral("Edit"));
        EXPECT_TRUE(f->MMT_EditMTC->isEnabled());
        EXPECT_FALSE(f->MMT_Hyphenate->isEnabled());
        EXPECT_TRUE(f->MMT_Offset->isEnabled());
        EXPECT_EQ(f->MyMemo->property("PopupMenu").value<QMenu*>(), f->PM_Editor);
        // The backup holds the entries plus the trailing sentinel, one more than
        // HyphenArrayElements.
        EXPECT_EQ(f->HyphenArrayBackup.size(), f->HyphenArrayElements + 1);
        EXPECT_EQ(f->CurrentHyphen, -1);
    }
    // No lyrics: the memo is writable and the text can be typed or imported.
    void ExpectEditMode() const {
        EXPECT_TRUE(f->EditingText);
        EXPECT_FALSE(f->MyMemo->isReadOnly());
        EXPECT_EQ(f->HyphenArrayElements, 0);
        EXPECT_FALSE(f->MMF_SaveJKT->isEnabled());
        EXPECT_FALSE(f->MMF_SaveLRC->isEnabled());
        EXPECT_FALSE(f->MMF_SaveCantiro->isEnabled());
        EXPECT_EQ(f->MMT_Edit->text(), QStringLiteral("Exit Edit-Mode"));
        EXPECT_TRUE(f->MMT_Edit->isEnabled());
        EXPECT_FALSE(f->MMT_EditMTC->isEnabled());
        EXPECT_FALSE(f->MMT_EditCancel->isEnabled());
        EXPECT_TRUE(f->MMT_Hyphenate->isEnabled());
        EXPECT_TRUE(f->MMT_OpenTXT->isEnabled());
    }
    // Runs events in 10 ms slices until Ms milliseconds have passed, long enough for the autoload
    // timer to fire.
    static void RunEventsFor(int Ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < Ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Sends a drag enter and then a drop to the main window, in the order of a real drag. With
    // Urls false the mime data holds only plain text lines and no file URLs.
    void Drop(const QStringList& Files, bool Urls = true) {
        QMimeData data;
        if (Urls) {
            QList<QUrl> urls;
            for (const QString& file : Files) urls.append(QUrl::fromLocalFile(file));
            data.setUrls(urls);
        } else {
            data.setText(Files.join(u'\n'));
        }
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &drop);
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
    TMainForm* f = nullptr;
};

}  // namespace

// ---- Where the lyrics come from ----

TEST_F(OpenRoutesTest, Mp3WithTheContainerShowsItsLyricsAndSkipsTheCompanionFile) {
    // Three sources of lyrics at once. The container is used, so the Lyrics3 line "Drei" and the
    // companion's lines are ignored, and Dlg_SaveCantiro.FileName stays empty.
    const QString song = Mp3(QStringLiteral("Music/Song.mp3"));
    AddContainer(song, kSongLines, "");
    AddLyrics3(song, "[00:01]Drei\r\n");
    Write(QStringLiteral("Music/Song.jkt"), kCompanion);
    f->DoOpenAudioFile(song);

    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_EQ(f->AudioFileName, song);
    // The extension is kept with its dot, as the transport and the menus compare it with ".mp3".
    EXPECT_EQ(f->AudioFileExt, QStringLiteral(".mp3"));
    EXPECT_EQ(Texts(), kSongTexts);
    EXPECT_EQ(f->HyphenArray[1].TimePosition, 800);
    EXPECT_EQ(f->MyMemo->Line(0), QStringLiteral("Hallo Welt"));
    ExpectLyricsShown(true);
    // The ID3v2 title is empty: the ID3v1 title fills it; the application text stays empty.
    EXPECT_EQ(f->MP3TitleTag, "V1 Title");
    EXPECT_EQ(f->MP3ComposerTag, "Composer");
    EXPECT_TRUE(f->MP3AppInfoTag.isEmpty());
    EXPECT_FALSE(f->MP3LyricsTag.isEmpty());
    EXPECT_TRUE(f->Dlg_SaveCantiro.FileName.isEmpty());
    EXPECT_EQ(f->PosSlider->maximum(), AudioPlayer->SongLength);
    // A 2 s fixture must report more than 1900 ms, and the slider's maximum follows SongLength.
    EXPECT_GT(AudioPlayer->SongLength, 1900);
    EXPECT_EQ(f->PosSlider->value(), 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cantiro Maker 2 - Song.mp3"));
    EXPECT_TRUE(f->QuerryForRules);
    // The folder is stored with a trailing separator. The file enters the recent list, the ini
    // file and the visible history menu on the same open.
    EXPECT_EQ(f->LastAudioSourcePath, Path(QStringLiteral("Music/")));
    EXPECT_EQ(f->LastMP3filesList, QStringList{song});
    EXPECT_EQ(StoredRecentFiles(), song);
    EXPECT_TRUE(f->MMF_History->menuAction()->isVisible());
    EXPECT_EQ(HistoryCaptions(), QStringList{song});
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(OpenRoutesTest, Mp3WithOnlyLyrics3LinesAndOneWithADamagedContainer) {
    // With only Lyrics3 lines, each bracketed line becomes one entry for the whole line followed
    // by a "\r" break, and LyricsHaveOnlyLines is set.
    const QString song = Mp3(QStringLiteral("lyrics3.mp3"));
    AddLyrics3(song, "[00:01]Erste Zeile\r\n[00:01]Zweite\r\n");
    f->DoOpenAudioFile(song);
    EXPECT_EQ(Texts(), (QStringList{"Erste Zeile", "\r", "Zweite", "\r"}));
    EXPECT_EQ(f->HyphenArray[2].TimePosition, 1008);
    EXPECT_TRUE(f->LyricsHaveOnlyLines);
    ExpectLyricsShown(true);
    EXPECT_EQ(f->MP3TitleTag, "V1 Title");
    EXPECT_EQ(f->MP3AppInfoTag, "Cantiro Maker 2");
    EXPECT_TRUE(Dialogs.Messages.isEmpty());

    // A container that passes the signature but whose second line has no time: the user is told,
    // and the Lyrics3 lines are read instead.
    const QString damaged = Mp3(QStringLiteral("damaged.mp3"));
    // AddContainer asserts Built, so the container is still written. The bad time "0x:00.800" is
    // found only when DoOpenAudioFile reads it.
    AddContainer(damaged, {QStringLiteral("00:00.500 Hal-"), QStringLiteral("0x:00.800 lo")});
    AddLyrics3(damaged, "[00:01]Ersatz\r\n");
    f->DoOpenAudioFile(damaged);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains(QStringLiteral("line 2"))) << Dialogs.Messages[0].toStdString();
    EXPECT_EQ(Texts(), (QStringList{"Ersatz", "\r"}));
    EXPECT_EQ(f->MP3TitleTag, "V1 Title");  // the ID3v1 values replace the ID3v2 ones
    ExpectLyricsShown(true);
}

TEST_F(OpenRoutesTest, CompanionJKTFileBesideAnMp3AndAWav) {
    // Covers an upper-case ".MP3" and a WAV, each in its own folder, so one case's companion never
    // lies beside the other's audio. The companion's name is the audio path with its extension
    // replaced by ".jkt".
    struct Case {
        const char* audio;
        bool mp3;
    } cases[] = {{"one/Song.MP3", true}, {"two/Song.wav", false}};
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.audio);
        const QString audio = c.mp3 ? Mp3(name) : Wav(name);
        const QString companion = Write(name.left(name.lastIndexOf(u'.')) + QStringLiteral(".jkt"), kCompanion);
        f->DoOpenAudioFile(audio);
        EXPECT_EQ(Texts(), (QStringList{"Neben", "an"})) << c.audio;
        // The path of the companion that was used is kept in Dlg_SaveCantiro.FileName. The WAV
        // passes false, so its MP3-only menus are expected off.
        EXPECT_EQ(f->Dlg_SaveCantiro.FileName, companion) << c.audio;
        ExpectLyricsShown(c.mp3);
    }
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(OpenRoutesTest, FilesWithoutLyricsEnterTheEditMode) {
    // A WAV without lyrics leaves the memo empty. An MP3 without lyrics shows "No lyrics found
    // ..." and keeps the ID3 properties menu on.
    f->DoOpenAudioFile(Wav(QStringLiteral("plain.wav")));
    ExpectEditMode();
    EXPECT_TRUE(f->MyMemo->Text().isEmpty());
    EXPECT_FALSE(f->MMF_ID3Properties->isEnabled());

    const QString mp3 = Mp3(QStringLiteral("plain.mp3"));
    f->DoOpenAudioFile(mp3);
    ExpectEditMode();
    EXPECT_EQ(f->MyMemo->Text(), QStringLiteral("No lyrics found ..."));
    EXPECT_TRUE(f->MMF_ID3Properties->isEnabled());
    // Only the sentinel of the new song is left, one entry at SongLength + 5000 ms, so no entry of
    // the previous file survives.
    EXPECT_EQ(f->HyphenArray.size(), 1);  // the sentinel of this song only
    EXPECT_EQ(f->HyphenArray[0].TimePosition, AudioPlayer->SongLength + 5000);

    // A companion file of short lines only gives no entries either.
    Write(QStringLiteral("short.jkt"), "00:01.000 \n00:02.000\n");
    // short.jkt lies beside short.wav in the temporary root, so it is that file's companion. Both
    // of its lines carry a time but no word.
    f->DoOpenAudioFile(Wav(QStringLiteral("short.wav")));
    ExpectEditMode();
    EXPECT_EQ(f->MyMemo->Text(), QStringLiteral("No lyrics found ..."));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(OpenRoutesTest, ADamagedCompanionFileIsNamedAndLeavesTheEditMode) {
    const QString companion = Write(QStringLiteral("bad.jkt"), "00:01.000 eins\nab:cd.efg zwei\n");
    f->DoOpenAudioFile(Wav(QStringLiteral("bad.wav")));
    ExpectEditMode();
    EXPECT_TRUE(f->MyMemo->Text().isEmpty());
    EXPECT_TRUE(f->Dlg_SaveCantiro.FileName.isEmpty());
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains(companion));
    EXPECT_TRUE(Dialogs.Messages[0].contains(QStringLiteral("Line 2")));
}

TEST_F(OpenRoutesTest, FilesThatCannotBeOpenedLeaveNoStreamAndAClearMessage) {
    // A good file is opened first, so each failing case can be checked against what that file
    // leaves behind.
    const QString good = Mp3(QStringLiteral("good.mp3"));
    AddContainer(good, kSongLines);
    f->DoOpenAudioFile(good);
    ASSERT_EQ(Texts(), kSongTexts);

    const QByteArray truncatedTag = QByteArray("ID3\x03\x00\x00\x00\x00\x10\x00", 10) + QByteArray(40, 'T');
    struct Case {
        const char* what;
        QString file;
    } cases[] = {
        {"a text file", Write(QStringLiteral("notes.txt"), "just some text\n")},
        {"text named .mp3", Write(QStringLiteral("fake.mp3"), QByteArray(4000, 'x'))},
        {"an empty .wav", Write(QStringLiteral("empty.wav"), QByteArray())},
        {"a tag and no audio", Write(QStringLiteral("tagonly.mp3"), truncatedTag)},
    };
    // Each case gives exactly two messages, first the audio library's error and then "Could not
    // open file". The memo and the Text menu are emptied and the empty popup menu is set. The
    // name, the recent list and the title of the good file stay.
    for (const Case& c : cases) {
        Dialogs.Messages.clear();
        f->DoOpenAudioFile(c.file);
        EXPECT_FALSE(AudioPlayer->FileLoaded) << c.what;
        ASSERT_EQ(Dialogs.Messages.size(), 2) << c.what;
        EXPECT_TRUE(Dialogs.Messages[0].startsWith(QStringLiteral("Error BASS_ERROR_"))) << c.what;
        EXPECT_EQ(Dialogs.Messages[1], QStringLiteral("Could not open file \"") + c.file + u'"') << c.what;
        EXPECT_TRUE(f->MyMemo->Text().isEmpty()) << c.what;
        EXPECT_FALSE(f->MM_Text->isEnabled()) << c.what;
        EXPECT_EQ(f->MyMemo->property("PopupMenu").value<QMenu*>(), f->PM_Empty);
        EXPECT_TRUE(f->QuerryForRules);
        // What belongs to the last good file stays.
        EXPECT_EQ(f->AudioFileName, good) << c.what;
        EXPECT_EQ(f->LastMP3filesList, QStringList{good}) << c.what;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Cantiro Maker 2 - good.mp3")) << c.what;
    }
    // A name of no file is ignored by the desktop route.
    Dialogs.Messages.clear();
    f->DoOpenAudioFile(Path(QStringLiteral("missing.mp3")));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(OpenRoutesTest, TruncatedMp3AndDamagedTagsStillOpen) {
    // The cut is half the bytes plus 77, which falls in the audio after the ID3v2 tag at the
    // front. SongLength drops below 1900 ms, and the container at the front still yields all the
    // entries.
    const QString whole = Mp3(QStringLiteral("whole.mp3"));
    AddContainer(whole, kSongLines);
    const QByteArray bytes = ReadFileBytes(whole);
    // Cut in the middle of the audio: what is there plays, the container is still read.
    const QString cut = Write(QStringLiteral("cut.mp3"), bytes.left(bytes.size() / 2 + 77));
    f->DoOpenAudioFile(cut);
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_EQ(Texts(), kSongTexts);
    EXPECT_LT(AudioPlayer->SongLength, 1900);

    // A tag whose frame claims more bytes than the file has: the audio plays without lyrics.
    const QByteArray badTag = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x20", 10) +
                              QByteArray("PRIV\x7F\xFF\xFF\xFF\x00\x00", 10) + QByteArray(22, 'p');
    // The damaged tag is put in front of the bytes of a fresh MP3 that has no container.
    const QString damaged = Write(QStringLiteral("badtag.mp3"), badTag + ReadFileBytes(Mp3(QStringLiteral("raw.mp3"))));
    f->DoOpenAudioFile(damaged);
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    ExpectEditMode();
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// ---- The routes ----

TEST_F(OpenRoutesTest, OpenDialogStartsInTheLastFolderAndRemembersTheNewOne) {
    // The first answer is an empty file name, a cancelled dialog: nothing loads and no folder is
    // written. The second answer opens the song and stores its folder with a trailing separator at
    // once.
    const QString song = Wav(QStringLiteral("Rock/Song.wav"));
    Dialogs.AnswerFile(QString());  // cancelled
    f->MMF_OpenClick();
    EXPECT_FALSE(AudioPlayer->FileLoaded);
    EXPECT_FALSE(Settings().contains(QStringLiteral("LastAudioSourcePath")));

    Dialogs.AnswerFile(song);
    f->MMF_OpenClick();
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_EQ(f->Dlg_OpenAudio.FileName, song) << "the LRC save proposes the chosen file's name";
    EXPECT_EQ(ReadStringFromIniFile(f->IniFileName, QStringLiteral("Settings"), QStringLiteral("LastAudioSourcePath"), QString()),
              Path(QStringLiteral("Rock/")));
    // Both requests are recorded, the cancelled one too, each with its German title and with a
    // first filter that lists all four extensions.
    ASSERT_EQ(Dialogs.FileRequests.size(), 2);
    EXPECT_EQ(Dialogs.FileRequests[0].Title, QStringLiteral("Audio-Datei öffnen"));
    EXPECT_EQ(Dialogs.FileRequests[0].Filters.first(), QStringLiteral("Alle unterstützte Dateien (*.aif *.mp3 *.ogg *.wav)"));

    // Playing: the route stops the song before it opens the next one.
    f->Btn_PlayClick();
    ASSERT_TRUE(AudioPlayer->Playing);
    Dialogs.AnswerFile(Wav(QStringLiteral("Rock/Next.wav")));
    f->MMF_OpenClick();
    // The third request starts in the stored Rock/ folder, and opening from it stops the song that
    // was playing along with the display timer.
    EXPECT_EQ(Dialogs.FileRequests[2].InitialDir, Path(QStringLiteral("Rock/")));
    EXPECT_FALSE(AudioPlayer->Playing);
    EXPECT_FALSE(f->DisplayTimer->isActive());
    EXPECT_EQ(f->AudioFileName, Path(QStringLiteral("Rock/Next.wav")));
}

TEST_F(OpenRoutesTest, RecentFilesNewestFirstAtMostNineAndStoredAtOnce) {
    // Ten files are opened in order, s0 to s9. The list keeps nine, newest first from s9 down to
    // s1, and drops s0. It is stored joined by tabs and mirrored in the history menu.
    QStringList songs;
    for (int i = 0; i < 10; ++i) songs.append(Wav(QStringLiteral("s%1.wav").arg(i)));
    for (const QString& s : songs) f->DoOpenAudioFile(s);
    QStringList expected;
    for (int i = 9; i >= 1; --i) expected.append(songs[i]);
    EXPECT_EQ(f->LastMP3filesList, expected);
    EXPECT_EQ(StoredRecentFiles(), expected.join(u'\t'));
    EXPECT_EQ(HistoryCaptions(), expected);

    // Reopening an entry moves it to the top without a double.
    f->DoOpenAudioFile(songs[3]);
    // Reopening s3 moves it to the front. It appears only once and the list stays at nine.
    EXPECT_EQ(f->LastMP3filesList.first(), songs[3]);
    EXPECT_EQ(f->LastMP3filesList.count(songs[3]), 1);
    EXPECT_EQ(f->LastMP3filesList.size(), 9);

    // Clicking an item opens its file, which moves to the top.
    const QString fifth = f->LastMP3filesList[4];
    // Item 4 is the fifth entry. Triggering it opens that file, which moves to the front of both
    // the list and the menu.
    f->MMF_HistoryItems[4]->trigger();
    EXPECT_EQ(f->AudioFileName, fifth);
    EXPECT_EQ(f->LastMP3filesList.first(), fifth);
    EXPECT_EQ(HistoryCaptions().first(), fifth);

    // An entry whose file was deleted: told, and the list and the menu stay.
    const QStringList before = f->LastMP3filesList;
    // The file of entry 2 is deleted. Triggering its item gives one message, and neither the list
    // nor the current file changes.
    QFile::remove(before[2]);
    f->MMF_HistoryItems[2]->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains(QStringLiteral("no longer exists")));
    EXPECT_EQ(f->LastMP3filesList, before);
    EXPECT_EQ(f->AudioFileName, before[0]);

    // The next start drops the missing entry and keeps the order.
    DestroyApplicationForms();
    // On the new start the list is read again. The entry whose file is gone is dropped, and the
    // rest keep their order.
    Start();
    QStringList remaining = before;
    remaining.removeAt(2);
    EXPECT_EQ(f->LastMP3filesList, remaining);
    EXPECT_EQ(HistoryCaptions(), remaining);
}

TEST_F(OpenRoutesTest, DroppingAudioOpensItThroughTheAutoloadTimer) {
    const QString song = Wav(QStringLiteral("drop/Song.WAV"));
    const QString text = Write(QStringLiteral("drop/notes.txt"), "x");
    // Only the first dropped file counts. notes.txt comes first, so the window takes the drag but
    // nothing is autoloaded.
    Drop({text, song});  // only the first file counts
    EXPECT_TRUE(f->FHandleDragDirectly);
    EXPECT_TRUE(f->AutoloadFileName.isEmpty());
    EXPECT_FALSE(f->AutoloadTimer->isActive());

    Drop({text}, false);  // plain text, no files: not the window's drag
    EXPECT_FALSE(f->FHandleDragDirectly);

    // With the song first, its name waits in AutoloadFileName and the file opens only when the
    // autoload timer fires. Running 600 ms of events lets the timer fire, after which
    // AutoloadFileName is cleared.
    Drop({song, text});
    EXPECT_EQ(f->AutoloadFileName, song);
    ASSERT_TRUE(f->AutoloadTimer->isActive());
    EXPECT_FALSE(AudioPlayer->FileLoaded) << "the file opens after the drop event";
    RunEventsFor(600);
    EXPECT_FALSE(f->AutoloadTimer->isActive());
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_EQ(f->AudioFileName, song);
    EXPECT_TRUE(f->AutoloadFileName.isEmpty());
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(OpenRoutesTest, CommandLineAutoload) {
    const QString song = Mp3(QStringLiteral("cli.mp3"));
    AddContainer(song, kSongLines);
    // The forms are destroyed first so that Start reads the fake desktop's arguments. The song
    // becomes AutoloadFileName and opens with its container once the timer fires.
    DestroyApplicationForms();
    Desktop.Arguments = {song};
    Start();
    EXPECT_EQ(f->AutoloadFileName, song);
    ASSERT_TRUE(f->AutoloadTimer->isActive());
    RunEventsFor(600);
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_EQ(Texts(), kSongTexts);
    EXPECT_FALSE(f->AutoloadTimer->isActive());
}

TEST_F(OpenRoutesTest, DesktopOpenFileEventsAndQuitRequest) {
    // The installed delegate receives the desktop events sent to qApp. A QFileOpenEvent opens the
    // named file, and the event is accepted.
    TNSApplicationDelegate2* delegate = InstalledAppDelegate();
    ASSERT_NE(delegate, nullptr);
    const QString song = Wav(QStringLiteral("desk/Song.wav"));
    QFileOpenEvent open(song);
    QApplication::sendEvent(qApp, &open);
    EXPECT_TRUE(open.isAccepted());
    EXPECT_EQ(f->AudioFileName, song);

    // Any existing file is tried: one that is no audio ends in the open's failure message.
    const QString notes = Write(QStringLiteral("desk/notes.txt"), "x");
    // notes.txt exists, so the open is tried and ends with the same two messages as any other
    // failed open.
    QFileOpenEvent openText(notes);
    QApplication::sendEvent(qApp, &openText);
    EXPECT_EQ(Dialogs.Messages.size(), 2);
    EXPECT_FALSE(AudioPlayer->FileLoaded);

    // Quit from the desktop: granted at once, no question, no window positions written.
    f->ConfirmTerminate = true;
    f->DoOpenAudioFile(song);
    int terminated = 0;
    // Replaces the termination with a counter, so the test process keeps running after the quit.
    delegate->TerminateApplication = [&] { ++terminated; };
    const QString settingsBefore = Settings();
    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(Settings(), settingsBefore);
    EXPECT_TRUE(Dialogs.Questions.isEmpty());

    // The delegate of a window that is gone opens nothing.
    DestroyApplicationForms();
    // With the forms destroyed, the open event opens nothing. Start rebuilds the forms so that
    // TearDown has forms to destroy.
    QFileOpenEvent late(song);
    QApplication::sendEvent(qApp, &late);
    Start();
}

// ---- Text import ----

TEST_F(OpenRoutesTest, TextImportInSeveralEncodingsEntersThePlainTextEditMode) {
    // A worked import: the tab becomes four spaces and the backtick an apostrophe. The four blank
    // lines between the two text lines shrink to two, and the two trailing blank lines are
    // dropped, which gives {"Grüß    dich", "", "", "Zwei'te Zeile"}.
    const QString text = QStringLiteral("Grüß\tdich\r\n\r\n\r\n\r\n\r\nZwei`te Zeile\r\n\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom).encode(text)},
        {"UTF-16 LE", QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text)},
        {"UTF-16 BE", QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(text)},
        {"Windows-1252", toWindows1252(text)},
    };
    // Each case reopens the song, so its entries are back before the import. QuerryForRules is set
    // false first to show that the import sets it again.
    const QString song = Mp3(QStringLiteral("text/Song.mp3"));
    AddContainer(song, kSongLines);
    for (const Case& c : cases) {
        f->DoOpenAudioFile(song);
        ASSERT_EQ(Texts(), kSongTexts);
        f->QuerryForRules = false;
        Dialogs.AnswerFile(Write(QStringLiteral("text/lyrics.txt"), c.bytes));
        f->MMT_OpenTXTClick();
        EXPECT_EQ(f->MyMemo->Lines(), (QStringList{"Grüß    dich", "", "", "Zwei'te Zeile"})) << c.what;
        EXPECT_TRUE(f->EditingText) << c.what;
        EXPECT_FALSE(f->MyMemo->isReadOnly());
        EXPECT_TRUE(f->QuerryForRules);
        EXPECT_EQ(f->MMT_Edit->text(), QStringLiteral("Exit Edit-Mode"));
        EXPECT_FALSE(f->MMT_EditCancel->isEnabled()) << "an import can only be committed";
        EXPECT_FALSE(f->MMF_SaveJKT->isEnabled());
        EXPECT_EQ(Texts(), kSongTexts) << "the entries stay until the edit mode is left";
    }
    EXPECT_EQ(ReadStringFromIniFile(f->IniFileName, QStringLiteral("Settings"), QStringLiteral("LastTxtSourcePath"), QString()),
              Path(QStringLiteral("text/")));

    // Leaving the mode commits the text.
    f->MMT_EditClick();
    // Committing splits the text at spaces. "Grüß    dich" becomes "Grüß " and "   dich", the
    // first line's end and the two blank lines give three "\r" entries, and the last line ends
    // without a break.
    EXPECT_FALSE(f->EditingText);
    EXPECT_EQ(Texts(), (QStringList{"Grüß ", "   dich", "\r", "\r", "\r", "Zwei'te ", "Zeile"}));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(OpenRoutesTest, TextImportOfAnEmptyOrBinaryFileChangesNothing) {
    // Each input gives one message that names the file and the reason. The edit mode, the memo and
    // the entries stay as they were.
    const QString song = Mp3(QStringLiteral("Song.mp3"));
    AddContainer(song, kSongLines);
    f->DoOpenAudioFile(song);
    const QString shown = f->MyMemo->Text();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"empty", QByteArray(), "is empty - converting aborted!"},
        {"blank lines", " \r\n\r\n", "is empty - converting aborted!"},
        {"binary", QByteArray("\x00\x01\x02\x03", 4), "is not a text file"},
    };
    for (const Case& c : cases) {
        Dialogs.Messages.clear();
        const QString file = Write(QStringLiteral("in.txt"), c.bytes);
        Dialogs.AnswerFile(file);
        f->MMT_OpenTXTClick();
        ASSERT_EQ(Dialogs.Messages.size(), 1) << c.what;
        EXPECT_TRUE(Dialogs.Messages[0].contains(file)) << c.what;
        EXPECT_TRUE(Dialogs.Messages[0].contains(QString::fromLatin1(c.message))) << c.what;
        EXPECT_FALSE(f->EditingText) << c.what;
        EXPECT_EQ(f->MyMemo->Text(), shown) << c.what;
        EXPECT_EQ(Texts(), kSongTexts) << c.what;
    }
    // An empty answer is a cancelled dialog, and it leaves the edit mode off.
    Dialogs.AnswerFile(QString());  // cancelled
    f->MMT_OpenTXTClick();
    EXPECT_FALSE(f->EditingText);
}
