/*
 * Turns entries into editable memo text and parses edited memo lines back into entries.
 * PrintPlainText marks syllable joins with '-' and writes blanks and hyphens inside a syllable as
 * '_' and '='; CutIntoSyllables and DecodeSyllable undo that. ParsePlainText chains
 * NormalisePlainTextLines, PlainTextEntryTexts and CarryOverTimes, reporting each stage through
 * Progress so a failure message can name where it stopped. Entries are built only when the
 * carry-over reports a change.
 */
#include "lyrics/PlainTextEdit.h"

#include "lyrics/TimeCarryOver.h"
#include "lyrics/TimeText.h"

namespace {

const QChar kCR(u'\r');

// Delphi-style Trim: everything up to U+0020 goes at both ends.
QString TrimControls(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from].unicode() <= 0x20) ++from;
    while (to > from && s[to - 1].unicode() <= 0x20) --to;
    return s.mid(from, to - from);
}

// Takes text already lower-cased; three spellings are accepted.
bool IsCreditName(const QString& LowerText) {
    return LowerText == QLatin1String("sonovale") || LowerText == QLatin1String("sono vale") ||
           LowerText == QLatin1String("sono-vale");
}

// '_' stands for a blank inside a syllable and '=' for a literal hyphen.
QString DecodeSyllable(QString s) {
    for (QChar& c : s) {
        if (c == u'_')
            c = QLatin1Char(' ');
        else if (c == u'=')
            c = QLatin1Char('-');
    }
    return s;
}

}  // namespace

bool LineNeedsNormalising(const QString& Line) {
    for (QChar c : Line)
        if (c == u'\t' || c.unicode() == 0x00A0 || IsApostropheLookalike(c)) return true;
    return false;
}

QString NormaliseTextLine(const QString& Line, int TabWidth) {
    QString s = Line;
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    // p counts from 1, as the tab stops do: text after a TAB goes on at a column one past a
    // multiple of the tab width.
    for (qsizetype p = 1; p <= s.size(); ++p) {
        // With TabWidth 5 and "ab\tc", the TAB at p = 3 becomes a blank and two more are inserted
        // until p = 5, so "c" lands in column 6; a TAB already in column 5 becomes a single blank.
        // The loop bound is re-read as the string grows.
        if (s[p - 1] == u'\t') {
            s[p - 1] = QLatin1Char(' ');
            while (p % TabWidth != 0) {
                ++p;
                s.insert(p - 1, QLatin1Char(' '));
            }
        }
        if (IsApostropheLookalike(s[p - 1])) s[p - 1] = QLatin1Char('\'');
    }
    return s;
}

QStringList ShrinkBlankLineRuns(const QStringList& Lines) {
    QStringList kept;
    kept.reserve(Lines.size());
    for (const QString& line : Lines) {
        const qsizetype k = kept.size();
        // Blank means empty or blanks only, so a line holding a TAB breaks a run; five blank lines
        // in a row keep two.
        if (k >= 2 && IsBlankLine(line) && IsBlankLine(kept[k - 1]) && IsBlankLine(kept[k - 2])) continue;
        kept.append(line);
    }
    return kept;
}

QString PrintPlainText(const AHyphens& Entries, int Elements, const TPlainTextOptions& Options) {
    const int n = qMin<int>(Elements, Entries.size());
    QString t;
    for (int i = 0; i < n; ++i) {
        const QString& text = Entries[i].Text;
        // In line mode every text is copied raw, line-break entries included.
        if (Options.LineMode) {
            t += text;
            continue;
        }
        // An empty text adds nothing, not even a hyphen.
        if (text.isEmpty()) continue;
        if (IsWholeLineEntry(Entries, n, i, Options.Classifier)) {
            t += text;
            continue;
        }
        QString copy = text;
        // A blank becomes '_' except as the last character, where it marks the end of a word;
        // every '-' becomes '='.
        for (qsizetype k = 0; k < copy.size(); ++k) {
            if (copy[k] == u' ' && k != copy.size() - 1)
                copy[k] = QLatin1Char('_');
            else if (copy[k] == u'-')
                copy[k] = QLatin1Char('=');
        }
        t += copy;
        const QChar last = copy.back();
        // A '-' joins this syllable to the next, unless the syllable ends a word (blank) or a line
        // (CR), is the last entry, or comes before a line break: "Hel", "lo " print as "Hel-lo ".
        if (last != kCR && last != u' ' && i != n - 1 && !IsLineBreak(Entries[i + 1])) t += QLatin1Char('-');
    }
    return t;
}

