/*
 * Checks StampTimePress, which puts a key press's time on the entry being sung and on the line
 * breaks, chord lines and labels standing before it. Each table case builds entries with a
 * trailing sentinel and replays its presses in order, feeding each result's CurrentHyphen into the
 * next call. It then compares every entry's time, leaving the sentinel to a check of its own.
 */
#include <gtest/gtest.h>

#include "lyrics/Recording.h"
#include "support/LyricsFixtures.h"

namespace {

// Entries from texts ("|" is a line break), all at time 0, with the sentinel at 99000.
AHyphens Entries(const QStringList& texts) {
    AHyphens a;
    for (const QString& t : texts) {
        THyphens e;
        e.Text = t == QLatin1String("|") ? LineBreakText() : t;
        a.append(e);
    }
    a.append(MakeSentinel(94000));
    return a;
}

// Leaves the last element out, so only the real entries' times are compared.
QVector<int> Times(const AHyphens& a) {
    QVector<int> t;
    for (int i = 0; i < a.size() - 1; ++i) t.append(a[i].TimePosition);
    return t;
}

// One press and what it must report: position is the press time in ms, sung is the entry that
// takes it (-1 when nothing is stamped), and ends says whether recording stops.
struct Press {
    int position;
    int current;  // CurrentHyphen after the press
    int sung;
    bool ends;
};

}  // namespace

TEST(Recording, PressesStampTheSungEntriesAndWhatStandsBeforeThem) {
    const struct {
        const char* name;
        QStringList texts;
        TStampOptions options;
        int start;
        QVector<Press> presses;
        QVector<int> times;
    } cases[] = {
        {"a chord line standing alone in syllable mode",
         {"Hel", "lo", "|", "|", "G C", "|", "World"}, {false, false}, -1,
         {{9000, 0, 0, false}, {9500, 2, 1, false}, {10000, 6, 6, true}},
         {9000, 9500, 9504, 10000, 10004, 10008, 10012}},
        {"a chord line between two lyric lines in line mode",
         {"Line one", "|", "G C", "|", "Line two", "|", "Refrain:", "|", "Line three"}, {true, false}, -1,
         {{1000, 1, 0, false}, {5000, 5, 4, false}, {7000, 8, 8, true}},
         {1000, 1004, 5000, 5004, 5008, 5012, 7000, 7004, 7008}},
        {"the title area with a credit line",
         {"SONO vale", "|", "Title", "|", "Artist", "|", "Hel", "lo"}, {false, true}, -1,
         {{10000, 6, 6, false}},
         {4, 5, 6, 8, 12, 10000, 10004, 0}},
        {"the title area without a credit line",
         {"Title", "|", "Artist", "|", "Hel", "lo"}, {false, true}, -1,
         {{10000, 4, 4, false}, {11000, 5, 5, true}},
         {4, 8, 12, 10000, 10004, 11000}},
        {"after the title area a press does not touch it again",
         {"Title", "|", "Artist", "|", "Hel", "lo", "|", "x"}, {false, true}, 4,
         {{20000, 6, 5, false}},
         {0, 0, 0, 0, 0, 20000, 20004, 0}},
        {"the last entry ends recording; a further press stamps nothing",
         {"a", "b"}, {false, false}, 0,
         {{3000, 1, 1, true}, {4000, 1, -1, true}},
         {0, 3000}},
        {"two entries with the title area stay in bounds",
         {"Title", "Artist"}, {false, true}, -1,
         {{5000, 1, -1, true}},
         {4, 8}},
    };
    const TLineClassifier c = DefaultKeywordClassifier();
    for (const auto& k : cases) {
        AHyphens a = Entries(k.texts);
        const int n = k.texts.size();
        // start is the CurrentHyphen before the first press; -1 means no entry has been reached
        // yet.
        int current = k.start;
        for (const Press& p : k.presses) {
            // n counts the entries without the sentinel. In the first case the press at 9500 sings
            // entry 1 and moves current to 2, with the break after it getting 9504. The press at
            // 10000 then stamps entries 3 to 5 at 10000, 10004 and 10008, and the sung entry 6 at
            // 10012.
            const TStampResult r = StampTimePress(a, n, current, p.position, k.options, c);
            EXPECT_EQ(r.CurrentHyphen, p.current) << k.name << " @" << p.position;
            EXPECT_EQ(r.SungHyphen, p.sung) << k.name << " @" << p.position;
            EXPECT_EQ(r.EndRecording, p.ends) << k.name << " @" << p.position;
            // Each press starts where the previous one left off, so the order of presses matters.
            current = r.CurrentHyphen;
        }
        EXPECT_EQ(Times(a), k.times) << k.name;
        EXPECT_EQ(a.last().TimePosition, 99000) << k.name << ": the sentinel is never stamped";
    }
}
