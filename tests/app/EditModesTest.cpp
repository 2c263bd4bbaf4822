/*
 * Tests the main form's two edit modes, plain text and text with time stamps. Entering a mode
 * prints the lyric entries into the memo and makes it writable; leaving it parses the memo back
 * into entries and commits them, and cancel brings back the old display. The fixture loads entries
 * for a 180000 ms song and checks results as "text@time" strings, memo lines, the transposition
 * settings, and the captions and enabled state of the menu and popup items. Failures show up as
 * messages recorded by the fake dialogs, and through a progress hook that throws at a chosen step
 * marker.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "lyrics/ChordTransposition.h"
#include "lyrics/LyricsDisplay.h"
#include "lyrics/TimeText.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowTesting.h"
#include "support/LyricsFixtures.h"

namespace {

// The song length in milliseconds; the sentinel after the last entry is placed at kSong + 5000.
constexpr int kSong = 180000;

QString S(const char* s) { return QString::fromUtf8(s); }

// Builds a QStringList from UTF-8 literals, one element for each argument, in order.
QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out.append(S(l));
    return out;
}

enum class Mode { PlainText, TimeCode };

// The play position is 0 unless a test moves it, so the entry found at the play position is
// deterministic.
struct EditModes : TMainWindowTest {
    void SetUp() override {
        CreateForms();
        AudioPlayer->SongLength = kSong;
        AudioPlayer->TimePosition = 0;
        f->AudioFileExt = QStringLiteral(".mp3");
    }

    // Lyrics as a load leaves them: entries, sentinel, backup and the display.
    void Load(std::initializer_list<TTimedText> list) { ShowLoadedLyrics(*f, TimedEntries(list, kSong), false); }

    // "text@time", "|" for a line break.
    QStringList Entries() const { return DescribeEntries(f->HyphenArray, f->HyphenArrayElements); }

    // This goes through QAction::trigger, which does nothing while the item is disabled, so
    // callers enable the items first.
    void Click(Mode m) {
        if (m == Mode::PlainText)
            f->MMT_Edit->trigger();
        else
            f->MMT_EditMTC->trigger();
    }
    // The items enter and leave only while they are enabled; the tests use the handlers directly.
    void Toggle(Mode m) {
        if (m == Mode::PlainText)
            f->MMT_EditClick();
        else
            f->MMT_EditMTCClick();
    }

    // The state after leaving a mode. The limit item follows syllable mode, inserting empty chord
    // lines follows line mode, and transposing follows whether the lyrics have chords.
    void ExpectIdleMenus() {
        EXPECT_FALSE(f->EditingText);
        EXPECT_TRUE(f->MyMemo->isReadOnly());
        EXPECT_TRUE(f->MMF_SaveJKT->isEnabled());
        EXPECT_TRUE(f->MMF_SaveLRC->isEnabled());
        EXPECT_TRUE(f->MMF_SaveCantiro->isEnabled());
        EXPECT_EQ(f->MMT_Edit->text(), S("Edit Text"));
        EXPECT_TRUE(f->MMT_Edit->isEnabled());
        EXPECT_TRUE(f->PME_Edit->isEnabled());
        EXPECT_EQ(f->MMT_EditMTC->text(), S("Edit with time stamps"));
        EXPECT_TRUE(f->MMT_EditMTC->isEnabled());
        EXPECT_TRUE(f->PME_EditMTC->isEnabled());
        EXPECT_FALSE(f->MMT_EditCancel->isEnabled());
        EXPECT_FALSE(f->PME_EditCancel->isEnabled());
        EXPECT_FALSE(f->MMT_Hyphenate->isEnabled());
        EXPECT_TRUE(f->MMT_UpperCase->isEnabled());
        EXPECT_EQ(f->MMT_LimitItems[0]->isEnabled(), !f->LineMode);
        EXPECT_EQ(f->MMT_InsertEmptyChordLines->isEnabled(), f->LineMode);
        EXPECT_EQ(f->MMT_TransposeChords->isEnabled(), f->LyricsHaveChords);
    }
};

}  // namespace

// Entering and leaving a mode without typing must change nothing. Even the time-code mode, whose
// commit would move these times, must leave the entries, the display and the transposition as they
// were.
TEST_F(EditModes, EnteringAndLeavingWithoutEditsCommitsNothing) {
    f->TitleArtistInText = true;
    const struct {
        const char* name;
        Mode mode;
        bool lineMode;
    } cases[] = {
        {"plain text, syllable mode", Mode::PlainText, false},
        {"plain text, line mode", Mode::PlainText, true},
        {"time codes, syllable mode", Mode::TimeCode, false},
        {"time codes, line mode", Mode::TimeCode, true},
    };
    for (const auto& c : cases) {
        f->LineMode = c.lineMode;
        // Times that a commit of the time-code mode would change (title area, line breaks 4 ms after
        // their line, a trailing line break), so that a commit would show.
        if (c.lineMode)
            Load({{"Sonovale", 4}, {"|", 5}, {"My Song", 6}, {"|", 8}, {"The Band", 12}, {"|", 16}, {"C Am_add9", 1000},
                  {"|", 1004}, {"Refrain:", 2000}, {"|", 2004}, {"la la", 3000}, {"|", 3004}});
        else
            Load({{"My Song", 4}, {"|", 8}, {"The Band", 12}, {"|", 16}, {"C Am_add9 G", 1000}, {"|", 1004},
                  {"Hal", 1100}, {"lo ", 1300}, {"Welt", 1500}, {"|", 1504}, {"Refrain:", 2000}, {"|", 2004},
                  {"la", 3000}});
        const QStringList before = Entries();
        const QStringList display = f->MyMemo->Lines();
        // A commit resets both transposition values to 0, so a nonzero value here shows whether a
        // commit took place.
        f->PrevTranspose = 3;
        f->TransposeSettings.Transpose_Spin = 3;

        Toggle(c.mode);
        ASSERT_TRUE(f->EditingText) << c.name;
        EXPECT_FALSE(f->MyMemo->isReadOnly()) << c.name;
        Toggle(c.mode);

        EXPECT_EQ(Entries(), before) << c.name;
        EXPECT_EQ(f->PrevTranspose, 3) << c.name;
        EXPECT_EQ(f->TransposeSettings.Transpose_Spin, 3) << c.name;
        EXPECT_EQ(f->MyMemo->Lines(), display) << c.name;
        ExpectIdleMenus();
    }
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(EditModes, MenusWhileEditing) {
    Load({{"Hal", 1000}, {"lo", 1200}});
    // Both items are enabled by hand so that Click, which goes through trigger, reaches the
    // handlers.
    f->MMT_Edit->setEnabled(true);
    f->MMT_EditMTC->setEnabled(true);
    for (bool german : {false, true}) {
        f->GermanLang = german;
        Click(Mode::PlainText);
        ASSERT_TRUE(f->EditingText);
        EXPECT_EQ(f->MMT_Edit->text(), german ? S("Bearbeitung beenden") : S("Exit Edit-Mode"));
        EXPECT_EQ(f->PME_Edit->text(), f->MMT_Edit->text());
        EXPECT_TRUE(f->MMT_Edit->isEnabled());
        EXPECT_FALSE(f->MMT_EditMTC->isEnabled());
        EXPECT_FALSE(f->PME_EditMTC->isEnabled());
        EXPECT_TRUE(f->MMT_EditCancel->isEnabled());
        EXPECT_TRUE(f->PME_EditCancel->isEnabled());
        EXPECT_TRUE(f->MMT_Hyphenate->isEnabled());  // syllable mode
        EXPECT_TRUE(f->MMT_OpenTXT->isEnabled());
        EXPECT_TRUE(f->MMT_OpenJKT->isEnabled());
        // While plain text is edited, saving, upper case, offset and the listed limit and chord
        // items are disabled.
        for (QAction* a : {f->MMF_SaveJKT, f->MMF_SaveLRC, f->MMF_SaveCantiro, f->MMT_UpperCase, f->MMT_Offset,
                           f->MMT_LimitItems[2], f->MMT_InsertEmptyChordLines})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        Click(Mode::PlainText);
        ASSERT_FALSE(f->EditingText);

        Click(Mode::TimeCode);
        ASSERT_TRUE(f->EditingText);
        EXPECT_EQ(f->MMT_EditMTC->text(),
                  german ? S("Bearbeitung mit Zeistempel beenden") : S("Exit Edit with time stamps"));
        EXPECT_EQ(f->PME_EditMTC->text(),
                  german ? S("Bearbeitung mit Zeitstempel beenden") : S("Exit Edit with time stamps"));
        EXPECT_EQ(f->MMT_Edit->text(), german ? S("Bearbeiten") : S("Edit Text"));
        // In the time-code mode, the plain-text item and the syllable-related items are disabled,
        // and only the time-code item and cancel stay usable.
        EXPECT_FALSE(f->MMT_Edit->isEnabled());
        EXPECT_TRUE(f->MMT_EditMTC->isEnabled());
        EXPECT_TRUE(f->PME_EditCancel->isEnabled());
        for (QAction* a : {f->MMF_SaveJKT, f->MMT_Hyphenate, f->PME_Hyphenate, f->MMT_OpenTXT, f->MMT_OpenJKT,
                           f->MMT_UpperCase, f->MMT_LimitItems[0]})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        Click(Mode::TimeCode);
        ASSERT_FALSE(f->EditingText);
        EXPECT_EQ(f->MMT_EditMTC->text(), german ? S("Bearbeiten mit Zeitstempel") : S("Edit with time stamps"));
    }
}

TEST_F(EditModes, PopupItemsRunTheSameHandlers) {
    Load({{"Hal", 1000}, {"lo", 1200}});
    f->PME_Edit->trigger();
    EXPECT_TRUE(f->EditingText);
    // Plain text joins the syllables of a line with '-'. The time-code mode prints each entry on
    // its own line with its time as mm:ss.mmm and a '-' after an entry that ends without a blank.
    EXPECT_EQ(f->MyMemo->Lines(), L({"Hal-lo"}));
    f->PME_EditCancel->trigger();
    EXPECT_FALSE(f->EditingText);
    f->PME_EditMTC->trigger();
    EXPECT_EQ(f->MyMemo->Lines(), L({"00:01.000 Hal-", "00:01.200 lo-"}));
    f->PME_EditMTC->trigger();
    EXPECT_FALSE(f->EditingText);
}

// The memo gets one blank line inserted after "Hal-lo Welt" and blank lines at its end. The commit
// keeps the old times of unchanged lines, drops the trailing blank lines and rebuilds the backup
// and the display.
TEST_F(EditModes, PlainTextEditsAreCommittedWithTheirTimesCarriedOver) {
    Load({{"Hal", 1000}, {"lo ", 1200}, {"Welt", 1400}, {"|", 1404}, {"C G", 2000}, {"|", 2004}, {"Foo", 3000}});
    f->PrevTranspose = 2;
    f->TransposeSettings.Transpose_Spin = 2;
    // 1300 lies inside "lo " (1200 to 1400), so after the commit the current entry is index 1.
    AudioPlayer->TimePosition = 1300;
    Toggle(Mode::PlainText);
    EXPECT_EQ(f->MyMemo->Lines(), L({"Hal-lo Welt", "C G", "Foo"}));
    f->MyMemo->SetText(S("Hal-lo Welt\n\nC G\nFoo\n\n"));  // one blank line inserted, blank lines at the end
    Toggle(Mode::PlainText);

    EXPECT_TRUE(dialogs.Messages.isEmpty());
    // The inserted line break gets the midpoint between its unchanged neighbours.
    EXPECT_EQ(Entries(), L({"Hal@1000", "lo @1200", "Welt@1400", "|@1404", "|@1700", "C G@2000", "|@2004",
                            "Foo@3000"}));
    EXPECT_EQ(f->HyphenArray[4].MTC, S("00:01.700"));
    ASSERT_EQ(f->HyphenArray.size(), 9);
    EXPECT_EQ(f->HyphenArray[8].TimePosition, kSong + 5000);
    ASSERT_EQ(f->HyphenArrayBackup.size(), 9);
    EXPECT_EQ(f->HyphenArrayBackup[5].Text, S("C G"));
    EXPECT_EQ(f->PrevTranspose, 0);
    EXPECT_EQ(f->TransposeSettings.Transpose_Spin, 0);
    EXPECT_TRUE(f->LyricsHaveChords);
    EXPECT_EQ(f->MyMemo->Lines(), LyricsDisplayLines(f->HyphenArray, f->HyphenArrayElements));
    EXPECT_EQ(f->CurrentHyphen, 1);  // the entry sung at the play position
    ExpectIdleMenus();
}

// Checks the amount of text needed to leave the plain-text mode. With title and artist in the
// text, three non-blank lines are needed, otherwise one. The rules question, when enabled, is
// asked once, and a No keeps the mode.
TEST_F(EditModes, PlainTextSizeCheckAndRulesQuestion) {
    Load({{"Hal", 1000}, {"lo", 1200}});
    const QString tooLittle = S("There is not enough text!\r\rAt least one line of text needed");
    const QString tooLittle3 = S("There is not enough text!\r\rAt least 3 lines of text needed.");
    const struct {
        const char* name;
        bool titleArtist;
        bool askRules;
        int answer;  // -1: no question expected, 0 No, 1 Yes
        const char* typed;
        const char* message;  // nullptr: none
        bool staysEditing;
        QStringList memo;  // when the mode stays
    } cases[] = {
        {"only blank lines", false, false, -1, "\n  \n", "one", true, L({""})},
        {"two lines with title and artist", true, false, -1, "\nSong\nBand\n\n", "three", true, L({"Song", "Band"})},
        {"No to the rules question", true, true, 0, "\nSong\nBand\nla\n", nullptr, true, L({"Song", "Band", "la"})},
        {"Yes to the rules question", true, true, 1, "Song\nBand\nla", nullptr, false, {}},
    };
    for (const auto& c : cases) {
        f->TitleArtistInText = c.titleArtist;
        f->QuerryForRules = c.askRules;
        dialogs.Messages.clear();
        dialogs.Questions.clear();
        // The fake dialog's answer is queued before leaving the mode, because the question is
        // asked during the commit.
        if (c.answer == 0) dialogs.AnswerNo();
        if (c.answer == 1) dialogs.AnswerYes();
        Toggle(Mode::PlainText);
        f->MyMemo->SetText(S(c.typed));
        Toggle(Mode::PlainText);
        EXPECT_EQ(dialogs.Questions.size(), c.answer >= 0 ? 1 : 0) << c.name;
        if (c.answer >= 0) {
            EXPECT_TRUE(dialogs.Questions[0].startsWith(S("Three rules:"))) << c.name;
            EXPECT_FALSE(f->QuerryForRules) << c.name;  // asked once
        }
        if (c.message)
            EXPECT_EQ(dialogs.Messages, QStringList{QByteArray(c.message) == "one" ? tooLittle : tooLittle3}) << c.name;
        else
            EXPECT_TRUE(dialogs.Messages.isEmpty()) << c.name;
        EXPECT_EQ(f->EditingText, c.staysEditing) << c.name;
        if (c.staysEditing) {
            EXPECT_EQ(f->MyMemo->Lines(), c.memo) << c.name;
            EXPECT_FALSE(f->MyMemo->isReadOnly()) << c.name;
            EXPECT_EQ(Entries(), L({"Hal@1000", "lo@1200"})) << c.name;
            // Cancel ends the mode so that the next case starts idle with the old entries.
            f->MMT_EditCancelClick();
        } else {
            EXPECT_EQ(f->HyphenArray[0].Text, S("Song")) << c.name;
        }
    }
}

// The progress hook receives a marker for each step of leaving a mode, and throwing at a marker
// must turn into a message of "Error processing text: " or "Error processing MTC text: " followed
// by that marker. The memo keeps the user's text and the mode stays.
TEST_F(EditModes, AFailureWhileLeavingShowsItsMarkerAndGivesBackTheUsersText) {
    const struct {
        const char* name;
        Mode mode;
        const char* typed;
        const char* breakAt;
        const char* message;
    } cases[] = {
        {"plain text while cutting a line", Mode::PlainText, "\nHal-lo\nWelt", "3d=1",
         "Error processing text: 3d=1: Welt"},
        {"plain text at the commit", Mode::PlainText, "Hal-lo\nWelt", "4a", "Error processing text: 4a"},
        {"time codes while reading a line", Mode::TimeCode, "00:01.000 Hal-\n00:02.000 lo", "3f=lo",
         "Error processing MTC text: 3f=lo"},
        {"time codes after the commit", Mode::TimeCode, "00:01.000 Hal-\n00:02.000 lo", "4f",
         "Error processing MTC text: 4f"},
    };
    for (const auto& c : cases) {
        Load({{"Hal", 1000}, {"lo", 1200}});
        dialogs.Messages.clear();
        Toggle(c.mode);
        f->MyMemo->SetText(S(c.typed));
        const QStringList typed = f->MyMemo->Lines();
        const QString breakAt = S(c.breakAt);
        f->OnEditProgress = [&](const QString& m) {
            if (m.startsWith(breakAt)) throw std::runtime_error("broken");
        };
        Toggle(c.mode);
        // The hook is removed before cancel, so that the cancel can't throw.
        f->OnEditProgress = nullptr;
        EXPECT_EQ(dialogs.Messages, QStringList{S(c.message)}) << c.name;
        EXPECT_EQ(f->MyMemo->Lines(), typed) << c.name;
        EXPECT_TRUE(f->EditingText) << c.name;
        EXPECT_FALSE(f->MyMemo->isReadOnly()) << c.name;
        // At "4f" the commit has already written the entries, so only the earlier break points can
        // check that they are untouched.
        if (QByteArray(c.breakAt) != "4f") {  // before the commit the entries are untouched
            EXPECT_EQ(Entries(), L({"Hal@1000", "lo@1200"})) << c.name;
        }
        f->MMT_EditCancelClick();
    }
}

TEST_F(EditModes, TimeCodeMessagesKeepTheModeAndTheLinesTheChecksLeft) {
    Load({{"a", 1000}, {"b", 2000}});
    Toggle(Mode::TimeCode);
    f->MyMemo->SetText(S("\n00:01.000 a\n00:02.000 ***_NL_***\n00:03.000 ***_NL_***\n00:04.000 ***_NL_***\n"
                         "0a:05.000 b\n00:06.000 ***_NL_***\n"));
    Toggle(Mode::TimeCode);
    EXPECT_EQ(dialogs.Messages, QStringList{S("Format of time code in line 4 is invalid:\r\r0a:05.000 b")});
    EXPECT_TRUE(f->EditingText);
    EXPECT_EQ(f->MyMemo->Lines(),
              L({"00:01.000 a", "00:02.000 ***_NL_***", "00:03.000 ***_NL_***", "0a:05.000 b"}));
    EXPECT_EQ(Entries(), L({"a@1000", "b@2000"}));

    // Corrected, the text is committed.
    f->MyMemo->SetText(f->MyMemo->Text().replace(S("0a:05"), S("00:05")));
    f->PrevTranspose = 1;
    Toggle(Mode::TimeCode);
    // Still the one earlier message, so the corrected text passed every check; each marker line
    // becomes a "|" entry at its time.
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(Entries(), L({"a@1000", "|@2000", "|@3000", "b@5000"}));
    EXPECT_EQ(f->HyphenArray[3].MTC, S("00:05.000"));
    EXPECT_EQ(f->PrevTranspose, 0);
    ExpectIdleMenus();
}

// Cancel must restore the display lines, the line starts, the entries and the current entry. 1250
// falls inside "lo " (1200 to 1400), so the current entry is index 1.
TEST_F(EditModes, CancelRestoresTheDisplayOfTheUnchangedEntries) {
    for (Mode m : {Mode::PlainText, Mode::TimeCode}) {
        Load({{"Hal", 1000}, {"lo ", 1200}, {"Welt", 1400}, {"|", 1404}, {"Foo", 3000}});
        AudioPlayer->TimePosition = 1250;
        const QStringList display = f->MyMemo->Lines();
        const QVector<int> lineStarts = f->LyricsLineLength;
        Toggle(m);
        f->MyMemo->SetText(S("something else entirely"));
        f->MMT_EditCancel->trigger();
        EXPECT_FALSE(f->EditingText);
        EXPECT_TRUE(f->MyMemo->isReadOnly());
        EXPECT_EQ(f->MyMemo->Lines(), display);
        EXPECT_EQ(f->LyricsLineLength, lineStarts);
        EXPECT_EQ(Entries(), L({"Hal@1000", "lo @1200", "Welt@1400", "|@1404", "Foo@3000"}));
        EXPECT_EQ(f->CurrentHyphen, 1);
        ExpectIdleMenus();
    }
    f->MMT_EditCancelClick();  // outside the edit modes it does nothing
    EXPECT_FALSE(f->EditingText);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

// CommitTimeCodeText takes time-code lines without the menu. On success the mode stays off and the
// memo shows the plain display, with "Hal" and "lo" joined into "Hallo". On failure it enters the
// time-code mode with the given lines.
TEST_F(EditModes, TimeCodeTextFromElsewhereIsCommittedWithoutTheMenu) {
    Load({{"a", 1000}});
    EXPECT_TRUE(f->CommitTimeCodeText(L({"00:01.000 Hal-", "00:01.500 lo", "00:02.000 ***_NL_***", "00:03.000 x"})));
    EXPECT_EQ(Entries(), L({"Hal@1000", "lo@1500", "|@2000", "x@3000"}));
    EXPECT_FALSE(f->EditingText);
    EXPECT_EQ(f->MyMemo->Line(0), S("Hallo"));

    // A text that stops at a check leaves the user in the time-code mode with it.
    EXPECT_FALSE(f->CommitTimeCodeText(L({"00:01.000 a", "00:02.00 b"})));
    // "00:02.00" has too few digits after the point; this path's message names no line number.
    EXPECT_EQ(dialogs.Messages, QStringList{S("Format of time code is invalid:\r\r00:02.00 b")});
    EXPECT_TRUE(f->EditingText);
    EXPECT_FALSE(f->MyMemo->isReadOnly());
    EXPECT_EQ(f->MyMemo->Lines(), L({"00:01.000 a", "00:02.00 b"}));
    EXPECT_EQ(Entries(), L({"Hal@1000", "lo@1500", "|@2000", "x@3000"}));

    f->MMT_EditCancelClick();

    // Text handed over by a text operation is committed even when it equals what the mode printed.
    Toggle(Mode::TimeCode);
    const QStringList printed = f->MyMemo->Lines();
    f->PrevTranspose = 5;
    // Unlike leaving the mode through the menu, handed-over text is committed even when it is
    // unchanged, and the commit resets the transposition.
    EXPECT_TRUE(f->CommitTimeCodeText(printed));
    EXPECT_EQ(f->PrevTranspose, 0);
    EXPECT_EQ(Entries(), L({"Hal@1000", "lo@1500", "|@2000", "x@3000"}));
}

// In line mode, a time-code commit puts a line break 10 ms after each line. After "four" is
// deleted in plain text, "five" gets (3000 + 6000) / 2 = 4500 and "six" keeps 6000.
TEST_F(EditModes, DeletingALineAfterATimeCodeCommitKeepsTheLaterLinesTimed) {
    f->LineMode = true;
    ASSERT_TRUE(f->CommitTimeCodeText(L({"00:01.000 one", "00:02.000 two", "00:03.000 three", "00:04.000 four",
                                         "00:05.000 five", "00:06.000 six"})));
    ASSERT_TRUE(IsLineBreak(f->HyphenArray[f->HyphenArrayElements - 1]));  // the commit ends with a line break
    Toggle(Mode::PlainText);
    // Text() ends lines with CR LF, so removing "four\r\n" deletes the whole line.
    f->MyMemo->SetText(f->MyMemo->Text().replace(S("four\r\n"), QString()));
    Toggle(Mode::PlainText);
    EXPECT_EQ(Entries(), L({"one@1000", "|@1010", "two@2000", "|@2010", "three@3000", "|@3010", "five@4500", "|@4510",
                            "six@6000"}));
}
