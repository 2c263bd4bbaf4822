/*
 * Reads ID3v2 tags of versions 2.2, 2.3 and 2.4 and hands back their frames in version 2.3 form.
 * ParseID3v2Header reads the ten header bytes, and ParseID3v2Frames walks the body for the
 * header's version. A 2.2 walk renames IDs and rebuilds pictures, and a 2.4 walk converts flags,
 * extra header bytes, text encodings, dates and people lists. FrameContent then strips a frame's
 * extra bytes and inflates it, and DecodeFrameText, TakeTerminated and DecodeFrameStrings turn the
 * content into strings. SerializeFrame writes one frame back as 2.3 bytes; the synchsafe,
 * big-endian and resynchronisation helpers serve both reading and writing.
 */
#include "formats/tags/ID3v2Frames.h"

#include <QHash>
#include <zlib.h>

#include "platform/Windows1252.h"

namespace {

// A compressed frame never inflates to more than this; larger claims are not believed.
constexpr quint32 MaxInflatedFrame = 16u << 20;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsFrameIDChar(char c) { return IsUpper(c) || (c >= '0' && c <= '9'); }

// A frame ID is exactly four characters from A-Z and 0-9 with a letter first: "TIT2" passes, while
// "2ABC", "TIT" and "tit2" fail.
bool IsValidFrameID(const QByteArray& ID) {
    if (ID.size() != 4 || !IsUpper(ID[0])) return false;
    for (char c : ID)
        if (!IsFrameIDChar(c)) return false;
    return true;
}

// Inflates in one Z_FINISH call into a buffer of exactly ExpectedSize bytes. It succeeds only when
// the stream ends and fills the buffer exactly, so a stream needing more room or producing less
// fails. A size of zero or one above MaxInflatedFrame is refused before anything is allocated.
std::optional<QByteArray> Inflate(const QByteArray& Compressed, quint32 ExpectedSize) {
    if (ExpectedSize == 0 || ExpectedSize > MaxInflatedFrame) return std::nullopt;
    QByteArray out(qsizetype(ExpectedSize), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Compressed.constData()));
    stream.avail_in = uInt(Compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // total_out is read before inflateEnd frees the stream's state.
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != ExpectedSize) return std::nullopt;
    return out;
}

// Reads byte pairs from From onward; an odd last byte is dropped. Code units are appended one by
// one, so surrogate pairs come out as a pair in the QString.
QString DecodeUtf16(const QByteArray& Bytes, qsizetype From, bool BigEndian) {
    QString text;
    text.reserve((Bytes.size() - From) / 2);
    for (qsizetype i = From; i + 1 < Bytes.size(); i += 2) {
        const quint8 a = quint8(Bytes[i]);
        const quint8 b = quint8(Bytes[i + 1]);
        text.append(QChar(BigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a)));
    }
    return text;
}

// Encodings 1 and 2 are the UTF-16 forms, whose strings end in two zero bytes instead of one.
bool IsWideEncoding(quint8 Encoding) { return Encoding == 1 || Encoding == 2; }

// A string in the encoding that version 2.3 readers know: ISO-8859-1 when every character has a
// byte there (the C1 controls excepted, which the program's code page reads as letters), else
// UTF-16 with a byte-order mark.
quint8 EncodingFor(const QStringList& Texts) {
    // Stops at the first character above 0xFF or in 0x80-0x9F and picks 1 for all of Texts: "Café"
    // gives 0, while a text holding U+20AC gives 1.
    for (const QString& text : Texts)
        for (QChar c : text)
            if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) return 1;
    return 0;
}

// Encoding 0 writes Latin-1, and any other value writes UTF-16 low byte first after the FF FE
// mark, even for empty text. Callers pass the encoding EncodingFor chose, so toLatin1 only sees
// characters it can hold.
QByteArray EncodeString(quint8 Encoding, const QString& Text, bool Terminated) {
    QByteArray bytes;
    if (Encoding == 0) {
        bytes = Text.toLatin1();
        if (Terminated) bytes.append('\0');
    } else {
        bytes.append('\xFF').append('\xFE');
        for (QChar c : Text) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        if (Terminated) bytes.append('\0').append('\0');
    }
    return bytes;
}

