/*
 * Handles one press of the stamping key. Entries after the current one that need no press of their
 * own (line breaks, and chord or information lines) get automatic stamps 4 ms apart, starting at
 * the press position. The next sung entry then takes the following step, and a line break right
 * after it gets 4 ms more. TPress holds the entries, the bound N, the result being built and the
 * press position. Every write goes through Set, which ignores indices at or above N, and every
 * advance goes through StepToNextHyphen, which sets EndRecording at the last entry.
 */
#include "lyrics/Recording.h"

namespace {

bool IsCreditLine(const QString& text) {
    const QString t = text.toLower();
    return t == QLatin1String("sonovale") || t == QLatin1String("sono vale") || t == QLatin1String("sono-vale");
}

class TPress {
public:
    // N is clamped to the entries that exist. R starts at the caller's entry with no shift and no
    // sung entry.
    TPress(AHyphens& entries, int elements, int current, int position)
        : E(entries), N(qMin<int>(elements, entries.size())), R{current, 0, -1, false}, Pos(position) {}

    AHyphens& E;
    const int N;
    TStampResult R;
    const int Pos;

    bool IsBreakAt(int i) const { return i >= 0 && i < E.size() && IsLineBreak(E[i]); }
    const QString& TextAt(int i) const {
        static const QString none;
        return (i >= 0 && i < E.size()) ? E[i].Text : none;
    }
    void Set(int i, int ms) {
        if (i >= 0 && i < N) E[i].TimePosition = ms;
    }
    // Moves to the next entry; at the last entry recording ends instead.
    bool StepToNextHyphen() {
        if (R.CurrentHyphen >= N - 1) {
            R.EndRecording = true;
            return false;
        }
        ++R.CurrentHyphen;
        return true;
    }
    bool StampAutomatically() {
        if (!StepToNextHyphen()) return false;
        // With Pos 1000, successive automatic stamps land at 1000, 1004, 1008, and ShiftTicks is
        // left at the next free offset.
        Set(R.CurrentHyphen, Pos + R.ShiftTicks);
        R.ShiftTicks += 4;
        return true;
    }
};

}  // namespace

TStampResult StampTimePress(AHyphens& Entries, int Elements, int CurrentHyphen, int Position,
                            const TStampOptions& Options, const TLineClassifier& C) {
    TPress p(Entries, Elements, CurrentHyphen, Position);
    if (p.N <= 0) return p.R;

    // The title area gets fixed small times on the first press.
    if (Options.TitleArtistInText && p.R.CurrentHyphen <= 2) {
        int last = 0;
        p.Set(0, 4);
        int next = 1;
        // Without a credit line, entries 0, 1, 2 get 4, 8, 12 ms and the current entry becomes 2.
        // With one, entries 0 to 4 get 4, 5, 6, 8, 12 and it becomes 4.
        if (IsCreditLine(p.TextAt(0))) {
            p.Set(1, 5);
            p.Set(2, 6);
            next = 3;
        }
        p.Set(next, 8);
        p.Set(next + 1, 12);
        last = next + 1;
        // With fewer entries than the title area has, stop at the last one there is.
        p.R.CurrentHyphen = qMin(last, p.N - 1);
    }

    const auto next = [&] { return p.R.CurrentHyphen + 1; };
    while (p.IsBreakAt(next()))
        if (!p.StampAutomatically()) return p.R;

    if (Options.LineMode) {
        while (p.IsBreakAt(next()) || C.IsChordLine(p.TextAt(next())) || C.IsInfoLine(p.TextAt(next())))
            if (!p.StampAutomatically()) return p.R;
    } else {
        // A chord or information line standing alone between line breaks.
        while (p.R.CurrentHyphen >= 0 && p.R.CurrentHyphen <= p.N - 3 && p.IsBreakAt(p.R.CurrentHyphen) &&
               (C.IsChordLine(p.TextAt(next())) || C.IsInfoLine(p.TextAt(next()))) && p.IsBreakAt(next() + 1)) {
            // The bound CurrentHyphen <= N - 3 keeps next() + 1 below N.
            if (!p.StampAutomatically()) return p.R;
            while (p.IsBreakAt(next()))
                if (!p.StampAutomatically()) return p.R;
        }
    }

    // The sung entry.
    if (!p.StepToNextHyphen()) return p.R;
    // The sung entry takes the offset the automatic stamps left: after stamps at 1000 and 1004 it
    // gets 1008.
    p.Set(p.R.CurrentHyphen, Position + p.R.ShiftTicks);
    p.R.SungHyphen = p.R.CurrentHyphen;
    if (p.R.CurrentHyphen >= p.N - 1) {
        p.R.EndRecording = true;
        return p.R;
    }
    if (p.IsBreakAt(next())) {
        if (!p.StepToNextHyphen()) return p.R;
        // ShiftTicks is not advanced for this break.
        p.Set(p.R.CurrentHyphen, Position + p.R.ShiftTicks + 4);
    }
    return p.R;
}
