// The Text menu's operations on the main window: each one hands its result to the time-code edit
// mode's commit, or (upper case) changes the entries in place.
#include <gtest/gtest.h>

#include <QTemporaryDir>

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

// Song length used for the player and for TimedEntries, in the same units as the entry times; the
// time code 00:00.010 stands for 10, so these are milliseconds.
constexpr int kSong = 180000;

QString S(const char* s) { return QString::fromUtf8(s); }

QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out.append(S(l));
    return out;
}

// f is the main form and dialogs the fake dialogs from TMainWindowTest. Every test starts at play
// position 0 with a song of length kSong.
struct TextOperations : TMainWindowTest {
    void SetUp() override {
        CreateForms();
        AudioPlayer->SongLength = kSong;
        AudioPlayer->TimePosition = 0;
        f->AudioFileExt = QStringLiteral(".mp3");
    }

    // Lyrics as a load leaves them (entries, sentinel, backup, display, chord check), with the
    // menus of the idle state.
    void Load(std::initializer_list<TTimedText> list) { ShowLoadedLyrics(*f, TimedEntries(list, kSong), true); }

    // Each entry is shown as "text@time", including the "|" line breaks and the "*" empty chord
    // lines.
    QStringList Entries() const { return DescribeEntries(f->HyphenArray, f->HyphenArrayElements); }

    // Checks the state after a successful commit. There is no message, the edit mode has been
    // left, and the read-only memo shows the display lines. HyphenArray and its backup each hold
    // one slot more than HyphenArrayElements, which is the sentinel. The menus are those of the
    // idle state: the limit items are enabled only outside line mode, the empty-chord-line item
    // only in line mode, and the chord items follow LyricsHaveChords.
    void ExpectCommitted() {
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(f->EditingText);
        EXPECT_TRUE(f->MyMemo->isReadOnly());
        EXPECT_EQ(f->MyMemo->Lines(), LyricsDisplayLines(f->HyphenArray, f->HyphenArrayElements));
        EXPECT_EQ(f->HyphenArray.size(), f->HyphenArrayElements + 1);
        EXPECT_EQ(f->HyphenArrayBackup.size(), f->HyphenArrayElements + 1);
        EXPECT_EQ(f->MMT_EditMTC->text(), S("Edit with time stamps"));
        EXPECT_TRUE(f->MMT_Edit->isEnabled());
        EXPECT_FALSE(f->MMT_EditCancel->isEnabled());
        EXPECT_TRUE(f->MMF_SaveJKT->isEnabled());
        EXPECT_EQ(f->MMT_LimitItems[0]->isEnabled(), !f->LineMode);
        EXPECT_EQ(f->MMT_InsertEmptyChordLines->isEnabled(), f->LineMode);
        EXPECT_EQ(f->MMT_TransposeChords->isEnabled(), f->LyricsHaveChords);
        EXPECT_EQ(f->MMT_RemoveChords->isEnabled(), f->LyricsHaveChords);
    }
};

}  // namespace

TEST_F(TextOperations, LineLengthLimitCommitsThroughTheTimeCodeMode) {
    Load({{"Die ", 1000}, {"Son", 1500}, {"ne ", 2000}, {"scheint ", 2500}, {"heu", 3000}, {"te ", 3500},
          {"hell", 4000}});
    const QStringList original = Entries();
    f->PrevTranspose = 2;
    f->TransposeSettings.Transpose_Spin = 2;
    AudioPlayer->TimePosition = 3600;
    ASSERT_TRUE(f->MMT_LimitItems[0]->isEnabled());
    // The word that crosses the 20th character ("heute", characters 19 to 23) stays on the first
    // line. The break "|" follows it at 3500, the time of the entry before, and "te " loses its
    // trailing space.
    f->MMT_LimitItems[0]->trigger();  // 20 characters
    EXPECT_EQ(Entries(), L({"Die @1000", "Son@1500", "ne @2000", "scheint @2500", "heu@3000", "te@3500", "|@3500",
                            "hell@4000"}));
    EXPECT_EQ(f->MyMemo->Line(0), S("Die Sonne scheint heute"));
    EXPECT_EQ(f->MyMemo->Line(1), S("hell"));
    // At play position 3600 the last entry starting at or before it is the new break at index 6.
    EXPECT_EQ(f->CurrentHyphen, 6);  // the entry sung at the play position
    // A commit resets both transpose values to 0.
    EXPECT_EQ(f->PrevTranspose, 0);
    EXPECT_EQ(f->TransposeSettings.Transpose_Spin, 0);
    ExpectCommitted();

    // Each item carries its own limit: 40 characters break nothing here.
    Load({{"Die ", 1000}, {"Son", 1500}, {"ne ", 2000}, {"scheint ", 2500}, {"heu", 3000}, {"te ", 3500},
          {"hell", 4000}});
    // The whole text is 27 characters long, so a 40-character limit inserts no break and the
    // entries stay as loaded.
    f->MMT_LimitItems[4]->trigger();
    EXPECT_EQ(Entries(), original);
    ExpectCommitted();
}

