/*
 * Converts between lyric entries and timed text lines of the form "mm:ss.zzz text": a time text,
 * one separator, then the text. WriteTimedLines gives one line per entry, writes line breaks as
 * the marker and marks word continuations with a trailing dash. ReadTimedLines reverses this under
 * a set of rules: JKTFileRules undoes what the writer added, and TimedLyricLineRules is the second
 * set. After reading, the entries are made ascending and closed by a sentinel at the song length,
 * and their time texts are rebuilt. The remaining functions inspect the entries for the questions
 * asked after reading.
 */
#include "formats/TimedLines.h"

#include "lyrics/LineClassifiers.h"
#include "lyrics/TimeText.h"

namespace {

// The text of a line starts at its eleventh character (after "mm:ss.zzz" and one separator).
constexpr int kTextStart = 10;
const QChar kNoBreakSpace(0x00A0);

bool IsMarker(QStringView text) { return text == LineBreakMarker(); }

// "-" .. "-----", each with or without one blank before and one blank after.
bool IsDashText(QStringView t) {
    // "-", " --- " and "-- " count as dash texts; "------" and "  -" (two blanks) do not.
    qsizetype from = 0, to = t.size();
    if (from < to && t[from] == u' ') ++from;
    if (to > from && t[to - 1] == u' ') --to;
    const qsizetype dashes = to - from;
    if (dashes < 1 || dashes > 5) return false;
    for (qsizetype i = from; i < to; ++i)
        if (t[i] != u'-') return false;
    return true;
}

// "Hel-" loses its dash either way. "a--" becomes "a-" after a writer dash; without one "end--"
// stays and "end-" becomes "end". A lone "-" is kept.
void JKTFileDashes(QString& t, bool WriterAddedDash) {
    if (t == u"-" || !t.endsWith(u'-')) return;
    // Where the writer appended a continuation dash, that one dash goes whatever the text holds;
    // elsewhere a text with "--" in it is taken as it stands.
    if (WriterAddedDash || !t.contains(QStringLiteral("--"))) t.chop(1);
}

// "word-" becomes "word"; "ab---" becomes "ab-=" and "ab--x" becomes "ab-=x". Dash-only texts such
// as " - " stay as they are.
void TimedLineDashes(QString& t) {
    if (IsDashText(t)) return;
    const qsizetype L = t.size();
    // 0-based: the first "--" begins at L-3, i.e. the text ends in "--" and one more character.
    if (L >= 3 && t.indexOf(QStringLiteral("--")) == L - 3) {
        if (t.endsWith(u'-')) t.chop(1);
        t[L - 2] = u'=';
    } else if (t.endsWith(u'-')) {
        t.chop(1);
    }
}

bool EndsWithBlank(const QString& s) { return !s.isEmpty() && s.back() == u' '; }

QString AsciiLower(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

}  // namespace

QStringList WriteTimedLines(const AHyphens& Entries, int Elements) {
    const int n = qMin<int>(Elements, Entries.size());
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i) {
        const THyphens& e = Entries[i];
        QString x;
        if (IsLineBreak(e)) {
            x = LineBreakMarker();
        } else if (!e.Text.isEmpty()) {
            x = e.Text;
            // A trailing dash says that the next entry continues the word. It is not added after a
            // text ending in a blank, on the last entry, or before a line break.
            const bool continues = !EndsWithBlank(e.Text) && i != n - 1 && !IsLineBreak(Entries[i + 1]);
            if (continues) x += u'-';
        }
        lines.append(TimeToMTC(e.TimePosition) + u' ' + x);
    }
    // Before a line break a word ends, so a final dash there is dropped, unless the text begins
    // with a dash (a dash standing for itself).
    for (int k = 1; k < lines.size(); ++k) {
        // The marker is looked for anywhere in the text part of line k, not only as the whole
        // text.
        if (!QStringView(lines[k]).mid(qMin<qsizetype>(kTextStart, lines[k].size())).contains(LineBreakMarker()))
            continue;
        QString& prev = lines[k - 1];
        const bool beginsWithDash = prev.size() > kTextStart && prev[kTextStart] == u'-';
        // The first pass never adds a dash before a line break, so this drops a dash that the
        // entry's own text ended with: "go-" becomes "go", while "00:01.000 -" keeps its dash.
        if (prev.endsWith(u'-') && !beginsWithDash) prev.chop(1);
    }
    return lines;
}

