/*
 * Checks the LRC writer. Entries builds the syllable list the writer reads and always closes it
 * with a line-break sentinel; Lines hands LRCFileLines the sentinel's index as the entry count.
 * The tests cover the time tags, the header built from the title, artist and album texts, and the
 * skipping of credit, title and artist entries at the head of the lyrics. They also cover the
 * layouts of line mode and syllable mode. JKTFileBytes turns the finished lines into file bytes
 * with a UTF-8 byte-order mark and LF endings.
 */
#include <gtest/gtest.h>

#include "formats/JKTFile.h"
#include "formats/LRCFile.h"

namespace {

// A carriage return as entry text marks a line break.
const QString LB = QStringLiteral("\r");

// Entries from (text, time) pairs, with the sentinel at SentinelTime.
AHyphens Entries(std::initializer_list<std::pair<const char*, int>> List, int SentinelTime = 200000) {
    AHyphens a;
    for (const auto& [text, time] : List) {
        THyphens e;
        e.Text = QString::fromUtf8(text);
        e.TimePosition = time;
        a.append(e);
    }
    // In syllable mode the sentinel's time counts as the entry after the last line break, so it
    // sets that line's end tag; the default keeps it far after every test entry.
    THyphens s;
    s.Text = LB;
    s.TimePosition = SentinelTime;
    a.append(s);
    return a;
}

QStringList Lines(const AHyphens& a, bool LineMode, const TLRCTags& Tags = {}) {
    // The sentinel's index equals the number of real entries, so a list of seven entries passes 7.
    return LRCFileLines(a, int(a.size()) - 1, LineMode, Tags);
}

// The two fixed lines that follow any ti, ar and al lines in every header.
const QStringList Header = {QStringLiteral("[by:Sonovale]"), QStringLiteral("[ve:V2.20]")};

TEST(LRCFile, TimeTagsCutHundredths) {
    const struct {
        int Ms;
        const char* Tag;
    } cases[] = {{12345, "00:12.34"}, {999, "00:00.99"},  {0, "00:00.00"},        {59999, "00:59.99"},
                 {60000, "01:00.00"}, {-20, "00:00.00"}, {6000000, "100:00.00"}};
    // Hundredths are cut, not rounded (999 ms gives 00.99), a negative time is written as zero,
    // and minutes past 99 simply take a third digit.
    for (const auto& c : cases) EXPECT_EQ(LRCTimeTag(c.Ms), QString::fromLatin1(c.Tag)) << c.Ms;
}

// The two worked examples, each behind a credit line and a title line that the header replaces
// (the lyrics need seven entries before anything is written).
TEST(LRCFile, WorkedExamplesAreWrittenByteForByte) {
    const TLRCTags tags{QStringLiteral("My Song"), {}, {}};
    const AHyphens syllables = Entries({{"Sonovale", 500},
                                        {"\r", 900},
                                        {"My_Song", 1000},
                                        {"\r", 1500},
                                        {"Hel", 10000},
                                        {"lo ", 10500},
                                        {"world", 11000},
                                        {"\r", 12000},
                                        {"Next ", 14000},
                                        {"line", 14500}});
    // The four head entries go. Each line's tag stands 50 ms before its first syllable (10000
    // gives 00:09.95). A line closed by a break ends midway between the break and the next entry:
    // (12000 + 14000) / 2 = 13000. The last line runs straight into the sentinel and gets no end
    // tag.
    EXPECT_EQ(JKTFileBytes(Lines(syllables, false, tags)),
              QByteArray("\xEF\xBB\xBF"
                         "[ti:My Song]\n[by:Sonovale]\n[ve:V2.20]\n"
                         "[00:09.95]<00:10.00>Hel<00:10.50>lo <00:11.00>world<00:13.00>\n"
                         "[00:13.95]<00:14.00>Next <00:14.50>line\n"));

    const AHyphens lines = Entries({{"Sonovale", 500},
                                    {"\r", 900},
                                    {"My_Song", 1000},
                                    {"\r", 1500},
                                    {"First line", 10000},
                                    {"\r", 12000},
                                    {"\r", 12500},
                                    {"Second line", 14000}});
    // In line mode a tag takes the first entry's own time. The break at 12500 follows the break
    // that closed the first line, so it stands as an empty tagged line.
    EXPECT_EQ(JKTFileBytes(Lines(lines, true, tags)),
              QByteArray("\xEF\xBB\xBF"
                         "[ti:My Song]\n[by:Sonovale]\n[ve:V2.20]\n"
                         "[00:10.00]First line\n[00:12.50]\n[00:14.00]Second line\n"));
}

TEST(LRCFile, HeaderTakesTheTagTextsUnchanged) {
    const AHyphens a = Entries({{"a", 1000}, {"\r", 1100}, {"b", 2000}, {"\r", 2100}, {"c", 3000}, {"\r", 3100}, {"d", 4000}});
    const QStringList lines = Lines(a, true, {QStringLiteral("Tit]le"), QStringLiteral("Ärtist"), QStringLiteral("Album")});
    // The title keeps its ']' and the artist its umlaut: the header texts are neither escaped nor
    // trimmed.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"[ti:Tit]le]", "[ar:Ärtist]", "[al:Album]", "[by:Sonovale]", "[ve:V2.20]"}));
    EXPECT_EQ(Lines(a, true).mid(0, 2), Header) << "no tag texts: the two fixed lines alone";
}

TEST(LRCFile, FewerThanSevenEntriesWriteNothing) {
    const AHyphens a = Entries({{"a", 1000}, {"\r", 1100}, {"b", 2000}, {"\r", 2100}, {"c", 3000}, {"d", 4000}});
    // Six entries, one short of seven, give an empty list in both modes, header included.
    EXPECT_TRUE(Lines(a, true).isEmpty());
    EXPECT_TRUE(Lines(a, false).isEmpty());
}

TEST(LRCFile, TheHeadOfTheLyricsIsSkippedStepByStep) {
    const TLRCTags tags{QStringLiteral("Two Words"), QStringLiteral("The Band"), {}};
    const QStringList head = {"[ti:Two Words]", "[ar:The Band]", "[by:Sonovale]", "[ve:V2.20]"};
    // Credit, title and artist, each with its line break: only the seventh entry is written.
    const AHyphens all = Entries({{"(c) Sonovale", 100},
                                  {"\r", 200},
                                  {"Two_Words", 300},
                                  {"\r", 400},
                                  {"The_Band", 500},
                                  {"\r", 600},
                                  {"Sing", 7000}});
    // The six head entries go, so Sing is the only lyrics line written.
    EXPECT_EQ(Lines(all, true, tags), head + QStringList{"[00:07.00]Sing"});
    // A title written with its blank is lyrics, not the title line.
    const AHyphens blank = Entries({{"Two Words", 300}, {"\r", 400}, {"x", 500}, {"\r", 600}, {"y", 700}, {"\r", 800}, {"z", 900}});
    // The match needs the tag text with its blanks as underscores, as in Two_Words. Index 4 is the
    // first line after the four header lines.
    EXPECT_EQ(Lines(blank, true, tags).value(4), QStringLiteral("[00:00.30]Two Words"));
    // The title may be the very first entry; the artist check then looks at the entry after it.
    const AHyphens titleFirst =
        Entries({{"Two_Words", 300}, {"\r", 400}, {"The_Band", 500}, {"x", 600}, {"\r", 700}, {"y", 800}, {"\r", 900}});
    // Title, break and artist go here although the artist has no break of its own, so x at 600 is
    // the first line written.
    EXPECT_EQ(Lines(titleFirst, true, tags).value(4), QStringLiteral("[00:00.60]x"));
    // Empty tag texts skip nothing.
    const AHyphens plain = Entries({{"Two_Words", 300}, {"\r", 400}, {"x", 500}, {"\r", 600}, {"y", 700}, {"\r", 800}, {"z", 900}});
    // With no tag texts the header has only its two lines, and Two_Words is written as lyrics at
    // index 2.
    EXPECT_EQ(Lines(plain, true).value(2), QStringLiteral("[00:00.30]Two_Words"));
}

TEST(LRCFile, LineModeTable) {
    const struct {
        const char* Name;
        AHyphens In;
        QStringList Out;  // after the two fixed header lines
    } cases[] = {
        {"a first line before 50 ms starts at 10 ms",
         Entries({{"First", 30}, {"\r", 40}, {"b", 500}, {"\r", 600}, {"c", 700}, {"\r", 800}, {"d", 900}}),
         {"[00:00.01]First", "[00:00.50]b", "[00:00.70]c", "[00:00.90]d"}},
        {"a blank line keeps its tag, chord lines are timed like any line",
         Entries({{"C  G", 1000}, {"\r", 1100}, {"Sing", 2000}, {"\r", 2100}, {"\r", 3000}, {"\r", 3500}, {"End", 4000}}),
         {"[00:01.00]C  G", "[00:02.00]Sing", "[00:03.00]", "[00:03.50]", "[00:04.00]End"}},
        {"a first line break gives its tag; empty entries are passed over",
         Entries({{"\r", 100}, {"", 200}, {"a", 300}, {"\r", 400}, {"", 450}, {"\r", 500}, {"b", 600}}),
         {"[00:00.10]", "[00:00.30]a", "[00:00.60]b"}},
    };
    // In the second case the breaks at 3000 and 3500 each follow a break and give a tag with no
    // text. In the third case the break at 500 comes after the empty entry at 450 and gives none.
    for (const auto& c : cases) EXPECT_EQ(Lines(c.In, true), Header + c.Out) << c.Name;
}

TEST(LRCFile, SyllableModeTable) {
    const struct {
        const char* Name;
        AHyphens In;
        QStringList Out;  // after the two fixed header lines
    } cases[] = {
        {"a first syllable at 30 ms",
         Entries({{"La", 30}, {"la ", 400}, {"\r", 1000}, {"b", 2000}, {"\r", 2100}, {"c", 3000}, {"\r", 3100}}, 9000),
         {"[00:00.01]<00:00.03>La<00:00.40>la <00:01.50>", "[00:01.95]<00:02.00>b<00:02.55>",
          "[00:02.95]<00:03.00>c<00:06.05>"}},
        {"a line 60 ms after its line break starts halfway back; a line break 1 ms before the next entry",
         Entries({{"a", 1000}, {"\r", 12000}, {"b", 12001}, {"\r", 13000}, {"c", 13060}, {"d", 13500}, {"e", 14000}}),
         {"[00:00.95]<00:01.00>a<00:12.00>", "[00:12.00]<00:12.00>b<00:13.03>", "[00:13.03]<00:13.06>c<00:13.50>d<00:14.00>e"}},
        {"two line breaks: a closed line, then a tag alone; a first line break alone",
         Entries({{"\r", 500}, {"\r", 600}, {"a", 1000}, {"\r", 2000}, {"\r", 3000}, {"", 3500}, {"b", 4000}}),
         {"[00:00.50]", "[00:00.60]", "[00:00.95]<00:01.00>a<00:02.50>", "[00:03.00]", "[00:03.95]<00:04.00>b"}},
    };
    // First case: the 30 ms syllable gets a 10 ms line tag, and the sentinel at 9000 ends the last
    // line at (3100 + 9000) / 2 = 6050. Second case: c at 13060 is 60 ms after its break, so its
    // tag is the midpoint 13030 rather than 13010. For b at 12001 the midpoint 12000.5 is cut to
    // 12.00.
    for (const auto& c : cases) EXPECT_EQ(Lines(c.In, false), Header + c.Out) << c.Name;
}

TEST(LRCFile, ProposedNameReplacesTheLastFourCharacters) {
    // The last four characters are replaced whatever they are, so both the empty name and the
    // four-character a.mp become just .lrc.
    EXPECT_EQ(ProposedLRCFileName(QStringLiteral("/music/Song.mp3")), QStringLiteral("/music/Song.lrc"));
    EXPECT_EQ(ProposedLRCFileName(QStringLiteral("/music/Song.aif")), QStringLiteral("/music/Song.lrc"));
    EXPECT_EQ(ProposedLRCFileName(QString()), QStringLiteral(".lrc"));
    EXPECT_EQ(ProposedLRCFileName(QStringLiteral("a.mp")), QStringLiteral(".lrc"));
}

}  // namespace
