#include <gtest/gtest.h>

#include "formats/JKTFile.h"
#include "formats/TimedLines.h"

namespace {

struct E {
    const char* text;  // "\r" is a line break
    int time;
};

AHyphens Entries(std::initializer_list<E> list) {
    AHyphens a;
    for (const E& e : list) {
        THyphens h;
        h.Text = QString::fromUtf8(e.text);
        h.TimePosition = e.time;
        a.append(h);
    }
    a.append(MakeSentinel(100000));
    return a;
}

QStringList L(std::initializer_list<const char*> lines) {
    QStringList l;
    for (const char* s : lines) l.append(QString::fromUtf8(s));
    return l;
}

// The entries' texts and times, sentinel excluded, as "text@time" with CR written as "\n".
QStringList Summary(const AHyphens& a, int n) {
    QStringList s;
    for (int i = 0; i < n; ++i) {
        QString t = a[i].Text;
        t.replace(QLatin1Char('\r'), QLatin1String("\\n"));
        s.append(t + QLatin1Char('@') + QString::number(a[i].TimePosition));
    }
    return s;
}

TTimedLinesResult ReadJKT(const QStringList& lines, bool lineMode = false, int songLength = 100000) {
    return ReadTimedLines(lines, lineMode, songLength, JKTFileRules());
}
TTimedLinesResult ReadTimed(const QStringList& lines, bool lineMode = false, int songLength = 100000) {
    return ReadTimedLines(lines, lineMode, songLength, TimedLyricLineRules());
}

// Save, then load the file's bytes again.
TTimedLinesResult SaveAndLoad(const AHyphens& a, bool lineMode = false) {
    const QByteArray bytes = JKTFileBytes(WriteTimedLines(a, a.size() - 1));
    const TDecodedText text = DecodeLyricsFileBytes(bytes);
    EXPECT_TRUE(text.Ok);
    return ReadJKT(JKTFileLines(text.Text), lineMode);
}

}  // namespace

TEST(JKTLines, WritesTheExampleByteForByteAndReadsItBack) {
    const AHyphens a = Entries({{"Hel", 12000}, {"lo ", 12300}, {"world", 12800}, {"\r", 13500}, {"Next", 14000}});
    const QByteArray bytes = JKTFileBytes(WriteTimedLines(a, 5));
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                                "00:12.000 Hel-\n"
                                "00:12.300 lo \n"
                                "00:12.800 world\n"
                                "00:13.500 ***_NL_***\n"
                                "00:14.000 Next\n"));
    const TTimedLinesResult r = SaveAndLoad(a);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(Summary(r.Entries, r.Elements), Summary(a, 5));
    EXPECT_EQ(r.Entries[0].MTC, QStringLiteral("00:12.000"));
    EXPECT_EQ(r.Entries[5].TimePosition, 105000);  // the sentinel
}

TEST(JKTLines, WriterDashes) {
    const AHyphens a = Entries({{"-", 1000},     // continues its word: "--"
                                {"ab-", 1100},   // before a line break: its own dash goes
                                {"\r", 1200},
                                {"-x-", 1300},   // begins with a dash: keeps it before a line break
                                {"\r", 1400},
                                {"", 1500},      // empty: no dash, a line of ten characters
                                {"end-", 1600}}); // the last entry is written as it is
    EXPECT_EQ(WriteTimedLines(a, 7), L({"00:01.000 --", "00:01.100 ab", "00:01.200 ***_NL_***", "00:01.300 -x-",
                                        "00:01.400 ***_NL_***", "00:01.500 ", "00:01.600 end-"}));
}

TEST(JKTLines, SaveThenLoadKeepsEveryTextTheFormatCanHold) {
    // Syllable mode with information and chord lines, literal and continuing dashes.
    const AHyphens a = Entries({{"Refrain:", 1000}, {"\r", 1010}, {"C G/B Am", 1020}, {"\r", 1030},
                                {"Hel", 2000},      {"lo ", 2100}, {"-", 2200},        {"x ", 2300},
                                {"ab-", 2400},      {"cd ", 2500}, {"a--b", 2600},     {"c ", 2700},
                                {"ab--", 2800},     {"e ", 2900},  {"--", 3000},       {"f", 3100},
                                {"\r", 3200},       {"\r", 3400},  {"- ", 3600},       {"--", 3700},
                                {"\r", 3800},       {"Ende", 4000}});
    const int n = a.size() - 1;
    TTimedLinesResult once = SaveAndLoad(a);
    ASSERT_TRUE(once.Ok);
    // The run of two line breaks is moved up below the next entry (8 ms apart).
    AHyphens expected = a;
    expected[16].TimePosition = 3392;
    EXPECT_EQ(Summary(once.Entries, once.Elements), Summary(expected, n));
    // Saving again adds nothing: no dash grows from one save to the next.
    const TTimedLinesResult twice = SaveAndLoad(once.Entries);
    ASSERT_TRUE(twice.Ok);
    EXPECT_EQ(Summary(twice.Entries, twice.Elements), Summary(expected, n));
}

