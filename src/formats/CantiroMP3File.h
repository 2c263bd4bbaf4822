#pragma once
// Saving the lyrics into the MP3 file of the song ("Cantiro-MP3"). The ID3v1 tag gets a Lyrics3 v2
// block whose lyrics are one plain line per lyric line ("[mm:ss]" + text + CR LF); the ID3v2 tag
// gets the tag texts and, in its private frame, the lyrics container of the JKT lines. Without
// lyrics the tag texts alone are written (or both tags removed when the dialog's texts are empty).
//
// The target file is changed through one work copy beside it (TFileWorkCopy): the copy starts as
// the open audio file (another target) or the target itself, both tags are written into it, and it
// takes the target's place only when complete. Any failure leaves the target as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "formats/LyricsContainer.h"
#include "formats/TagMirrors.h"
#include "lyrics/Hyphens.h"

class TID3v1;
class TID3v2;

// The Lyrics3 APP field of a file whose tags carry no application text of their own (37 bytes).
extern const QByteArray CantiroCreditText;

// "[mm:ss]" for a line starting at TimeMs: whole seconds rounded to the nearest, a half to the
// even one (1500 ms gives 2, 2500 ms gives 2). With KorgPaX (the option for the Korg Pa
// keyboards) no line starts before second 1. A negative time counts as 0.
QByteArray Lyrics3TimePrefix(int TimeMs, bool KorgPaX);

// The Lyrics3 lyrics of entries 0 .. Elements-1: one line per lyric line, its prefix taken from its
// first entry with text (or its line break), syllables joined as they are. Empty when no entry is a
// line break: the file's ID3v1 tag and Lyrics3 block then stay as they are.
QByteArray Lyrics3Text(const AHyphens& Entries, int Elements, bool KorgPaX);

// Sets the ID3v1 texts of a save: title, artist, album, year, comment, the genre's number and the
// application text (the credit text when the mirror is empty). The other values stay.
void SetCantiroID3v1Values(TID3v1& Tag, const TTagMirrors& Mirrors);
// Sets the twelve ID3v2 texts of a save and empties the synchronised lyrics and the container.
void SetCantiroID3v2Values(TID3v2& Tag, const TTagMirrors& Mirrors);

// What a lyrics save writes, made before any file is touched.
struct TCantiroLyrics {
    QByteArray Lyrics3Text;  // empty: the ID3v1 tag is left as it is
    QStringList JKTLines;    // the lines of the JKT line writer, one per entry
    TLyricsContainerStatus ContainerStatus = TLyricsContainerStatus::NoLines;
    QByteArray Container;    // the private frame's value; empty when no line has text
    // False when the container cannot be made (first line too long, no configuration): nothing
    // may be saved then, or the file would lose its lyrics.
    bool CanSave() const {
        return ContainerStatus == TLyricsContainerStatus::Built || ContainerStatus == TLyricsContainerStatus::NoLines;
    }
};
TCantiroLyrics MakeCantiroLyrics(const AHyphens& Entries, int Elements, bool KorgPaX,
                                 const TLyricsContainerConfig& Config = LyricsContainerConfig());

struct TCantiroFileContent {
    TTagMirrors Tags;
    bool TagsOnly = false;   // a save without lyrics: fresh tags of the texts, or none
    QByteArray Lyrics3Text;  // lyrics save: empty leaves the ID3v1 tag and block as they are
    QByteArray Container;    // lyrics save: the container (empty: none)
};

struct TCantiroFileResult {
    bool Saved = false;        // the target holds the new file
    bool ID3v1Failed = false;  // the ID3v1 tag could not be written; the rest was saved
    bool ID3v2Failed = false;  // the ID3v2 tag could not be written; the rest was saved
    QString Error;             // why nothing was saved (names the file and the system's reason)
};

// Writes Content into Target through a work copy of CopyFrom (the open audio file when the target
// is another file that is to be replaced, else the target itself). Never throws.
TCantiroFileResult WriteCantiroFile(const QString& CopyFrom, const QString& Target, const TCantiroFileContent& Content);

// A save that wrote nothing: the target is as it was. What() names the file and the reason.
class ECantiroSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