TEST_F(TextOperations, PunctuationRemovalInBothModes) {
    Load({{"It's ", 1000}, {"fine", 1200}, {"|", 1300}, {"Hel", 2000}, {"lo, ", 2200}, {"world!", 2400}, {"?", 2600},
          {"|", 2700}, {"C+ G", 3000}, {"|", 3004}, {"Bye", 4000}});
    f->MMT_RemovePunctuationClick();  // the item is not shown in the menu; its command works
    // The apostrophe, the comma, the "!" and the "+" go. The "?" entry becomes empty and is
    // dropped entirely, not kept as an empty text.
    EXPECT_EQ(Entries(), L({"Its @1000", "fine@1200", "|@1300", "Hel@2000", "lo @2200", "world@2400", "|@2700",
                            "C G@3000", "|@3004", "Bye@4000"}));
    ExpectCommitted();

    f->LineMode = true;
    Load({{"Hello, world!", 1000}, {"|", 1004}, {"...", 2000}, {"|", 2004}, {"Refrain:", 3000}, {"|", 3004}});
    f->MMT_RemovePunctuationClick();
    // In line mode the emptied "..." line disappears, but its break stays at that line's time,
    // 2000. The colon in "Refrain:" is kept, and the commit puts each remaining break 10 after its
    // line's start (1004 becomes 1010).
    EXPECT_EQ(Entries(), L({"Hello world@1000", "|@1010", "|@2000", "Refrain:@3000", "|@3010"}));
    ExpectCommitted();
}

TEST_F(TextOperations, UpperCaseChangesTheTextsInPlace) {
    Load({{"Mädchen ", 1000}, {"Mädchen ", 1500}, {"|", 1504}, {"Am  C", 2000}, {"|", 2004}, {"la", 3000}});
    f->PrevTranspose = 2;
    AudioPlayer->TimePosition = 1600;
    f->MMT_UpperCase->trigger();
    // The chord line "Am  C" keeps its case. The backup receives the same texts, since the change
    // is made in place rather than through a commit.
    EXPECT_EQ(Entries(), L({"MÄDCHEN @1000", "MäDCHEN @1500", "|@1504", "Am  C@2000", "|@2004", "LA@3000"}));
    EXPECT_EQ(f->HyphenArrayBackup[0].Text, S("MÄDCHEN "));
    EXPECT_EQ(f->HyphenArrayBackup[5].Text, S("LA"));
    EXPECT_EQ(f->PrevTranspose, 2);  // nothing was committed
    EXPECT_EQ(f->MyMemo->Lines(), LyricsDisplayLines(f->HyphenArray, f->HyphenArrayElements));
    EXPECT_EQ(f->LyricsLineLength, LyricsLineStarts(f->MyMemo->LineLengths()));
    // At position 1600 the last entry at or before it is the break at 1504, index 2.
    EXPECT_EQ(f->CurrentHyphen, 2);
    EXPECT_FALSE(f->EditingText);
    EXPECT_TRUE(f->MyMemo->isReadOnly());

    // In an edit mode the memo holds the user's text: upper case leaves it alone.
    f->MMT_EditMTCClick();
    const QStringList editing = f->MyMemo->Lines();
    f->MMT_UpperCaseClick();
    EXPECT_TRUE(f->EditingText);
    EXPECT_EQ(f->MyMemo->Lines(), editing);
    f->MMT_EditCancelClick();
}