// --- version 2.4 content in version 2.3 form ---------------------------------------------------

// A text frame's strings, several values joined the way version 2.3 writes them.
QString JoinTextValues(const QByteArray& ID, const QStringList& Values) {
    // Frames other than genres join their values with '/': TPE1 values "A" and "B" become "A/B".
    if (ID != "TCON") return Values.join(QLatin1Char('/'));
    // Genre numbers 0-255 and RX or CR become bracketed references placed ahead of the free texts:
    // "17", "Rock", "CR" become "(17)(CR)Rock".
    QString references, texts;
    for (const QString& v : Values) {
        bool number = false;
        const int n = v.toInt(&number);
        if ((number && n >= 0 && n <= 255) || v == QLatin1String("RX") || v == QLatin1String("CR"))
            references += QLatin1Char('(') + v + QLatin1Char(')');
        else
            texts += (texts.isEmpty() ? QString() : QStringLiteral("/")) + v;
    }
    return references + texts;
}

// Re-encodes the text parts of frame content written in version 2.4 (several values, UTF-8 or
// big-endian UTF-16) for a version 2.3 tag. Content of other frames is returned unchanged.
QByteArray Content24To23(const QByteArray& ID, const QByteArray& Content) {
    // Empty content, and content whose first byte is no known encoding (above 3), is returned as
    // it is.
    if (Content.isEmpty()) return Content;
    const quint8 enc = quint8(Content[0]);
    if (enc > 3) return Content;
    // Only UTF-8 or big-endian UTF-16 lists need work; the strings stay separate, each terminated,
    // so ConvertDateAndPeopleFrames can merge them later.
    if (ID == "TIPL" || ID == "TMCL") {
        // Lists of pairs: they stay lists, to become one 2.3 list below.
        if (enc < 2) return Content;
        const QStringList values = DecodeFrameStrings(enc, Content.mid(1));
        const quint8 e = EncodingFor(values);
        QByteArray out(1, char(e));
        for (const QString& v : values) out += EncodeString(e, v, true);
        return out;
    }
    // TXXX starts with 'T' but has a description before its values, so it takes its own branch
    // below.
    const bool textFrame = ID.startsWith('T') && ID != "TXXX";
    if (textFrame) {
        const QStringList values = DecodeFrameStrings(enc, Content.mid(1));
        // Genres always: 2.4's bare numbers are references, which 2.3 writes in brackets.
        if (enc < 2 && values.size() <= 1 && ID != "TCON") return Content;
        const QString text = JoinTextValues(ID, values);
        const quint8 e = EncodingFor({text});
        return char(e) + EncodeString(e, text, false);
    }
    // From here on, content in encoding 0 or 1 is kept, except TXXX, whose several values may
    // still need joining.
    if (enc < 2 && ID != "TXXX") return Content;
    qsizetype pos = 1;
    // Only the values after the description are joined: description "x" with values "a", "b"
    // becomes "x" and "a/b".
    if (ID == "TXXX") {
        const QString description = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        const QStringList values = DecodeFrameStrings(enc, Content.mid(pos));
        if (enc < 2 && values.size() <= 1) return Content;
        const QString value = values.join(QLatin1Char('/'));
        const quint8 e = EncodingFor({description, value});
        return char(e) + EncodeString(e, description, true) + EncodeString(e, value, false);
    }
    // Encoding, a three-byte language, a terminated description, then the text; Content.mid(1, 3)
    // copies the language bytes unchanged.
    if (ID == "COMM" || ID == "USLT") {
        if (Content.size() < 4) return Content;
        pos = 4;
        const QString description = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        const QString text = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        const quint8 e = EncodingFor({description, text});
        return char(e) + Content.mid(1, 3) + EncodeString(e, description, true) + EncodeString(e, text, false);
    }
    // Only the description is encoded text; the URL after it is copied byte for byte.
    if (ID == "WXXX") {
        const QString description = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        const quint8 e = EncodingFor({description});
        return char(e) + EncodeString(e, description, true) + Content.mid(pos);
    }
    // The MIME type is always single-byte terminated and is followed by one picture-type byte.
    // Without that byte the content is kept as it is; the picture data is copied unchanged.
    if (ID == "APIC") {
        const QByteArray mime = TakeTerminated(0, Content, pos);
        if (pos >= Content.size()) return Content;
        const char type = Content[pos++];
        const QString description = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        const quint8 e = EncodingFor({description});
        return char(e) + mime + '\0' + type + EncodeString(e, description, true) + Content.mid(pos);
    }
    // MIME type, file name and description come before the object bytes, which are copied
    // unchanged; one encoding is chosen for both texts.
    if (ID == "GEOB") {
        const QByteArray mime = TakeTerminated(0, Content, pos);
        const QString fileName = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        const QString description = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        const quint8 e = EncodingFor({fileName, description});
        return char(e) + mime + '\0' + EncodeString(e, fileName, true) + EncodeString(e, description, true) +
               Content.mid(pos);
    }
    // Encoding, three language bytes, then one unterminated text.
    if (ID == "USER") {
        if (Content.size() < 4) return Content;
        const QString text = DecodeFrameText(enc, Content.mid(4));
        const quint8 e = EncodingFor({text});
        return char(e) + Content.mid(1, 3) + EncodeString(e, text, false);
    }
    // Content.mid(1, 5) keeps the language, the timestamp format and the content type. Pairs of
    // terminated text and a four-byte stamp follow; a last stamp shorter than four bytes is copied
    // as far as it goes.
    if (ID == "SYLT") {
        if (Content.size() < 6) return Content;
        pos = 6;
        const QString description = DecodeFrameText(enc, TakeTerminated(enc, Content, pos));
        QStringList texts;
        QVector<QByteArray> stamps;
        while (pos < Content.size()) {
            texts.append(DecodeFrameText(enc, TakeTerminated(enc, Content, pos)));
            stamps.append(Content.mid(pos, 4));
            pos += 4;
        }
        // One encoding covers every lyric line and the description, since the frame has a single
        // encoding byte.
        const quint8 e = EncodingFor(QStringList(texts) << description);
        QByteArray out = char(e) + Content.mid(1, 5) + EncodeString(e, description, true);
        for (qsizetype i = 0; i < texts.size(); ++i) out += EncodeString(e, texts[i], true) + stamps[i];
        return out;
    }
    return Content;
}

