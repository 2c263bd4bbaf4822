// Lyric entries and keyword settings as the lyrics tests write them.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <ostream>

#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"

// Readable texts in failure messages.
void PrintTo(const QString& Text, std::ostream* Out);

// The program's default keyword lists: "*" and four labels that introduce chord lines, five labels
// that mark information lines.
TLineClassifier DefaultKeywordClassifier(bool GermanChords = false);

// One entry of a test's lyrics: its text ("|" for a line break) and its time in ms.
struct TTimedText {
    const char* Text;
    int Time;
};

// The entries with their time texts, followed by the sentinel at SongLength.
AHyphens TimedEntries(std::initializer_list<TTimedText> List, int SongLength);

// "text@time" for each of the first Count entries, "|" for a line break.
QStringList DescribeEntries(const AHyphens& Entries, int Count);