QStringList NormalisePlainTextLines(QStringList Lines, TEditProgress& Progress) {
    Progress.Set("1b");
    // At most two blank lines in a row survive.
    QStringList kept = ShrinkBlankLineRuns(Lines);
    for (QString& line : kept) {
        Progress.Set("1c=", line);
        if (line.isEmpty() || !LineNeedsNormalising(line)) continue;
        // Tab stops fall every five columns; lines that need no change are kept as they are.
        line = NormaliseTextLine(line, 5);
    }
    return kept;
}

QStringList CutIntoSyllables(const QString& Line) {
    // Positions count from 1 here; s(p) is the p-th character.
    const QString& s = Line;
    const qsizetype len = s.size();
    const auto at = [&](qsizetype p) { return s[p - 1]; };
    QStringList out;
    qsizetype p = 0;
    // For "Hel-lo  world": "Hel" stops at the '-', which is dropped; "lo " takes the first blank;
    // the second blank becomes the prefix of " world", whose last letter is added by the p == len
    // branch.
    while (p < len) {
        QString prefix;
        ++p;
        // Of a run of blanks between two words the first ended the previous syllable; the others
        // stand in front of the next one.
        while (p < len && at(p) == u' ') {
            prefix += QLatin1Char(' ');
            ++p;
        }
        // The character after the blanks starts the syllable even when it is a '-'.
        QString syllable(at(p));
        ++p;
        while (p < len && at(p) != u' ' && at(p) != u'-') {
            syllable += at(p);
            ++p;
        }
        if (p < len) {
            if (at(p) == u' ') syllable += QLatin1Char(' ');  // a '-' between syllables is dropped
        } else if (p == len) {
            syllable += at(p);  // the line's last character, also a final '-'
        }
        // DecodeSyllable runs only after cutting, so an '=' stays inside its syllable and becomes
        // a literal '-' here.
        out.append(DecodeSyllable(prefix + syllable));
    }
    return out;
}

QStringList PlainTextEntryTexts(QStringList Lines, const TPlainTextOptions& Options, TEditProgress& Progress) {
    const QString lineBreak = LineBreakText();
    QStringList texts;
    const qsizetype count = Lines.size();
    // In line mode each non-empty line is an entry followed by a break entry, except after the
    // last line, and an empty line gives a lone break: lines "A", "", "B" give "A", CR, CR, "B".
    if (Options.LineMode) {
        Progress.Set("2a=", 2 * count);
        texts.reserve(2 * count);
        for (qsizetype i = 0; i < count; ++i) {
            const QString text = WithoutTrailingControls(Lines[i]);
            Progress.Set("2b=", i, text);
            if (text.isEmpty()) {
                texts.append(lineBreak);
                continue;
            }
            texts.append(text);
            if (i != count - 1) texts.append(lineBreak);
        }
        return texts;
    }

    Progress.Set("3a");
    texts.reserve(8 * count);
    qsizetype first = 0;
    // With TitleArtistInText, a credit line as the first line stays one whole entry with its break
    // and is not taken as the title; without that option, a credit line is only rewritten to a
    // single spelling.
    if (count > 0) {
        if (Options.TitleArtistInText) {
            if (IsCreditName(TrimControls(Lines[0]).toLower())) {
                texts.append(WithoutTrailingBlanks(Lines[0]));
                texts.append(lineBreak);
                first = 1;
            }
        } else if (IsCreditName(Lines[0].toLower())) {
            Lines[0] = QStringLiteral("Sonovale");
        }
    }
    // The next two lines are the title and the artist; each is one decoded entry unless blank, and
    // each is always followed by a break.
    if (Options.TitleArtistInText) {
        for (qsizetype i = first; i < first + 2 && i < count; ++i) {
            if (!IsBlankLine(Lines[i])) texts.append(DecodeSyllable(WithoutTrailingBlanks(Lines[i])));
            texts.append(lineBreak);
        }
        // first may now pass count; the lyric loop then does not run.
        first += 2;
    }
    for (qsizetype i = first; i < count; ++i) {
        const QString& line = Lines[i];
        Progress.Set("3d=", i, line);
        // A blank line adds only a break; the previous line's break already ended that line, so a
        // blank line between two lines shows as two breaks in a row.
        if (IsBlankLine(line)) {
            texts.append(lineBreak);
            continue;
        }
        // Lines that IsWholeLineText accepts are kept as typed, trailing blanks included; all
        // other lines are cut into syllables.
        if (IsWholeLineText(line, Options.Classifier))
            texts.append(line);
        else
            texts.append(CutIntoSyllables(WithoutTrailingBlanks(line)));
        // The last line gets no break after it, unless it is blank and so is itself a break.
        if (i != count - 1) texts.append(lineBreak);
    }
    return texts;
}