TEST_F(TextOperations, InsertingEmptyChordLinesAsksWhenThereAreChordsAlready) {
    f->LineMode = true;
    Load({{"Hello", 12000}, {"|", 12004}, {"World", 13000}, {"|", 13004}, {"Foo!", 14000}, {"|", 14004}});
    ASSERT_TRUE(f->MMT_InsertEmptyChordLines->isEnabled());
    // Each line gets a "*" 10 before its start and a break at that start, and the break after each
    // text moves to start+10. No question is asked, since there are neither chords nor empty chord
    // lines yet.
    f->MMT_InsertEmptyChordLines->trigger();
    EXPECT_TRUE(dialogs.Questions.isEmpty());
    const QStringList once = L({"*@11990", "|@12000", "Hello@12000", "|@12010", "*@12990", "|@13000", "World@13000",
                                "|@13010", "*@13990", "|@14000", "Foo@14000", "|@14010"});
    EXPECT_EQ(Entries(), once);
    EXPECT_FALSE(f->LyricsHaveChords);  // empty chord lines hold no chord
    ExpectCommitted();

    // More than an eighth of the entries are empty chord lines now: the second run asks first.
    dialogs.AnswerNo();
    f->MMT_InsertEmptyChordLinesClick();
    EXPECT_EQ(dialogs.Questions,
              QStringList{S("The lyrics already contains chords!\rDo you still want to insert empty chord lines?")});
    EXPECT_EQ(Entries(), once);
    EXPECT_FALSE(f->EditingText);

    // Yes: every line gets an empty chord line before it, the empty chord lines too; the commit
    // puts each time at least where the one before it stands.
    dialogs.AnswerYes();
    f->MMT_InsertEmptyChordLinesClick();
    // The new chord line for "Hello" would stand at 11990, but it follows the old break at 12000,
    // so it and everything after it move later, and "Hello" lands at 12030.
    EXPECT_EQ(Entries(), L({"*@11980", "|@11990", "*@11990", "|@12000", "*@12010", "|@12020", "Hello@12030",
                            "|@12040", "*@12980", "|@12990", "*@12990", "|@13000", "*@13010", "|@13020",
                            "World@13030", "|@13040", "*@13980", "|@13990", "*@13990", "|@14000", "*@14010",
                            "|@14020", "Foo@14030", "|@14040"}));
    ExpectCommitted();

    // Lyrics with chords: asked at once.
    Load({{"C G", 1000}, {"|", 1004}, {"Hello", 2000}, {"|", 2004}});
    ASSERT_TRUE(f->LyricsHaveChords);
    dialogs.AnswerNo();
    f->MMT_InsertEmptyChordLinesClick();
    // The three questions are this one and the two asked by the runs above; dialogs is never
    // cleared in between.
    EXPECT_EQ(dialogs.Questions.size(), 3);
    EXPECT_EQ(Entries(), L({"C G@1000", "|@1004", "Hello@2000", "|@2004"}));
}

TEST_F(TextOperations, RemovingChordsInBothModes) {
    Load({{"Am  C", 500}, {"|", 504}, {"Hal", 1000}, {"lo", 1200}, {"|", 1400}, {"A ", 3000}, {"day", 3200},
          {"|", 3400}, {"G/B Am-5", 3500}, {"|", 3504}, {"Refrain:", 4000}, {"|", 4004}, {"Welt", 6000}});
    ASSERT_TRUE(f->LyricsHaveChords);
    ASSERT_TRUE(f->MMT_RemoveChords->isEnabled());
    f->MMT_RemoveChords->trigger();
    // The chord lines "Am  C" and "G/B Am-5" go together with their breaks. "A " stays, because it
    // shares its line with "day".
    EXPECT_EQ(Entries(), L({"Hal@1000", "lo@1200", "|@1400", "A @3000", "day@3200", "|@3400", "Refrain:@4000",
                            "|@4004", "Welt@6000"}));
    EXPECT_FALSE(f->LyricsHaveChords);
    ExpectCommitted();

    f->LineMode = true;
    Load({{"Intro: C G", 1000}, {"|", 1004}, {"Hello", 2000}, {"|", 2004}, {"*", 2500}, {"|", 2504}, {"Am", 3000},
          {"|", 3004}});
    f->MMT_RemoveChordsClick();
    // In line mode the line "Intro: C G" and the line "Am" are removed, while the empty chord line
    // "*" is kept. The remaining breaks move to their line's start + 10.
    EXPECT_EQ(Entries(), L({"Hello@2000", "|@2010", "*@2500", "|@2510"}));
    ExpectCommitted();
}

