#include <gtest/gtest.h>

#include "lyrics/LyricsDisplay.h"

namespace {

struct E {
    const char* text;  // "\r" is a line break
    int time;
};

AHyphens Entries(std::initializer_list<E> list, int songLength = 100000) {
    AHyphens a;
    for (const E& e : list) {
        THyphens h;
        h.Text = QString::fromUtf8(e.text);
        h.TimePosition = e.time;
        a.append(h);
    }
    a.append(MakeSentinel(songLength));
    return a;
}

QVector<int> Lengths(const QStringList& lines) {
    QVector<int> v;
    for (const QString& l : lines) v.append(l.size());
    return v;
}

struct Display {
    AHyphens entries;
    int elements;
    QVector<int> lengths;
    QVector<int> starts;
    explicit Display(AHyphens a) : entries(std::move(a)), elements(entries.size() - 1) {
        lengths = Lengths(LyricsDisplayLines(entries, elements));
        starts = LyricsLineStarts(lengths);
    }
    TLyricsHighlight At(int ms) const { return HighlightAtPosition(entries, elements, ms, lengths, starts, 5); }
    TLyricsHighlight Of(int index) const { return HighlightOfEntry(entries, elements, index, lengths, starts, 5); }
};

}  // namespace

TEST(LyricsDisplay, LinesJoinEntriesAndEndWithTheBlankLine) {
    const AHyphens a = Entries({{"Hel", 10}, {"lo ", 20}, {"world", 30}, {"\r", 40}, {"Line two", 50}});
    const QStringList lines = LyricsDisplayLines(a, 5);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Hello world"));
    EXPECT_EQ(lines[1], QStringLiteral("Line two"));
    EXPECT_EQ(lines[2], QString(69, QLatin1Char(' ')));
    // A line break written as CR LF inside a text gives the same lines as a lone CR.
    EXPECT_EQ(LyricsDisplayLines(Entries({{"a\r\nb", 1}}), 1), LyricsDisplayLines(Entries({{"a\rb", 1}}), 1));
}

TEST(LyricsDisplay, LineStartsCountABreakAsTwo) {
    const AHyphens a = Entries({{"0123456789", 10}});
    EXPECT_EQ(LyricsLineStarts(Lengths(LyricsDisplayLines(a, 1))), (QVector<int>{0, 12, 80}));
}

TEST(LyricsDisplay, HighlightAtPosition) {
    // Line 0: "Hello world"; line 1: "Line two"; line 2: blank line (two breaks); line 3: "Last".
    const Display d(Entries({{"Hel", 1000},
                             {"lo ", 2000},
                             {"world", 3000},
                             {"\r", 3500},
                             {"Line two", 4000},
                             {"\r", 5000},
                             {"\r", 5000},
                             {"Last", 6000}}));
    const struct {
        int ms;
        int hyphen, line, selStart, selLength;
    } cases[] = {
        {1000, -1, 0, 0, 0},    // at the first entry's time nothing is highlighted yet
        {1001, 0, 0, 0, 3},     // one millisecond later entry 0
        {2000, 1, 0, 0, 6},     // "Hello " up to the end of the second entry
        {3499, 2, 0, 0, 11},
        {3500, 3, 1, 0, 11},    // a line break keeps the selection on the line before it
        {4500, 4, 1, 13, 8},
        {5000, 6, 3, 13, 8},    // equal times: the later entry
        {999999, 7, 3, 25, 4},  // beyond the last entry: the last real entry, never the sentinel
    };
    for (const auto& c : cases) {
        const TLyricsHighlight h = d.At(c.ms);
        ASSERT_TRUE(h.Changed);
        EXPECT_EQ(h.CurrentHyphen, c.hyphen) << c.ms;
        EXPECT_EQ(h.Walk.CurrentLine, c.line) << c.ms;
        EXPECT_EQ(h.SelStart, c.selStart) << c.ms;
        EXPECT_EQ(h.SelLength, c.selLength) << c.ms;
    }
}

TEST(LyricsDisplay, NothingChangesWithoutLyricsOrWithAShortMemo) {
    const AHyphens a = Entries({{"Hello", 10}});
    const QVector<int> twoLines = {5, 69};
    EXPECT_FALSE(HighlightAtPosition(a, 1, 50, twoLines, LyricsLineStarts(twoLines), 5).Changed);
    EXPECT_FALSE(HighlightOfEntry(a, 1, 0, twoLines, LyricsLineStarts(twoLines), 5).Changed);
    const QVector<int> three = {5, 0, 69};
    EXPECT_FALSE(HighlightAtPosition(a, 0, 50, three, LyricsLineStarts(three), 5).Changed);
}

TEST(LyricsDisplay, SelectionIsCutAtTheLineLength) {
    // The memo line is shorter than the entry's text (the memo was edited): the selection stops at its end.
    const AHyphens a = Entries({{"Hello world", 10}, {"\r", 20}, {"x", 30}});
    const QVector<int> lengths = {5, 1, 69};
    const TLyricsHighlight h = HighlightAtPosition(a, 3, 15, lengths, LyricsLineStarts(lengths), 5);
    EXPECT_EQ(h.SelLength, 5);
}

TEST(LyricsDisplay, FollowedLineIsHeldAtTheSpotLine) {
    AHyphens a;
    for (int line = 0; line < 20; ++line) {
        THyphens t;
        t.Text = QStringLiteral("line %1").arg(line);
        t.TimePosition = 1000 * (line + 1);
        a.append(t);
        THyphens br;
        br.Text = LineBreakText();
        br.TimePosition = 1000 * (line + 1) + 500;
        a.append(br);
    }
    a.append(MakeSentinel(100000));
    const Display d(a);
    EXPECT_EQ(d.At(4100).Walk.CurrentLine, 3);
    EXPECT_EQ(d.At(4100).MemoFirstVisibleLine, 0);
    EXPECT_EQ(d.At(13100).Walk.CurrentLine, 12);
    EXPECT_EQ(d.At(13100).MemoFirstVisibleLine, 7);
}

TEST(LyricsDisplay, HighlightOfEntryStaysWithinTheRealEntries) {
    const Display d(Entries({{"Hel", 1000}, {"lo", 2000}, {"\r", 3000}, {"Next", 4000}}));
    const struct {
        int current;
        int counter, selStart, selLength;
    } cases[] = {
        {-1, 0, 0, 3},     // at least entry 0 is stepped
        {0, 0, 0, 3},
        {1, 1, 0, 5},
        {2, 2, 0, 5},      // a line break: selection on the line before
        {3, 3, 7, 4},
        {50, 3, 7, 4},     // far past the end: stops at the last real entry
    };
    for (const auto& c : cases) {
        const TLyricsHighlight h = d.Of(c.current);
        EXPECT_EQ(h.CurrentHyphen, c.current);
        EXPECT_EQ(h.Walk.HyphenArrayCounter, c.counter) << c.current;
        EXPECT_EQ(h.SelStart, c.selStart) << c.current;
        EXPECT_EQ(h.SelLength, c.selLength) << c.current;
    }
}