TEST(JKTLines, DashesThatTheFormatDrops) {
    // A final dash before a line break is the format's word end; on the last entry the reader takes
    // a single final dash for a continuation mark.
    const TTimedLinesResult r = SaveAndLoad(Entries({{"ab-", 1000}, {"\r", 1100}, {"cd-", 1200}}));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(Summary(r.Entries, r.Elements), L({"ab@1000", "\\n@1100", "cd@1200"}));
    // Files of other programs: "--" is taken as it stands where no continuation dash was added.
    EXPECT_EQ(Summary(ReadJKT(L({"00:01.000 x--", "00:02.000 ***_NL_***", "00:03.000 y--"})).Entries, 3),
              L({"x--@1000", "\\n@2000", "y--@3000"}));
}

TEST(JKTLines, LineModeJoinsSyllablesAndStampsTheBreak4msLater) {
    const TTimedLinesResult r =
        ReadJKT(L({"00:01.000 Hel-", "00:01.300 lo", "00:02.000 ***_NL_***", "00:03.000 Next"}), true);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(Summary(r.Entries, r.Elements), L({"Hello@1000", "\\n@1004", "Next@3000"}));
    // A line of blanks is dropped; its line break keeps the time at which the blanks began.
    const TTimedLinesResult b = ReadJKT(L({"00:01.000    ", "00:02.000 ***_NL_***", "00:03.000 x"}), true);
    EXPECT_EQ(Summary(b.Entries, b.Elements), L({"\\n@1000", "x@3000"}));
}

TEST(JKTLines, SpacingAndLineBreakRuns) {
    EXPECT_EQ(Summary(ReadJKT(L({"00:10.000 a ", "00:10.002 b"})).Entries, 2), L({"a @10000", "b@10004"}));
    const TTimedLinesResult runs = ReadJKT(
        L({"00:19.000 a", "00:20.000 ***_NL_***", "00:21.000 ***_NL_***", "00:22.000 ***_NL_***", "00:23.000 b"}));
    EXPECT_EQ(Summary(runs.Entries, runs.Elements), L({"a@19000", "\\n@21984", "\\n@21992", "\\n@22000", "b@23000"}));
    // Lyrics that end with a line break: it moves to 8 ms before the sentinel.
    const TTimedLinesResult end = ReadJKT(L({"00:01.000 a ", "00:02.000 ***_NL_***"}), false, 60000);
    EXPECT_EQ(Summary(end.Entries, end.Elements), L({"a@1000", "\\n@64992"}));  // and "a" lost its blank
}

TEST(JKTLines, WhichLinesCarryEntries) {
    const TTimedLinesResult r = ReadJKT(L({"00:01.000 ", "00:01.100 x", "99:00.000 skipped", "", "00:02.000 y"}));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(Summary(r.Entries, r.Elements), L({"x@1100", "y@2000"}));
    const TTimedLinesResult none = ReadJKT(L({"99:00.000 a", "99:00.000 b"}));
    EXPECT_TRUE(none.Ok);
    EXPECT_EQ(none.Elements, 0);
    ASSERT_EQ(none.Entries.size(), 1);
    EXPECT_TRUE(IsLineBreak(none.Entries[0]));
}

TEST(JKTLines, CreditLine) {
    EXPECT_EQ(ReadJKT(L({"00:00.000 SONO-VALE", "00:01.000 a"})).Entries[0].Text, QStringLiteral("Sonovale"));
    EXPECT_EQ(ReadJKT(L({"00:00.000 sono vale"})).Entries[0].Text, QStringLiteral("Sonovale"));
    EXPECT_EQ(ReadJKT(L({"00:00.000 Sonovale Music"})).Entries[0].Text, QStringLiteral("Sonovale Music"));
    EXPECT_EQ(ReadTimed(L({"00:00.000 SONO-VALE", "00:01.000 a"})).Entries[0].Text, QStringLiteral("Sonovale"));
}

TEST(JKTLines, ALineWithoutAReadableTimeStopsTheParse) {
    struct Case {
        QStringList lines;
        int badLine;
    };
    const Case cases[] = {
        {L({"00:01.000 a", "00:0x.000 b"}), 2},
        {L({"Hello, this is a text file"}), 1},
        {L({"0100:00.000 a hundred minutes"}), 1},
        {L({"00:00.0-5 negative"}), 1},
        {L({"short", "00:01.000 a", "", "ab:cd.efg x"}), 4},
    };
    for (const Case& c : cases) {
        const TTimedLinesResult r = ReadJKT(c.lines);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.BadLine, c.badLine) << c.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(ReadTimed(c.lines).Ok);
    }
    // Lines that carry no entry are not parsed: too short, or marked as without time.
    EXPECT_TRUE(ReadJKT(L({"xx:xx.xxx", "99:00.zzz text"})).Ok);
    // The timed-line reader skips blank texts before it looks at the time.
    EXPECT_TRUE(ReadTimed(L({"xx:xx.xxx    ", "00:01.000 a"})).Ok);
}

