/*
 * Tests CarryOverTimes, which gives the entries of an edited text times taken from the old
 * entries. Unchanged entries keep their old times, inserted ones are filled from their neighbours
 * or get placeholder times, and an ordering pass lifts any time below its predecessor. Old builds
 * timed entries with a sentinel, and New turns the same '|' notation into line-break texts. P
 * gives the placeholder a case expects. Each result reports the times, whether anything changed
 * and the first changed index.
 */
#include <gtest/gtest.h>

#include "lyrics/TimeCarryOver.h"

namespace {
// Song length in ms; the sentinel and the placeholder times both derive from it.
constexpr int kSong = 100000;

// Old entries from texts, timed 1000, 2000, ... ("|" stands for a line break).
AHyphens Old(const QStringList& texts) {
    AHyphens a;
    for (int i = 0; i < texts.size(); ++i) {
        THyphens e;
        e.Text = texts[i] == QLatin1String("|") ? LineBreakText() : texts[i];
        // Old entry i gets 1000 * (i + 1), so the times 1000, 2000, ... can be read straight off
        // the expected vectors.
        e.TimePosition = 1000 * (i + 1);
        a.append(e);
    }
    a.append(MakeSentinel(kSong));
    return a;
}

QStringList New(QStringList texts) {
    for (QString& t : texts)
        if (t == QLatin1String("|")) t = LineBreakText();
    return texts;
}

// Placeholder time for entry index out of count entries, always for kSong.
int P(int count, int index) { return PlaceholderTime(kSong, count, index); }
}  // namespace

TEST(TimeCarryOver, SameCountKeepsEveryTimeEvenForCorrectedWords) {
    const AHyphens old = Old({"A", "B", "C", "D"});
    for (bool lineMode : {false, true}) {
        // With equal counts no entry counts as inserted: 'b' replacing 'B' keeps 2000, Changed is
        // true and FirstChange stays -1.
        const TCarryOver r = CarryOverTimes(old, 4, New({"A", "b", "C", "D"}), lineMode, kSong);
        EXPECT_EQ(r.Times, (QVector<int>{1000, 2000, 3000, 4000}));
        EXPECT_TRUE(r.Changed);
        EXPECT_EQ(r.FirstChange, -1);
        // Identical text reports no change.
        EXPECT_FALSE(CarryOverTimes(old, 4, New({"A", "B", "C", "D"}), lineMode, kSong).Changed);
    }
}

