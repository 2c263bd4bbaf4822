/*
 * Builds the lyrics memo's lines from the entries, and computes the highlight for a time or for an
 * entry by walking the entries from the start with TLyricsWalk. Each Step moves on to the next
 * entry. A syllable adds its length to the column on the current memo line; a line break moves to
 * the next line and scrolls so the current line sits LyricsSpotLine lines below the top. Apply
 * then turns the last remembered syllable position into a selection, with its start taken from
 * LyricsLineLength.
 */
#include "lyrics/LyricsDisplay.h"

namespace {
const QString kLastLine(69, QLatin1Char(' '));

// The text after the last break is always appended, so "a\nb\n" gives "a", "b" and an empty line,
// and empty text gives one empty line.
void SplitInto(const QString& text, QStringList& lines) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* d = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = d[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && d[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
}
}  // namespace

QStringList LyricsDisplayLines(const AHyphens& Entries, int Elements) {
    QString joined;
    const int count = qMin<int>(Elements, Entries.size());
    // Text entries may hold line breaks of their own; SplitInto splits at those as well.
    for (int i = 0; i < count; ++i) joined += IsLineBreak(Entries[i]) ? QStringLiteral("\n") : Entries[i].Text;
    QStringList lines;
    SplitInto(joined, lines);
    lines.append(kLastLine);
    return lines;
}

QString LyricsDisplayText(const AHyphens& Entries, int Elements) {
    return LyricsDisplayLines(Entries, Elements).join(QLatin1Char('\n'));
}

QVector<int> LyricsLineStarts(const QVector<int>& MemoLineLengths) {
    const int n = MemoLineLengths.size();
    // For lengths {3, 5}: starts[1] = 0 + 3 + 2 = 5, and the last element = 5 + 5 - 1 = 9, giving
    // {0, 5, 9}.
    QVector<int> starts(n + 1, 0);
    if (n == 0) return starts;
    for (int i = 1; i <= n - 1; ++i) starts[i] = starts[i - 1] + MemoLineLengths[i - 1] + 2;
    starts[n] = starts[n - 1] + MemoLineLengths[n - 1] - 1;
    return starts;
}

void TLyricsWalk::Step(const AHyphens& Entries, const QVector<int>& MemoLineLengths, int LyricsSpotLine) {
    ++HyphenArrayCounter;
    // Entries[HyphenArrayCounter] is read without a check; the caller must keep the counter below
    // Entries.size(), and both routines here stop at count - 1.
    const THyphens& e = Entries[HyphenArrayCounter];
    if (!IsLineBreak(e)) {
        StopCol += e.Text.size();
        // The clamp keeps the selection inside the memo line even when an entry's text is longer
        // than the line it lands on.
        if (CurrentLine >= 0 && CurrentLine < MemoLineLengths.size() && StopCol > MemoLineLengths[CurrentLine])
            StopCol = MemoLineLengths[CurrentLine];
        // A line break leaves these values unchanged, so between lines the highlight stays on the
        // previous line's last syllable.
        RememberedLine = CurrentLine;
        RememberedTop = FirstVisibleLine;
        RememberedLength = StopCol;
    } else {
        ++CurrentLine;
        FirstVisibleLine = CurrentLine >= LyricsSpotLine ? CurrentLine - LyricsSpotLine : 0;
        StopCol = 0;
    }
}

namespace {
void Apply(TLyricsHighlight& h, const QVector<int>& LyricsLineLength) {
    const int line = qMax(0, h.Walk.RememberedLine);
    h.MemoFirstVisibleLine = qMax(0, h.Walk.RememberedTop);
    // SelStart is the offset where the line starts and SelLength the columns reached, so the
    // selection runs from the line's first character to the end of the current syllable.
    h.SelStart = line < LyricsLineLength.size() ? LyricsLineLength[line] : 0;
    h.SelLength = qMax(0, h.Walk.RememberedLength);
}
}  // namespace

TLyricsHighlight HighlightAtPosition(const AHyphens& Entries, int Elements, int NewTimePosition,
                                     const QVector<int>& MemoLineLengths, const QVector<int>& LyricsLineLength,
                                     int LyricsSpotLine) {
    TLyricsHighlight h;
    const int count = qMin<int>(Elements, Entries.size());
    // With no entries or fewer than three memo lines, Changed stays false and the memo is left
    // alone.
    if (count <= 0 || MemoLineLengths.size() < 3) return h;
    h.Changed = true;
    // At or before the first entry's time the result is Changed, with CurrentHyphen -1 and an
    // empty selection at 0.
    if (NewTimePosition <= Entries[0].TimePosition) return h;  // nothing highlighted, all at 0
    // The walk starts from entry 0 on every call. It stops at the entry whose time span holds the
    // position, or at the last real entry; times 0, 500, 900 with position 700 stop at entry 1.
    for (;;) {
        h.Walk.Step(Entries, MemoLineLengths, LyricsSpotLine);
        const int i = h.Walk.HyphenArrayCounter;
        if (i >= count - 1) break;
        if (Entries[i].TimePosition <= NewTimePosition && NewTimePosition < Entries[i + 1].TimePosition) break;
    }
    h.CurrentHyphen = h.Walk.HyphenArrayCounter;
    Apply(h, LyricsLineLength);
    return h;
}

TLyricsHighlight HighlightOfEntry(const AHyphens& Entries, int Elements, int CurrentHyphen,
                                  const QVector<int>& MemoLineLengths, const QVector<int>& LyricsLineLength,
                                  int LyricsSpotLine) {
    TLyricsHighlight h;
    const int count = qMin<int>(Elements, Entries.size());
    h.CurrentHyphen = CurrentHyphen;
    if (count <= 0 || MemoLineLengths.size() < 3) return h;
    h.Changed = true;
    // The loop steps at least once, so CurrentHyphen -1 and 0 both end the walk on entry 0.
    // CurrentHyphen is reported as passed, even when the walk stopped early at count - 1.
    do {
        h.Walk.Step(Entries, MemoLineLengths, LyricsSpotLine);
    } while (h.Walk.HyphenArrayCounter < CurrentHyphen && h.Walk.HyphenArrayCounter < count - 1);
    Apply(h, LyricsLineLength);
    return h;
}
