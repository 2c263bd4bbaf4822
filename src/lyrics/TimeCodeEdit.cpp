/*
 * Turns lyric entries into time-code lines ("mm:ss.zzz", a blank, a text part) and reads such
 * lines back into entries. Printing encodes syllable blanks and hyphens so that a trailing '-' can
 * only mean a continued word. Parsing validates every code, drops redundant blank or marker lines,
 * undoes that encoding, derives line-break times, sets the title times and keeps times in order.
 * It returns the entries followed by a sentinel, or a Stop result with a message, a line number
 * and the cleaned lines. Progress gets a short label before each step.
 */
#include "lyrics/TimeCodeEdit.h"

#include <QVector>

#include "lyrics/TimeText.h"

namespace {

constexpr int kCodeLength = 9;   // "mm:ss.zzz"
constexpr int kTextStart = 10;   // the text part follows the code and one blank

QString TooLittleMessage(bool TitleArtistInText, bool German) {
    if (German) {
        if (TitleArtistInText)
            return QStringLiteral("Es ist zu wenig Text vorhanden!\r\rDa Sie die Einstellung \"Songname/Interpret im "
                                  "Text\" aktiviert haben,\rgeben Sie bitte mindestens 3 Zeilen ein.");
        return QStringLiteral("Es ist zu wenig Text vorhanden!\r\rEs muss mindestens 1 Zeile Text sein.");
    }
    return TitleArtistInText ? QStringLiteral("There is not enough text!\r\rAt least 3 lines of text needed.")
                             : QStringLiteral("There is not enough text!\r\rAt least one line of text needed");
}

QString NumberedFormatMessage(int Number, const QString& Line, bool German) {
    return German ? QStringLiteral("Das Format des Zeitstempel ist falsch in Zeile %1:\r\r").arg(Number) + Line
                  : QStringLiteral("Format of time code in line %1 is invalid:\r\r").arg(Number) + Line;
}

QString UnnumberedFormatMessage(const QString& Line, bool German) {
    return (German ? QStringLiteral("Das Format des Zeitstempel ist falsch in folgende Zeile:\r\r")
                   : QStringLiteral("Format of time code is invalid:\r\r")) +
           Line;
}

// The part after the line's first blank is empty or blanks only (a line without a blank has none).
bool RestAfterFirstBlankIsBlank(const QString& Line) {
    // A line without any blank gives false, so a bare time code does not count as having an empty
    // text part.
    const qsizetype blank = Line.indexOf(QLatin1Char(' '));
    return blank >= 0 && IsBlankLine(QStringView(Line).mid(blank + 1));
}

// A line that stands for a line-break entry: the time code alone, a text part of blanks, or the
// marker.
bool IsBreakLine(const QString& Line) {
    // Ten characters or fewer hold at most the code and its blank, so there is no text and the
    // line counts as a break.
    if (Line.size() <= kTextStart) return true;
    const QStringView text = QStringView(Line).mid(kTextStart);
    return IsBlankLine(text) || text.contains(LineBreakMarker());
}

// Every failure returns through here with the lines as cleaned so far. Format errors carry the
// 1-based line number; too-little results carry 0.
TTimeCodeResult Stop(TTimeCodeResult::TOutcome Outcome, const QString& Message, int LineNumber,
                     const QStringList& Lines) {
    TTimeCodeResult r;
    r.Outcome = Outcome;
    r.Message = Message;
    r.LineNumber = LineNumber;
    r.MemoLines = Lines;
    return r;
}

void RemoveTrailingBlank(QString& Text) {
    if (Text.endsWith(QLatin1Char(' '))) Text.chop(1);
}

}  // namespace

bool ReadTimeCode(QStringView Line, int& Milliseconds) {
    return TimeFieldsToMilliseconds(Line, Milliseconds);
}

