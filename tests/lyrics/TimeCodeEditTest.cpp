/*
 * Tests the time-code edit mode, in which entries are printed as lines of the form 'mm:ss.mmm
 * text' and a commit parses such lines back into entries. PrintTimeCodeText and ParseTimeCodeText
 * are checked on their own and as a round trip. The tests also cover the repairs a parse makes to
 * times, the fixed times of the title area, and the outcomes and messages of failed checks in
 * English and German. They also check the step markers a TEditProgress receives. Results are
 * compared as 'text@ms' strings of the parsed entries, without the trailing sentinel.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "lyrics/TimeCodeEdit.h"
#include "lyrics/TimeText.h"
#include "support/LyricsFixtures.h"

namespace {

// Song length in ms; a parse clamps times to it and puts the sentinel at kSong + 5000, as one test
// below checks.
constexpr int kSong = 200000;

QString S(const char* s) { return QString::fromUtf8(s); }

// Options for a print or parse. A songLength of 0 is the case without audio, which sets every time
// from entry 1 on to 0.
TTimeCodeOptions Options(bool lineMode, bool titleArtist = false, int songLength = kSong) {
    TTimeCodeOptions o;
    o.LineMode = lineMode;
    o.TitleArtistInText = titleArtist;
    o.SongLength = songLength;
    o.Classifier = DefaultKeywordClassifier();
    return o;
}

// Timed entries for kSong, built by the shared fixture and ending with the sentinel.
AHyphens Entries(std::initializer_list<TTimedText> list) { return TimedEntries(list, kSong); }


QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out.append(S(l));
    return out;
}

// Each parse gets its own TEditProgress, so the markers of one call never mix into another.
TTimeCodeResult Parse(const QStringList& lines, const TTimeCodeOptions& o) {
    TEditProgress progress;
    return ParseTimeCodeText(lines, o, progress);
}

// Fails the test with the parser's message unless the outcome is Parsed. It then describes only
// the first Elements entries, which leaves the sentinel out.
QStringList Parsed(const QStringList& lines, const TTimeCodeOptions& o) {
    const TTimeCodeResult r = Parse(lines, o);
    EXPECT_EQ(r.Outcome, TTimeCodeResult::Parsed) << r.Message.toStdString();
    return DescribeEntries(r.Entries, r.Elements);
}

}  // namespace

TEST(TimeCodeEdit, PrintingEveryEntryAsOneTimedLine) {
    const AHyphens syllables = Entries({{"Hal", 12000},
                                        {"lo ", 12400},
                                        {"Welt", 12900},
                                        {"|", 13500},
                                        {"Foo-bar ", 14000},
                                        {"|", 14050},
                                        {"", 14100},
                                        {"C Am_add9", 15000},
                                        {"|", 15100},
                                        {"Do re", 16000}});
    // In syllable mode a syllable with no trailing blank gets '-', except before a line break
    // (Welt). Blanks inside a syllable become '_' and '-' becomes '~', while chord lines stay as
    // typed. A break prints as the marker text, and the empty entry at 14100 prints nothing.
    EXPECT_EQ(PrintTimeCodeText(syllables, 10, Options(false)),
              L({"00:12.000 Hal-", "00:12.400 lo ", "00:12.900 Welt", "00:13.500 ***_NL_***", "00:14.000 Foo~bar ",
                 "00:14.050 ***_NL_***", "00:15.000 C Am_add9", "00:15.100 ***_NL_***", "00:16.000 Do_re-"}));

    const AHyphens lines = Entries({{"First line", 1000}, {"|", 1004}, {"|", 2000}, {"C - G", 3000}, {"|", 3004}, {"Last", 4000}});
    // Line mode prints only texts. A break that ends a line prints nothing, while the break at
    // 2000 that follows another break becomes an empty timed line.
    EXPECT_EQ(PrintTimeCodeText(lines, 6, Options(true)),
              L({"00:01.000 First line", "00:02.000 ", "00:03.000 C - G", "00:04.000 Last"}));
}

TEST(TimeCodeEdit, ParsingSyllableLines) {
    const struct {
        const char* name;
        QStringList lines;
        QStringList entries;
    } cases[] = {
        {"a final '-' continues the word, anything else ends it",
         L({"00:12.345 Hal-", "00:12.800 lo", "00:13.000 Hal", "00:13.500 lo", "00:14.000 -", "00:15.000 x"}),
         L({"Hal@12345", "lo @12800", "Hal @13000", "lo @13500", "- @14000", "x@15000"})},
        {"'_', '~' and apostrophe look-alikes",
         L({"00:01.000 Rock_'n'_Roll", "00:02.000 A~B", "00:03.000 It\u00B4s", "00:04.000 end"}),
         L({"Rock 'n' Roll @1000", "A-B @2000", "It's @3000", "end@4000"})},
        {"a syllable before a line break loses its blank",
         L({"00:12.000 Welt", "00:13.000 ***_NL_***", "00:14.000 x"}), L({"Welt@12000", "|@13000", "x@14000"})},
        {"a time code alone is a line break 10 ms after the entry before it",
         L({"00:19.500 Welt", "00:20.000", "00:21.000 x"}), L({"Welt@19500", "|@19510", "x@21000"})},
        {"a time code alone on the first line keeps its own time",
         L({"00:05.000", "00:06.000 x"}), L({"|@5000", "x@6000"})},
        {"three marker lines keep two",
         L({"00:01.000 a", "00:02.000 ***_NL_***", "00:03.000 ***_NL_***", "00:04.000 ***_NL_***", "00:05.000 b"}),
         L({"a@1000", "|@2000", "|@3000", "b@5000"})},
        {"marker lines and blank text parts at the end go; a bare time code stays",
         L({"00:01.000 a", "00:02.000", "00:03.000 ***_NL_***", "00:04.000  "}), L({"a@1000", "|@1010"})},
        {"a text part of blanks from the third line on goes", L({"00:01.000 a", "00:02.000 b", "00:03.000   ", "00:04.000 c"}),
         L({"a @1000", "b @2000", "c@4000"})},
        {"an earlier time follows the one before by 10 ms; equal times stay",
         L({"00:07.000 a", "00:05.000 b", "00:07.010 c", "00:07.010 d"}),
         L({"a @7000", "b @7010", "c @7010", "d@7010"})},
        {"a chord line standing alone keeps '_' and '-'",
         L({"00:01.000 C Am_add9 -", "00:02.000 ***_NL_***", "00:03.000 Refrain: ", "00:04.000 ***_NL_***",
            "00:05.000 Am"}),
         L({"C Am_add9 -@1000", "|@2000", "Refrain: @3000", "|@4000", "Am@5000"})},
        {"a chord-like syllable inside a line stays a syllable", L({"00:01.000 A-", "00:02.000 men"}),
         L({"A@1000", "men@2000"})},
    };
    // Every case parses in syllable mode without the title area; an expected text with a trailing
    // blank ends a word.
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.lines, Options(false)), c.entries) << c.name;
}

TEST(TimeCodeEdit, ParsingLines) {
    // In line mode every text line is followed by a break 10 ms later (First at 1000, break at
    // 1010). A bare time code is a break at its own time, the backtick becomes an apostrophe and
    // the blank last line is dropped.
    EXPECT_EQ(Parsed(L({"00:01.000 First", "00:12.345", "00:13.000 It`s  ", "00:14.000 "}), Options(true)),
              L({"First@1000", "|@1010", "|@12345", "It's  @13000", "|@13010"}));
}

TEST(TimeCodeEdit, TimesAreRepairedAndTheTitleAreaGetsFixedTimes) {
    // Beyond the song's length: pulled back to it; without audio every time from entry 1 on is 0.
    EXPECT_EQ(Parsed(L({"00:01.000 a", "00:09.000 b"}), Options(false, false, 5000)), L({"a @1000", "b@5000"}));
    // Song length 0: b drops from 9000 to 0 while the first entry keeps 1000.
    EXPECT_EQ(Parsed(L({"00:01.000 a", "00:09.000 b"}), Options(false, false, 0)), L({"a @1000", "b@0"}));

    const struct {
        const char* name;
        QStringList lines;
        bool lineMode;
        QStringList entries;
    } cases[] = {
        {"title, artist, first lyric line (syllable mode)",
         L({"00:00.000 Song", "00:00.000 ***_NL_***", "00:00.000 Band", "00:00.000 ***_NL_***", "00:05.000 la"}), false,
         L({"Song@10", "|@20", "Band@30", "|@4990", "la@5000"})},
        {"line mode", L({"00:00.000 Song", "00:00.000 Band", "00:05.000 la"}), true,
         L({"Song@10", "|@20", "Band@30", "|@4990", "la@5000", "|@5010"})},
        {"an empty artist line", L({"00:00.000 Song", "00:00.000 ", "00:05.000 la"}), true,
         L({"Song@10", "|@20", "|@4990", "la@5000", "|@5010"})},
        {"only title and artist: nothing beyond the parsed entries is read or written",
         L({"00:00.000 Song", "00:00.000 ***_NL_***", "00:00.500 Band"}), false, L({"Song@10", "|@20", "Band@500"})},
        {"title, artist and the artist's line break at the end of the text",
         L({"00:00.000 Song", "00:00.000 ***_NL_***", "00:00.500 Band", "00:09.000"}), false,
         L({"Song@10", "|@20", "Band@30", "|@510"})},
        {"lyric times below the title area's are lifted in 10 ms steps",
         L({"00:00.000 Song", "00:00.000 Band", "00:00.000 x"}), true,
         L({"Song@10", "|@20", "Band@30", "|@40", "x@50", "|@60"})},
    };
    // With the title area on, title, break and artist get 10, 20 and 30 ms, and the break before
    // the first lyric line sits 10 ms before it: 4990 for a line at 5000. When only title and
    // artist exist, the artist keeps its own 500.
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.lines, Options(c.lineMode, true)), c.entries) << c.name;
}

TEST(TimeCodeEdit, TimeTextsStayAsTypedUnlessATimeWasRepaired) {
    // With no repair the typed text stays, even with a seconds field of 61, while TimePosition
    // reads it as 61000.
    TTimeCodeResult r = Parse(L({"00:61.000 a", "01:02.000 b"}), Options(false));
    ASSERT_EQ(r.Elements, 2);
    EXPECT_EQ(r.Entries[0].MTC, S("00:61.000"));
    EXPECT_EQ(r.Entries[0].TimePosition, 61000);
    // Here 2000 lies below 61000 and is lifted to 61010. Both time texts are then rewritten in
    // normalised form, the first one too, although its time did not change.
    r = Parse(L({"00:61.000 a", "00:02.000 b"}), Options(false));
    EXPECT_EQ(r.Entries[0].MTC, S("01:01.000"));
    EXPECT_EQ(r.Entries[1].MTC, S("01:01.010"));
    // Two entries plus the sentinel.
    EXPECT_EQ(r.Entries.size(), 3);
    EXPECT_EQ(r.Entries[2].TimePosition, kSong + 5000);
}

// Each case checks the outcome, the message, the line number (0 when the text is too little) and
// the memo lines as the checks left them, with leading and trailing blank lines gone.
TEST(TimeCodeEdit, ChecksStopWithTheirMessageAndLeaveTheMemoAsTheStepsLeftIt) {
    const auto numbered = [](int n, const char* line) {
        return QStringLiteral("Format of time code in line %1 is invalid:\r\r").arg(n) + S(line);
    };
    const auto unnumbered = [](const char* line) { return S("Format of time code is invalid:\r\r") + S(line); };
    // One line is enough without the title area; with it, at least 3 are needed.
    const QString tooLittle = S("There is not enough text!\r\rAt least one line of text needed");
    const QString tooLittle3 = S("There is not enough text!\r\rAt least 3 lines of text needed.");
    const struct {
        const char* name;
        QStringList lines;
        bool lineMode;
        bool titleArtist;
        TTimeCodeResult::TOutcome outcome;
        QString message;
        // Counted from 1 in the memo as trimmed, not in the input.
        int lineNumber;
        // The memo after the steps that ran before the failing check.
        QStringList memo;
    } cases[] = {
        {"only blank lines", L({"", "  "}), false, false, TTimeCodeResult::TooLittleText, tooLittle, 0, {}},
        {"two lines with title and artist", L({"", "00:01.000 a", "00:02.000 b", " "}), true, true,
         TTimeCodeResult::TooLittleText, tooLittle3, 0, L({"00:01.000 a", "00:02.000 b"})},
        {"line mode: one-digit minutes", L({"", "0:12.345 text"}), true, false, TTimeCodeResult::FormatError,
         numbered(1, "0:12.345 text"), 1, L({"0:12.345 text"})},
        {"line mode: no blank after the code", L({"00:01.000 a", "00:12.345text"}), true, false,
         TTimeCodeResult::FormatError, numbered(2, "00:12.345text"), 2, L({"00:01.000 a", "00:12.345text"})},
        {"line mode: a blank line between", L({"00:01.000 a", "", "00:02.000 b"}), true, false,
         TTimeCodeResult::FormatError, numbered(2, ""), 2, L({"00:01.000 a", "", "00:02.000 b"})},
        {"line mode: a field of a blank and a digit is no number", L({"00:01.000 a", "00: 2.000 b"}), true, false,
         TTimeCodeResult::FormatError, numbered(2, "00: 2.000 b"), 2, L({"00:01.000 a", "00: 2.000 b"})},
        {"line mode: a sign is no digit", L({"00:01.000 a", "00:+2.000 b"}), true, false, TTimeCodeResult::FormatError,
         numbered(2, "00:+2.000 b"), 2, L({"00:01.000 a", "00:+2.000 b"})},
        {"line mode: only blank lyric lines are too little once the trailing ones are gone",
         L({"00:01.000 ", "00:02.000  "}), true, false, TTimeCodeResult::TooLittleText, tooLittle, 0, {}},
        {"syllable mode: a short code", L({"00:01.000 a", "00:12.34 x"}), false, false, TTimeCodeResult::FormatError,
         unnumbered("00:12.34 x"), 2, L({"00:01.000 a", "00:12.34 x"})},
        {"syllable mode: a letter in a field passes the layout but not the number",
         L({"", "00:01.000 a", "00:02.000 ***_NL_***", "00:03.000 ***_NL_***", "00:04.000 ***_NL_***", "0a:05.000 b",
            "00:06.000 ***_NL_***", ""}),
         false, false, TTimeCodeResult::FormatError, numbered(4, "0a:05.000 b"), 4,
         L({"00:01.000 a", "00:02.000 ***_NL_***", "00:03.000 ***_NL_***", "0a:05.000 b"})},
        {"syllable mode: a bare first time code must be readable", L({"0x:05.000", "00:06.000 x"}), false, false,
         TTimeCodeResult::FormatError, numbered(1, "0x:05.000"), 1, L({"0x:05.000", "00:06.000 x"})},
        {"syllable mode: marker lines alone are too little once the trailing ones are gone",
         L({"00:01.000 ***_NL_***", "00:02.000 ***_NL_***"}), false, false, TTimeCodeResult::TooLittleText, tooLittle,
         0, {}},
        {"syllable mode with title and artist: too few lines after the trailing ones are gone",
         L({"00:01.000 Song", "00:02.000 Band", "00:03.000 ***_NL_***"}), false, true, TTimeCodeResult::TooLittleText,
         tooLittle3, 0, L({"00:01.000 Song", "00:02.000 Band"})},
    };
    for (const auto& c : cases) {
        const TTimeCodeResult r = Parse(c.lines, Options(c.lineMode, c.titleArtist));
        EXPECT_EQ(r.Outcome, c.outcome) << c.name;
        EXPECT_EQ(r.Message, c.message) << c.name;
        EXPECT_EQ(r.LineNumber, c.lineNumber) << c.name;
        EXPECT_EQ(r.MemoLines, c.memo) << c.name;
    }
}

TEST(TimeCodeEdit, GermanMessages) {
    TTimeCodeOptions o = Options(true, true);
    // German text for the too-little check with the title area on.
    o.GermanLang = true;
    EXPECT_EQ(Parse(L({"00:01.000 a"}), o).Message,
              S("Es ist zu wenig Text vorhanden!\r\rDa Sie die Einstellung \"Songname/Interpret im Text\" aktiviert "
                "haben,\rgeben Sie bitte mindestens 3 Zeilen ein."));
    EXPECT_EQ(Parse(L({"00:01.000 a", "00:02.000 b", "0:03.000 c"}), o).Message,
              S("Das Format des Zeitstempel ist falsch in Zeile 3:\r\r0:03.000 c"));
    // Syllable mode names the bad line only by its text, while line mode gives its number.
    o.LineMode = false;
    EXPECT_EQ(Parse(L({"00:01.000 a", "00:02.000 b", "0:03.000 c"}), o).Message,
              S("Das Format des Zeitstempel ist falsch in folgende Zeile:\r\r0:03.000 c"));
    // The failure message wraps the marker text of the step that was running.
    EXPECT_EQ(TimeCodeFailureMessage(S("3d=x"), true), S("Fehler beim Verwalten des MTC-Textes: 3d=x"));
    EXPECT_EQ(TimeCodeFailureMessage(S("4b"), false), S("Error processing MTC text: 4b"));
}

TEST(TimeCodeEdit, PrintingAndParsingGiveTheSameTexts) {
    const struct {
        const char* name;
        AHyphens entries;
        bool lineMode;
        bool titleArtist;
    } cases[] = {
        {"syllable mode with chord and information lines",
         Entries({{"Hal", 1000}, {"lo ", 1200}, {"Welt", 1400}, {"|", 1500}, {"C Am_add9 G", 1600}, {"|", 1700},
                  {"Do re-mi ", 1800}, {"fa", 1900}, {"|", 2000}, {"|", 2100}, {"Refrain:", 2200}, {"|", 2300},
                  {"C - G", 2400}, {"|", 2500}, {"End", 2600}}),
         false, false},
        {"syllable mode with title and artist",
         Entries({{"My Song", 10}, {"|", 20}, {"The Band", 30}, {"|", 990}, {"Am_add9", 1000}, {"|", 1100},
                  {"la ", 1200}, {"la", 1300}}),
         false, true},
        {"line mode with chord, information and title lines",
         Entries({{"My Song", 10}, {"|", 20}, {"The Band", 30}, {"|", 990}, {"C Am_add9", 1000}, {"|", 1010},
                  {"Refrain:", 2000}, {"|", 2010}, {"la la", 3000}, {"|", 3010}, {"|", 4000}, {"end", 5000},
                  {"|", 5010}}),
         true, true},
    };
    for (const auto& c : cases) {
        const int n = c.entries.size() - 1;
        const TTimeCodeOptions o = Options(c.lineMode, c.titleArtist);
        // The printed lines are parsed with the same options. Entries already in commit form come
        // back unchanged, times included: line-mode breaks 10 ms after their line, the title area
        // at 10, 20 and 30, and a break 10 ms before the first lyric.
        const TTimeCodeResult r = Parse(PrintTimeCodeText(c.entries, n, o), o);
        // These entries are in the form a commit leaves them, so the times come back too.
        EXPECT_EQ(DescribeEntries(r.Entries, r.Elements), DescribeEntries(c.entries, n)) << c.name;
    }
}

TEST(TimeCodeEdit, AFailureKeepsTheMarkerOfItsStep) {
    QStringList markers;
    // Collects every marker in order; the list is cleared before the second parse reuses it.
    TEditProgress recording([&](const QString& m) { markers.append(m); });
    ParseTimeCodeText(L({"00:01.000 a-", "00:02.000 b"}), Options(false), recording);
    // Syllable parsing runs steps 0, 1, 3 and 4. 3a lists each numbered line, and 3d to 3h trace
    // each line, its text, the syllable made of it (b gets its word-final blank) and its time
    // code. 4a to 4c finish.
    EXPECT_EQ(markers, L({"0", "1a", "1b", "3", "3a=0: 00:01.000 a-", "3a=1: 00:02.000 b", "3c=00:02.000 b",
                          "3d=00:01.000 a-", "3f=a-", "3g=a", "3h=00:01.000", "3d=00:02.000 b", "3f=b", "3g=b ",
                          "3h=00:02.000", "4a", "4b", "4c"}));

    markers.clear();
    ParseTimeCodeText(L({"00:01.000 a", "00:02.000"}), Options(true), recording);
    // Line parsing goes through step 2 instead of 3, marking each line as 2c and its text as 2d;
    // the bare time code has no 2d.
    EXPECT_EQ(markers, L({"0", "1a", "1b", "1c=00:01.000 a", "1c=00:02.000", "2a", "2b=4", "2c=0: 00:01.000 a",
                          "2d=a", "2c=1: 00:02.000", "4a", "4b", "4c"}));

    TEditProgress breaking([](const QString& m) {
        // Throws as soon as step 4b is marked.
        if (m == QLatin1String("4b")) throw std::runtime_error("broken");
    });
    EXPECT_THROW(ParseTimeCodeText(L({"00:01.000 a"}), Options(false), breaking), std::runtime_error);
    // After the throw the progress still returns 4b, the step that was running.
    EXPECT_EQ(breaking.Marker(), S("4b"));
}
