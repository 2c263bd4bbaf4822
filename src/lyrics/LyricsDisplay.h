#pragma once
// How the entries become the lines of the lyrics memo, and which part of which line is highlighted
// for a play position or for the entry stamped last.

#include <QStringList>
#include <QVector>

#include "lyrics/Hyphens.h"

// The memo's lines for entries 0 .. Elements-1: the joined texts split at CR, LF and CR LF, and a
// last line of 69 blanks.
QStringList LyricsDisplayLines(const AHyphens& Entries, int Elements);

// The memo's text for those lines (line breaks as LF).
QString LyricsDisplayText(const AHyphens& Entries, int Elements);

// LyricsLineLength for memo lines of the given lengths: the offset at which each line starts, a
// line break counting two characters; the last element is the end of the text less one.
QVector<int> LyricsLineStarts(const QVector<int>& MemoLineLengths);

// The state of one walk over the entries, shared by both highlighting routines.
struct TLyricsWalk {
    int CurrentLine = 0;
    int FirstVisibleLine = 0;
    int StopCol = 0;
    int HyphenArrayCounter = -1;
    int RememberedLine = 0;
    int RememberedTop = 0;
    int RememberedLength = 0;

    // Steps onto the next entry.
    void Step(const AHyphens& Entries, const QVector<int>& MemoLineLengths, int LyricsSpotLine);
};

// What the memo is told after a walk.
struct TLyricsHighlight {
    bool Changed = false;     // false: the routine did nothing (no lyrics or a memo under 3 lines)
    int CurrentHyphen = -1;
    TLyricsWalk Walk;         // CurrentLine, FirstVisibleLine, StopCol, HyphenArrayCounter
    int MemoFirstVisibleLine = 0;
    int SelStart = 0;
    int SelLength = 0;
};

// The entry sung at NewTimePosition and its highlight.
TLyricsHighlight HighlightAtPosition(const AHyphens& Entries, int Elements, int NewTimePosition,
                                     const QVector<int>& MemoLineLengths, const QVector<int>& LyricsLineLength,
                                     int LyricsSpotLine);

// The highlight of entry CurrentHyphen (never past the last real entry).
TLyricsHighlight HighlightOfEntry(const AHyphens& Entries, int Elements, int CurrentHyphen,
                                  const QVector<int>& MemoLineLengths, const QVector<int>& LyricsLineLength,
                                  int LyricsSpotLine);
