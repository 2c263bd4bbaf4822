/*
 * Reads the tag texts and the Lyrics3 lyrics of an MP3 file into plain values. The two readers
 * fill tag objects. TakeID3v2Mirrors must run before TakeID3v1Mirrors, because the ID3v1 step
 * reads what the ID3v2 step left in the mirrors to decide what it overwrites. LYR bytes become
 * lines through Lyrics3LyricList, and ReadLyrics3Lines turns those lines into entries: one text
 * and one line break per line, times made ascending in 4 ms steps, and a sentinel at the song
 * length.
 */
#include "formats/Mp3Lyrics.h"

#include <limits>

#include "formats/JKTFile.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "lyrics/LineClassifiers.h"
#include "platform/Windows1252.h"

namespace {

// The gap between a text and its line break, and the smallest distance the later passes leave
// between neighbouring entries.
constexpr int kLyrics3Step = 4;
// A time beyond this counts as no time: no song is that long, and the later steps add to it.
constexpr qint64 kLatestLyrics3Time = std::numeric_limits<int>::max() / 2;

// Cuts every character of code 0x20 or below, which covers blanks, tabs, CR and LF, from both
// ends; a text of such characters only becomes empty.
QString TrimControls(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from].unicode() <= 0x20) ++from;
    while (to > from && s[to - 1].unicode() <= 0x20) --to;
    return s.mid(from, to - from);
}

