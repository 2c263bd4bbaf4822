#pragma once
// Switching between syllable mode and line mode with lyrics loaded: syllable-wise entries are
// joined into one entry per lyric line; line-wise entries stay as they are (they have to be
// hyphenated and synchronised again by the user).

#include <QString>

#include "lyrics/Hyphens.h"

// Whether the entries are line-wise is EntriesAreLineWise (formats/TimedLines.h), the test the
// readers use.

struct TLineJoinResult {
    bool Changed = false;  // false: the entries are line-wise already, or have no line break
    AHyphens Entries;      // Elements entries and the sentinel
    int Elements = 0;
};

// One entry per lyric line at the time of its first syllable, its texts joined as they were (a
// word-final syllable's blank becomes the blank between two words), each followed by a line-break
// entry 10 ms later (earlier when the next line starts sooner). A blank line stays a lone
// line-break entry. The times never go backwards, and the time texts are rebuilt.
TLineJoinResult JoinSyllablesIntoLines(const AHyphens& Entries, int Elements, int SongLength);

// The message after joining, and the one for line-wise lyrics after a switch to syllable mode.
QString LinesJoinedMessage(bool GermanLang);
QString LinesNeedHyphenationMessage(bool GermanLang);
