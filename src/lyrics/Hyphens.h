#pragma once
// The lyric entries of a song: each a piece of text (a syllable, a whole line, a chord or
// information line, or a line break) with its time stamp.

#include <QString>
#include <QVector>

struct THyphens {
    QString MTC;              // the time as text, rebuilt from TimePosition
    qint32 TickPosition = 0;  // kept for the record layout; always 0
    qint32 TimePosition = 0;  // milliseconds from the start of the song
    QString Text;
};

// Entries 0 .. HyphenArrayElements-1 are the lyrics; the element after them is the sentinel.
using AHyphens = QVector<THyphens>;

// The text of a line-break entry: one carriage return.
inline QString LineBreakText() { return QStringLiteral("\r"); }
inline bool IsLineBreakText(const QString& Text) { return Text.size() == 1 && Text[0] == QLatin1Char('\r'); }
inline bool IsLineBreak(const THyphens& Entry) { return IsLineBreakText(Entry.Text); }

// The sentinel that follows the last real entry: a line break 5 s after the end of the song.
inline THyphens MakeSentinel(int SongLengthMs) {
    THyphens s;
    s.Text = LineBreakText();
    s.TimePosition = SongLengthMs + 5000;
    return s;
}
