/*
 * Reads, writes and removes the 128-byte ID3v1 tag at a file's end, together with the Lyrics3
 * v2.00 block that may stand in front of it. Reading takes the file's last 143 bytes, decodes the
 * fixed tag fields, then follows the block's six-digit size back to "LYRICSBEGIN" and walks its
 * id, length and value fields. Saving builds a new block (only when some field needs one) and a
 * new tag record from the current fields and rewrites the file once from the end of the audio.
 * AudioEnd decides where that end is, so removing and saving drop an old block together with its
 * tag.
 */
#include "formats/tags/ID3v1.h"

#include <cstring>
#include <optional>

#include "formats/tags/TagFileRewrite.h"

// The index in this table is the tag's genre byte; 255 means no genre, and any value from 148 to
// 255 has no name.
const std::array<const char*, 148> GenreNames = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave",
    "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock",
    // Winamp extensions
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progessive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam",
    "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet",
    "Punk Rock", "Drum Solo", "A Cappella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House",
    "Hardcore", "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap",
    "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue",
    "Salsa", "Trash Metal", "Anime", "JPop", "Synthpop"};

namespace {

constexpr qint64 TagSize = 128;
// 143 = 128 for the tag, 6 for the block size digits and 9 for "LYRICS200".
constexpr qint64 TailSize = 143;  // the tag and, in front of it, the block's size field and end marker
const QByteArray EndMarker = QByteArrayLiteral("LYRICS200");
const QByteArray StartMarker = QByteArrayLiteral("LYRICSBEGIN");

QByteArray TrimRight(const QByteArray& Value) {
    qsizetype end = Value.size();
    while (end > 0 && quint8(Value[end - 1]) <= 32) --end;
    return Value.left(end);
}

QByteArray TrimBoth(const QByteArray& Value) {
    qsizetype begin = 0;
    while (begin < Value.size() && quint8(Value[begin]) <= 32) ++begin;
    return TrimRight(Value.mid(begin));
}

QByteArray FixedField(const char* Data, int Size) { return TrimRight(QByteArray(Data, Size)); }

// A decimal number of digits only; nullopt otherwise.
std::optional<qint64> Digits(const QByteArray& Text) {
    if (Text.isEmpty()) return std::nullopt;
    qint64 n = 0;
    for (char c : Text) {
        if (c < '0' || c > '9') return std::nullopt;
        // There is no width limit here; callers pass at most 6 digits.
        n = n * 10 + (c - '0');
    }
    return n;
}

// For example ZeroPadded(42, 5) gives "00042"; a wider value is not cut.
QByteArray ZeroPadded(qint64 Value, int Width) { return QByteArray::number(Value).rightJustified(Width, '0'); }

// Where the audio ends when the tag (and a block in front of it) are cut off: the start of a
// block only when "LYRICSBEGIN" stands where its size field says and the block fits the file;
// otherwise the start of the 128-byte tag. Tail holds the file's last 143 bytes.
qint64 AudioEnd(const TReadOnlyFile& File, const QByteArray& Tail) {
    const qint64 size = File.Size();
    // In the tail the size digits take bytes 0 to 5 and the end marker bytes 6 to 14.
    if (Tail.mid(6, 9) != EndMarker) return size - TagSize;
    const std::optional<qint64> n = Digits(Tail.left(6));
    if (!n || *n < StartMarker.size() || *n > size - TailSize) return size - TagSize;
    // The size counts the block from "LYRICSBEGIN" up to its last field, not the size digits or
    // end marker: a 10000-byte file with size 000500 has the block starting at 10000 - 143 - 500 =
    // 9357.
    const qint64 start = size - TailSize - *n;
    if (File.Read(start, StartMarker.size()) != StartMarker) return size - TagSize;
    return start;
}

}  // namespace

quint8 TagRecordVersionOf(const TagRecord& Tag) {
    const char b28 = Tag.Comment[28];
    const char b29 = Tag.Comment[29];
    // A NUL at comment byte 28 followed by a non-NUL byte, or a space followed by a non-space,
    // marks a track number in byte 29 (version 2); anything else is version 1.
    if ((b28 == 0 && b29 != 0) || (b28 == ' ' && b29 != ' ')) return 2;
    return 1;
}

TID3v1::TID3v1() { ResetData(); }

void TID3v1::ResetData() {
    FTitle.clear();
    FArtist.clear();
    FAlbum.clear();
    FYear.clear();
    FComment.clear();
    FAuthor.clear();
    FImages.clear();
    FLyrics.clear();
    FExists = false;
    FInhibit = false;
    FLyrPres = false;
    FLyrSynch = false;
    FGenreID = 255;
    FTrack = 0;
    FVersionID = 1;
}