// A decimal number of digits only; -1 when the text is none (or too long to be a time).
qint64 DecimalNumber(QStringView Text) {
    // Nine digits at most keep the value below 10^9, so minutes times 60000 cannot overflow. An
    // empty part also gives -1, so "1:" and "1:05." are no time.
    if (Text.isEmpty() || Text.size() > 9) return -1;
    qint64 v = 0;
    for (QChar c : Text) {
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// The milliseconds of a time part "m:ss" or "m:ss.f"; -1 when a part is not a number.
qint64 Lyrics3Time(QStringView Part) {
    const qsizetype colon = Part.indexOf(u':');
    if (colon < 0) return -1;
    const qint64 minutes = DecimalNumber(Part.left(colon));
    const QStringView rest = Part.mid(colon + 1);
    const qsizetype point = rest.indexOf(u'.');
    const qint64 seconds = DecimalNumber(point < 0 ? rest : rest.left(point));
    const qint64 fraction = point < 0 ? 0 : DecimalNumber(rest.mid(point + 1));
    if (minutes < 0 || seconds < 0 || fraction < 0) return -1;
    // "01:05.3" gives 1*60000 + 5*1000 + 3 = 65003 ms: the digits after the point count as
    // milliseconds, not tenths, and seconds are not limited to 59.
    const qint64 t = minutes * 60000 + seconds * 1000 + fraction;
    return t > kLatestLyrics3Time ? -1 : t;
}

bool TakeV1Value(const QByteArray& Mirror) { return Mirror.isEmpty() || quint8(Mirror[0]) == 0xFF; }

}  // namespace

// Only ETagFileError is caught; the tag is then reset so that no half-read values stay in it.
bool ReadID3v2Tag(const QString& FileName, TID3v2& Tag) {
    try {
        return Tag.ReadFromFile(FileName) && Tag.Exists();
    } catch (const ETagFileError&) {
        Tag.ResetData();
        return false;
    }
}

bool ReadID3v1Tag(const QString& FileName, TID3v1& Tag) { return Tag.ReadFromFile(FileName) && Tag.Exists(); }

void TakeID3v2Mirrors(TMp3TagMirrors& M, const TID3v2& Tag) {
    M.Title = Tag.Title();
    M.Artist = Tag.Artist();
    M.Copyright = Tag.Copyright();
    M.Album = Tag.Album();
    M.Year = Tag.Year();
    M.Genre = Tag.Genre();
    M.Comment = Tag.Comment();
    M.Composer = Tag.Composer();
    M.Encoder = Tag.Encoder();
    M.Language = Tag.Language();
    M.Link = Tag.Link();
    M.LyrAuthor = Tag.LyrAuthor();
    M.Lyrics = Tag.Lyrics();
    M.Sylt = Tag.SYLT();
}

// Reads the ID3v2 values already in M. In the fill-gaps branch AppInfo keeps its ID3v2 value.
void TakeID3v1Mirrors(TMp3TagMirrors& M, const TID3v1& Tag, bool ContainerGaveEntries) {
    if (ContainerGaveEntries) {
        if (TakeV1Value(M.Title)) M.Title = Tag.Title();
        if (TakeV1Value(M.Artist)) M.Artist = Tag.Artist();
        if (TakeV1Value(M.Album)) M.Album = Tag.Album();
        if (TakeV1Value(M.Year)) M.Year = Tag.Year();
        if (TakeV1Value(M.Comment)) M.Comment = Tag.Comment();
        if (TakeV1Value(M.Genre)) M.Genre = Tag.Genre();
        return;
    }
    M.Title = Tag.Title();
    M.Artist = Tag.Artist();
    M.Album = Tag.Album();
    M.Year = Tag.Year();
    M.Comment = Tag.Comment();
    M.Genre = Tag.Genre();
    M.AppInfo = Tag.AppInfo();
}

// Only lines that are exactly empty are dropped at the start, so a line of blanks stays. When
// every line is empty the result is empty.
QStringList Lyrics3LyricList(const QByteArray& Lyrics) {
    QStringList lines = StringListLines(fromWindows1252(Lyrics));
    qsizetype first = 0;
    while (first < lines.size() && lines[first].isEmpty()) ++first;
    return first == 0 ? lines : lines.mid(first);
}

TLyrics3Result ReadLyrics3Lines(const QStringList& Lines, bool LyricsSynchro, int SongLength) {
    TLyrics3Result r;
    const int S = SongLength;
    if (Lines.isEmpty()) return r;
    // Each line gives at most one text and one line break, and the extra slot takes the sentinel.
    AHyphens a(2 * Lines.size() + 1);
    int n = 0;
    for (const QString& line : Lines) {
        qint64 T = S;
        QString text;
        if (!line.isEmpty()) {
            text = line;
            if (LyricsSynchro) {
                const QString tag = TrimControls(line);
                const qsizetype p = tag.indexOf(u']') + 1;  // 1-based, 0 when there is none
                // The "]" must be the 7th to 10th character, so the time part between the brackets
                // has 5 to 8 characters. "[01:05]" gives p = 7 and part "01:05"; "[01:05.3]" gives
                // p = 9 and part "01:05.3".
                if (tag.startsWith(u'[') && p >= 7 && p <= 10) {
                    text = tag.mid(p);
                    // A tagged line whose text is blank gets no text entry, only its line break.
                    text = IsBlankLine(text) ? QString() : TrimControls(text);
                    const QStringView part = QStringView(tag).mid(1, p - 2);
                    if (!part.startsWith(u"99:00")) {
                        const qint64 t = Lyrics3Time(part);
                        if (t >= 0) T = t;
                    }
                }
            }
        }
        if (!text.isEmpty()) {
            a[n].Text = text;
            a[n].TimePosition = int(T);
            ++n;
        }
        // The break follows its text by 4 ms. A line at or past S keeps its break at the same
        // time.
        if (T < S) T += kLyrics3Step;
        a[n].Text = LineBreakText();
        a[n].TimePosition = int(T);
        ++n;
    }
    a.resize(n + 1);
    // Untimed lines stand at the song's end; each goes just before the timed line that follows it.
    for (int i = n - 2; i >= 1; --i)
        if (a[i].TimePosition >= S && a[i].TimePosition > a[i + 1].TimePosition)
            a[i].TimePosition = a[i + 1].TimePosition - kLyrics3Step;
    // Trace with S = 200000: a text at S, its break at S, then a timed text at 10000 and its break
    // at 10004. The loop above moved the first break to 9996. This loop gives the first text 9996
    // too, and the next one makes the times 9996, 10000, 10004, 10008.
    for (int i = 1; i < n; ++i)
        if (a[i - 1].TimePosition > a[i].TimePosition - kLyrics3Step && a[i - 1].TimePosition >= S)
            a[i - 1].TimePosition = a[i].TimePosition;
    for (int i = 1; i < n; ++i)
        a[i].TimePosition = qMax(a[i].TimePosition, a[i - 1].TimePosition + kLyrics3Step);
    RemoveBlanksBeforeLineBreaks(a, n);
    a[n] = MakeSentinel(S);
    // Walking backwards lets a whole run of line breaks step back from its last member, so each
    // stands 4 ms before the following break or the sentinel.
    for (int i = n - 1; i >= 1; --i)
        if (IsLineBreak(a[i]) && IsLineBreak(a[i + 1])) a[i].TimePosition = a[i + 1].TimePosition - kLyrics3Step;
    NormaliseCreditLine(a, n);
    RebuildTimeTexts(a, n);
    r.Entries = std::move(a);
    r.Elements = n;
    return r;
}

// At most one question, with the Bb check first when German chords are on. "H " is found anywhere
// in a text, unlike LyricsHaveGermanH, which wants it at the start or after a blank.
QList<TReaderQuestion> Lyrics3Questions(bool UseGermanChords, const AHyphens& Entries, int Elements) {
    const int n = qMin<int>(Elements, Entries.size());
    bool h = false;
    for (int i = 0; i < n && !h; ++i) h = Entries[i].Text.contains(QStringLiteral("H "));
    if (UseGermanChords && LyricsHaveEnglishBb(Entries, n)) return {TReaderQuestion::DisableGermanChords};
    if (!UseGermanChords && h) return {TReaderQuestion::EnableGermanChords};
    return {};
}

QString DamagedContainerMessage(const QString& FileName, int Line, bool GermanLang) {
    const QString quoted = u'"' + FileName + u'"';
    return GermanLang ? QStringLiteral("Die Lyrics im ID3v2-Tag der Datei %1 sind beschädigt (Zeile %2 hat keine lesbare "
                                       "Zeitangabe).\rEs werden die übrigen Lyrics-Quellen gelesen.")
                            .arg(quoted)
                            .arg(Line)
                      : QStringLiteral("The lyrics in the ID3v2 tag of the file %1 are damaged (line %2 has no readable "
                                       "time).\rThe other sources of lyrics are read instead.")
                            .arg(quoted)
                            .arg(Line);
}
