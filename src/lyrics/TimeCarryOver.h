#pragma once
// Giving times to the entries parsed from edited plain text: unchanged texts keep their old times,
// a short changed stretch between unchanged neighbours is spread evenly between their times, and
// the rest gets placeholders just before the end of the song, so that it is plainly not yet timed.

#include <QStringList>
#include <QVector>

#include "lyrics/Hyphens.h"

struct TCarryOver {
    QVector<int> Times;    // one per new entry
    bool Changed = false;  // the new entries differ from the old ones and must be committed
    int FirstChange = -1;  // first index where an insertion or deletion shows, -1 when none
};

// Placeholder time of new entry Index of Count entries: the last one is SongLength - 20.
inline int PlaceholderTime(int SongLength, int Count, int Index) { return SongLength - (Count - Index) * 10 - 10; }

// Old: entries 0 .. OldCount-1 are the lyrics before editing.
TCarryOver ForwardPass(const AHyphens& Old, int OldCount, const QStringList& NewTexts, bool LineMode, int SongLength);
// Copies times back from the end of both lists and fills a short changed stretch.
void BackwardPass(TCarryOver& Result, const AHyphens& Old, int OldCount, const QStringList& NewTexts);
// Makes the times non-decreasing: a time below its predecessor becomes the predecessor's + 4.
void OrderingPass(QVector<int>& Times);

// All three steps; the ordering pass only when something changed.
TCarryOver CarryOverTimes(const AHyphens& Old, int OldCount, const QStringList& NewTexts, bool LineMode,
                          int SongLength);
