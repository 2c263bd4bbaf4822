#pragma once
// The byte level of ID3v2 tags: the header, the frame walk of versions 2.2, 2.3 and 2.4, and the
// text encodings of frame data. Every frame read is handed on in the form of version 2.3, the
// version the program writes, so that frames the program does not manage can be carried into
// its tag: version 2.2 frames get their 2.3 names, version 2.4 frames lose the 2.4-only parts of
// their header and their UTF-8 or big-endian text, and the 2.4 date and people frames become
// their 2.3 counterparts.
//
// Malformed input never reads outside the bytes that exist: a frame that claims more bytes than
// the tag has left ends the walk, and the tag's extent (where the audio begins) is taken from a
// well-formed header that fits the file, or is nothing.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

struct TID3v2Frame {
    QByteArray ID;              // four characters
    quint8 StatusFlags = 0;     // version 2.3 layout: 0x80 discard when the tag is altered, ...
    quint8 FormatFlags = 0;     // version 2.3 layout: 0x80 compressed, 0x40 encrypted, 0x20 grouped
    QByteArray Data;            // the frame's data in version 2.3 layout (what the flags add included)
};
using TID3v2Frames = QVector<TID3v2Frame>;

// Frame format flags of version 2.3.
constexpr quint8 FrameCompressed = 0x80;
constexpr quint8 FrameEncrypted = 0x40;
constexpr quint8 FrameGrouped = 0x20;
// Frame status flag of version 2.3: the frame asks to be discarded when a program that does not
// know it changes the tag.
constexpr quint8 FrameDiscardOnTagChange = 0x80;

struct TID3v2Header {
    bool Exists = false;   // the first three bytes are "ID3"
    quint8 Version = 0;
    quint8 Revision = 0;
    quint8 Flags = 0;
    // The size field read as four 7-bit digits, plus the 10 header bytes.
    qint64 DeclaredSize = 0;
    // Where the audio begins: the header, the declared size and a version 2.4 footer, when the
    // header is well formed and the tag fits the file; 0 otherwise.
    qint64 TagEnd = 0;
};

// Reads the 10 header bytes (Bytes may be longer) of a file of FileSize bytes.
TID3v2Header ParseID3v2Header(const QByteArray& Bytes, qint64 FileSize);

// The frames of a tag. Body is the tag's bytes from the end of the header to its end.
TID3v2Frames ParseID3v2Frames(const TID3v2Header& Header, const QByteArray& Body);

// A frame's content without what its flags add: decompressed, without the group byte.
// nullopt when it is encrypted or cannot be decompressed.
std::optional<QByteArray> FrameContent(const TID3v2Frame& Frame);

// The bytes of one frame as written into a version 2.3 tag.
QByteArray SerializeFrame(const TID3v2Frame& Frame);

// Text of frame data in one of the four encodings (0 ISO-8859-1, taken in the program's 8-bit
// code page; 1 UTF-16 with byte-order mark; 2 UTF-16 big-endian; 3 UTF-8).
QString DecodeFrameText(quint8 Encoding, const QByteArray& Bytes);
// Splits Bytes at the first terminator of the encoding (one 0 byte, or two at an even offset):
// the text before it, and the position after it (Bytes.size() when there is none).
QByteArray TakeTerminated(quint8 Encoding, const QByteArray& Bytes, qsizetype& Pos);
// The strings of a text frame's content after its encoding byte, split at terminators.
QStringList DecodeFrameStrings(quint8 Encoding, const QByteArray& Bytes);

// Version 2.2 frame names and their 2.3 counterparts.
QByteArray ID3v22To23(const QByteArray& ID);

// Undoes the unsynchronisation scheme (every 0xFF 0x00 becomes 0xFF).
QByteArray Resynchronise(const QByteArray& Bytes);

// Synchsafe 28-bit numbers (seven bits per byte).
quint32 SynchsafeToInt(const char* Bytes);
QByteArray IntToSynchsafe(quint32 Value);
quint32 BigEndian32(const char* Bytes);
QByteArray BigEndianBytes(quint32 Value);
