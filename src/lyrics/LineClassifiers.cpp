/*
 * Decides whether a lyric line is a chord line, an information line or blank. ChordLineTokens cuts
 * a line into tokens, and each token is tested against chord names (IsChordName, in the note
 * naming chosen by UseGermanChords) and against the permitted-word list. ExtChordExists grades a
 * token as chord, neutral or foreign, and IsExtChordLine adds up those grades, so a line of
 * permitted words alone scores 0. CheckForChords joins the entries between line breaks into
 * display lines and tests each one, with fallbacks for a leading word. From those counts it
 * decides whether the lyrics carry chords and which accidental preset fits.
 */
#include "lyrics/LineClassifiers.h"

#include "lyrics/ChordNames.h"

namespace {

// These characters are skipped only before a token starts; inside a token only a blank, a '|' or
// the ':' of ':||' ends it.
bool IsTokenSeparator(QChar c) { return c == u' ' || c == u'|' || c == u':'; }

// Delphi-style Trim: removes every character up to U+0020 (blanks and controls) at both ends.
QStringView TrimControls(QStringView s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from].unicode() <= 0x20) ++from;
    while (to > from && s[to - 1].unicode() <= 0x20) --to;
    return s.mid(from, to - from);
}

// Only A-Z is changed, so non-ASCII letters are compared as written.
QString AsciiLower(QStringView s) {
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

QStringView TrimBlanks(QStringView s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == u' ') ++from;
    while (to > from && s[to - 1] == u' ') --to;
    return s.mid(from, to - from);
}

int Count(QStringView s, QChar c) {
    int n = 0;
    for (QChar x : s) n += (x == c);
    return n;
}

}  // namespace

// An empty view has no characters and so counts as blank.
bool IsBlankLine(QStringView TextString) {
    for (QChar c : TextString)
        if (c != u' ') return false;
    return true;
}

QStringList ChordLineTokens(QStringView TextString) {
    QStringList tokens;
    if (IsBlankLine(TextString)) return tokens;
    // Four trailing blanks end the last token, and let ":||" be looked at without bounds checks.
    const QString t = TextString.toString() + QStringLiteral("    ");
    const qsizetype n = t.size();
    qsizetype p = -1;  // the character that ended the previous token; never looked at again
    for (;;) {
        // Scanning resumes one past the character that ended the last token, so a ':' that ended a
        // token before '||' is passed over along with the bars: "C:|| G" gives "C" and "G".
        qsizetype q = p + 1;
        while (q < n && IsTokenSeparator(t[q])) ++q;
        if (q >= n) break;
        // The first character is always taken, so no token is empty; "Intro:" stays whole because
        // its ':' is not followed by '||'.
        const qsizetype start = q++;
        while (q < n) {
            const QChar c = t[q];
            if (c == u' ' || c == u'|') break;
            if (c == u':' && q + 2 < n && t[q + 1] == u'|' && t[q + 2] == u'|') break;
            ++q;
        }
        tokens.append(t.mid(start, q - start));
        p = q;
    }
    return tokens;
}

// A slash chord needs a valid head; the bass is tried alone and then behind the head's first
// letter, so "Am/7" is also tested as "A7".
bool TLineClassifier::ChordExists(const QString& Chord) const {
    if (Chord == u"/" || Chord == u"-") return true;
    const qsizetype slash = Chord.indexOf(u'/');
    if (slash >= 0) {
        const QString head = Chord.left(slash);
        const QString bass = Chord.mid(slash + 1);
        if (!IsChordName(head, UseGermanChords)) return false;
        if (IsChordName(bass, UseGermanChords)) return true;
        // A bass that is only a suffix ("Am/7", "C/9") is read with the head's first letter.
        return IsChordName(head.left(1) + bass, UseGermanChords);
    }
    return IsChordName(Chord, UseGermanChords);
}

int TLineClassifier::ExtChordExists(const QString& Chord) const {
    if (Chord == u"/" || Chord == u"-" || Chord == u"cc") return 0;
    // Slash tokens bypass the permitted-word list, so a word containing '/' passes only as a valid
    // slash chord.
    if (Chord.contains(u'/')) return ChordExists(Chord) ? 1 : -1;
    // Only the first ChordTextArrayElm words count, and never more than the list holds.
    const int words = qMin<int>(ChordTextArrayElm, ChordTextArray.size());
    for (int i = 0; i < words; ++i)
        if (Chord == ChordTextArray[i]) return 0;
    return IsChordName(Chord, UseGermanChords) ? 1 : -1;
}