// Only the n entries are rebuilt; the sentinel's time text is left as it is.
void RebuildTimeTexts(AHyphens& Entries, int Elements) {
    const int n = qMin<int>(Elements, Entries.size());
    for (int i = 0; i < n; ++i) Entries[i].MTC = TimeToMTC(Entries[i].TimePosition);
}

// Only one blank is cut, from a text before a line break and from the last entry.
void RemoveBlanksBeforeLineBreaks(AHyphens& Entries, int Elements) {
    const int n = qMin<int>(Elements, Entries.size());
    for (int i = 1; i < n; ++i)
        if (IsLineBreak(Entries[i]) && EndsWithBlank(Entries[i - 1].Text)) Entries[i - 1].Text.chop(1);
    if (n > 0 && EndsWithBlank(Entries[n - 1].Text)) Entries[n - 1].Text.chop(1);
}

// Only entry 0 is looked at. "SONO VALE" and "sono-vale" both become "Sonovale", with ASCII case
// ignored.
void NormaliseCreditLine(AHyphens& Entries, int Elements) {
    if (Elements <= 0 || Entries.isEmpty()) return;
    const QString first = AsciiLower(Entries[0].Text);
    if (first == u"sonovale" || first == u"sono vale" || first == u"sono-vale") Entries[0].Text = QStringLiteral("Sonovale");
}

// The default rule values, which JKT files are read with.
TTimedLineRules JKTFileRules() { return {}; }

TTimedLineRules TimedLyricLineRules() {
    TTimedLineRules r;
    r.MinimumStep = 10;
    r.LineBreakAfterLine = 10;
    r.LineBreakRunStep = 10;
    r.SkipBlankTexts = true;
    r.RemoveNoBreakSpaces = true;
    r.DropTrailingLineBreaks = true;
    r.Dashes = TTimedLineRules::TimedLineDashes;
    return r;
}

