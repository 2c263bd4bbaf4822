// The edit-mode figures of cantiro-bench lyrics: leaving each edit mode with a long song.
#include <algorithm>
#include <vector>

#include "Bench.h"
#include "app/LyricsMemo.h"
#include "lyrics/LyricsDisplay.h"
#include "lyrics/PlainTextEdit.h"
#include "lyrics/TimeCodeEdit.h"
#include "lyrics/TimeText.h"

namespace {

constexpr int kLines = 2000;

TLineClassifier Classifier() {
    TLineClassifier c;
    c.ChordTextArray = {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"};
    c.ChordTextArrayElm = 5;
    c.InfoTextArray = {"Bridge:", "Intro:", "Refrain:", "Solo:", "Strophe:"};
    c.InfoTextArrayElm = 5;
    return c;
}

// Syllable-mode lyrics of kLines lines, each of five syllables and a line break (12,000 entries);
// every tenth line is a chord line.
AHyphens SongEntries(int& Elements, int& SongLength) {
    const QStringList syllables = {QStringLiteral("Hal"), QStringLiteral("lo "), QStringLiteral("my "),
                                   QStringLiteral("dar"), QStringLiteral("ling")};
    AHyphens a;
    a.reserve(6 * kLines + 1);
    int t = 1000;
    const auto add = [&](const QString& text, int step) {
        THyphens e;
        e.Text = text;
        e.TimePosition = t;
        e.MTC = TimeToMTC(t);
        a.append(e);
        t += step;
    };
    for (int line = 0; line < kLines; ++line) {
        if (line % 10 == 9) {
            add(QStringLiteral("C G Am F"), 300);
        } else {
            for (const QString& s : syllables) add(s, 250);
        }
        add(LineBreakText(), 200);
    }
    Elements = a.size();
    SongLength = t + 10000;
    a.append(MakeSentinel(SongLength));
    return a;
}

// The median of Runs leaving passes over what Prepare puts into the memo; the memo's filling is
// the user's typing and is not timed.
double MedianLeaveMs(int Runs, const std::function<void()>& Prepare, const std::function<void()>& Leave) {
    std::vector<double> t;
    for (int i = 0; i < Runs; ++i) {
        Prepare();
        t.push_back(MeasureMs(Leave));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The window's part of leaving: the memo's lines in, the new display out.
void ShowEntries(TLyricsMemo& Memo, const AHyphens& Entries, int Elements) {
    Memo.SetLines(LyricsDisplayLines(Entries, Elements));
    const QVector<int> starts = LyricsLineStarts(Memo.LineLengths());
    Q_UNUSED(starts);
}

}  // namespace

void RunEditModesBench() {
    int elements = 0, songLength = 0;
    const AHyphens song = SongEntries(elements, songLength);
    TLyricsMemo memo;
    memo.resize(700, 400);

    {
        TPlainTextOptions o;
        o.Classifier = Classifier();
        // One syllable inserted in the middle, so that every pass of the carry-over runs.
        QString text = PrintPlainText(song, elements, o);
        text.insert(text.indexOf(QStringLiteral("Hal-lo"), text.size() / 2), QStringLiteral("new "));
        const double ms = MedianLeaveMs(9, [&] { memo.SetText(text); }, [&] {
            TEditProgress progress;
            const QStringList lines = RemoveBlankLinesAtEnds(memo.Lines());
            const TPlainTextResult r = ParsePlainText(lines, o, song, elements, songLength, progress);
            ShowEntries(memo, r.Changed ? r.Entries : song, r.Changed ? r.Elements : elements);
        });
        PrintFigure("plain-edit-leave-2000-ms", ms);
    }
    {
        TTimeCodeOptions o;
        o.Classifier = Classifier();
        o.SongLength = songLength;
        QStringList lines = PrintTimeCodeText(song, elements, o);
        lines[lines.size() / 2].replace(0, 2, QStringLiteral("00"));  // an edit that the order repair must mend
        const double ms = MedianLeaveMs(9, [&] { memo.SetLines(lines); }, [&] {
            TEditProgress progress;
            const TTimeCodeResult r = ParseTimeCodeText(memo.Lines(), o, progress);
            ShowEntries(memo, r.Entries, r.Elements);
        });
        PrintFigure("timecode-edit-leave-2000-ms", ms);
    }
}