// An unflagged 2.3 text frame in the narrowest encoding that holds Text.
TID3v2Frame TextFrame(const char* ID, const QString& Text) {
    const quint8 e = EncodingFor({Text});
    return {ID, 0, 0, char(e) + EncodeString(e, Text, false)};
}

// A TXXX whose description is the 2.4 frame ID; it keeps what the 2.3 date frames cannot hold.
TID3v2Frame UserTextFrame(const char* Description, const QString& Text) {
    const QString description = QString::fromLatin1(Description);
    const quint8 e = EncodingFor({description, Text});
    return {"TXXX", 0, 0, char(e) + EncodeString(e, description, true) + EncodeString(e, Text, false)};
}

// The version 2.4 date and people frames that version 2.3 names differently: a recording time
// becomes year, date and time; an original release time its year; the two people lists one list.
void ConvertDateAndPeopleFrames(TID3v2Frames& Frames) {
    // has looks at the frames as read, not at out, so a 2.3 frame already in the tag always wins
    // over one converted from 2.4.
    auto has = [&](const char* ID) {
        for (const TID3v2Frame& f : Frames)
            if (f.ID == ID) return true;
        return false;
    };
    auto textOf = [](const TID3v2Frame& f) {
        // Only the first string, trimmed, is used. A frame still carrying format flags (such as a
        // group byte) yields empty text.
        if (f.FormatFlags != 0 || f.Data.isEmpty()) return QString();
        return DecodeFrameStrings(quint8(f.Data[0]), f.Data.mid(1)).value(0).trimmed();
    };
    TID3v2Frames out;
    QStringList people;
    qsizetype peopleAt = -1;
    for (const TID3v2Frame& f : Frames) {
        // A TDRC with format flags is not read and is carried unchanged by the append at the end
        // of the loop.
        if (f.ID == "TDRC" && f.FormatFlags == 0) {
            // yyyy-MM-ddTHH:mm:ss or a prefix of it: year, date (DDMM) and time (HHMM) in 2.3.
            const QString t = textOf(f);
            auto digitsAt = [&](int From, int Count) {
                if (t.size() < From + Count) return false;
                for (int i = From; i < From + Count; ++i)
                    if (!t[i].isDigit()) return false;
                return true;
            };
            auto charAt = [&](int Index) { return Index < t.size() ? t[Index] : QChar(); };
            int used = 0;
            if (digitsAt(0, 4)) {
                used = 4;
                if (!has("TYER")) out.append(TextFrame("TYER", t.left(4)));
                if (charAt(4) == u'-' && digitsAt(5, 2) && charAt(7) == u'-' && digitsAt(8, 2)) {
                    used = 10;
                    if (!has("TDAT")) out.append(TextFrame("TDAT", t.mid(8, 2) + t.mid(5, 2)));
                    if (charAt(10) == u'T' && digitsAt(11, 2) && charAt(13) == u':' && digitsAt(14, 2)) {
                        used = 16;
                        if (!has("TIME")) out.append(TextFrame("TIME", t.mid(11, 2) + t.mid(14, 2)));
                    }
                }
            }
            // What 2.3's fields cannot hold (seconds, a month alone, free text) is kept whole.
            if (used < t.size()) out.append(UserTextFrame("TDRC", t));
            continue;
        }
        // The first four characters become TORY whatever they are, and any longer text is also
        // kept in a TXXX; an empty text drops the frame.
        if (f.ID == "TDOR" && f.FormatFlags == 0) {
            const QString t = textOf(f);
            if (!has("TORY") && !t.isEmpty()) out.append(TextFrame("TORY", t.left(4)));
            if (t.size() > 4) out.append(UserTextFrame("TDOR", t));
            continue;
        }
        // Every TIPL and TMCL is merged, in order, into one IPLS placed where the first of them
        // stood. When the tag already has an IPLS, their people are dropped.
        if ((f.ID == "TIPL" || f.ID == "TMCL") && f.FormatFlags == 0 && !f.Data.isEmpty()) {
            people += DecodeFrameStrings(quint8(f.Data[0]), f.Data.mid(1));
            if (peopleAt < 0) peopleAt = out.size();
            continue;
        }
        out.append(f);
    }
    if (peopleAt >= 0 && !has("IPLS")) {
        const quint8 e = EncodingFor(people);
        QByteArray data(1, char(e));
        for (const QString& p : people) data += EncodeString(e, p, true);
        out.insert(peopleAt, {"IPLS", 0, 0, data});
    }
    Frames = out;
}