QStringList PrintTimeCodeText(const AHyphens& Entries, int Elements, const TTimeCodeOptions& Options) {
    const int n = qMin<int>(Elements, Entries.size());
    QStringList out;
    out.reserve(n);
    const QString blank(QLatin1Char(' '));
    // In line mode there is one output line per text entry, and a break right after a text folds
    // into its line. A break with no text before it prints as its code and a blank.
    if (Options.LineMode) {
        for (int i = 0; i < n; ++i) {
            const QString code = TimeToMTC(Entries[i].TimePosition);
            if (IsLineBreak(Entries[i])) {
                out.append(code + blank);
                continue;
            }
            out.append(code + blank + Entries[i].Text);
            if (i + 1 < n && IsLineBreak(Entries[i + 1])) ++i;  // it shares this line
        }
        return out;
    }

    const QString marker = blank + LineBreakMarker();
    QVector<char> kind;  // 'b' line break, 'w' whole line, 's' syllable
    kind.reserve(n);
    for (int i = 0; i < n; ++i) {
        const THyphens& e = Entries[i];
        // Entries with empty text print nothing in syllable mode, so they vanish on the round
        // trip.
        if (e.Text.isEmpty()) continue;
        const QString code = TimeToMTC(e.TimePosition);
        if (IsLineBreak(e)) {
            out.append(code + marker);
            kind.append('b');
        } else if (IsWholeLineEntry(Entries, n, i, Options.Classifier)) {
            out.append(code + blank + e.Text);
            kind.append('w');
        } else {
            // Inner blanks become '_' and the syllable's own hyphens become '~', leaving an
            // appended '-' as the only sign of a continued word: "Hel" prints as "Hel-", "lo " as
            // "lo ", and "rock n" as "rock_n-".
            QString copy = e.Text;
            for (qsizetype k = 0; k < copy.size(); ++k) {
                if (copy[k] == u' ' && k != copy.size() - 1)
                    copy[k] = QLatin1Char('_');
                else if (copy[k] == u'-')
                    copy[k] = QLatin1Char('~');
            }
            if (!copy.endsWith(QLatin1Char(' '))) copy += QLatin1Char('-');
            out.append(code + blank + copy);
            kind.append('s');
        }
    }
    // A syllable that ends its lyric line has no trailing blank, yet it does not continue a word.
    for (qsizetype j = 0; j + 1 < out.size(); ++j)
        if (kind[j] == 's' && kind[j + 1] == 'b' && out[j].endsWith(QLatin1Char('-'))) out[j].chop(1);
    return out;
}

