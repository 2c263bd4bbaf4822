/*
 * Builds the lyric entries and keyword settings that the lyrics tests share, and prints texts
 * readably in failure messages.
 */
#include "support/LyricsFixtures.h"

#include "lyrics/TimeText.h"

void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

TLineClassifier DefaultKeywordClassifier(bool GermanChords) {
    TLineClassifier c;
    c.UseGermanChords = GermanChords;
    c.ChordTextArray = {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"};
    c.ChordTextArrayElm = 5;
    c.InfoTextArray = {"Bridge:", "Intro:", "Refrain:", "Solo:", "Strophe:"};
    c.InfoTextArrayElm = 5;
    return c;
}

AHyphens TimedEntries(std::initializer_list<TTimedText> List, int SongLength) {
    AHyphens a;
    for (const TTimedText& e : List) {
        THyphens h;
        // A "|" becomes the line-break text, and the time also fills the MTC field through
        // TimeToMTC.
        h.Text = QByteArray(e.Text) == "|" ? LineBreakText() : QString::fromUtf8(e.Text);
        h.TimePosition = e.Time;
        h.MTC = TimeToMTC(e.Time);
        a.append(h);
    }
    // The result has one entry more than List: {"Hi",500},{"|",900} with SongLength 3000 gives
    // three entries.
    a.append(MakeSentinel(SongLength));
    return a;
}

QStringList DescribeEntries(const AHyphens& Entries, int Count) {
    QStringList out;
    // Count must not exceed the number of entries; passing the size less one leaves out the
    // sentinel.
    for (int i = 0; i < Count; ++i)
        out.append((IsLineBreak(Entries[i]) ? QStringLiteral("|") : Entries[i].Text) + QLatin1Char('@') +
                   QString::number(Entries[i].TimePosition));
    return out;
}
