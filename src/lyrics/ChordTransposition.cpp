#include "lyrics/ChordTransposition.h"

#include "lyrics/ChordNames.h"

namespace {

bool IsSeparator(QChar c) { return c == u' ' || c == u'|' || c == u':'; }

// Writes c at column At, lengthening the line with blanks when it is shorter.
void Put(QString& Line, qsizetype At, QChar c) {
    while (Line.size() <= At) Line.append(QLatin1Char(' '));
    Line[At] = c;
}

// Writes Name at column Start over an old name of OldLength columns. A longer name overwrites
// the column after it, unless the line holds a bar line: then the rest of the line moves right.
void WriteName(QString& Line, qsizetype Start, qsizetype OldLength, const QString& Name, bool HasBar) {
    for (qsizetype k = Start; k < Start + OldLength; ++k) Put(Line, k, QLatin1Char(' '));
    if (Name.isEmpty()) return;
    Put(Line, Start, Name[0]);
    if (Name.size() < 2) return;
    const qsizetype extra = Name.size() - OldLength;
    if (extra > 0 && HasBar) Line.insert(Start + 1, QString(extra, QLatin1Char(' ')));
    for (qsizetype j = 1; j < Name.size(); ++j) Put(Line, Start + j, Name[j]);
}

}  // namespace

int TransposedChordIndex(int Index, int HalbTon, const TChordSpelling& Spelling) {
    // The root moves round within its block of twelve; suffix and half stay.
    const int block = Index / ChordRootCount;
    const int root = ((Index % ChordRootCount + HalbTon) % ChordRootCount + ChordRootCount) % ChordRootCount;
    int n = block * ChordRootCount + root;
    if (Spelling.SharpChords && n < ChordHalfSize) n += ChordHalfSize;
    // Entry 1632 is "C" again, which the flat half spells alike: it may stay.
    if (Spelling.FlatChords && n > ChordHalfSize) n -= ChordHalfSize;
    return n;
}

QString TransposeChordLine(const QString& TextString, int HalbTon, const TChordSpelling& Spelling,
                           const TLineClassifier& Classifier) {
    const bool german = Classifier.UseGermanChords;
    const QStringList& table = ChordNameTable(german);
    const auto transposed = [&](int Index) { return table[TransposedChordIndex(Index, HalbTon, Spelling)]; };

    QString t = TextString + QStringLiteral("   ");
    const bool hasBar = t.contains(QLatin1Char('|'));
    qsizetype next = 0;  // where the scan for the next token begins
    for (;;) {
        while (next < t.size() && IsSeparator(t[next])) ++next;
        if (next >= t.size()) break;
        const qsizetype start = next;
        qsizetype p = start + 1;  // the column of the character that ends the token
        while (p < t.size()) {
            const QChar c = t[p];
            if (c == u' ' || c == u'|') break;
            if (c == u':' && p + 2 < t.size() && t[p + 1] == u'|' && t[p + 2] == u'|') break;
            ++p;
        }
        const QString token = t.mid(start, p - start);
        next = p + 1;
        if (token == u"/" || token == u"-" || token == u"cc") continue;

        const qsizetype slash = token.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            if (Classifier.IsChordLineText(token)) continue;
            const int index = ChordNameIndex(token, german);
            if (index < 0) continue;
            // The scan goes on behind the old name, also where a longer name overwrote that column.
            WriteName(t, start, token.size(), transposed(index), hasBar);
            continue;
        }

        const QString head = token.left(slash);
        const QString bass = token.mid(slash + 1);
        const int headIndex = ChordNameIndex(head, german);
        if (headIndex < 0) continue;
        for (qsizetype k = start; k < start + token.size(); ++k) t[k] = QLatin1Char(' ');
        const QString newHead = transposed(headIndex);
        WriteName(t, start, head.size(), newHead, hasBar);
        const qsizetype slashColumn = start + newHead.size();
        Put(t, slashColumn, QLatin1Char('/'));
        const int bassIndex = ChordNameIndex(bass, german);
        if (bassIndex >= 0) {
            const QString newBass = transposed(bassIndex);
            WriteName(t, slashColumn + 1, bass.size(), newBass, hasBar);
            p = slashColumn + 1 + newBass.size();
        } else {
            // A bass that is only a suffix ("Am/7") or "-" stays as written.
            for (qsizetype j = 0; j < bass.size(); ++j) Put(t, slashColumn + 1 + j, bass[j]);
            p = slashColumn + 1 + bass.size();
        }
        // A grown slash chord must not run into the next token.
        if (p < t.size() && t[p] != u' ') t.insert(p, QLatin1Char(' '));
        next = p + 1;
    }
    return t;
}

bool SplitChordLine(const QString& Line, const TLineClassifier& Classifier, TChordLineParts& Parts) {
    if (Classifier.IsExtChordLine(Line) > 0) {
        Parts = {QString(), Line};
        return true;
    }
    // A leading word of three characters or more ("Chorus C G"), or a permitted word that holds a
    // blank ("Solo 2: C G"); the word keeps its place and the chords their columns.
    const qsizetype blank = Line.indexOf(QLatin1Char(' '));
    if (blank < 3) return false;  // the first blank stands before column 4 (or there is none)
    const QString rest = Line.mid(blank + 1);
    if (Classifier.IsExtChordLine(rest) > 0) {
        Parts = {Line.left(blank + 1), rest};
        return true;
    }
    const QString word = Classifier.LeadingChordText(Line);
    if (word.isEmpty()) return false;
    const QString afterWord = Line.mid(word.size());
    if (Classifier.IsExtChordLine(afterWord) <= 0) return false;
    Parts = {word, afterWord};
    return true;
}

bool RederiveChordLines(AHyphens& Entries, const AHyphens& Backup, int Elements, bool LineMode, int HalbTon,
                        const TChordSpelling& Spelling, const TLineClassifier& Classifier) {
    // A backup that does not cover the entries belongs to other lyrics; nothing is derived from it.
    if (Elements <= 0 || Entries.size() < Elements || Backup.size() < Elements) return false;
    bool changed = false;
    const int first = LineMode ? 0 : 1;
    const int last = LineMode ? Elements - 1 : Elements - 2;
    for (int i = first; i <= last; ++i) {
        const QString& b = Backup[i].Text;
        if (LineMode) {
            if (IsLineBreakText(b)) continue;
        } else if (!IsLineBreakText(Backup[i - 1].Text) || !IsLineBreakText(Backup[i + 1].Text)) {
            continue;
        }
        TChordLineParts parts;
        if (!SplitChordLine(b, Classifier, parts)) continue;
        Entries[i].Text = parts.Lead + TransposeChordLine(parts.Chords, HalbTon, Spelling, Classifier);
        changed = true;
    }
    return changed;
}

AHyphens UntransposedBackup(const AHyphens& Entries, int Elements) {
    AHyphens backup(Elements + 1);
    for (int i = 0; i < Elements && i < Entries.size(); ++i) backup[i].Text = Entries[i].Text;
    if (Elements < Entries.size()) backup[Elements] = Entries[Elements];
    return backup;
}