TTimeCodeResult ParseTimeCodeText(const QStringList& Input, const TTimeCodeOptions& Options, TEditProgress& Progress) {
    const bool de = Options.GermanLang;
    const int minimum = MinimumEditLines(Options.TitleArtistInText);

    Progress.Set("0");
    QStringList lines = RemoveBlankLinesAtEnds(Input);
    Progress.Set("1a");
    // The minimum applies to the lines left after blank lines at both ends are dropped.
    if (lines.size() < minimum)
        return Stop(TTimeCodeResult::TooLittleText, TooLittleMessage(Options.TitleArtistInText, de), 0, lines);
    Progress.Set("1b");

    const QString lineBreak = LineBreakText();
    QStringList texts;   // the new entries: text,
    QVector<int> times;  // time,
    QStringList codes;   // and the time text as typed

    const auto add = [&](const QString& Text, int Time, const QString& Code) {
        texts.append(Text);
        times.append(Time);
        codes.append(Code);
    };

    if (Options.LineMode) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            bool valid = false;
            // A bare code is padded to ten characters, then cut to ten. The first ':' must be at
            // index 2, the first '.' at 5, and index 9 must be a blank. "01:23.456 x" passes;
            // "1:23.456 x" fails.
            if (line.size() >= kCodeLength) {
                Progress.Set("1c=", line);
                QString copy = line;
                if (copy.size() == kCodeLength) copy += QLatin1Char(' ');
                copy.truncate(kTextStart);
                valid = copy.indexOf(QLatin1Char(':')) == 2 && copy.indexOf(QLatin1Char('.')) == 5 && copy[9] == u' ';
            }
            if (!valid)
                return Stop(TTimeCodeResult::FormatError, NumberedFormatMessage(int(i) + 1, line, de), int(i) + 1,
                            lines);
        }
        Progress.Set("2a");
        // Trailing lines are removed while the text after their first blank is empty or blank.
        while (!lines.isEmpty() && (IsBlankLine(lines.back()) || RestAfterFirstBlankIsBlank(lines.back())))
            lines.removeLast();
        // Deleting the trailing lines may leave too few; nothing after this may read lines that
        // are not there.
        if (lines.size() < minimum)
            return Stop(TTimeCodeResult::TooLittleText, TooLittleMessage(Options.TitleArtistInText, de), 0, lines);
        Progress.Set("2b=", 2 * lines.size());
        texts.reserve(2 * lines.size());
        times.reserve(2 * lines.size());
        codes.reserve(2 * lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            Progress.Set("2c=", i, line);
            int time = 0;
            if (!ReadTimeCode(line, time))
                return Stop(TTimeCodeResult::FormatError, NumberedFormatMessage(int(i) + 1, line, de), int(i) + 1,
                            lines);
            const QString code = line.left(kCodeLength);
            // A line that is only its code becomes a line break at its own time.
            if (line.size() <= kTextStart) {
                add(lineBreak, time, code);
                continue;
            }
            QString text = line.mid(kTextStart);
            ReplaceApostrophes(text);
            Progress.Set("2d=", text);
            add(text, time, code);
            // Each text line gets its line break 10 ms later: text at 5000 gets a break at 5010,
            // with a generated code.
            add(lineBreak, time + 10, TimeToMTC(time + 10));
        }
    } else {
        Progress.Set("3");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            Progress.Set("3a=", i, line);
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            // In syllable mode the code is everything before the first blank and must be exactly
            // nine characters with ':' at 2 and '.' at 5. The message omits the line number, but
            // the result carries it.
            const QStringView code = blank >= 0 ? QStringView(line).left(blank) : QStringView(line);
            const bool valid =
                code.size() == kCodeLength && code.indexOf(u':') == 2 && code.indexOf(u'.') == 5;
            if (!valid) return Stop(TTimeCodeResult::FormatError, UnnumberedFormatMessage(line, de), int(i) + 1, lines);
        }
        // At most two marker lines in a row; from the third line on a text part of blanks goes.
        {
            QStringList kept;
            kept.reserve(lines.size());
            const auto hasMarker = [](const QString& l) { return l.contains(LineBreakMarker()); };
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString& line = lines[i];
                // The first two lines are always kept. After that, a line is dropped when it and
                // the last two kept lines all contain the marker, or when its text part is blank.
                // A line of ten characters or fewer is tested as "-", which is not blank, so a
                // bare code stays.
                if (kept.size() < 2) {
                    kept.append(line);
                    continue;
                }
                Progress.Set("3b=", line);
                const QString s = line.size() > kTextStart ? line.mid(kTextStart) : QStringLiteral("-");
                const qsizetype k = kept.size();
                if ((hasMarker(line) && hasMarker(kept[k - 1]) && hasMarker(kept[k - 2])) || IsBlankLine(s)) continue;
                kept.append(line);
            }
            lines = kept;
        }
        // The text ends neither with a marker line nor with a text part of blanks.
        while (!lines.isEmpty()) {
            const QString& line = lines.back();
            Progress.Set("3c=", line);
            // Trailing lines go while they are blank, have only blanks after their first blank, or
            // contain the marker.
            if (!(IsBlankLine(line) || RestAfterFirstBlankIsBlank(line) || line.contains(LineBreakMarker()))) break;
            lines.removeLast();
        }
        // Checked again, because the filtering may have removed lines.
        if (lines.size() < minimum)
            return Stop(TTimeCodeResult::TooLittleText, TooLittleMessage(Options.TitleArtistInText, de), 0, lines);

        texts.reserve(lines.size());
        times.reserve(lines.size());
        codes.reserve(lines.size());
        // Whole chord and information lines keep their text exactly; the blank-trimming before a
        // line break is for syllables only.
        bool previousIsWholeLine = false;
        const auto endPreviousWord = [&] {
            if (!texts.isEmpty() && !previousIsWholeLine) RemoveTrailingBlank(texts.last());
        };
        const qsizetype last = lines.size() - 1;
        for (qsizetype i = 0; i <= last; ++i) {
            const QString& line = lines[i];
            Progress.Set("3d=", line);
            if (line.size() <= kTextStart || IsBlankLine(QStringView(line).mid(kTextStart))) {
                // A time code alone: a line break just after the entry before it. The first line has
                // none before it and keeps its own time.
                endPreviousWord();
                Progress.Set("3e=", line);
                int time = 0;
                QString code;
                // After an entry at 12000, a bare code becomes a break at 12010, whatever code was
                // typed.
                if (times.isEmpty()) {
                    if (!ReadTimeCode(line, time))
                        return Stop(TTimeCodeResult::FormatError, NumberedFormatMessage(int(i) + 1, line, de),
                                    int(i) + 1, lines);
                    code = line.left(kCodeLength);
                } else {
                    time = times.last() + 10;
                    code = TimeToMTC(time);
                }
                add(lineBreak, time, code);
                previousIsWholeLine = false;
                continue;
            }
            QString s = line.mid(kTextStart);
            Progress.Set("3f=", s);
            // Neighbours are judged on their raw lines. The first and the last line count as
            // having a break beyond them.
            const bool alone = (i == 0 || IsBreakLine(lines[i - 1])) && (i == last || IsBreakLine(lines[i + 1]));
            const bool wholeLine = alone && IsWholeLineText(s, Options.Classifier);
            bool isBreak = false;
            if (!wholeLine) {
                // A trailing '-' means the word continues and is removed; otherwise a blank ends
                // the word. "Hel-" becomes "Hel" and "lo" becomes "lo ". A lone "-" becomes "- "
                // because it is only one character.
                s = WithoutTrailingBlanks(s);
                if (s.endsWith(QLatin1Char('-')) && s.size() > 1)
                    s.chop(1);
                else
                    s += QLatin1Char(' ');
                ReplaceApostrophes(s);
                Progress.Set("3g=", s);
                // A marker anywhere in the text makes the entry a line break, and the syllable
                // before it loses its trailing blank.
                if (s.contains(LineBreakMarker())) {
                    endPreviousWord();
                    s = lineBreak;
                    isBreak = true;
                } else {
                    // Undoes the printing: '_' back to a blank and '~' back to '-'.
                    for (QChar& c : s) {
                        if (c == u'_')
                            c = QLatin1Char(' ');
                        else if (c == u'~')
                            c = QLatin1Char('-');
                    }
                }
            }
            const QString code = line.left(kCodeLength);
            Progress.Set("3h=", code);
            int time = 0;
            if (!ReadTimeCode(line, time))
                return Stop(TTimeCodeResult::FormatError, NumberedFormatMessage(int(i) + 1, line, de), int(i) + 1,
                            lines);
            add(s, time, code);
            previousIsWholeLine = wholeLine && !isBreak;
        }
        // The last syllable also loses its trailing blank, as before a line break.
        if (!previousIsWholeLine && !texts.isEmpty()) RemoveTrailingBlank(texts.last());
    }

    const int k = texts.size();
    bool changed = false;
    Progress.Set("4a");
    // Take title, break, artist, break, and a lyric at 15000: the times become 10, 20, 30, 14990.
    // With two breaks at 1 and 2, entry 2 goes 10 ms before entry 3. When entry 4 is the break,
    // entries 3 and 4 go 20 and 10 ms before entry 5. Setting changed makes every time text be
    // regenerated.
    if (Options.TitleArtistInText && k > 0) {
        // The song name at 10 ms, its line break at 20, the artist at 30 and the artist's line
        // break just before the first lyric entry. Entries that the parse did not make are left out.
        changed = true;
        const auto isBreak = [&](int j) { return j < k && IsLineBreakText(texts[j]); };
        QVector<int>& t = times;
        t[0] = 10;
        if (isBreak(1)) {
            t[1] = 20;
            if (isBreak(2)) {
                if (k > 3) t[2] = t[3] - 10;
            } else if (isBreak(3)) {
                t[2] = 30;
                if (k > 4) t[3] = t[4] - 10;
            } else if (isBreak(4)) {
                t[2] = 30;
                if (k > 5) {
                    t[3] = t[5] - 20;
                    t[4] = t[5] - 10;
                }
            }
        }
    }
    Progress.Set("4b");
    // A time below its predecessor becomes the predecessor's plus 10, so 5000 then 4000 gives
    // 5000, 5010. A time past SongLength is cut to it. Entry 0 is not checked here.
    for (int i = 1; i < k; ++i) {
        if (times[i] < times[i - 1]) {
            times[i] = times[i - 1] + 10;
            changed = true;
        }
        if (times[i] > Options.SongLength) {
            times[i] = Options.SongLength;
            changed = true;
        }
    }
    Progress.Set("4c");
    TTimeCodeResult r;
    r.Outcome = TTimeCodeResult::Parsed;
    r.MemoLines = lines;
    r.Elements = k;
    r.Entries.resize(k);
    for (int i = 0; i < k; ++i) {
        THyphens& e = r.Entries[i];
        e.Text = texts[i];
        e.TimePosition = times[i];
        // If any time was adjusted, every time text is regenerated. Otherwise the typed codes
        // stay, alongside the generated codes of line-mode breaks.
        e.MTC = changed ? TimeToMTC(times[i]) : codes[i];
    }
    // The sentinel follows the k parsed entries, so Entries holds one more entry than Elements.
    r.Entries.append(MakeSentinel(Options.SongLength));
    return r;
}

// The marker is appended unchanged after a language-chosen prefix.
QString TimeCodeFailureMessage(const QString& Marker, bool GermanLang) {
    return (GermanLang ? QStringLiteral("Fehler beim Verwalten des MTC-Textes: ")
                       : QStringLiteral("Error processing MTC text: ")) +
           Marker;
}