// Fill times truncate: two insertions between 4000 and 5000 get 4000 + 1000/3 = 4333 and 4666.
TEST(TimeCarryOver, InsertionsAndDeletions) {
    const QStringList abc = {"A", "B", "C", "D", "E", "F", "G", "H"};
    const struct {
        const char* name;
        QStringList old;
        QStringList now;
        bool lineMode;
        // Expected times after every pass, the ordering pass included.
        QVector<int> times;  // after all passes
        int first;
    } cases[] = {
        {"one insertion at 4 gets the midpoint of its neighbours",
         abc, {"A", "B", "C", "D", "X", "E", "F", "G", "H"}, true,
         {1000, 2000, 3000, 4000, 4500, 5000, 6000, 7000, 8000}, 4},
        {"two insertions are spread in thirds",
         abc, {"A", "B", "C", "D", "X", "Y", "E", "F", "G", "H"}, true,
         {1000, 2000, 3000, 4000, 4333, 4666, 5000, 6000, 7000, 8000}, 4},
        {"an insertion at 3 leaves the backward pass out (line mode)",
         abc, {"A", "B", "C", "X", "D", "E", "F", "G", "H"}, true,
         {1000, 2000, 3000, P(9, 3), P(9, 4), P(9, 5), P(9, 6), P(9, 7), P(9, 8)}, 3},
        {"an insertion at 3 in syllable mode: an equal text at the same index keeps its time, then is lifted",
         {"A", "B", "C", "D", "D", "E", "F", "G"}, {"A", "B", "C", "X", "D", "D", "E", "F", "G"}, false,
         {1000, 2000, 3000, P(9, 3), P(9, 3) + 4, P(9, 5), P(9, 6), P(9, 7), P(9, 8)}, 3},
        {"a stretch of six changed entries keeps its placeholders",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
         {"A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "H", "I", "J"}, true,
         // H I J get their old times back and are then lifted behind the last placeholder
         {1000, 2000, 3000, 4000, P(13, 4), P(13, 5), P(13, 6), P(13, 7), P(13, 8), P(13, 9), P(13, 9) + 4,
          P(13, 9) + 8, P(13, 9) + 12},
         4},
        {"a change at one of the last two entries keeps its placeholders",
         abc, {"A", "B", "C", "D", "E", "F", "X", "Y", "H"}, true,
         {1000, 2000, 3000, 4000, 5000, 6000, P(9, 6), P(9, 7), P(9, 7) + 4}, 6},
        {"deleting the last entries keeps the times and counts as a change",
         abc, {"A", "B", "C", "D", "E"}, true, {1000, 2000, 3000, 4000, 5000}, -1},
        {"line breaks around the insertion: the fill skips them and the break after it follows by 10 ms",
         {"A", "B", "C", "D", "|", "E", "F", "G", "|", "H"},
         {"A", "B", "C", "D", "|", "X", "|", "E", "F", "G", "|", "H"}, true,
         {1000, 2000, 3000, 4000, 5000, 5000, 5010, 6000, 7000, 8000, 9000, 10000}, 5},
        {"a single new last entry keeps its placeholder (nothing after it)",
         {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E", "X"}, true,
         {1000, 2000, 3000, 4000, 5000, P(6, 5)}, -1},
    };
    for (const auto& c : cases) {
        // The old count passed is the number of texts, so the sentinel that Old appends is left
        // out.
        const TCarryOver r = CarryOverTimes(Old(c.old), c.old.size(), New(c.now), c.lineMode, kSong);
        EXPECT_EQ(r.Times, c.times) << c.name;
        EXPECT_EQ(r.FirstChange, c.first) << c.name;
        // Every case differs from its old text, so each must report a change.
        EXPECT_TRUE(r.Changed) << c.name;
    }
}

TEST(TimeCarryOver, SingleFillAtTheLastEntryStaysInBounds) {
    // The changed entry is the last one: there is no neighbour after it to fill from.
    const TCarryOver r = CarryOverTimes(Old({"A", "B", "C", "D", "E", "F"}), 6,
                                        New({"A", "B", "C", "D", "X", "E", "F", "Y"}), true, kSong);
    // One time per new entry; the last entry falls back to its placeholder.
    EXPECT_EQ(r.Times.size(), 8);
    EXPECT_EQ(r.Times.last(), P(8, 7));
}

TEST(TimeCarryOver, TrailingLineBreakOfTheOldEntriesDoesNotStopTheBackwardPass) {
    // After a time-code commit the old line entries end with a line break; the text parsed from the
    // memo does not. Deleting line 4 must keep the times of every later line; the line after the
    // deleted one is placed midway between its neighbours.
    const QStringList old = {"L1", "|", "L2", "|", "L3", "|", "L4", "|", "L5", "|", "L6", "|", "L7", "|"};
    const QStringList now = {"L1", "|", "L2", "|", "L3", "|", "L5", "|", "L6", "|", "L7"};
    const TCarryOver r = CarryOverTimes(Old(old), old.size(), New(now), true, kSong);
    // L6 and L7 keep their old times 11000 and 13000, and the break after L5 follows it by 10 ms
    // (8010).
    EXPECT_EQ(r.Times, (QVector<int>{1000, 2000, 3000, 4000, 5000, 6000, 8000, 8010, 11000, 12000, 13000}));
}

TEST(TimeCarryOver, OrderingLiftsOnlyTimesBelowTheirPredecessor) {
    QVector<int> t = {5, 3, 10, 10, 2};
    // A time below its predecessor becomes predecessor + 4: 3 after 5 becomes 9, and 2 after 10
    // becomes 14. The second 10 equals its predecessor and stays.
    OrderingPass(t);
    EXPECT_EQ(t, (QVector<int>{5, 9, 10, 10, 14}));
}