void TID3v1::SetTitle(const QByteArray& Value) { FTitle = TrimRight(Value); }
void TID3v1::SetArtist(const QByteArray& Value) { FArtist = TrimRight(Value); }
void TID3v1::SetAlbum(const QByteArray& Value) { FAlbum = TrimRight(Value); }
void TID3v1::SetAuthor(const QByteArray& Value) { FAuthor = TrimRight(Value); }
void TID3v1::SetAppInfo(const QByteArray& Value) { FAppInfo = TrimRight(Value); }
void TID3v1::SetAddInfo(const QByteArray& Value) { FAddInfo = TrimRight(Value); }
void TID3v1::SetComment(const QByteArray& Value) { FComment = TrimRight(Value).left(30); }
void TID3v1::SetYear(const QByteArray& Value) { FYear = TrimRight(Value).left(4); }
void TID3v1::SetImages(const QByteArray& Value) { FImages = TrimBoth(Value); }

// IDs from 148 up, including 255, give an empty name.
QByteArray TID3v1::Genre() const { return FGenreID < GenreNames.size() ? QByteArray(GenreNames[FGenreID]) : QByteArray(); }

quint8 TID3v1::GetGenreID(const QByteArray& GenreStr) {
    for (size_t i = 0; i < GenreNames.size(); ++i)
        if (GenreStr == GenreNames[i]) return quint8(i);
    return 255;
}

bool TID3v1::ReadFromFile(const QString& FileName) {
    ResetData();
    return ReadTagAndLyrics(FileName);
}

bool TID3v1::ReadTagAndLyrics(const QString& FileName) {
    const TReadOnlyFile file(FileName);
    // Files shorter than 143 bytes are refused even though a bare tag would fit in 128.
    if (!file.IsOpen() || file.Size() < TailSize) return false;
    const std::optional<QByteArray> tail = file.Read(file.Size() - TailSize, TailSize);
    if (!tail) return false;
    TagRecord tag;
    // The tag is the last 128 bytes of the tail, 15 bytes in.
    std::memcpy(&tag, tail->constData() + (TailSize - TagSize), TagSize);

    if (std::memcmp(tag.Header, "TAG", 3) == 0) {
        FExists = true;
        FVersionID = TagRecordVersionOf(tag);
        FTitle = FixedField(tag.Title, 30);
        FArtist = FixedField(tag.Artist, 30);
        FAlbum = FixedField(tag.Album, 30);
        FYear = FixedField(tag.Year, 4);
        // In version 2 the comment keeps only 28 bytes, because byte 28 is the NUL or space marker
        // and byte 29 the track.
        FComment = FixedField(tag.Comment, FVersionID == 2 ? 28 : 30);
        if (FVersionID == 2) FTrack = quint8(tag.Comment[29]);
        FGenreID = tag.Genre;
    }

    // The block is looked for whether or not a tag header was found; with no end marker, only the
    // tag (if any) has been read.
    if (tail->mid(6, 9) != EndMarker) return true;
    const std::optional<qint64> n = Digits(tail->left(6));
    // Size digits that are not all digits fail the read, while a size that does not fit the file
    // just means there is no block.
    if (!n) return false;
    // A size that does not reach back to a start marker inside the file is no block.
    if (*n < StartMarker.size() || *n > file.Size() - TailSize) return true;
    const std::optional<QByteArray> block = file.Read(file.Size() - TailSize - *n, *n);
    if (!block) return false;
    // The size is trusted only if it lands exactly on the start marker.
    if (!block->startsWith(StartMarker)) return true;

    const QByteArray fields = block->mid(StartMarker.size());
    qsizetype pos = 0;
    while (pos < fields.size()) {
        // A field header cut short by the block's end ends the walk.
        if (fields.size() - pos < 8) break;
        const QByteArray id = fields.mid(pos, 3);
        // Each field is a 3-byte id and a 5-digit length, then the value: "IND00002" followed by
        // "10".
        const std::optional<qint64> length = Digits(fields.mid(pos + 3, 5));
        if (!length) return false;
        pos += 8;
        // A length that runs past the block takes what is there; nothing is made up.
        const QByteArray value = fields.mid(pos, qsizetype(*length));
        pos += qsizetype(std::min<qint64>(*length, fields.size() - pos));
        if (*length == 0) continue;
        if (id == "APP") FAppInfo = value;
        else if (id == "AUT") FAuthor = value;
        else if (id == "IMG") FImages = value;
        else if (id == "INF") FAddInfo = value;
        else if (id == "LYR") FLyrics = value;
        else if (id == "EAL") { if (!FAlbum.isEmpty() && value.startsWith(FAlbum)) FAlbum = value; }
        else if (id == "EAR") { if (!FArtist.isEmpty() && value.startsWith(FArtist)) FArtist = value; }
        else if (id == "ETT") { if (!FTitle.isEmpty() && value.startsWith(FTitle)) FTitle = value; }
        else if (id == "IND") {
            // The flags are read as lyrics present, timestamps present and inhibit-tracks, each
            // set only by the character '1'.
            FLyrPres = value.size() > 0 && value[0] == '1';
            FLyrSynch = value.size() > 1 && value[1] == '1';
            FInhibit = value.size() > 2 && value[2] == '1';
        }
        // Fields of other programs are passed over with their data.
    }
    return true;
}