TEST_F(TextOperations, WhenTheCommitStopsTheUserStaysInTheTimeCodeModeWithTheText) {
    // With the song name and the artist in the text a commit needs three lines; these lyrics give
    // fewer, so each operation's commit stops with the message.
    f->TitleArtistInText = true;
    const QString tooLittle = S("There is not enough text!\r\rAt least 3 lines of text needed.");
    enum Op { Limit, Punctuation, Insert, Remove };
    const struct {
        const char* name;
        Op op;
        bool lineMode;
        bool german;
        QStringList memo;
    } cases[] = {
        {"line-length limit", Limit, false, false, L({"00:00.010 My_Song", "00:00.020 ***_NL_***"})},
        {"punctuation removal", Punctuation, false, true, L({"00:00.010 My_Song", "00:00.020 ***_NL_***"})},
        {"empty chord lines", Insert, true, false, L({"00:00.010 My Song"})},
        {"chord removal", Remove, true, true, L({"00:00.010 My Song"})},
    };
    for (const auto& c : cases) {
        f->LineMode = c.lineMode;
        f->GermanLang = c.german;
        if (c.op == Remove)
            Load({{"My Song", 10}, {"|", 20}, {"C G", 30}, {"|", 40}});
        else
            Load({{"My Song", 10}, {"|", 20}});
        const QStringList before = Entries();
        const QStringList display = f->MyMemo->Lines();
        dialogs.Messages.clear();
        switch (c.op) {
        case Limit: f->MMT_Limit20Click(f->MMT_LimitItems[1]); break;
        case Punctuation: f->MMT_RemovePunctuationClick(); break;
        case Insert: f->MMT_InsertEmptyChordLinesClick(); break;
        case Remove: f->MMT_RemoveChordsClick(); break;
        }
        EXPECT_EQ(dialogs.Messages.size(), 1) << c.name;
        // Only the English message is compared word for word; for the German cases only the count
        // of messages is checked.
        if (!c.german) {
            EXPECT_EQ(dialogs.Messages.value(0), tooLittle) << c.name;
        }
        EXPECT_TRUE(f->EditingText) << c.name;
        EXPECT_FALSE(f->MyMemo->isReadOnly()) << c.name;
        EXPECT_EQ(f->MyMemo->Lines(), c.memo) << c.name;
        EXPECT_EQ(Entries(), before) << c.name;

        // The menus of the editing state: the removal sets those of the time-code edit mode, the
        // others leave the save items, upper case and (limit only) the limit items as they were.
        const bool table1 = c.op == Remove;
        EXPECT_EQ(f->MMT_EditMTC->text(), table1 ? (c.german ? S("Bearbeitung mit Zeistempel beenden")
                                                             : S("Exit Edit with time stamps"))
                                                 : (c.german ? S("Bearbeiten mit Zeitstempel beenden")
                                                             : S("Exit Edit with time stamps")))
            << c.name;
        EXPECT_EQ(f->MMT_Edit->text(), c.german ? S("Bearbeiten") : S("Edit Text")) << c.name;
        EXPECT_TRUE(f->MMT_EditMTC->isEnabled()) << c.name;
        EXPECT_TRUE(f->PME_EditMTC->isEnabled()) << c.name;
        EXPECT_TRUE(f->MMT_EditCancel->isEnabled()) << c.name;
        EXPECT_TRUE(f->PME_EditCancel->isEnabled()) << c.name;
        for (QAction* a : {f->MMT_Edit, f->PME_Edit, f->MMT_Hyphenate, f->MMT_OpenJKT, f->MMT_OpenTXT, f->MMT_Offset,
                           f->MMT_TransposeChords, f->MMT_RemoveChords, f->MMT_InsertEmptyChordLines,
                           f->MMT_RemovePunctuation})
            EXPECT_FALSE(a->isEnabled()) << c.name << " " << a->objectName().toStdString();
        EXPECT_EQ(f->MMF_SaveJKT->isEnabled(), !table1) << c.name;
        EXPECT_EQ(f->MMT_UpperCase->isEnabled(), !table1) << c.name;
        EXPECT_EQ(f->MMT_LimitItems[0]->isEnabled(), c.op == Limit) << c.name;

        // Cancel shows the unchanged entries again.
        f->MMT_EditCancelClick();
        EXPECT_FALSE(f->EditingText) << c.name;
        EXPECT_EQ(f->MyMemo->Lines(), display) << c.name;
    }

    // Corrected by the user, the generated text is committed by leaving the mode.
    f->LineMode = false;
    f->GermanLang = false;
    Load({{"My Song", 10}, {"|", 20}});
    dialogs.Messages.clear();
    // The item is passed to the handler, and item 0 carries the 20-character limit. The commit
    // stops, leaving two memo lines to which the user adds three.
    f->MMT_Limit20Click(f->MMT_LimitItems[0]);
    ASSERT_TRUE(f->EditingText);
    f->MyMemo->SetLines(f->MyMemo->Lines() + L({"00:00.030 The_Band", "00:00.040 ***_NL_***", "00:01.000 la"}));
    dialogs.Messages.clear();
    f->MMT_EditMTC->trigger();
    // The break typed at 00:00.040 ends up at 990, 10 before "la" at 1000. The underscore in
    // "The_Band" becomes a space again.
    EXPECT_EQ(Entries(), L({"My Song@10", "|@20", "The Band@30", "|@990", "la@1000"}));
    ExpectCommitted();
}

TEST_F(TextOperations, WithoutLyricsNothingHappens) {
    for (bool lineMode : {false, true}) {
        f->LineMode = lineMode;
        // With zero elements there are no lyrics, so every operation returns without a message,
        // without an edit mode and without adding entries, in both modes.
        f->HyphenArrayElements = 0;
        f->MMT_Limit20Click(f->MMT_LimitItems[0]);
        f->MMT_RemovePunctuationClick();
        f->MMT_UpperCaseClick();
        f->MMT_InsertEmptyChordLinesClick();
        f->MMT_RemoveChordsClick();
        EXPECT_FALSE(f->EditingText);
        EXPECT_TRUE(dialogs.Messages.isEmpty());
        EXPECT_EQ(f->HyphenArrayElements, 0);
    }
}