TTimedLinesResult ReadTimedLines(const QStringList& Lines, bool LineMode, int SongLength,
                                 const TTimedLineRules& Rules) {
    TTimedLinesResult r;
    // Every line gives at most one entry (a line-mode line and its line break take two lines).
    AHyphens a(Lines.size() + 1);
    int n = 0;
    QString accumulator;
    int lineStart = -1;

    for (int k = 0; k < Lines.size(); ++k) {
        const QString& line = Lines[k];
        // A line of ten characters or fewer holds no text after its time, so it gives no entry.
        if (line.size() <= kTextStart) continue;
        QString t = line.mid(kTextStart);
        if (Rules.SkipBlankTexts && IsBlankLine(t)) continue;
        if (IsMarker(t)) t = LineBreakText();
        if (Rules.RemoveNoBreakSpaces) t.remove(kNoBreakSpace);
        if (Rules.Dashes == TTimedLineRules::JKTFileDashes) {
            // Mirrors the writer: it adds a dash unless the entry is the last or a line break follows.
            const bool writerAddedDash =
                k + 1 < Lines.size() && !IsMarker(QStringView(Lines[k + 1]).mid(qMin<qsizetype>(kTextStart, Lines[k + 1].size())));
            JKTFileDashes(t, writerAddedDash);
        } else {
            TimedLineDashes(t);
        }
        // The time is read from the whole line. NoTime lines are skipped. Any other failure stops
        // reading, with BadLine set to the 1-based line number and Ok not set.
        const TMTCValue time = MTCToTime(line);
        if (time.Result == TMTCValue::NoTime) continue;
        if (!time.IsTime()) {
            r.BadLine = k + 1;
            return r;
        }
        const int ms = time.Milliseconds;

        // In syllable mode every line becomes its own entry.
        if (!LineMode) {
            a[n].Text = t;
            a[n].TimePosition = ms;
            ++n;
            continue;
        }
        // In line mode the first piece of a line fixes lineStart and the entry's time.
        if (accumulator.isEmpty()) {
            lineStart = ms;
            a[n].TimePosition = ms;
        }
        // Pieces are joined without a separator, so "Hel" and "lo" give "Hello".
        if (!IsLineBreakText(t)) {
            accumulator += t;
        } else {
            // Example with TimedLyricLineRules: "00:01.000 Hel", "00:01.500 lo" and then a marker
            // at 00:02.000 give "Hello" at 1000 with its line break at 1010, not at 2000.
            if (!IsBlankLine(accumulator)) {
                a[n].Text = accumulator;
                ++n;
                a[n].TimePosition = lineStart + Rules.LineBreakAfterLine;
            }
            accumulator.clear();
            a[n].Text = LineBreakText();
            ++n;
        }
    }
    // A last line without a closing marker is still kept.
    if (LineMode && !IsBlankLine(accumulator)) {
        a[n].Text = accumulator;
        ++n;
    }
    if (Rules.DropTrailingLineBreaks)
        while (n > 0 && IsLineBreak(a[n - 1])) --n;
    a.resize(n + 1);

    // Each entry is pushed to at least MinimumStep after the one before it. With a step of 10,
    // times 1000, 1000, 995 become 1000, 1010, 1020.
    for (int i = 1; i < n; ++i)
        if (a[i].TimePosition < a[i - 1].TimePosition + Rules.MinimumStep)
            a[i].TimePosition = a[i - 1].TimePosition + Rules.MinimumStep;
    RemoveBlanksBeforeLineBreaks(a, n);

    a[n] = MakeSentinel(SongLength);
    // A run of line breaks is moved up to the entry that follows it, so that the display turns the
    // lines over just before the next one is sung.
    for (int i = n - 1; i >= 1; --i)
        if (IsLineBreak(a[i]) && IsLineBreak(a[i + 1])) a[i].TimePosition = a[i + 1].TimePosition - Rules.LineBreakRunStep;
    NormaliseCreditLine(a, n);
    RebuildTimeTexts(a, n);

    r.Ok = true;
    r.Entries = std::move(a);
    r.Elements = n;
    return r;
}

// A leading line break is skipped. After that every text entry must be followed at once by a line
// break, but the last entry is never checked. So text, break, text is line-wise; text, text is
// not; and no entries at all count as line-wise.
bool EntriesAreLineWise(const AHyphens& Entries, int Elements) {
    const int n = qMin<int>(Elements, Entries.size());
    int i = (n > 0 && IsLineBreak(Entries[0])) ? 1 : 0;
    while (i < n - 1) {
        if (IsLineBreak(Entries[i]))
            i += 1;
        else if (IsLineBreak(Entries[i + 1]))
            i += 2;
        else
            return false;
    }
    return true;
}

// The blank after "Bb" is required, so "Bb" at the very end of a text is not found.
bool LyricsHaveEnglishBb(const AHyphens& Entries, int Elements) {
    const int n = qMin<int>(Elements, Entries.size());
    for (int i = 0; i < n; ++i)
        if (Entries[i].Text.contains(QStringLiteral("Bb "))) return true;
    return false;
}

// "H " counts only at the start of a text or after a blank, so "CH " does not count.
bool LyricsHaveGermanH(const AHyphens& Entries, int Elements) {
    const int n = qMin<int>(Elements, Entries.size());
    for (int i = 0; i < n; ++i) {
        const QString& t = Entries[i].Text;
        if (t.startsWith(QStringLiteral("H ")) || t.contains(QStringLiteral(" H "))) return true;
    }
    return false;
}