// Turns one version 2.4 frame into its version 2.3 form; false when it is too damaged to carry.
bool Frame24To23(const QByteArray& ID, quint8 Status, quint8 Format, QByteArray Data, bool TagUnsynchronised,
                 TID3v2Frame& Out) {
    // Unsynchronisation, from the frame's own flag or the whole tag's, is undone before the extra
    // header bytes are read. Those bytes come in the order group byte, encryption method, then
    // data length.
    if ((Format & 0x02) || TagUnsynchronised) Data = Resynchronise(Data);
    qsizetype pos = 0;
    const bool grouped = Format & 0x40, compressed = Format & 0x08, encrypted = Format & 0x04, sized = Format & 0x01;
    char group = 0, method = 0;
    quint32 dataLength = 0;
    if (grouped) {
        if (pos >= Data.size()) return false;
        group = Data[pos++];
    }
    if (encrypted) {
        if (pos >= Data.size()) return false;
        method = Data[pos++];
    }
    if (sized) {
        if (pos + 4 > Data.size()) return false;
        dataLength = SynchsafeToInt(Data.constData() + pos);
        pos += 4;
    }
    QByteArray content = Data.mid(pos);
    Out.ID = ID;
    // 2.4 keeps its three status bits at 0x70 and 2.3 at 0xE0, so one shift moves them: 0x40
    // becomes 0x80.
    Out.StatusFlags = quint8((Status << 1) & 0xE0);
    if (encrypted) {
        // Cannot be read, only carried: the 2.3 header wants the inflated size before the method.
        if (compressed && !sized) return false;
        Out.FormatFlags = quint8((compressed ? FrameCompressed : 0) | FrameEncrypted | (grouped ? FrameGrouped : 0));
        // 2.3 order of the extra bytes: inflated size, then method, then group byte.
        Out.Data = (compressed ? BigEndianBytes(dataLength) : QByteArray()) + method +
                   (grouped ? QByteArray(1, group) : QByteArray()) + content;
        return true;
    }
    if (compressed) {
        const std::optional<QByteArray> inflated = Inflate(content, dataLength);
        if (!inflated) return false;
        content = *inflated;
    }
    // A compressed frame is stored inflated, so only the grouping flag survives.
    Out.FormatFlags = grouped ? FrameGrouped : 0;
    Out.Data = (grouped ? QByteArray(1, group) : QByteArray()) + Content24To23(ID, content);
    return !Out.Data.isEmpty();  // a frame without data is no frame
}

