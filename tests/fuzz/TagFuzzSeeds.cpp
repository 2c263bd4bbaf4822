// Writes the seed files of the two fuzz targets: tags written by our own classes and hand-made
// tags of every form the readers know (versions 2.2 to 2.4, their encodings and frame flags,
// Lyrics3 blocks), each in front of or behind a few MPEG frames.
//   TagFuzzSeeds ID3V1_FOLDER ID3V2_FOLDER
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "support/Mp3Fixtures.h"

namespace {

// Truncates any earlier file of that name and returns false if it cannot be opened or if fewer
// than Bytes.size() bytes were written; main ANDs every result into ok.
bool Store(const QString& Folder, const QString& Name, const QByteArray& Bytes) {
    QFile f(QDir(Folder).filePath(Name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

// Prefixes the zero encoding byte that an ID3v2 text frame uses for ISO-8859-1 text.
QByteArray Latin(const QByteArray& Text) { return '\0' + Text; }

// Encoding byte 1, then the little-endian byte order mark FF FE, then each UTF-16 unit low byte
// first, so "Ti" gives 01 FF FE 54 00 69 00.
QByteArray Utf16(const QString& Text) {
    QByteArray b("\x01\xFF\xFE", 3);
    for (QChar c : Text) b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return b;
}

// A Lyrics3 v2 field: a three-character ID, a five-digit decimal byte length, then the value, so
// Field("IND", "111") is "IND00003111".
QByteArray Field(const QByteArray& ID, const QByteArray& Value) {
    return ID + QByteArray::number(Value.size()).rightJustified(5, '0') + Value;
}

// The six-digit size counts "LYRICSBEGIN" and the fields. Field("LYR", "x") is 9 bytes, so the
// body is 20 bytes and the size is "000020". A non-null SizeField replaces the computed size,
// which is how the seeds with a wrong size are built.
QByteArray Block(const QByteArray& Fields, const QByteArray& SizeField = {}) {
    const QByteArray body = "LYRICSBEGIN" + Fields;
    return body + (SizeField.isNull() ? QByteArray::number(body.size()).rightJustified(6, '0') : SizeField) + "LYRICS200";
}

// Three bytes "TAG", then title, artist and album padded or cut to 30 bytes each, a 4-byte year, a
// 30-byte comment and a genre byte: 128 bytes in all.
QByteArray V1Tag(const QByteArray& Comment30) {
    auto pad = [](const QByteArray& t, int n) { return t.leftJustified(n, '\0', true); };
    return "TAG" + pad("Title", 30) + pad("Artist", 30) + pad("Album", 30) + "1999" + pad(Comment30, 30) + char(17);
}

}  // namespace

// Returns 2 on a wrong argument count, 1 if any file could not be stored or saved, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: TagFuzzSeeds ID3V1_FOLDER ID3V2_FOLDER\n");
        return 2;
    }
    const QString v1 = QString::fromLocal8Bit(argv[1]), v2 = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(v1);
    QDir().mkpath(v2);
    const QByteArray audio = MpegFrames(2);
    bool ok = true;

    // --- ID3v1 and Lyrics3 ---
    ok &= Store(v1, "none", audio);
    ok &= Store(v1, "v10", audio + V1Tag("Thirty characters of comment.."));
    // The ID3v1.1 layout: 28 comment bytes, a zero byte, then track number 7 in the last comment
    // byte.
    ok &= Store(v1, "v11", audio + V1Tag(QByteArray("Comment").leftJustified(28, '\0') + '\0' + char(7)));
    ok &= Store(v1, "block", audio + Block(Field("IND", "111") + Field("AUT", "Author") + Field("EAL", "Album and more") +
                                           Field("LYR", "[00:01]One\r\n[00:02]Two\r\n") + Field("APP", "App") +
                                           Field("XYZ", "other")) + V1Tag("C"));
    // "000400" claims more bytes than the block holds, and "000000" in the next seed claims none.
    ok &= Store(v1, "badsize", audio + Block(Field("LYR", "x"), "000400") + V1Tag("C"));
    ok &= Store(v1, "zerosize", audio + Block(Field("LYR", "x"), "000000") + V1Tag("C"));
    {
        const QString path = QDir(v1).filePath("saved");
        ok &= Store(v1, "saved", audio);
        TID3v1 tag;
        // 40 bytes, more than the 30-byte ID3v1 title field can hold.
        tag.SetTitle(QByteArray(40, 't'));
        tag.SetArtist("Artist");
        tag.SetAuthor("Author");
        tag.SetImages("img");
        tag.SetAddInfo("info");
        tag.SetLyrics("[00:01]La\r\n");
        tag.SetLyricsPresent(true);
        tag.SetLyricsSynchro(true);
        tag.SetAppInfo("App");
        tag.SetTrack(3);
        // The save goes to the file just stored with the audio frames, so this seed is written by
        // TID3v1 itself.
        ok &= tag.SaveToFile(path);
    }

    // --- ID3v2 ---
    ok &= Store(v2, "none", audio);
    {
        const QString path = QDir(v2).filePath("saved");
        ok &= Store(v2, "saved", audio);
        TID3v2 tag;
        tag.SetTitle("Title");
        // A byte above 0x7F, so the artist is not plain ASCII.
        tag.SetArtist("Artist \x92");
        tag.SetAlbum("Album");
        tag.SetTrack(12);
        tag.SetYear("2024");
        tag.SetGenre("Rock");
        tag.SetComment("Comment");
        tag.SetComposer("Composer");
        tag.SetEncoder("Encoder");
        tag.SetCopyright("Copyright");
        tag.SetLanguage("deu");
        tag.SetLink("https://example.org/");
        tag.SetLyrics("QUJD\r\nREVG");
        tag.SetSYLT("sync");
        tag.SetLyrAuthor("Writer");
        ok &= tag.SaveToFile(path);
    }
    // qCompress puts a 4-byte big-endian length in front of the zlib stream; mid(4) drops it. The
    // frames below add their own 4-byte size in front, 7, the length of Latin("Packed").
    const QByteArray compressed = qCompress(Latin("Packed")).mid(4);
    ok &= Store(v2, "v23-forms",
                TagOf(3, Frame23("TIT2", Utf16(QStringLiteral("Ti\u00DFle"))) + Frame23("TRCK", Latin("7/12")) +
                             Frame23("TCON", Latin("(17)Rock")) + Frame23("COMM", Latin(QByteArray("engiTunNORM\0 0000", 17))) +
                             Frame23("COMM", Latin(QByteArray("eng\0Mine", 8))) + Frame23("WXXX", Latin(QByteArray("d\0http://x/", 11))) +
                             Frame23("PRIV", QByteArray("WM/Provider\0\x01\x02", 14)) +
                             Frame23("PRIV", QByteArray("old@example.com\0QUJD\r\nREVG", 26)) +
                             Frame23("SYLT", QByteArray("\0eng\x02\x01Other\0la\0\0\0\x01\0", 19)) +
                             Frame23("TPE1", QByteArray("\0\0\0\x07", 4) + compressed, 0, 0x80) +
                             Frame23("TALB", QByteArray("\x01\x02secret", 8), 0, 0x60) + Frame23("XYZ1", "?", 0x80),
                      16) + audio);
    // A 10-byte ID3v2.3 extended header whose size field, 6, excludes itself. The TIT2 size of 3
    // matches its 4 body bytes once the 00 that unsynchronisation puts after FF is removed, since
    // 00 FF 00 E0 becomes 00 FF E0.
    ok &= Store(v2, "v23-unsync-ext",
                TagOf(3, QByteArray("\0\0\0\x06\0\0\0\0\0\0", 10) + QByteArray("TIT2\0\0\0\x03\0\0\0\xFF\0\xE0", 14), 0, 0xC0) + audio);
    // Encoding byte 3 is UTF-8 in ID3v2.4, and "A\0B" holds two values. The 10 bytes after the tag
    // are in the form of an ID3v2.4 footer: "3DI", version 4, revision 0, flags, and a syncsafe
    // size.
    ok &= Store(v2, "v24",
                TagOf(4, Frame24("TIT2", "\x03" + QStringLiteral("\u00DCber").toUtf8()) + Frame24("TPE1", QByteArray("\x03" "A\0B", 4)) +
                             Frame24("TDRC", Latin("2021-03-04T05:06:07")) + Frame24("TCON", Latin("17")) +
                             Frame24("APIC", QByteArray("\x03image/jpeg\0\x03" "d\0", 15) + audio.left(200)) +
                             Frame24("TIPL", Latin(QByteArray("mix\0Sam\0", 8))) + Frame24("TXXX", "\x02\0d\0\0\0v") +
                             Frame24("COMM", "\x03" "eng\0" + QByteArray("text")) +
                             Frame24("TIT3", QByteArray("\0\0\0\x04" "\0\xFF\0\xE0", 8), 0, 0x03) +
                             Frame24("TALB", QByteArray("\0\0\0\x07", 4) + compressed, 0, 0x09),
                      0, 0x10) +
                    "3DI\x04\0\x10\0\0\x04\x0C" + audio);
    // An ID3v2.4 extended header, whose syncsafe size of 6 includes itself, followed by one flag
    // byte holding 0.
    ok &= Store(v2, "v24-ext", TagOf(4, QByteArray("\0\0\0\x06\x01\0", 6) + Frame24("TIT2", Latin("A")), 0, 0x40) + audio);
    {
        // An ID3v2.2 frame: a three-character ID and a three-byte big-endian size with no flags,
        // so Latin("Old"), 4 bytes, gets the size 00 00 04.
        auto frame22 = [](const QByteArray& ID, const QByteArray& Data) {
            return ID + char(Data.size() >> 16) + char((Data.size() >> 8) & 0xFF) + char(Data.size() & 0xFF) + Data;
        };
        ok &= Store(v2, "v22", TagOf(2, frame22("TT2", Latin("Old")) + frame22("COM", Latin(QByteArray("eng\0c", 5))) +
                                             frame22("PIC", QByteArray("\0PNG\x03\0", 6) + audio.left(100))) + audio);
    }
    // The syncsafe header size 00 7F 7F 7F is 127 * 16384 + 127 * 128 + 127 = 2097151 bytes, far
    // more than the file holds.
    ok &= Store(v2, "oversized", QByteArray("ID3\x03\0\0\0\x7F\x7F\x7F", 10) + Frame23("TIT2", Latin("A")) + audio);
    return ok ? 0 : 1;
}
