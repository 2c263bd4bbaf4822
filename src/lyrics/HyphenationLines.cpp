/*
 * Hyphenates the memo lines one at a time: HyphenateMemoLines splits each line into blank runs and
 * words, HyphenateMemoWord cuts each word into letter runs trimmed of edge apostrophes, and
 * HyphenateRun hands each run as Windows-1252 bytes to the given hyphenator and copies its breaks
 * onto the original characters. Title and artist lines, "_Takt" lines and lines that KeepWhole
 * accepts bypass this path.
 */
#include "lyrics/HyphenationLines.h"

#include "platform/Windows1252.h"

namespace {

// Both the straight apostrophe and U+2019 count, so a word like "don’t" stays one run.
bool IsApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
bool IsRunChar(QChar c) { return c.isLetter() || IsApostrophe(c); }

QString WithoutTrailingBlanks(const QString& Text) {
    qsizetype end = Text.size();
    while (end > 0 && Text[end - 1] == QLatin1Char(' ')) --end;
    return Text.left(end);
}

// One letter run: hyphenated as 8-bit text, its breaks put into the original characters.
QString HyphenateRun(const QString& Run, const THyphenate8Bit& Hyphenate) {
    // Windows-1252 is one byte per character, so byte positions in the result line up with Run; a
    // run it cannot encode keeps no breaks.
    if (!canEncodeWindows1252(Run)) return Run;
    const QByteArray word = toWindows1252(Run);
    const QByteArray hyphenated = Hyphenate(word);
    QString out;
    out.reserve(Run.size() * 2);
    qsizetype j = 0;  // position in hyphenated
    for (qsizetype i = 0; i < Run.size(); ++i) {
        out.append(Run[i]);
        // j steps past the byte copied for Run[i]; for Run "Liebe" and result "Lie-be", after 'e'
        // (i 2) j is 3 and points at '-', which is appended and skipped.
        ++j;
        // A run holds no '-' of its own: every '-' in the result is a break.
        if (j < hyphenated.size() && hyphenated[j] == '-') {
            out.append(QLatin1Char('-'));
            ++j;
        }
    }
    return out;
}

}  // namespace

bool LineIsBlank(const QString& Text) {
    for (QChar c : Text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

QString HyphenateMemoWord(const QString& Word, const THyphenate8Bit& Hyphenate) {
    QString out;
    out.reserve(Word.size() * 2);
    qsizetype i = 0;
    while (i < Word.size()) {
        if (!IsRunChar(Word[i])) {
            out.append(Word[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < Word.size() && IsRunChar(Word[end])) ++end;
        // Apostrophes at the edges of a run are quotes or elided letters, not part of the word.
        qsizetype first = i, last = end;
        while (first < last && IsApostrophe(Word[first])) ++first;
        while (last > first && IsApostrophe(Word[last - 1])) --last;
        // Leading apostrophes, then the trimmed run, then trailing apostrophes: for "'bout" the
        // quote is copied as is and only "bout" goes to the hyphenator.
        out.append(Word.mid(i, first - i));
        out.append(HyphenateRun(Word.mid(first, last - first), Hyphenate));
        out.append(Word.mid(last, end - last));
        i = end;
    }
    return out;
}

QStringList HyphenateMemoLines(const QStringList& Lines, bool RemoveUnderscores, const THyphenate8Bit& Hyphenate,
                               const TKeepLineWhole& KeepWhole) {
    QStringList out;
    out.reserve(Lines.size());
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        if (LineIsBlank(line)) {
            out.append(QString());
            continue;
        }
        if (i < 2 || line.contains(QLatin1String("_Takt"))) {
            out.append(WithoutTrailingBlanks(line));
            continue;
        }
        if (KeepWhole && KeepWhole(line)) {
            out.append(line);
            continue;
        }
        const QString s = WithoutTrailingBlanks(line);
        qsizetype start = 0;
        while (start < s.size() && s[start] == QLatin1Char(' ')) ++start;
        QString rest = s.mid(start);
        // Underscores become blanks before the words are split, so "hal_lo" is hyphenated as two
        // separate words.
        if (RemoveUnderscores) rest.replace(QLatin1Char('_'), QLatin1Char(' '));
        QString result = s.left(start);
        qsizetype p = 0;
        while (p < rest.size()) {
            qsizetype end = p;
            // Blank runs are copied whole, so the spacing between words survives hyphenation.
            if (rest[p] == QLatin1Char(' ')) {
                while (end < rest.size() && rest[end] == QLatin1Char(' ')) ++end;
                result.append(rest.mid(p, end - p));
            } else {
                while (end < rest.size() && rest[end] != QLatin1Char(' ')) ++end;
                result.append(HyphenateMemoWord(rest.mid(p, end - p), Hyphenate));
            }
            p = end;
        }
        out.append(result);
    }
    return out;
}
