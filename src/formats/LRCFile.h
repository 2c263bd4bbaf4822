#pragma once
// LRC files: the common text format of timed lyrics that media players show line by line. The
// program only writes them. In line mode each lyric line gets one time tag ("[mm:ss.xx]text",
// simple LRC); in syllable mode each line gets a start tag and a word tag before every syllable
// ("[mm:ss.xx]<mm:ss.xx>Hel<mm:ss.xx>lo ...", enhanced LRC), closed by a word tag halfway to the
// next entry. The file is UTF-8 with a byte-order mark, every line ended by LF (JKTFileBytes).

#include <QString>
#include <QStringList>

#include "lyrics/Hyphens.h"

// The header texts, already converted from the 8-bit tag mirrors.
struct TLRCTags {
    QString Title;
    QString Artist;
    QString Album;
};

// Fewer entries than this give no file.
inline constexpr int LRCMinimumElements = 7;

// "mm:ss.xx": the time text without its last millisecond digit (hundredths cut, not rounded).
// A negative time counts as 0; a time of 100 minutes or more keeps all its minute digits.
QString LRCTimeTag(int TimeMs);

// The lines of the file for entries 0 .. Elements-1 (the sentinel after them closes the last
// line): the header, then the timed lines. A credit line, then a title line and an artist line
// at the head of the lyrics (each with the line break after it) are left out, as the header
// carries them. Empty when there are fewer than LRCMinimumElements entries.
QStringList LRCFileLines(const AHyphens& Entries, int Elements, bool LineMode, const TLRCTags& Tags);

// The name the save dialog proposes for the audio file last chosen in the open dialog: its name
// without the last four characters (the extension), with ".lrc" appended.
QString ProposedLRCFileName(const QString& AudioFileName);
