/*
 * Tests loading and saving JKT lyrics files through the main window. The cases cover how LoadJKT
 * turns timed lines into HyphenArray entries, the memo and the menu states, and what it reports
 * for unreadable files. They also cover the encodings and line ends it accepts and the questions
 * it may ask about line mode and German chords. The File-menu handlers, SaveToJKT,
 * ReadTimedLyricLines and the chord and line classifiers are checked too. Each test uses the
 * TMainWindowTest members f, dialogs and home, with the forms created in SetUp. The fake dialogs
 * record questions, messages and file requests, and answer from a queue filled by AnswerYes,
 * AnswerNo and AnswerFile.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowTesting.h"
#include "support/TestFiles.h"

namespace {

// A byte-order mark followed by five timed lines. The trailing "-" of "Hel-" is dropped on
// loading, and "***_NL_***" becomes a "\r" entry. "lo " keeps its space, so the memo's first line
// reads "Hello world".
const QByteArray kExample = "\xEF\xBB\xBF"
                            "00:12.000 Hel-\n"
                            "00:12.300 lo \n"
                            "00:12.800 world\n"
                            "00:13.500 ***_NL_***\n"
                            "00:14.000 Next\n";

// Write creates any missing parent folders, so names such as "Mixed Case/Song.jkt" work. Texts
// reads only the first HyphenArrayElements entries, which leaves out the sentinel. Settings
// returns the ini file as text, or an empty string when it cannot be opened.
struct LyricsFiles : TMainWindowTest {
    void SetUp() override { CreateForms(); }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFileBytes(path, bytes);
        return path;
    }
    QStringList Texts() const {
        QStringList t;
        for (int i = 0; i < f->HyphenArrayElements; ++i) t.append(f->HyphenArray[i].Text);
        return t;
    }
    QString Settings() const {
        QFile file(f->IniFileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

}  // namespace

TEST_F(LyricsFiles, LoadShowsTheLyricsReadOnlyWithTheMenusOfLoadedLyrics) {
    // The test starts in edit mode with an editable memo to show that loading leaves both.
    f->EditingText = true;
    f->MyMemo->SetEditable(true);
    f->LoadJKT(Write(QStringLiteral("song.jkt"), kExample));
    EXPECT_EQ(Texts(), (QStringList{"Hel", "lo ", "world", "\r", "Next"}));
    // Five entries plus the sentinel make six in both HyphenArray and its backup. Index 3 is the
    // line break, carrying its own time text.
    EXPECT_EQ(f->HyphenArray.size(), 6);
    EXPECT_EQ(f->HyphenArray[3].MTC, QStringLiteral("00:13.500"));
    EXPECT_EQ(f->HyphenArrayBackup.size(), 6);
    EXPECT_EQ(f->HyphenArrayBackup[4].Text, QStringLiteral("Next"));
    EXPECT_EQ(f->MyMemo->Line(0), QStringLiteral("Hello world"));
    EXPECT_EQ(f->MyMemo->Line(1), QStringLiteral("Next"));
    EXPECT_FALSE(f->EditingText);
    EXPECT_TRUE(f->MyMemo->isReadOnly());
    // Loading clears the selection: no entry is current.
    EXPECT_EQ(f->CurrentHyphen, -1);
    EXPECT_FALSE(f->MMF_SaveJKT->isEnabled());
    EXPECT_FALSE(f->MMF_SaveCantiro->isEnabled());
    EXPECT_TRUE(f->MMT_Edit->isEnabled());
    EXPECT_EQ(f->MMT_Edit->text(), QStringLiteral("Edit text"));
    EXPECT_TRUE(f->MMT_EditMTC->isEnabled());
    EXPECT_FALSE(f->MMT_Hyphenate->isEnabled());
    EXPECT_TRUE(f->MMT_LimitItems[0]->isEnabled());
    EXPECT_FALSE(f->MMT_InsertEmptyChordLines->isEnabled());
    EXPECT_FALSE(f->MMT_TransposeChords->isEnabled());
    EXPECT_FALSE(f->PME_Hyphenate->isEnabled());
    EXPECT_TRUE(dialogs.Questions.isEmpty());
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(LyricsFiles, AFileThatCannotBeReadLeavesThePreviousLyrics) {
    f->LoadJKT(Write(QStringLiteral("good.jkt"), kExample));
    const QStringList before = Texts();
    const QString memoBefore = f->MyMemo->Text();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Each case gives a file name, the file's bytes and a phrase the message must contain. The
    // phrase is either the line where reading failed or the general text for the file read as
    // two-byte text. The binary and utf16 cases pass explicit lengths so that their embedded NUL
    // bytes are kept.
    const Case cases[] = {
        {"notes.jkt", "00:01.000 a\nDear diary, today I wrote lyrics\n", "line 2"},
        {"binary.jkt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\xff\xfe\x80\x81 garbage", 32), "line 4"},
        {"long.jkt", "0100:00.000 after a hundred minutes\n", "line 1"},
        {"utf16.jkt", QByteArray("\xFF\xFE" "0\0" "0", 5), "not a readable text file"},
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        dialogs.Messages.clear();
        f->LoadJKT(path);
        ASSERT_EQ(dialogs.Messages.size(), 1) << c.name;
        EXPECT_TRUE(dialogs.Messages[0].contains(path)) << c.name;
        EXPECT_TRUE(dialogs.Messages[0].contains(QString::fromLatin1(c.says))) << dialogs.Messages[0].toStdString();
        // After every failed load the earlier lyrics stay as they were: five entries, six with the
        // sentinel, and the same memo text.
        EXPECT_EQ(Texts(), before) << c.name;
        EXPECT_EQ(f->HyphenArrayElements, 5);
        EXPECT_EQ(f->HyphenArray.size(), 6);
        EXPECT_EQ(f->MyMemo->Text(), memoBefore);
    }
    dialogs.Messages.clear();
    // A file that does not exist is reported with the "Could not read file" message and also keeps
    // the lyrics.
    f->LoadJKT(home.filePath(QStringLiteral("missing.jkt")));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Could not read file \"")));
    EXPECT_EQ(Texts(), before);
}

// Four inputs that yield no entries: an empty file, whitespace only, two lines at 99:00.000, and
// CR-ended lines with a time but no text. Each is loaded after kExample, so a count of 0 shows
// that the load replaced the earlier lyrics. Unlike the failures above, these show no message.
TEST_F(LyricsFiles, FilesWithoutEntriesLeaveTheSongWithoutLyrics) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray(" \r\n\t\r\n"), QByteArray("99:00.000 a\n99:00.000 b\n"),
                                    QByteArray("00:01.000\r00:02.000 \r")}) {
        f->LoadJKT(Write(QStringLiteral("song.jkt"), kExample));
        f->LoadJKT(Write(QStringLiteral("empty.jkt"), bytes));
        EXPECT_EQ(f->HyphenArrayElements, 0) << bytes.constData();
        EXPECT_EQ(f->MyMemo->Text(), QStringLiteral("No lyrics found ..."));
        EXPECT_FALSE(f->EditingText);
        EXPECT_TRUE(f->MMT_Edit->isEnabled());
    }
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(LyricsFiles, OtherEncodingsAndLineEnds) {
    // UTF-16 BE with lone CR line ends; Windows-1252 without a byte-order mark.
    f->LineMode = true;
    // Builds UTF-16 big-endian bytes by hand: the FE FF mark, then for each code unit its high
    // byte followed by its low byte. The lines end with a lone CR.
    QByteArray be("\xFE\xFF");
    for (QChar c : QStringLiteral("00:01.000 Grüße\r00:02.000 ***_NL_***\r00:03.000 ♪"))
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    f->LoadJKT(Write(QStringLiteral("be.jkt"), be));
    EXPECT_EQ(Texts(), (QStringList{"Grüße", "\r", "♪"}));
    // The string is split after "\xDF" because a hex escape would otherwise swallow the following
    // "e".
    f->LoadJKT(Write(QStringLiteral("old.jkt"), "00:01.000 Gr\xFC\xDF" "e\r\n00:02.000 ***_NL_***\r\n00:03.000 x\r\n"));
    EXPECT_EQ(Texts(), (QStringList{"Grüße", "\r", "x"}));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(LyricsFiles, QuestionsChangeTheOptionsForTheRunOnly) {
    // Three entries that are whole lines, with the chord "H" on the first. Loading asks two
    // questions, whether to switch to line mode and one quoting "H", and the two queued Yes
    // answers are used in that order.
    const QByteArray lineWise = "00:01.000 H G\n00:01.500 ***_NL_***\n00:02.000 la la\n";
    const QString path = Write(QStringLiteral("lines.jkt"), lineWise);
    f->LineMode = false;
    f->UseGermanChords = false;
    dialogs.AnswerYes();
    dialogs.AnswerYes();
    f->LoadJKT(path);
    ASSERT_EQ(dialogs.Questions.size(), 2);
    EXPECT_TRUE(dialogs.Questions[0].startsWith(QStringLiteral("The Lyrics in this MP3 are synchronized line wise\r")));
    EXPECT_TRUE(dialogs.Questions[1].contains(QStringLiteral("\"H\"")));
    EXPECT_TRUE(f->LineMode);
    EXPECT_TRUE(f->UseGermanChords);
    // Both options change in memory for this run, but neither is written to the settings file.
    EXPECT_FALSE(Settings().contains(QStringLiteral("LineMode")));
    EXPECT_FALSE(Settings().contains(QStringLiteral("UseGermanChords")));

    // No changes on No.
    f->LineMode = false;
    f->UseGermanChords = false;
    dialogs.AnswerNo();
    dialogs.AnswerNo();
    f->LoadJKT(path);
    EXPECT_FALSE(f->LineMode);
    EXPECT_FALSE(f->UseGermanChords);
}

// While the batch window is visible, loading asks nothing and keeps both options as they were.
// ReadTimedLyricLines called directly also asks nothing, yet still marks the lyrics as line-only.
TEST_F(LyricsFiles, NoQuestionsWhileTheBatchWindowIsVisible) {
    MultiFileForm->show();
    f->LineMode = false;
    f->UseGermanChords = true;
    f->LoadJKT(Write(QStringLiteral("lines.jkt"), "00:01.000 Bb F\n00:01.500 ***_NL_***\n00:02.000 la\n"));
    EXPECT_TRUE(dialogs.Questions.isEmpty());
    EXPECT_FALSE(f->LineMode);
    EXPECT_TRUE(f->UseGermanChords);
    EXPECT_TRUE(f->ReadTimedLyricLines({QStringLiteral("00:01.000 Bb F"), QStringLiteral("00:01.500 ***_NL_***"),
                                        QStringLiteral("00:02.000 la")}));
    EXPECT_TRUE(dialogs.Questions.isEmpty());
    EXPECT_TRUE(f->LyricsHaveOnlyLines);
    MultiFileForm->hide();
}

TEST_F(LyricsFiles, ChordsPresetTheTransposeChoiceAndLineModeResetsTheSpinBox) {
    f->LineMode = true;
    f->PrevTranspose = 3;
    f->TransposeSettings.Transpose_Spin = 3;
    int notified = 0;
    // Counts calls of the Changed callback; loading must report at least two changes to the
    // transpose settings.
    f->TransposeSettings.Changed = [&] { ++notified; };
    f->LoadJKT(Write(QStringLiteral("chords.jkt"), "00:01.000 F# C#\n00:01.100 ***_NL_***\n00:02.000 la la\n"
                                                   "00:02.100 ***_NL_***\n00:03.000 Bb\n"));
    // In line mode, loading chords resets both the previous transpose value and the spin box from
    // 3 to 0.
    EXPECT_EQ(f->PrevTranspose, 0);
    EXPECT_EQ(f->TransposeSettings.Transpose_Spin, 0);
    EXPECT_TRUE(f->LyricsHaveChords);
    // With F#, C# and Bb all present, the sharp spelling is chosen and its radio button checked.
    EXPECT_TRUE(f->TransposeSettings.SharpChords);
    EXPECT_FALSE(f->TransposeSettings.FlatChords);
    EXPECT_TRUE(f->TransposeSettings.RB_SharpChecked);
    EXPECT_GE(notified, 2);
    EXPECT_TRUE(f->MMT_TransposeChords->isEnabled());
    EXPECT_TRUE(f->MMT_InsertEmptyChordLines->isEnabled());
    EXPECT_FALSE(f->MMT_LimitItems[4]->isEnabled());
    // Syllable mode keeps the spin box; lyrics without 'b' or '#' keep the spelling choice.
    f->LineMode = false;
    f->TransposeSettings.Transpose_Spin = 2;
    dialogs.AnswerNo();  // the lyrics are timed line by line: keep syllable mode
    f->LoadJKT(Write(QStringLiteral("plain.jkt"), "00:01.000 C G\n00:01.100 ***_NL_***\n00:02.000 la\n"));
    // The second load keeps the spin box at 2 in syllable mode. C and G have no 'b' or '#', so
    // SharpChords stays as the earlier load left it.
    EXPECT_EQ(f->TransposeSettings.Transpose_Spin, 2);
    EXPECT_TRUE(f->TransposeSettings.SharpChords);
}

TEST_F(LyricsFiles, MenuHandlersRememberFoldersAsWrittenAndSaveTheLyrics) {
    // A stale source folder is set so the open request can be seen to start there.
    f->LastJKTSourcePath = QStringLiteral("/nowhere/");
    const QString source = Write(QStringLiteral("Mixed Case/Song.jkt"), kExample);
    dialogs.AnswerFile(source);
    f->MMT_OpenJKT->setEnabled(true);
    f->MMT_OpenJKT->trigger();
    ASSERT_EQ(dialogs.FileRequests.size(), 1);
    EXPECT_EQ(dialogs.FileRequests[0].Title, QStringLiteral("JKT-Datei laden"));
    EXPECT_EQ(dialogs.FileRequests[0].InitialDir, QStringLiteral("/nowhere/"));
    EXPECT_EQ(dialogs.FileRequests[0].Filters, QStringList{QStringLiteral("JKT-Files (*.jkt)")});
    // The remembered folder keeps the case of the path as written and ends in a slash, and it is
    // also written to the settings as LastJKTSourcePath=.
    const QString folder = QFileInfo(source).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(f->LastJKTSourcePath, folder);
    EXPECT_TRUE(Settings().contains(QStringLiteral("LastJKTSourcePath=") + folder));
    EXPECT_EQ(f->HyphenArrayElements, 5);

    const QString target = home.filePath(QStringLiteral("Out/Copy.jkt"));
    QDir().mkpath(home.filePath(QStringLiteral("Out")));
    dialogs.AnswerFile(target);
    f->MMF_SaveJKT->setEnabled(true);
    f->MMF_SaveJKT->trigger();
    ASSERT_EQ(dialogs.FileRequests.size(), 2);
    EXPECT_EQ(dialogs.FileRequests[1].Title, QStringLiteral(" Save JKT file"));
    // The save request proposes the loaded source file. The written file must equal kExample byte
    // for byte, byte-order mark included.
    EXPECT_EQ(dialogs.FileRequests[1].FileName, source);
    EXPECT_EQ(dialogs.FileRequests[1].DefaultExt, QStringLiteral("jkt"));
    EXPECT_EQ(ReadFileBytes(target), kExample);
    EXPECT_EQ(f->LastJKTDestPath, QFileInfo(target).absolutePath() + QLatin1Char('/'));

    // Cancelling either dialog changes nothing.
    dialogs.AnswerFile(QString());
    f->MMT_OpenJKT->trigger();
    dialogs.AnswerFile(QString());
    f->MMF_SaveJKT->trigger();
    EXPECT_EQ(f->LastJKTSourcePath, folder);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(LyricsFiles, AFailedSaveSaysSoAndReportsFalse) {
    f->LoadJKT(Write(QStringLiteral("song.jkt"), kExample));
    // A plain file used as a folder makes the target path impossible to create. SaveToJKT returns
    // false, shows one message and leaves that file's "x" untouched.
    const QString notAFolder = Write(QStringLiteral("plain-file"), "x");
    EXPECT_FALSE(f->SaveToJKT(notAFolder + QStringLiteral("/song.jkt")));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Could not save file \"") + notAFolder));
    EXPECT_EQ(ReadFileBytes(notAFolder), QByteArray("x"));
}

TEST_F(LyricsFiles, TimedLyricLines) {
    f->LineMode = false;
    // An empty list: edit mode, nothing reset.
    f->CurrentHyphen = 4;
    // An empty list still returns true. It puts the form in edit mode with the no-lyrics text but
    // leaves CurrentHyphen at 4.
    EXPECT_TRUE(f->ReadTimedLyricLines({}));
    EXPECT_EQ(f->HyphenArrayElements, 0);
    EXPECT_TRUE(f->EditingText);
    EXPECT_FALSE(f->MyMemo->isReadOnly());
    EXPECT_EQ(f->MyMemo->Text(), QStringLiteral("No lyrics found ..."));
    EXPECT_EQ(f->CurrentHyphen, 4);

    const QStringList lines = {"00:01.000 Hal-", "00:01.000 lo ", "00:01.500 Welt", "00:02.000 ***_NL_***",
                               "00:03.000 Zwei", "00:04.000 ***_NL_***"};
    EXPECT_TRUE(f->ReadTimedLyricLines(lines));
    EXPECT_EQ(Texts(), (QStringList{"Hal", "lo ", "Welt", "\r", "Zwei"}));
    // Two entries share 00:01.000; the second reads as 1010 ms, not 1000.
    EXPECT_EQ(f->HyphenArray[1].TimePosition, 1010);
    // The memo joins the syllables per line with CRLF and ends with 69 spaces after the last
    // break.
    EXPECT_EQ(f->MyMemo->Text(), QStringLiteral("Hallo Welt\r\nZwei\r\n") + QString(69, QLatin1Char(' ')));
    EXPECT_FALSE(f->EditingText);
    EXPECT_TRUE(f->MyMemo->isReadOnly());
    EXPECT_EQ(f->CurrentHyphen, -1);
    EXPECT_FALSE(f->LyricsHaveOnlyLines);

    // A bad time: false, the line's number, nothing changed.
    int bad = 0;
    // A line whose time cannot be read makes the call return false and writes its 1-based number
    // to bad, here 3. The call itself shows no message and leaves the earlier lyrics as they were.
    EXPECT_FALSE(f->ReadTimedLyricLines({"00:01.000 a", "00:02.000 b", "zz:zz.zzz c"}, &bad));
    EXPECT_EQ(bad, 3);
    EXPECT_EQ(Texts(), (QStringList{"Hal", "lo ", "Welt", "\r", "Zwei"}));
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    // Only lines without entries: no lyrics, edit mode, selection reset.
    f->CurrentHyphen = 2;
    // A time with no text and a line too short for a time both yield no entries. The call returns
    // true and, unlike the empty list, resets CurrentHyphen to -1.
    EXPECT_TRUE(f->ReadTimedLyricLines({"00:01.000 ", "short"}));
    EXPECT_EQ(f->HyphenArrayElements, 0);
    EXPECT_TRUE(f->EditingText);
    EXPECT_EQ(f->MyMemo->Text(), QStringLiteral("No lyrics found ..."));
    EXPECT_EQ(f->CurrentHyphen, -1);
}

TEST_F(LyricsFiles, ClassifiersReadTheOptions) {
    // "H" counts as a chord only when UseGermanChords is on, while "Bb" counts either way.
    EXPECT_TRUE(f->ChordExists(QStringLiteral("Bb")));
    EXPECT_FALSE(f->ChordExists(QStringLiteral("H")));
    f->UseGermanChords = true;
    EXPECT_TRUE(f->ChordExists(QStringLiteral("H")));
    EXPECT_EQ(f->IsExtChordLine(QStringLiteral("Intro: C G/H Am")), 3);
    f->ChordTextArray = {QStringLiteral("Vers:")};
    f->ChordTextArrayElm = 1;
    // With the prefix list replaced by "Vers:" alone, "Intro:" lines are no longer chord lines and
    // "Vers:" lines are.
    EXPECT_EQ(f->IsExtChordLine(QStringLiteral("Intro: C")), 0);
    EXPECT_TRUE(f->IsChordLineText(QStringLiteral("Vers: C")));
    EXPECT_TRUE(f->IsInfoLine(QStringLiteral(" BRIDGE: ")));
    EXPECT_TRUE(f->IsBlankLine(QStringLiteral("  ")));
}