TPlainTextResult ParsePlainText(const QStringList& TrimmedLines, const TPlainTextOptions& Options,
                                const AHyphens& Old, int OldCount, int SongLength, TEditProgress& Progress) {
    const QStringList lines = NormalisePlainTextLines(TrimmedLines, Progress);
    const QStringList texts = PlainTextEntryTexts(lines, Options, Progress);
    const int n = texts.size();
    // The carry-over is one step; its marker names the entries it gives times to.
    Progress.Set(Options.LineMode ? "2c=" : "3e=", n);
    const TCarryOver carried = CarryOverTimes(Old, OldCount, texts, Options.LineMode, SongLength);
    Progress.Set("4a");
    TPlainTextResult r;
    // Without a change the result stays empty with Changed false, so the caller keeps the old
    // entries.
    if (!carried.Changed) return r;
    r.Changed = true;
    r.Elements = n;
    r.Entries.resize(n);
    // The carry-over gives one time per text, in the same order; each time text is built from its
    // time.
    for (int i = 0; i < n; ++i) {
        THyphens& e = r.Entries[i];
        e.Text = texts[i];
        e.TimePosition = carried.Times[i];
        e.MTC = TimeToMTC(e.TimePosition);
    }
    // The sentinel is appended after Elements is set, so it is not counted.
    r.Entries.append(MakeSentinel(SongLength));
    return r;
}

QString PlainTextTooLittleMessage(bool TitleArtistInText, bool GermanLang) {
    if (GermanLang) {
        if (TitleArtistInText)
            return QStringLiteral("Es ist zu wenig Text vorhanden!\r\rDa Sie die Einstellung \"Songname/Interpret im "
                                  "Text\" aktiviert haben,\rgeben Sie bitte mindestens 3 Zeilen Text ein.");
        return QStringLiteral("Es ist zu wenig Text vorhanden!\r\rEs muss mindestens 1 Zeile Text sein.");
    }
    // The minimum named here is three lines with TitleArtistInText and one line without it.
    return TitleArtistInText ? QStringLiteral("There is not enough text!\r\rAt least 3 lines of text needed.")
                             : QStringLiteral("There is not enough text!\r\rAt least one line of text needed");
}

QString PlainTextRulesQuestion(bool GermanLang) {
    if (GermanLang)
        return QStringLiteral("Formatierungsregeln zu beachten:\r\r - Erste Zeile  = Songname.\r - Zweite Zeile = "
                              "Interpret.\r - ab der dritter Zeile beginnt der Text.\r\rHaben Sie dies eingehalten?");
    return QStringLiteral("Three rules:\r\r - First line  = song name.\r\r - Second line = artist.\r - Lyrics after the "
                          "third line.\r\rDid you follow these rules?");
}

QString PlainTextFailureMessage(const QString& Marker, bool GermanLang) {
    // The marker is appended so the message shows the last progress step that was reached.
    return (GermanLang ? QStringLiteral("Fehler beim Verwalten des Textes: ") : QStringLiteral("Error processing text: ")) +
           Marker;
}
