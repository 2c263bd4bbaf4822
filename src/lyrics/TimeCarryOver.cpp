#include "lyrics/TimeCarryOver.h"

TCarryOver ForwardPass(const AHyphens& Old, int OldCount, const QStringList& NewTexts, bool LineMode, int SongLength) {
    const int M = qMin<int>(OldCount, Old.size());
    const int N = NewTexts.size();
    TCarryOver r;
    r.Times.resize(N);
    bool seen = false;
    for (int i = 0; i < N; ++i) {
        if (i >= M) {
            r.Times[i] = PlaceholderTime(SongLength, N, i);
            seen = true;
        } else if (NewTexts[i] == Old[i].Text) {
            r.Times[i] = (LineMode && seen && M != N) ? PlaceholderTime(SongLength, N, i) : Old[i].TimePosition;
        } else if (M == N) {
            r.Times[i] = Old[i].TimePosition;
            seen = true;
        } else {
            r.Times[i] = PlaceholderTime(SongLength, N, i);
            seen = true;
            if (r.FirstChange == -1) r.FirstChange = i;
        }
    }
    r.Changed = seen || N < M;
    return r;
}

void BackwardPass(TCarryOver& r, const AHyphens& Old, int OldCount, const QStringList& NewTexts) {
    const int F = r.FirstChange;
    if (F < 4) return;
    const int M = qMin<int>(OldCount, Old.size());
    const int N = NewTexts.size();
    QVector<int>& T = r.Times;
    const auto isBreak = [&](int i) { return IsLineBreakText(NewTexts[i]); };

    int o = M - 1, n = N - 1;
    // Old entries that end in a line break (as a time-code commit leaves them) would otherwise
    // never match the new last line, and every line after the change would keep its placeholder.
    if (o > 0 && IsLineBreak(Old[o]) && !isBreak(n)) --o;

    while (o > 0 && n > 0) {
        if (n == F) {
            // One changed entry: the midpoint between its neighbours, if there is one after it.
            if (n + 1 > N - 1) return;
            const bool breakAfter = isBreak(n + 1);
            const int b = breakAfter ? n + 2 : n + 1;
            if (b > N - 1) return;
            const int a = isBreak(F - 1) ? F - 2 : F - 1;
            T[n] = T[a] + (T[b] - T[a]) / 2;
            if (breakAfter) T[n + 1] = T[n] + 10;
            return;
        }
        if (NewTexts[n] == Old[o].Text) {
            T[n] = Old[o].TimePosition;
            --o;
            --n;
            continue;
        }
        // The stretch F .. n differs: spread it when it is short and not at the very end.
        if (n >= N - 2 || n - F > 4) return;
        const int a = isBreak(F - 1) ? F - 2 : F - 1;
        const bool breakAfter = isBreak(n + 1);
        const int b = breakAfter ? n + 2 : n + 1;
        int k = 0;
        for (int j = F; j <= n; ++j)
            if (!isBreak(j)) ++k;
        const int step = (T[b] - T[a]) / (k + 1);
        int m = 0;
        for (int j = F; j <= n; ++j) T[j] = isBreak(j) ? T[j - 1] + 10 : T[a] + (++m) * step;
        if (breakAfter) T[n + 1] = T[n] + 10;
        return;
    }
}

void OrderingPass(QVector<int>& Times) {
    for (int i = 1; i < Times.size(); ++i)
        if (Times[i] < Times[i - 1]) Times[i] = Times[i - 1] + 4;
}

TCarryOver CarryOverTimes(const AHyphens& Old, int OldCount, const QStringList& NewTexts, bool LineMode,
                          int SongLength) {
    TCarryOver r = ForwardPass(Old, OldCount, NewTexts, LineMode, SongLength);
    BackwardPass(r, Old, OldCount, NewTexts);
    if (r.Changed) OrderingPass(r.Times);
    return r;
}
