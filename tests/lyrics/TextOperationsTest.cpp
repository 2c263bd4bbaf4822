#include <gtest/gtest.h>

#include "lyrics/TextOperations.h"
#include "lyrics/TimeCodeEdit.h"
#include "lyrics/TimeText.h"
#include "support/LyricsFixtures.h"

namespace {

constexpr int kSong = 600000;

QString S(const char* s) { return QString::fromUtf8(s); }

QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out.append(S(l));
    return out;
}

// Entries with the sentinel, as a load leaves them.
AHyphens Make(std::initializer_list<TTimedText> list) { return TimedEntries(list, kSong); }

// What the time-code edit mode's commit makes of the lines.
QStringList Committed(const QStringList& Lines, bool LineMode, bool TitleArtistInText = false) {
    TTimeCodeOptions o;
    o.LineMode = LineMode;
    o.TitleArtistInText = TitleArtistInText;
    o.SongLength = kSong;
    o.Classifier = DefaultKeywordClassifier();
    TEditProgress progress;
    const TTimeCodeResult r = ParseTimeCodeText(Lines, o, progress);
    EXPECT_EQ(r.Outcome, TTimeCodeResult::Parsed) << r.Message.toStdString();
    return DescribeEntries(r.Entries, r.Elements);
}

}  // namespace

TEST(TextOperations, KeptCharacters) {
    int kept = 0;
    for (int c = 0; c < 256; ++c) kept += IsKeptCharacter(QChar(c));
    EXPECT_EQ(kept, 94);
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"Hello, world!", "Hello world"},
        {"It's ", "Its "},
        {"\"Quote\"; a=b+c & d~e?", "Quote abc  de"},
        {"garçon mañana Noël École", "garon maana Nol cole"},
        {"Mädchen Größe über café è à ì ò ù", "Mädchen Größe über café è à ì ò ù"},
        {"F#m7(b5)/A | C* _x_ 1:2-3", "F#m7(b5)/A | C* _x_ 1:2-3"},
        {"C\u00B0 C+ \u20AC\u0141\t", "C C "},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutPunctuation(S(c.text)), S(c.result)) << c.text;
}