// Whether a frame may begin at Pos: the tag's end, padding, or a frame name.
bool FrameMayStartAt(const QByteArray& Body, qsizetype Pos) {
    // Decides between the two readings of a 2.4 frame size by checking whether a frame could
    // follow.
    if (Pos == Body.size()) return true;
    if (Pos > Body.size()) return false;
    if (Body[Pos] == '\0') return true;
    // A frame name counts only when a full ten-byte frame header fits before the body's end.
    return Pos + 10 <= Body.size() && IsValidFrameID(Body.mid(Pos, 4));
}

TID3v2Frames WalkFrames23(const QByteArray& Body, bool ExtendedHeader) {
    TID3v2Frames frames;
    qsizetype pos = 0;
    if (ExtendedHeader) {
        if (Body.size() < 4) return frames;
        // The 2.3 extended header size leaves out its own four bytes. A value past the body's end
        // leaves the loop below unrun, so no frames are returned.
        pos = 4 + qsizetype(BigEndian32(Body.constData()));
    }
    while (pos >= 0 && pos + 10 <= Body.size()) {
        const QByteArray id = Body.mid(pos, 4);
        if (!IsUpper(id[0])) break;  // padding, or no frame at all
        const quint32 size = BigEndian32(Body.constData() + pos + 4);
        // A size running past the body ends the walk, and the frames before it are kept.
        if (size > quint32(Body.size() - pos - 10)) break;
        const TID3v2Frame frame{id, quint8(Body[pos + 8]), quint8(Body[pos + 9]), Body.mid(pos + 10, size)};
        pos += 10 + qsizetype(size);
        // Frames with an invalid ID or no data are skipped, but the walk goes on after them. Flags
        // and data stay as stored, since they are already in 2.3 form.
        if (IsValidFrameID(id) && size > 0) frames.append(frame);
    }
    return frames;
}