bool TLineClassifier::IsChordLine(QStringView TextString) const {
    if (IsBlankLine(TextString)) return false;
    // Unlike IsExtChordLine, permitted words fail here, so "Intro C G" is a chord line only if
    // "Intro" itself passes ChordExists.
    for (const QString& token : ChordLineTokens(TextString))
        if (!ChordExists(token)) return false;
    return true;
}

int TLineClassifier::IsExtChordLine(QStringView TextString) const {
    if (IsBlankLine(TextString)) return 0;
    int chords = 0;
    for (const QString& token : ChordLineTokens(TextString)) {
        // Neutral tokens are skipped before the list search and add nothing.
        if (token == u"-" || token == u"/" || token == u"cc") continue;
        const int r = ExtChordExists(token);
        if (r < 0) return 0;
        chords += r;
    }
    return chords;
}

bool TLineClassifier::IsChordLineText(QStringView TextString) const {
    if (IsBlankLine(TextString) || ChordTextArrayElm <= 0) return false;
    const int words = qMin<int>(ChordTextArrayElm, ChordTextArray.size());
    for (int i = 0; i < words; ++i)
        // An empty word occurs nowhere, as a substring search for it finds nothing.
        if (!ChordTextArray[i].isEmpty() && TextString.contains(ChordTextArray[i])) return true;
    return false;
}

bool TLineClassifier::IsInfoLine(QStringView TextString) const {
    // Emptiness is tested after stripping all control characters, but the comparison strips only
    // blanks, so a trailing TAB stays part of the compared text.
    if (InfoTextArrayElm <= 0 || TrimControls(TextString).isEmpty()) return false;
    const QString t = AsciiLower(TextString);
    const QStringView line = TrimBlanks(t);
    const int labels = qMin<int>(InfoTextArrayElm, InfoTextArray.size());
    for (int i = 0; i < labels; ++i)
        if (line == AsciiLower(InfoTextArray[i])) return true;
    return false;
}

QString TLineClassifier::LeadingChordText(QStringView Text) const {
    const int words = qMin<int>(ChordTextArrayElm, ChordTextArray.size());
    for (int i = 0; i < words; ++i)
        if (!ChordTextArray[i].isEmpty() && Text.startsWith(ChordTextArray[i])) return ChordTextArray[i];
    return {};
}

// Text entries between line breaks are concatenated into one display line; consecutive breaks add
// no empty line, so Lines counts only non-empty lines.
TChordCheck CheckForChords(const AHyphens& Entries, int Elements, const TLineClassifier& Classifier) {
    QStringList lines;
    QString pending;
    const int count = qMin<int>(Elements, Entries.size());
    for (int i = 0; i < count; ++i) {
        if (IsLineBreak(Entries[i])) {
            if (!pending.isEmpty()) lines.append(pending);
            pending.clear();
        } else {
            pending += Entries[i].Text;
        }
    }
    if (!pending.isEmpty()) lines.append(pending);

    TChordCheck r;
    r.Lines = lines.size();
    for (const QString& line : lines) {
        const QStringView l = TrimControls(line);
        QStringView counted;
        bool chordLine = false;
        // Three tries in order: the whole line; then the rest after a first word of at least three
        // characters (indexOf gives -1 when there is no blank, failing that test); then the line
        // with its leading permitted word cut off. Only the part that passed is searched for
        // accidentals.
        if (Classifier.IsExtChordLine(l) > 0) {
            chordLine = true;
            counted = l;
        } else if (l.indexOf(u' ') >= 3) {
            // A line that begins with a word of three characters or more ("Chorus C G Am").
            const QStringView rest = l.mid(l.indexOf(u' ') + 1);
            if (Classifier.IsExtChordLine(rest) > 0) {
                chordLine = true;
                counted = rest;
            } else {
                const QString word = Classifier.LeadingChordText(l);
                if (!word.isEmpty() && Classifier.IsExtChordLine(l.mid(word.size())) > 0) {
                    chordLine = true;
                    counted = l.mid(word.size());
                }
            }
        }
        if (chordLine) {
            ++r.ChordLines;
            // Every 'b' counts as a flat, including one in a permitted word left in the counted
            // part.
            r.Flats += Count(counted, u'b');
            r.Sharps += Count(counted, u'#');
        }
    }
    // Integer division: with 10 lines, 3 chord lines are needed (3 > 2); with 4 lines, one is
    // enough (1 > 0).
    r.LyricsHaveChords = r.ChordLines > r.Lines / 5;
    // More flats than sharps picks the flat preset; a tie with any sharps picks sharps; with no
    // accidentals the preset is kept.
    if (r.Flats > r.Sharps)
        r.Preset = TChordCheck::FlatPreset;
    else if (r.Sharps > 0)
        r.Preset = TChordCheck::SharpPreset;
    return r;
}