TEST(TextOperations, LineLengthLimitBreaksAfterTheWordThatExceeds) {
    const TLineClassifier c = DefaultKeywordClassifier();
    const struct {
        const char* name;
        int limit;
        AHyphens entries;
        QStringList committed;
    } cases[] = {
        {"the line grows to 26 characters with 'te '",
         20,
         Make({{"Die ", 1000}, {"Son", 1500}, {"ne ", 2000}, {"scheint ", 2500}, {"heu", 3000}, {"te ", 3500},
               {"hell", 4000}}),
         L({"Die @1000", "Son@1500", "ne @2000", "scheint @2500", "heu@3000", "te@3500", "|@3500", "hell@4000"})},
        {"a long first word of a line is followed by a break",
         20,
         Make({{"la", 1000}, {"|", 1500}, {"Supercalifragilistic ", 2000}, {"word", 2500}}),
         L({"la@1000", "|@1500", "Supercalifragilistic@2000", "|@2000", "word@2500"})},
        {"never before a line break or after the last entry",
         20,
         Make({{"aaaaaaaaaa ", 1000}, {"bbbbbbbbbbbb ", 1500}, {"|", 2000}, {"cccccccccc ", 2500},
               {"dddddddddddd ", 3000}}),
         L({"aaaaaaaaaa @1000", "bbbbbbbbbbbb@1500", "|@2000", "cccccccccc @2500", "dddddddddddd@3000"})},
        {"a word that begins the lyrics stays together",
         5,
         Make({{"Yes", 1000}, {"ter", 1200}, {"day ", 1400}, {"all ", 1800}}),
         L({"Yes@1000", "ter@1200", "day@1400", "|@1400", "all@1800"})},
        {"chord lines come back exactly, '_' and '-' in their names included",
         20,
         Make({{"Am_add9  C-", 1000}, {"|", 1004}, {"Am  C", 1500}, {"|", 1504}, {"Hal", 2000}, {"lo ", 2500},
               {"Refrain:", 3000}}),
         L({"Am_add9  C-@1000", "|@1004", "Am  C@1500", "|@1504", "Hal@2000", "lo @2500", "Refrain:@3000"})},
        {"a break counts the line again from 0",
         10,
         Make({{"abcdefgh ", 1000}, {"|", 1100}, {"ab ", 1200}, {"cd ", 1300}, {"efgh ", 1400}, {"ij", 1500}}),
         L({"abcdefgh@1000", "|@1100", "ab @1200", "cd @1300", "efgh@1400", "|@1400", "ij@1500"})},
    };
    for (const auto& t : cases) {
        const QStringList lines = LineLengthLimitText(t.entries, t.entries.size() - 1, t.limit, c);
        EXPECT_EQ(Committed(lines, false), t.committed) << t.name;
    }
    // The break line carries the word's time code; the limit writes no other new line.
    const AHyphens first = Make({{"Die ", 1000}, {"Son", 1500}, {"ne ", 2000}, {"scheint ", 2500}, {"heu", 3000},
                                 {"te ", 3500}, {"hell", 4000}});
    EXPECT_EQ(LineLengthLimitText(first, 7, 20, c),
              L({"00:01.000 Die ", "00:01.500 Son-", "00:02.000 ne ", "00:02.500 scheint ", "00:03.000 heu-",
                 "00:03.500 te ", "00:03.500 ***_NL_***", "00:04.000 hell-"}));
    EXPECT_TRUE(LineLengthLimitText(first, 0, 20, c).isEmpty());
    // A word-final last entry gets no break line after it either.
    EXPECT_EQ(LineLengthLimitText(Make({{"aaaaaaaaaaaa ", 1000}, {"bbbbbbbbbbbb ", 1500}}), 2, 20, c),
              L({"00:01.000 aaaaaaaaaaaa ", "00:01.500 bbbbbbbbbbbb "}));
}

TEST(TextOperations, PunctuationRemoval) {
    const TLineClassifier c = DefaultKeywordClassifier();
    // Syllable mode: a syllable of punctuation alone disappears instead of becoming a line break.
    const AHyphens syllables = Make({{"It's ", 1000}, {"fine", 1200}, {"|", 1300}, {"Hel", 2000}, {"lo, ", 2200},
                                     {"world!", 2400}, {"?", 2600}, {"|", 2700}, {"C+ G", 3000}, {"|", 3004},
                                     {"Refrain:", 4000}, {"|", 4004}, {"ça ", 5000}, {"va", 5200}});
    EXPECT_EQ(Committed(PunctuationRemovalText(syllables, syllables.size() - 1, false, c), false),
              L({"Its @1000", "fine@1200", "|@1300", "Hel@2000", "lo @2200", "world@2400", "|@2700", "C G@3000",
                 "|@3004", "Refrain:@4000", "|@4004", "a @5000", "va@5200"}));

    // Line mode: a line of punctuation alone stays as an empty line.
    const AHyphens lines = Make({{"Hello, world!", 1000}, {"|", 1004}, {"...", 2000}, {"|", 2004},
                                 {"Refrain:", 3000}, {"|", 3004}});
    EXPECT_EQ(Committed(PunctuationRemovalText(lines, lines.size() - 1, true, c), true),
              L({"Hello world@1000", "|@1010", "|@2000", "Refrain:@3000", "|@3010"}));
}