TID3v2Frames WalkFrames24(const QByteArray& Body, bool ExtendedHeader, bool Unsynchronised) {
    TID3v2Frames frames;
    qsizetype pos = 0;
    if (ExtendedHeader) {
        if (Body.size() < 4) return frames;
        // In 2.4 the extended header size is synchsafe and counts its own bytes.
        pos = qsizetype(SynchsafeToInt(Body.constData()));
    }
    while (pos >= 0 && pos + 10 <= Body.size()) {
        const QByteArray id = Body.mid(pos, 4);
        if (!IsUpper(id[0])) break;
        const char* sizeBytes = Body.constData() + pos + 4;
        const quint32 plain = BigEndian32(sizeBytes);
        quint32 size = plain;
        // A synchsafe reading is possible only when no size byte has its top bit set. For bytes 00
        // 00 01 00 it gives 128 and the plain reading gives 256; 256 is used when only it lands on
        // a frame start.
        const bool synchsafe = !((sizeBytes[0] | sizeBytes[1] | sizeBytes[2] | sizeBytes[3]) & 0x80);
        if (synchsafe) {
            // Some writers put plain sizes into 2.4 tags; trust the reading after which the next
            // frame makes sense.
            size = SynchsafeToInt(sizeBytes);
            if (size != plain && !FrameMayStartAt(Body, pos + 10 + qsizetype(size)) &&
                plain <= quint32(Body.size() - pos - 10) && FrameMayStartAt(Body, pos + 10 + qsizetype(plain)))
                size = plain;
        }
        if (size > quint32(Body.size() - pos - 10)) break;
        const quint8 status = quint8(Body[pos + 8]), format = quint8(Body[pos + 9]);
        const QByteArray data = Body.mid(pos + 10, size);
        pos += 10 + qsizetype(size);
        TID3v2Frame frame;
        if (IsValidFrameID(id) && size > 0 && Frame24To23(id, status, format, data, Unsynchronised, frame))
            frames.append(frame);
    }
    // Date and people frames are converted after the walk, once every frame is known.
    ConvertDateAndPeopleFrames(frames);
    return frames;
}

// A 2.2 picture names its format in three letters; it becomes a MIME type. "JPG" gives
// "image/jpeg", "PNG" gives "image/png", and content under five bytes gives empty data, which the
// caller drops.
QByteArray PictureFrame22To23(const QByteArray& Data) {
    // 2.2: encoding, a three-letter image format, picture type, description, data.
    if (Data.size() < 5) return {};
    const QByteArray format = Data.mid(1, 3).toUpper();
    QByteArray mime = format == "JPG" ? QByteArray("image/jpeg") : "image/" + format.toLower();
    return Data.left(1) + mime + '\0' + Data.mid(4);
}

TID3v2Frames WalkFrames22(const QByteArray& Body) {
    TID3v2Frames frames;
    qsizetype pos = 0;
    while (pos + 6 <= Body.size()) {
        const QByteArray id = Body.mid(pos, 3);
        if (!IsUpper(id[0])) break;
        // 2.2 frame headers are six bytes: a three-letter ID and a three-byte plain big-endian
        // size, with no flags.
        const quint32 size = quint32(quint8(Body[pos + 3])) << 16 | quint32(quint8(Body[pos + 4])) << 8 | quint8(Body[pos + 5]);
        if (size > quint32(Body.size() - pos - 6)) break;
        QByteArray data = Body.mid(pos + 6, size);
        pos += 6 + qsizetype(size);
        // An ID without a 2.3 name, or a frame with no data, is dropped while the walk goes on.
        const QByteArray id23 = ID3v22To23(id);
        if (id23.isEmpty() || size == 0) continue;
        if (id23 == "APIC") data = PictureFrame22To23(data);
        if (!data.isEmpty()) frames.append({id23, 0, 0, data});
    }
    return frames;
}

}  // namespace

