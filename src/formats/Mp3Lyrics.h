#pragma once
// The lyrics and tag texts that an MP3 file carries: the ID3v2 tag (its private frame holds the
// enciphered container of timed JKT lines) and the ID3v1 tag with its Lyrics3 v2 block (plain
// lines that begin with "[mm:ss]"). Opening a file takes the container's lines first, then the
// Lyrics3 lines; these functions give the tag texts and the entries as plain values, and the main
// window shows them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "formats/TagMirrors.h"
#include "formats/TimedLines.h"
#include "lyrics/Hyphens.h"

class TID3v1;
class TID3v2;

// The main window's mirrors of the current file's tags (8-bit text), with the lyrics frames that
// an open reads and a save writes anew.
struct TMp3TagMirrors : TTagMirrors {
    QByteArray Lyrics, Sylt;
    bool operator==(const TMp3TagMirrors&) const = default;
};

// Reads the ID3v2 tag; false when the file holds none or could not be read (a file error of the
// tag class counts as no tag: the other sources of lyrics are tried all the same).
bool ReadID3v2Tag(const QString& FileName, TID3v2& Tag);
// Reads the ID3v1 tag; false when the file holds none or could not be read.
bool ReadID3v1Tag(const QString& FileName, TID3v1& Tag);

// The fourteen mirrors of the ID3v2 values (AppInfo stays as it is).
void TakeID3v2Mirrors(TMp3TagMirrors& Mirrors, const TID3v2& Tag);
// The ID3v1 values. When the container gave entries they only fill title, artist, album, year,
// comment and genre where the ID3v2 value is empty or begins with the byte 0xFF; otherwise these
// six and AppInfo are replaced by the ID3v1 values, empty ones included.
void TakeID3v1Mirrors(TMp3TagMirrors& Mirrors, const TID3v1& Tag, bool ContainerGaveEntries);

// The lines of a Lyrics3 LYR field: 8-bit text split at CR LF, LF or CR, empty lines at the start
// dropped.
QStringList Lyrics3LyricList(const QByteArray& Lyrics);

struct TLyrics3Result {
    AHyphens Entries;  // Elements entries and the sentinel, time texts built
    int Elements = 0;  // 0: no lyrics
};

// The entries of Lyrics3 lines. With LyricsSynchro a line "[m:ss]text" (the first "]" being its
// 7th to 10th character once trimmed; "[m:ss.f]" gives f milliseconds) is timed; every other line
// is placed at the song's end and then moved just before the next timed line. Every line ends
// with a line break, and neighbouring entries lie at least 4 ms apart.
TLyrics3Result ReadLyrics3Lines(const QStringList& Lines, bool LyricsSynchro, int SongLength);

// The note-name questions for Lyrics3 lyrics ("H " anywhere counts as a German chord name).
// There is no question about the mode: Lyrics3 lines are always whole lines.
QList<TReaderQuestion> Lyrics3Questions(bool UseGermanChords, const AHyphens& Entries, int Elements);

// The message for a verified container whose line Line has no readable time.
QString DamagedContainerMessage(const QString& FileName, int Line, bool GermanLang);