TEST(TextOperations, UpperCase) {
    const TLineClassifier c = DefaultKeywordClassifier();
    AHyphens entries = Make({{"Mädchen ", 0}, {"Mädchen ", 1}, {"|", 2}, {"Am  C", 3}, {"|", 4}, {"la ", 5},
                             {"Em", 6}, {"|", 7}, {"straße", 8}});
    entries[3].Text = S("Bm  D   ");  // transposed on the display, untransposed in the backup
    AHyphens backup = Make({{"Mädchen ", 0}, {"Mädchen ", 1}, {"|", 2}, {"Am  C", 3}, {"|", 4}, {"la ", 5},
                            {"Em", 6}, {"|", 7}, {"straße", 8}});
    UpperCaseEntries(entries, backup, entries.size() - 1, c);
    const QStringList expected = L({"MÄDCHEN @0", "MäDCHEN @1", "|@2", "Bm  D   @3", "|@4", "LA @5", "EM@6", "|@7",
                                    "STRAßE@8"});
    EXPECT_EQ(DescribeEntries(entries, entries.size() - 1), expected);
    // The transposition base follows, except for the chord line that kept its text.
    EXPECT_EQ(DescribeEntries(backup, backup.size() - 1),
              L({"MÄDCHEN @0", "MäDCHEN @1", "|@2", "Am  C@3", "|@4", "LA @5", "EM@6", "|@7", "STRAßE@8"}));

    // A chord line that begins the lyrics keeps its chords too.
    AHyphens first = Make({{"Am  C", 0}, {"|", 4}, {"la", 8}});
    AHyphens firstBackup = first;
    UpperCaseEntries(first, firstBackup, 3, c);
    EXPECT_EQ(DescribeEntries(first, 3), L({"Am  C@0", "|@4", "LA@8"}));

    // So do chords behind a label, which the transposition moves as chords too.
    AHyphens labelled = Make({{"la", 0}, {"|", 4}, {"Bridge: Am G", 8}, {"|", 12}});
    AHyphens labelledBackup = labelled;
    labelled[2].Text = S("Bridge: Bm A   ");
    UpperCaseEntries(labelled, labelledBackup, 4, c);
    EXPECT_EQ(DescribeEntries(labelled, 4), L({"LA@0", "|@4", "Bridge: Bm A   @8", "|@12"}));
    EXPECT_EQ(labelledBackup[2].Text, S("Bridge: Am G"));
}

TEST(TextOperations, EmptyChordLines) {
    // The question: always with chords, else when more than an eighth are empty chord lines.
    const AHyphens one = Make({{"a", 0}, {"|", 1}, {"*", 2}, {"|", 3}, {"b", 4}, {"|", 5}, {"c", 6}, {"|", 7}});
    EXPECT_EQ(StandaloneEmptyChordLines(one, 8), 1);
    EXPECT_FALSE(AskBeforeInsertingEmptyChordLines(one, 8, false));
    EXPECT_TRUE(AskBeforeInsertingEmptyChordLines(one, 8, true));
    const AHyphens two = Make({{"a", 0}, {"|", 1}, {"*", 2}, {"|", 3}, {"*", 4}, {"|", 5}, {"c", 6}, {"|", 7}});
    EXPECT_TRUE(AskBeforeInsertingEmptyChordLines(two, 8, false));
    EXPECT_EQ(InsertEmptyChordLinesQuestion(false),
              S("The lyrics already contains chords!\rDo you still want to insert empty chord lines?"));
    EXPECT_EQ(InsertEmptyChordLinesQuestion(true),
              S("Der Text beinhaltet bereits Akkorde!\rMöchten Sie trotzdem weitere leere Akkordzeilen einfügen?"));

    const AHyphens hello = Make({{"Hello", 12000}, {"|", 12004}});
    EXPECT_EQ(EmptyChordLinesText(hello, 2, false), L({"00:11.990 *", "00:12.000 Hello"}));
    EXPECT_EQ(Committed(EmptyChordLinesText(hello, 2, false), true),
              L({"*@11990", "|@12000", "Hello@12000", "|@12010"}));

    // Song name and artist get no chord line and keep their text; every other line is filtered.
    const AHyphens titled = Make({{"Song!", 10}, {"|", 20}, {"Band", 30}, {"|", 40}, {"Hello, world!", 1000},
                                  {"|", 1004}, {"|", 2000}, {"C+ G", 3000}, {"|", 3004}, {"*", 4000}, {"|", 4004}});
    EXPECT_EQ(EmptyChordLinesText(titled, titled.size() - 1, true),
              L({"00:00.010 Song!", "00:00.030 Band", "00:00.990 *", "00:01.000 Hello world", "00:02.000 ",
                 "00:02.990 *", "00:03.000 C G", "00:03.990 *", "00:04.000 *"}));

    // A line in the first 10 ms gets its chord line at 0.
    EXPECT_EQ(EmptyChordLinesText(Make({{"la", 5}}), 1, false), L({"00:00.000 *", "00:00.005 la"}));
}