// Each byte gives its low seven bits: 00 00 02 01 reads as 2*128+1 = 257.
quint32 SynchsafeToInt(const char* Bytes) {
    return quint32(quint8(Bytes[0]) & 0x7F) << 21 | quint32(quint8(Bytes[1]) & 0x7F) << 14 |
           quint32(quint8(Bytes[2]) & 0x7F) << 7 | quint32(quint8(Bytes[3]) & 0x7F);
}

// The inverse of SynchsafeToInt: 257 becomes 00 00 02 01. Bits above the 28th are lost.
QByteArray IntToSynchsafe(quint32 Value) {
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, Value >>= 7) b[i] = char(Value & 0x7F);
    return b;
}

quint32 BigEndian32(const char* Bytes) {
    return quint32(quint8(Bytes[0])) << 24 | quint32(quint8(Bytes[1])) << 16 | quint32(quint8(Bytes[2])) << 8 |
           quint8(Bytes[3]);
}

QByteArray BigEndianBytes(quint32 Value) {
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, Value >>= 8) b[i] = char(Value & 0xFF);
    return b;
}

// Drops the zero byte after each FF: FF 00 E0 becomes FF E0, and FF 00 00 becomes FF 00, since
// only the first zero goes.
QByteArray Resynchronise(const QByteArray& Bytes) {
    QByteArray out;
    out.reserve(Bytes.size());
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        out.append(Bytes[i]);
        if (quint8(Bytes[i]) == 0xFF && i + 1 < Bytes.size() && Bytes[i + 1] == '\0') ++i;
    }
    return out;
}

// Exists only says the file starts with "ID3". TagEnd is the byte where the audio starts, and 0
// when the header is malformed or the tag runs past FileSize.
TID3v2Header ParseID3v2Header(const QByteArray& Bytes, qint64 FileSize) {
    TID3v2Header h;
    if (Bytes.size() < 10 || !Bytes.startsWith("ID3")) return h;
    h.Exists = true;
    h.Version = quint8(Bytes[3]);
    h.Revision = quint8(Bytes[4]);
    h.Flags = quint8(Bytes[5]);
    // Each byte taken whole, as the size has always been read here.
    h.DeclaredSize = qint64(quint8(Bytes[6])) * (1 << 21) + qint64(quint8(Bytes[7])) * (1 << 14) +
                     qint64(quint8(Bytes[8])) * (1 << 7) + quint8(Bytes[9]) + 10;
    const bool wellFormed = h.Version >= 2 && h.Version <= 4 && h.Revision != 0xFF &&
                            !((Bytes[6] | Bytes[7] | Bytes[8] | Bytes[9]) & 0x80);
    qint64 end = h.DeclaredSize;
    if (h.Version == 4 && (h.Flags & 0x10)) end += 10;  // footer
    h.TagEnd = wellFormed && end <= FileSize ? end : 0;
    return h;
}

// Body is the tag after its header. In 2.2 and 2.3 the tag-wide unsynchronisation is undone on the
// whole body before walking; in 2.4 it is undone in each frame's data once its size is known.
TID3v2Frames ParseID3v2Frames(const TID3v2Header& Header, const QByteArray& Body) {
    switch (Header.Version) {
    case 2:
        // A compressed 2.2 tag has no defined scheme: nothing in it can be read.
        if (Header.Flags & 0x40) return {};
        return WalkFrames22((Header.Flags & 0x80) ? Resynchronise(Body) : Body);
    case 3:
        return WalkFrames23((Header.Flags & 0x80) ? Resynchronise(Body) : Body, Header.Flags & 0x40);
    case 4:
        return WalkFrames24(Body, Header.Flags & 0x40, Header.Flags & 0x80);
    default:
        return {};
    }
}

