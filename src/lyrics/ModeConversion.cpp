/*
 * Joins syllable-wise entries into one entry per lyric line for line mode, and supplies the
 * messages shown around such a switch. The entries are read once in order. Syllables are collected
 * into a line until a break entry, and each finished line and its break are written through an
 * append helper that keeps times from going backwards. The sentinel is then added and the time
 * texts are rebuilt.
 */
#include "lyrics/ModeConversion.h"

#include <algorithm>

#include "formats/TimedLines.h"

TLineJoinResult JoinSyllablesIntoLines(const AHyphens& Entries, int Elements, int SongLength) {
    TLineJoinResult r;
    const int n = std::min(Elements, int(Entries.size()));
    if (n <= 0 || EntriesAreLineWise(Entries, n)) return r;
    bool anyBreak = false;
    // Only entries 0 to n-2 are checked: a break that is the very last entry does not count, and
    // with no break at all the entries are left unchanged.
    for (int i = 0; i < n - 1 && !anyBreak; ++i) anyBreak = IsLineBreak(Entries[i]);
    if (!anyBreak) return r;

    AHyphens out;
    out.reserve(n + 1);
    // Every entry is placed no earlier than the one before it: the highlighting searches the
    // times in array order.
    auto append = [&out](const QString& Text, int Time) {
        THyphens e;
        e.Text = Text;
        // A time earlier than the previous entry's is raised to that entry's time.
        e.TimePosition = out.isEmpty() ? Time : std::max(Time, out.last().TimePosition);
        out.append(e);
    };

    int start = 0;
    if (IsLineBreak(Entries[0])) {
        append(LineBreakText(), Entries[0].TimePosition);
        start = 1;
    }
    QString line;  // the text of the current lyric line so far
    int lineTime = 0;
    for (int i = start; i < n; ++i) {
        const THyphens& e = Entries[i];
        if (IsLineBreak(e)) {
            if (!line.isEmpty()) {
                append(line, lineTime);
                // 10 ms after the line's start, but not after the next entry's own time.
                int breakTime = lineTime + 10;
                // For a line at 1000 ms, a next line at 2000 gives a break at 1010 and one at 1005
                // gives 1005; an earlier next time is raised back to 1000 by append.
                if (i + 1 < n) breakTime = std::min(breakTime, Entries[i + 1].TimePosition);
                append(LineBreakText(), breakTime);
            } else {
                append(LineBreakText(), e.TimePosition);  // a blank line
            }
            line.clear();
        } else {
            // The line takes the time of its first syllable.
            if (line.isEmpty()) lineTime = e.TimePosition;
            line += e.Text;
        }
    }
    // A last line with no break after it gets no break entry.
    if (!line.isEmpty()) append(line, lineTime);

    // Elements excludes the sentinel appended next.
    r.Elements = int(out.size());
    out.append(MakeSentinel(SongLength));
    RebuildTimeTexts(out, r.Elements);
    r.Entries = std::move(out);
    r.Changed = true;
    return r;
}

QString LinesJoinedMessage(bool GermanLang) {
    return GermanLang ? QStringLiteral("Die vorhandenen Lyrics wurden konvertiert zu zeilenweise.")
                      : QStringLiteral("The available lyrics were converted to line wise.");
}

QString LinesNeedHyphenationMessage(bool GermanLang) {
    if (GermanLang)
        return QStringLiteral("Die vorhandenen Lyrics sind zeilenweise.\r"
                              "Bitte wechseln Sie im Bearbeiten-Modus und führen die Silbentrennung aus.\r\r"
                              "Dann beenden Sie den Bearbeitungsmodus und synchronisieren die Lyrics.");
    return QStringLiteral("The available lyrics are line wise.\r"
                          "Please enter the Edit the lyrics,\r"
                          "then hyphenate and synchronize the lyrics");
}