TEST(TextOperations, ChordRemoval) {
    const TLineClassifier c = DefaultKeywordClassifier();
    // Syllable mode: chord lines standing alone go with their line breaks, also one at the end and
    // one whose names hold '-' or '_'; a syllable that is a chord name stays.
    const AHyphens syllables =
        Make({{"Am  C", 500}, {"|", 504}, {"Hal", 1000}, {"lo", 1200}, {"|", 1400}, {"Am-5 G", 2000}, {"|", 2004},
              {"A ", 3000}, {"day", 3200}, {"|", 3400}, {"Refrain:", 4000}, {"|", 4004}, {"*", 5000}, {"|", 5004},
              {"Welt", 6000}, {"|", 6004}, {"Am_add9", 7000}});
    EXPECT_EQ(Committed(ChordRemovalText(syllables, syllables.size() - 1, false, c), false),
              L({"Hal@1000", "lo@1200", "|@1400", "A @3000", "day@3200", "|@3400", "Refrain:@4000", "|@4004", "*@5000",
                 "|@5004", "Welt@6000"}));

    // Line mode: every entry with a chord, a permitted word beside it or not.
    const AHyphens lines = Make({{"Intro: C G", 1000}, {"|", 1004}, {"Hello", 2000}, {"|", 2004},
                                 {"Refrain:", 3000}, {"|", 3004}, {"Am", 4000}, {"|", 4004}, {"Bye", 5000}});
    EXPECT_EQ(Committed(ChordRemovalText(lines, lines.size() - 1, true, c), true),
              L({"Hello@2000", "|@2010", "Refrain:@3000", "|@3010", "Bye@5000", "|@5010"}));
}

TEST(TextOperations, MovingTheTimes) {
    AHyphens entries = Make({{"a", 200}, {"b", 300}, {"c", 900}});
    AHyphens backup = entries;
    MoveLyricsTimes(entries, backup, 3, -500);
    EXPECT_EQ(DescribeEntries(entries, 3), L({"a@0", "b@10", "c@400"}));
    EXPECT_EQ(entries[1].MTC, S("00:00.010"));
    EXPECT_EQ(backup[2].MTC, S("00:00.400"));
    EXPECT_EQ(backup[2].TimePosition, 400);
    EXPECT_EQ(entries[3].TimePosition, kSong + 5000);  // the sentinel stays

    // Entries 5 ms apart end up 10 ms apart; times are not limited to the song.
    entries = Make({{"a", 1000}, {"b", 1005}, {"c", kSong}});
    backup = entries;
    MoveLyricsTimes(entries, backup, 3, 9000);
    EXPECT_EQ(DescribeEntries(entries, 3), L({"a@10000", "b@10010", "c@609000"}));

    // A move of 0 changes nothing.
    entries = Make({{"a", 1000}, {"b", 1005}});
    backup = entries;
    MoveLyricsTimes(entries, backup, 2, 0);
    EXPECT_EQ(DescribeEntries(entries, 2), L({"a@1000", "b@1005"}));
}
