#include "formats/LRCFile.h"


QString LRCTimeTag(int TimeMs) {
    // Below 100 minutes these are the first eight characters of the time text (TimeToMTC).
    const int t = qMax(0, TimeMs);
    return QStringLiteral("%1:%2.%3")
        .arg(t / 60000, 2, 10, QLatin1Char('0'))
        .arg(t / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(t % 1000 / 10, 2, 10, QLatin1Char('0'));
}

namespace {

QString LineTag(int TimeMs) { return u'[' + LRCTimeTag(TimeMs) + u']'; }
QString WordTag(int TimeMs) { return u'<' + LRCTimeTag(TimeMs) + u'>'; }

// The line tag of a first entry that lies before 50 ms.
const QString EarliestTag = QStringLiteral("[00:00.01]");

}  // namespace

QStringList LRCFileLines(const AHyphens& Entries, int Elements, bool LineMode, const TLRCTags& Tags) {
    const int n = qMin<int>(Elements, Entries.size());
    if (n < LRCMinimumElements) return {};
    auto T = [&](int i) { return Entries[i].TimePosition; };
    auto text = [&](int i) -> const QString& { return Entries[i].Text; };
    auto isBreak = [&](int i) { return IsLineBreak(Entries[i]); };

    QStringList lines;
    if (!Tags.Title.isEmpty()) lines.append(QStringLiteral("[ti:") + Tags.Title + u']');
    if (!Tags.Artist.isEmpty()) lines.append(QStringLiteral("[ar:") + Tags.Artist + u']');
    if (!Tags.Album.isEmpty()) lines.append(QStringLiteral("[al:") + Tags.Album + u']');
    lines.append(QStringLiteral("[by:Sonovale]"));
    lines.append(QStringLiteral("[ve:V2.20]"));

    // The head of the lyrics: each step looks at the entry the previous ones left, and skips it
    // with the line break after it. At most six entries go, so k stays below n.
    int k = 0;
    auto skipWhenContains = [&](const QString& Needle) {
        if (Needle.isEmpty() || !text(k).contains(Needle)) return;
        ++k;
        if (isBreak(k)) ++k;
    };
    skipWhenContains(QStringLiteral("Sonovale"));
    // In the lyrics the title and artist are written with underscores for their blanks.
    skipWhenContains(QString(Tags.Title).replace(u' ', u'_'));
    skipWhenContains(QString(Tags.Artist).replace(u' ', u'_'));

    if (LineMode) {
        if (isBreak(k))
            lines.append(LineTag(T(k)));
        else
            lines.append((T(k) >= 50 ? LineTag(T(k)) : EarliestTag) + text(k));
        for (int i = k + 1; i < n; ++i) {
            if (text(i).isEmpty()) continue;
            if (isBreak(i)) {
                if (isBreak(i - 1)) lines.append(LineTag(T(i)));  // a blank line
                continue;
            }
            lines.append(LineTag(T(i)) + text(i));
        }
        return lines;
    }

    // Syllable mode: L collects the current line. Its start tag stands 50 ms before its first
    // syllable, or halfway back to the entry before when that is closer than 100 ms.
    QString L;
    if (isBreak(k))
        lines.append(LineTag(T(k)));
    else
        L = (T(k) >= 50 ? LineTag(T(k) - 50) : EarliestTag) + WordTag(T(k)) + text(k);
    for (int i = k + 1; i < n; ++i) {
        if (text(i).isEmpty()) continue;
        if (isBreak(i)) {
            if (L.isEmpty()) {
                lines.append(LineTag(T(i)));
                continue;
            }
            // Closed halfway between the line break and the entry after it (the sentinel after
            // the last one).
            const int next = i + 1 < Entries.size() ? T(i + 1) : T(i);
            lines.append(L + WordTag(T(i) + (next - T(i)) / 2));
            L.clear();
            continue;
        }
        if (L.isEmpty()) {
            const int d = T(i) - T(i - 1);
            L = LineTag(d > 99 ? T(i) - 50 : T(i) - d / 2);
        }
        L += WordTag(T(i)) + text(i);
    }
    if (!L.isEmpty()) lines.append(L);
    return lines;
}

QString ProposedLRCFileName(const QString& AudioFileName) {
    return AudioFileName.left(qMax<qsizetype>(0, AudioFileName.size() - 4)) + QStringLiteral(".lrc");
}
