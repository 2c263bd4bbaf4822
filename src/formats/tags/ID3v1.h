#pragma once
// The ID3v1 tag (the 128-byte record at the end of an MP3 file) with the Lyrics3 v2 block that
// may stand in front of it. The program keeps its plain tag texts there and, in the block's LYR
// field, its timed lyric lines ("[mm:ss]text" CR LF per line).
//
// All texts are 8-bit strings in the program's code page, stored byte for byte. Every file error
// becomes a false result; nothing here throws. A save or removal rewrites the file through a
// copy that takes the file's place only when complete (see TagFileRewrite.h).

#include <QByteArray>
#include <QString>
#include <array>

// The 148 ID3v1 genre names: the published list (0-79) and the Winamp extensions (80-147).
extern const std::array<const char*, 148> GenreNames;

// The 128-byte tag as it stands in the file.
struct TagRecord {
    char Header[3];
    char Title[30];
    char Artist[30];
    char Album[30];
    char Year[4];
    char Comment[30];  // ID3v1.1: bytes 0-27 comment, byte 28 = 0, byte 29 = track number
    unsigned char Genre;
};
static_assert(sizeof(TagRecord) == 128);

// 2 (ID3v1.1) when comment byte 28 is 0 and byte 29 is not, or byte 28 is a blank and byte 29
// is not; otherwise 1 (ID3v1.0).
quint8 TagRecordVersionOf(const TagRecord& Tag);

class TID3v1 {
public:
    // Lyrics3 field limits.
    static constexpr int ShortFieldLimit = 250;
    static constexpr int LongFieldLimit = 99999;

    TID3v1();
    void ResetData();

    // True when the end of the file could be read, whether or not a tag is there.
    bool ReadFromFile(const QString& FileName);
    // Cuts the tag and a Lyrics3 v2 block in front of it. True when there is no tag or it was cut.
    bool RemoveFromFile(const QString& FileName);
    // Writes the current values as a new tag (and block, when due) in place of the old ones.
    bool SaveToFile(const QString& FileName);

    // Index of the genre named exactly GenreStr, 255 when there is none.
    static quint8 GetGenreID(const QByteArray& GenreStr);

    const QByteArray& AddInfo() const { return FAddInfo; }
    void SetAddInfo(const QByteArray& Value);
    const QByteArray& Album() const { return FAlbum; }
    void SetAlbum(const QByteArray& Value);
    const QByteArray& AppInfo() const { return FAppInfo; }
    void SetAppInfo(const QByteArray& Value);
    const QByteArray& Artist() const { return FArtist; }
    void SetArtist(const QByteArray& Value);
    const QByteArray& Author() const { return FAuthor; }
    void SetAuthor(const QByteArray& Value);
    const QByteArray& Comment() const { return FComment; }
    void SetComment(const QByteArray& Value);
    bool Exists() const { return FExists; }
    quint8 GenreID() const { return FGenreID; }
    void SetGenreID(quint8 Value) { FGenreID = Value; }
    QByteArray Genre() const;
    const QByteArray& Images() const { return FImages; }
    void SetImages(const QByteArray& Value);
    bool Inhibit() const { return FInhibit; }
    void SetInhibit(bool Value) { FInhibit = Value; }
    const QByteArray& Lyrics() const { return FLyrics; }
    void SetLyrics(const QByteArray& Value) { FLyrics = Value; }
    bool LyricsPresent() const { return FLyrPres; }
    void SetLyricsPresent(bool Value) { FLyrPres = Value; }
    bool LyricsSynchro() const { return FLyrSynch; }
    void SetLyricsSynchro(bool Value) { FLyrSynch = Value; }
    const QByteArray& Title() const { return FTitle; }
    void SetTitle(const QByteArray& Value);
    quint8 Track() const { return FTrack; }
    void SetTrack(quint8 Value) { FTrack = Value; }
    quint8 VersionID() const { return FVersionID; }
    const QByteArray& Year() const { return FYear; }
    void SetYear(const QByteArray& Value);

    // The Lyrics3 v2 block for the current values (empty when none is due). Values longer than
    // their field's limit are cut, in the object too.
    QByteArray BuildLyricsBlock();
    // The 128-byte record for the current values.
    TagRecord BuildTagRecord() const;

private:
    bool ReadTagAndLyrics(const QString& FileName);
    bool LyricsBlockDue() const;

    QByteArray FAddInfo;
    QByteArray FAlbum;
    QByteArray FAppInfo;
    QByteArray FArtist;
    QByteArray FAuthor;
    QByteArray FComment;
    bool FExists = false;
    quint8 FGenreID = 255;
    QByteArray FImages;
    bool FInhibit = false;
    QByteArray FLyrics;
    bool FLyrPres = false;
    bool FLyrSynch = false;
    QByteArray FTitle;
    quint8 FTrack = 0;
    quint8 FVersionID = 1;
    QByteArray FYear;
};