TEST(TimedLines, SyllableAndLineModeExamples) {
    const QStringList syllables = L({"00:01.000 Hal-", "00:01.000 lo ", "00:01.500 Welt", "00:02.000 ***_NL_***",
                                     "00:03.000 Zwei"});
    const TTimedLinesResult s = ReadTimed(syllables);
    ASSERT_TRUE(s.Ok);
    EXPECT_EQ(Summary(s.Entries, s.Elements), L({"Hal@1000", "lo @1010", "Welt@1500", "\\n@2000", "Zwei@3000"}));
    const TTimedLinesResult l = ReadTimed(
        L({"00:01.000 Hel-", "00:01.200 lo ", "00:01.400 world", "00:02.000 ***_NL_***", "00:03.000 next"}), true);
    EXPECT_EQ(Summary(l.Entries, l.Elements), L({"Hello world@1000", "\\n@1010", "next@3000"}));
}

TEST(TimedLines, BlankTextsNoBreakSpacesAndSpacing) {
    const TTimedLinesResult r = ReadTimed(L({"00:01.000 ", "00:01.000   ", "00:02.000 a\u00A0b", "00:03.000 \u00A0\u00A0",
                                             "00:05.000 x", "00:05.000 y", "00:05.000 z"}));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(Summary(r.Entries, r.Elements), L({"ab@2000", "@3000", "x@5000", "y@5010", "z@5020"}));
}

TEST(TimedLines, TrailingBreaksGoAndRunsStep10ms) {
    const TTimedLinesResult r = ReadTimed(L({"00:07.000 la ", "00:07.500 ***_NL_***", "00:07.500 ***_NL_***",
                                             "00:08.000 end ", "00:09.000 ***_NL_***", "00:09.500 ***_NL_***"}));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(Summary(r.Entries, r.Elements), L({"la@7000", "\\n@7500", "\\n@7510", "end@8000"}));
}

TEST(TimedLines, DashTexts) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Wort-", "Wort"},   {"Wort---", "Wort-="}, {"Wort--x", "Wort-=x"}, {"A--", "A-"},
        {"Wort", "Wort"},    {"- ", "- "},          {" --- ", " --- "},     {"-----", "-----"},
        {"------", "-----"}, {"ab-", "ab"},         {"a--b-", "a--b"},      {"--x", "-=x"},
    };
    for (const Case& c : cases) {
        const QString line = QStringLiteral("00:01.000 ") + QString::fromUtf8(c.in);
        const TTimedLinesResult r = ReadTimed({line, QStringLiteral("00:02.000 z")});
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Entries[0].Text, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(TimedLines, OnlyLinesAndQuestions) {
    EXPECT_TRUE(EntriesAreLineWise(Entries({{"a", 1}, {"\r", 2}, {"\r", 3}, {"b", 4}}), 4));
    EXPECT_TRUE(EntriesAreLineWise(Entries({{"\r", 1}, {"a", 2}, {"\r", 3}, {"b", 4}}), 4));
    EXPECT_FALSE(EntriesAreLineWise(Entries({{"a", 1}, {"b", 2}, {"\r", 3}}), 3));
    EXPECT_TRUE(EntriesAreLineWise(Entries({{"a", 1}, {"\r", 2}, {"b", 3}}), 3));  // a last line needs no break

    const AHyphens chordsH = Entries({{"H G", 1}, {"\r", 2}, {"la", 3}});
    const AHyphens chordsBb = Entries({{"C Bb F", 1}});
    using Q = TReaderQuestion;
    EXPECT_EQ(ReaderQuestions(false, true, false, chordsH, 3), (QList<Q>{Q::SwitchToLineMode, Q::EnableGermanChords}));
    EXPECT_EQ(ReaderQuestions(true, false, true, chordsBb, 1), (QList<Q>{Q::SwitchToSyllableMode, Q::DisableGermanChords}));
    EXPECT_EQ(ReaderQuestions(true, true, true, chordsH, 3), QList<Q>{});
    EXPECT_EQ(ReaderQuestions(false, false, false, Entries({{"x H y", 1}}), 1), QList<Q>{Q::EnableGermanChords});
    EXPECT_EQ(ReaderQuestions(false, false, false, Entries({{"xH y", 1}}), 1), QList<Q>{});
    EXPECT_TRUE(ReaderQuestionText(Q::EnableGermanChords, false).contains(QStringLiteral("use german chord names")));
    EXPECT_EQ(ReaderQuestionText(Q::DisableGermanChords, true),
              QStringLiteral("Es wurde \"Bb\" in die Akkorde gefunden.\rUnter \"Optionen\" haben sie aber \"Akkorde in "
                             "deutsche Schreibweise\" eingestellt.\r\rSoll die Einstellung ausgeschaltet werden?"));
}