bool TID3v1::RemoveFromFile(const QString& FileName) {
    qint64 audioEnd = 0;
    {
        const TReadOnlyFile file(FileName);
        if (!file.IsOpen() || file.Size() < TailSize) return false;
        const std::optional<QByteArray> tail = file.Read(file.Size() - TailSize, TailSize);
        if (!tail) return false;
        // A file with no tag is left as it is and counts as success, even if a lyrics block is
        // present.
        if (!tail->mid(TailSize - TagSize).startsWith("TAG")) return true;
        audioEnd = AudioEnd(file, *tail);
    }
    // The bytes up to audioEnd are passed to RewriteFileSafely with an empty tail.
    return RewriteFileSafely(FileName, {}, 0, audioEnd, {}).Ok();
}

bool TID3v1::LyricsBlockDue() const {
    // The indicator flags alone never cause a block; text longer than 30 bytes does, because the
    // tag record can hold only 30.
    return !FAddInfo.isEmpty() || !FAppInfo.isEmpty() || !FAuthor.isEmpty() || !FImages.isEmpty() ||
           !FLyrics.isEmpty() || FTitle.size() > 30 || FArtist.size() > 30 || FAlbum.size() > 30;
}

QByteArray TID3v1::BuildLyricsBlock() {
    if (!LyricsBlockDue()) return {};
    auto field = [](const char* Id, QByteArray& Value, int Limit) {
        // Value is a reference, so the member itself is cut to the limit as the block is built.
        Value.truncate(Limit);
        return QByteArray(Id) + ZeroPadded(Value.size(), 5) + Value;
    };
    QByteArray block = StartMarker;
    // The IND field always comes first and carries two flags; FInhibit is not written.
    block += QByteArray("IND00002") + (FLyrPres ? '1' : '0') + (FLyrSynch ? '1' : '0');
    if (!FAuthor.isEmpty()) block += field("AUT", FAuthor, ShortFieldLimit);
    if (FAlbum.size() > 30) block += field("EAL", FAlbum, ShortFieldLimit);
    if (FArtist.size() > 30) block += field("EAR", FArtist, ShortFieldLimit);
    if (FTitle.size() > 30) block += field("ETT", FTitle, ShortFieldLimit);
    if (!FImages.isEmpty()) block += field("IMG", FImages, LongFieldLimit);
    if (!FAddInfo.isEmpty()) block += field("INF", FAddInfo, LongFieldLimit);
    if (!FLyrics.isEmpty()) block += field("LYR", FLyrics, LongFieldLimit);
    if (!FAppInfo.isEmpty()) block += field("APP", FAppInfo, ShortFieldLimit);
    // For example, with only FAuthor "Ann": 11 + 10 + 11 = 32 bytes, so the block ends
    // "000032LYRICS200".
    return block + ZeroPadded(block.size(), 6) + EndMarker;
}

TagRecord TID3v1::BuildTagRecord() const {
    TagRecord tag;
    // Zero-filling first leaves shorter fields NUL-padded, and it also zeroes any padding bytes
    // the struct may have.
    std::memset(&tag, 0, sizeof tag);
    std::memcpy(tag.Header, "TAG", 3);
    std::memcpy(tag.Title, FTitle.constData(), std::min<qsizetype>(FTitle.size(), 30));
    std::memcpy(tag.Artist, FArtist.constData(), std::min<qsizetype>(FArtist.size(), 30));
    std::memcpy(tag.Album, FAlbum.constData(), std::min<qsizetype>(FAlbum.size(), 30));
    // A year that is not exactly four bytes is left as NULs.
    if (FYear.size() == 4) std::memcpy(tag.Year, FYear.constData(), 4);
    std::memcpy(tag.Comment, FComment.constData(), std::min<qsizetype>(FComment.size(), 30));
    if (FTrack != 0) {
        // A track number takes the last two comment bytes, so comment bytes 28 and 29 are lost;
        // this is the NUL-then-non-NUL layout that TagRecordVersionOf reads as version 2.
        tag.Comment[28] = 0;
        tag.Comment[29] = char(FTrack);
    }
    tag.Genre = FGenreID;
    return tag;
}

bool TID3v1::SaveToFile(const QString& FileName) {
    // The old tag and block go and the new ones come in one rewrite, so the file never exists
    // without a tag in between, and a failure leaves it as it was.
    qint64 audioEnd = 0;
    {
        const TReadOnlyFile file(FileName);
        if (!file.IsOpen() || file.Size() < TailSize) return false;
        const std::optional<QByteArray> tail = file.Read(file.Size() - TailSize, TailSize);
        if (!tail) return false;
        // With no tag present the audio ends at the file's end, and the new block and tag are
        // appended there.
        audioEnd = tail->mid(TailSize - TagSize).startsWith("TAG") ? AudioEnd(file, *tail) : file.Size();
    }
    const TagRecord tag = BuildTagRecord();
    // BuildLyricsBlock returns an empty array when no block is due, leaving only the 128-byte tag.
    const QByteArray newTail = BuildLyricsBlock() + QByteArray(reinterpret_cast<const char*>(&tag), TagSize);
    return RewriteFileSafely(FileName, {}, 0, audioEnd, newTail).Ok();
}
