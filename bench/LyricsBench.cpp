// cantiro-bench lyrics: the lyric model and its display.
#include <QElapsedTimer>

#include "Bench.h"
#include "app/LyricsMemo.h"
#include "lyrics/LyricsDisplay.h"
#include "lyrics/TimeText.h"

// The JKT figures (LyricsFilesBench.cpp).
void RunLyricsFilesBench();
// Leaving the edit modes (EditModesBench.cpp).
void RunEditModesBench();

namespace {

// Syllable-mode lyrics: lines of six syllables, each line followed by a line break.
AHyphens MakeEntries(int Count) {
    // One entry more than Count is reserved, for the sentinel.
    AHyphens a;
    a.reserve(Count + 1);
    const QStringList syllables = {QStringLiteral("Hel"), QStringLiteral("lo "), QStringLiteral("my "),
                                   QStringLiteral("dar"), QStringLiteral("ling "), QStringLiteral("friend")};
    int t = 1000;
    for (int i = 0; i < Count; ++i) {
        THyphens e;
        // i % 7 runs through 0 to 6: values 0 to 5 pick the six syllables and 6 is the line break,
        // so each line has six syllables.
        e.Text = (i % 7 == 6) ? LineBreakText() : syllables[i % 7];
        e.TimePosition = t;
        e.MTC = TimeToMTC(t);
        t += 250;
        a.append(e);
    }
    // The sentinel is placed 1,000 ms after the last entry's time plus its step.
    a.append(MakeSentinel(t + 1000));
    return a;
}

int RunLyrics(const QStringList&) {
    {
        const int n = 200000;
        // Writing to a volatile sink keeps the compiler from dropping the conversions.
        volatile int sink = 0;
        QElapsedTimer timer;
        timer.start();
        // Times run from 0 to 7,399,963 ms in steps of 37, more than two hours.
        for (int i = 0; i < n; ++i) sink = sink + MTCToTime(TimeToMTC(i * 37)).Milliseconds;
        // The figure is nanoseconds per conversion round trip, with one decimal.
        PrintFigure("time-text-roundtrip-ns", double(timer.nsecsElapsed()) / n, 1);
    }
    {
        const AHyphens entries = MakeEntries(5000);
        TLyricsMemo memo;
        memo.resize(700, 400);
        const double ms = MedianMs(9, [&] {
            // 5000 elements are passed, so the sentinel is not shown.
            memo.SetLines(LyricsDisplayLines(entries, 5000));
            const QVector<int> starts = LyricsLineStarts(memo.LineLengths());
            Q_UNUSED(starts);
        });
        PrintFigure("display-rebuild-5000-ms", ms);
    }
    // The JKT load figures and the edit-mode figures follow, printed after this file's own
    // figures.
    RunLyricsFilesBench();
    RunEditModesBench();
    return 0;
}

BenchRegistration reg("lyrics", "the lyric model, its display, the lyric files and edit modes", RunLyrics);
}  // namespace