// At most two questions, the mode question before the chord question. The first is asked when
// LineMode and OnlyLines differ, the second when the chord setting contradicts what the texts
// hold.
QList<TReaderQuestion> ReaderQuestions(bool LineMode, bool OnlyLines, bool UseGermanChords,
                                       const AHyphens& Entries, int Elements) {
    QList<TReaderQuestion> q;
    if (LineMode && !OnlyLines) q.append(TReaderQuestion::SwitchToSyllableMode);
    else if (!LineMode && OnlyLines) q.append(TReaderQuestion::SwitchToLineMode);
    if (UseGermanChords && LyricsHaveEnglishBb(Entries, Elements)) q.append(TReaderQuestion::DisableGermanChords);
    else if (!UseGermanChords && LyricsHaveGermanH(Entries, Elements)) q.append(TReaderQuestion::EnableGermanChords);
    return q;
}

// Sentences are separated by CR. A value outside the enum gives an empty text.
QString ReaderQuestionText(TReaderQuestion Question, bool GermanLang) {
    const QString cr = QStringLiteral("\r");
    switch (Question) {
    case TReaderQuestion::SwitchToSyllableMode:
        return GermanLang ? QStringLiteral("Die Lyrics in diesem MP3 wurde silbenweise synchronisiert") + cr +
                                QStringLiteral("Unter \"Optionen\" haben sie aber \"Lyrics zeilenweise bearbeiten\" eingestellt.") +
                                cr + cr +
                                QStringLiteral("Soll die Einstellung auf \"Lyrics silbenweise bearbeiten\" umgestellt werden?")
                          : QStringLiteral("The Lyrics in this MP3 are synchronized hyphen wise") + cr +
                                QStringLiteral("Under \"Options\" you have selected \"edit lyrics line wise\".") + cr + cr +
                                QStringLiteral("Should this option be changed to \"edit lyrics hyphen wise\"?");
    case TReaderQuestion::SwitchToLineMode:
        return GermanLang ? QStringLiteral("Die Lyrics in diesem MP3 wurde zeilenweise synchronisiert.") + cr +
                                QStringLiteral("Unter \"Optionen\" haben sie aber \"Lyrics silbenweise bearbeiten\" eingestellt.") +
                                cr + cr +
                                QStringLiteral("Soll die Einstellung auf \"Lyrics zeilenweise bearbeiten\" umgestellt werden?")
                          : QStringLiteral("The Lyrics in this MP3 are synchronized line wise") + cr +
                                QStringLiteral("Under \"Options\" you have selected \"edit lyrics hyphen wise\".") + cr + cr +
                                QStringLiteral("Should this option be changed to \"edit lyrics line wise\"?");
    case TReaderQuestion::DisableGermanChords:
        return GermanLang ? QStringLiteral("Es wurde \"Bb\" in die Akkorde gefunden.") + cr +
                                QStringLiteral("Unter \"Optionen\" haben sie aber \"Akkorde in deutsche Schreibweise\" eingestellt.") +
                                cr + cr + QStringLiteral("Soll die Einstellung ausgeschaltet werden?")
                          : QStringLiteral("\"Bb\" chords were found (not a german chord name)!") + cr +
                                QStringLiteral("Under \"Options\" you have selected \"use german chord names\".") + cr + cr +
                                QStringLiteral("Should this option be disabled?");
    case TReaderQuestion::EnableGermanChords:
        return GermanLang ? QStringLiteral("Es wurde \"H\" in die Akkorde gefunden.") + cr +
                                QStringLiteral("Unter \"Optionen\" haben sie aber \"Akkorde in deutsche Schreibweise\" nicht eingeschaltet.") +
                                cr + cr + QStringLiteral("Soll die Einstellung eingeschaltet werden?")
                          : QStringLiteral("\"H\" chords were found (a german chord name)!") + cr +
                                QStringLiteral("Under \"Options\" you have not selected \"use german chord names\".") + cr + cr +
                                QStringLiteral("Should this option be enabled?");
    }
    return {};
}

QString NoLyricsFoundText(bool GermanLang) {
    return GermanLang ? QStringLiteral("Keine Lyrics gefunden ...") : QStringLiteral("No lyrics found ...");
}