// Strips the 2.3 extra bytes in their order, a four-byte inflated size when compressed and then
// the group byte, and inflates what remains. An encrypted frame, or one too short for its extra
// bytes, gives no content.
std::optional<QByteArray> FrameContent(const TID3v2Frame& Frame) {
    if (Frame.FormatFlags & FrameEncrypted) return std::nullopt;
    qsizetype pos = 0;
    quint32 inflatedSize = 0;
    if (Frame.FormatFlags & FrameCompressed) {
        if (Frame.Data.size() < 4) return std::nullopt;
        inflatedSize = BigEndian32(Frame.Data.constData());
        pos = 4;
    }
    if (Frame.FormatFlags & FrameGrouped) ++pos;
    if (pos > Frame.Data.size()) return std::nullopt;
    const QByteArray content = Frame.Data.mid(pos);
    if (Frame.FormatFlags & FrameCompressed) return Inflate(content, inflatedSize);
    return content;
}

// 2.3 frame header: ID, a plain big-endian size counting the extra bytes in Data, then the status
// and format bytes.
QByteArray SerializeFrame(const TID3v2Frame& Frame) {
    return Frame.ID + BigEndianBytes(quint32(Frame.Data.size())) + char(Frame.StatusFlags) + char(Frame.FormatFlags) +
           Frame.Data;
}

// UTF-16 without a byte-order mark is read as little-endian. Encoding 0 and any value above 3 are
// read as Windows-1252.
QString DecodeFrameText(quint8 Encoding, const QByteArray& Bytes) {
    switch (Encoding) {
    case 1:
        if (Bytes.startsWith("\xFE\xFF")) return DecodeUtf16(Bytes, 2, true);
        if (Bytes.startsWith("\xFF\xFE")) return DecodeUtf16(Bytes, 2, false);
        return DecodeUtf16(Bytes, 0, false);
    case 2:
        return DecodeUtf16(Bytes, 0, true);
    case 3:
        return QString::fromUtf8(Bytes);
    default:
        return fromWindows1252(Bytes);
    }
}

// Returns the string at Pos and moves Pos past its terminator; "ab\0cd" from 0 gives "ab" and Pos
// 3. A UTF-16 terminator is matched only at even offsets from Pos. With no terminator the rest is
// returned and Pos ends at the size.
QByteArray TakeTerminated(quint8 Encoding, const QByteArray& Bytes, qsizetype& Pos) {
    const qsizetype start = Pos;
    if (IsWideEncoding(Encoding)) {
        for (qsizetype i = start; i + 1 < Bytes.size(); i += 2)
            if (Bytes[i] == '\0' && Bytes[i + 1] == '\0') {
                Pos = i + 2;
                return Bytes.mid(start, i - start);
            }
    } else {
        const qsizetype i = Bytes.indexOf('\0', start);
        if (i >= 0) {
            Pos = i + 1;
            return Bytes.mid(start, i - start);
        }
    }
    Pos = Bytes.size();
    return start < Bytes.size() ? Bytes.mid(start) : QByteArray();
}

// Empty strings are kept between values but dropped at the end: "a\0" gives one value, and
// "a\0\0b" gives "a", "" and "b".
QStringList DecodeFrameStrings(quint8 Encoding, const QByteArray& Bytes) {
    QStringList strings;
    qsizetype pos = 0;
    while (pos < Bytes.size()) strings.append(DecodeFrameText(Encoding, TakeTerminated(Encoding, Bytes, pos)));
    while (!strings.isEmpty() && strings.last().isEmpty()) strings.removeLast();
    return strings;
}

// Gives an empty array for any ID not listed, and callers drop such frames.
QByteArray ID3v22To23(const QByteArray& ID) {
    static const QHash<QByteArray, QByteArray> names = {
        {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"}, {"EQU", "EQUA"},
        {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"},
        {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"},
        {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCP", "TCMP"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"},
        {"TEN", "TENC"}, {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
        {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"},
        {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"},
        {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"},
        {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"},
        {"ULT", "USLT"}, {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
        {"WPB", "WPUB"}, {"WXX", "WXXX"}, {"TS2", "TSO2"}, {"TSA", "TSOA"}, {"TSC", "TSOC"}, {"TSP", "TSOP"},
        {"TST", "TSOT"}};
    return names.value(ID);
}
