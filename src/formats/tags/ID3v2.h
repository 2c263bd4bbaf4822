#pragma once
// The ID3v2 tag at the start of an MP3 file. The program manages fifteen values of it (the tag
// texts the user sees and, in its private frame, the enciphered timed lyrics) and always writes
// an ID3v2.3.0 tag: no padding, no extended header, all flags 0.
//
// Reading understands versions 2.2, 2.3 and 2.4 and the text encodings of each; values are handed
// out as 8-bit strings in the program's code page. A save replaces only the frames the program
// manages and carries every other frame (pictures, other texts, anything unknown) into the new
// tag; a managed value that was not changed keeps its frame exactly as it was.
//
// Errors: a missing or too short file gives a false result; a file that cannot be read or
// rewritten raises ETagFileError, and the file is then left exactly as it was.

#include <QByteArray>
#include <QString>
#include <array>

#include "formats/tags/ID3v2Frames.h"
#include "formats/tags/TagFileRewrite.h"

// The owner of the program's private frame (18 printable ASCII characters).
inline constexpr char PrivOwnerId[] = "lyrics@cantiro.app";
static_assert(sizeof(PrivOwnerId) == 19);

// The managed frames; the slot order is the write order.
inline constexpr std::array<const char*, 15> FrameIDs = {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM", "TCOM",
                                                         "TENC", "TCOP", "TLAN", "WXXX", "PRIV", "SYLT", "TEXT"};

class TID3v2 {
public:
    // A tag of this size or more cannot be written: its size field holds 28 bits.
    static constexpr qint64 MaxTagSize = qint64(1) << 28;

    TID3v2();
    void ResetData();

    // True when the first 10 bytes of the file could be read, whether or not a tag is there.
    bool ReadFromFile(const QString& FileName);
    // Puts a tag of the current values in place of the file's old one. False, with the file
    // untouched, when it is missing or shorter than 10 bytes, or the tag would be too large.
    bool SaveToFile(const QString& FileName);
    // Rewrites the file without its tag. False, with the file untouched, when it is missing,
    // shorter than 10 bytes or has no tag.
    bool RemoveFromFile(const QString& FileName);

    // The tag that SaveToFile would write into FileName (header included).
    QByteArray BuildTag(const QString& FileName);

    bool Exists() const { return FExists; }
    quint8 VersionID() const { return FVersionID; }
    qint32 Size() const { return FSize; }
    const QByteArray& Title() const { return FTitle; }
    void SetTitle(const QByteArray& Value);
    const QByteArray& Artist() const { return FArtist; }
    void SetArtist(const QByteArray& Value);
    const QByteArray& Album() const { return FAlbum; }
    void SetAlbum(const QByteArray& Value);
    quint8 Track() const { return FTrack; }
    void SetTrack(quint8 Value) { FTrack = Value; }
    const QByteArray& Year() const { return FYear; }
    void SetYear(const QByteArray& Value);
    const QByteArray& Genre() const { return FGenre; }
    void SetGenre(const QByteArray& Value);
    const QByteArray& Comment() const { return FComment; }
    void SetComment(const QByteArray& Value);
    const QByteArray& Composer() const { return FComposer; }
    void SetComposer(const QByteArray& Value);
    const QByteArray& Encoder() const { return FEncoder; }
    void SetEncoder(const QByteArray& Value);
    const QByteArray& Copyright() const { return FCopyright; }
    void SetCopyright(const QByteArray& Value);
    const QByteArray& Language() const { return FLanguage; }
    void SetLanguage(const QByteArray& Value);
    const QByteArray& Link() const { return FLink; }
    void SetLink(const QByteArray& Value);
    const QByteArray& Lyrics() const { return FLyrics; }
    void SetLyrics(const QByteArray& Value);
    const QByteArray& SYLT() const { return FSYLT; }
    void SetSYLT(const QByteArray& Value);
    const QByteArray& LyrAuthor() const { return FTEXT; }
    void SetLyrAuthor(const QByteArray& Value);

    // The frames of the last tag read that a save carries unchanged.
    TID3v2Frames CarriedFrames() const;

private:
    // What one read found: the frames, the value of each slot and the frame it came from.
    struct TReadState {
        TReadState() { Source.fill(-1); }
        QString CanonicalPath;
        TID3v2Frames Frames;
        std::array<QByteArray, 15> Values;
        std::array<int, 15> Source{};         // index into Frames, -1 for none
        std::array<bool, 15> SourceManaged{};  // false: the value came from a frame kept as it is
        QVector<bool> Managed;                 // per frame: replaced by the slot's value on a save
    };

    QByteArray SlotValue(int Slot) const;
    void SetSlotValue(int Slot, const QByteArray& Value);
    void TakeFrames(const TID3v2Frames& Frames);
    static TID3v2Frame NewFrame(int Slot, const QByteArray& Value);

    bool FExists = false;
    quint8 FVersionID = 0;
    qint32 FSize = 0;
    QByteArray FTitle;
    QByteArray FArtist;
    QByteArray FAlbum;
    quint8 FTrack = 0;
    QByteArray FYear;
    QByteArray FGenre;
    QByteArray FComment;
    QByteArray FComposer;
    QByteArray FEncoder;
    QByteArray FCopyright;
    QByteArray FLanguage;
    QByteArray FLink;
    QByteArray FLyrics;
    QByteArray FSYLT;
    QByteArray FTEXT;

    TReadState FRead;
};

// The parsers of the slot contents (frame content: encoding byte first), as 8-bit values.
QByteArray ParseTextFrame(const QByteArray& Content);
quint8 ParseTrackNumber(const QByteArray& Content);
QByteArray ParseGenreText(const QByteArray& Content);
QByteArray ParseCommentText(const QByteArray& Content);
QByteArray ParseLinkText(const QByteArray& Content);
QByteArray ParsePrivText(const QByteArray& Content);
QByteArray ParseSyltText(const QByteArray& Content);
