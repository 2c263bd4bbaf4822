#include "formats/tags/ID3v2.h"

#include <QFileInfo>
#include <cstring>
#include <optional>

#include "formats/tags/ID3v1.h"
#include "platform/Windows1252.h"

namespace {

enum Slot { STitle, SArtist, SAlbum, STrack, SYear, SGenre, SComment, SComposer, SEncoder, SCopyright, SLanguage, SLink,
            SPriv, SSylt, SLyrAuthor, SlotCount };

const QByteArray SyltDescription = QByteArrayLiteral("CantiroMaker");

int SlotOf(const QByteArray& ID) {
    for (int i = 0; i < SlotCount; ++i)
        if (ID == FrameIDs[i]) return i;
    return -1;
}

bool IsControlOrBlank(QChar c) { return c.unicode() <= 32; }

QString TrimmedText(const QString& Text) {
    qsizetype begin = 0, end = Text.size();
    while (begin < end && IsControlOrBlank(Text[begin])) ++begin;
    while (end > begin && IsControlOrBlank(Text[end - 1])) --end;
    return Text.mid(begin, end - begin);
}

QByteArray TrimmedBytes(const QByteArray& Bytes) {
    qsizetype begin = 0, end = Bytes.size();
    while (begin < end && quint8(Bytes[begin]) <= 32) ++begin;
    while (end > begin && quint8(Bytes[end - 1]) <= 32) --end;
    return Bytes.mid(begin, end - begin);
}

QByteArray EightBit(const QString& Text) { return toWindows1252(TrimmedText(Text)); }

// The text of a text frame; content without a known encoding byte is taken as 8-bit text.
QString FrameText(const QByteArray& Content) {
    if (Content.isEmpty()) return {};
    const quint8 enc = quint8(Content[0]);
    if (enc > 3) return fromWindows1252(Content);
    return DecodeFrameStrings(enc, Content.mid(1)).join(QLatin1Char('/'));
}

// The content description of a COMM, WXXX or SYLT frame.
QString DescriptionOf(int SlotIndex, const QByteArray& Content) {
    const qsizetype start = SlotIndex == SComment ? 4 : SlotIndex == SSylt ? 6 : 1;
    if (Content.size() < start) return {};
    const quint8 enc = quint8(Content[0]);
    qsizetype pos = start;
    return DecodeFrameText(enc > 3 ? 0 : enc, TakeTerminated(enc > 3 ? 0 : enc, Content, pos));
}

bool IsOwnPriv(const QByteArray& Content) {
    const QByteArray owner = QByteArray(PrivOwnerId) + '\0';
    return Content.startsWith('\0' + owner) || Content.startsWith(owner);
}

// The lyrics container is Base64 lines: such a private frame of another owner is lyrics written
// under another owner name and is managed like the program's own.
bool LooksLikeLyricsContainer(const QByteArray& Payload) {
    bool lineBreak = false;
    for (char c : Payload) {
        if (c == '\r' || c == '\n') lineBreak = true;
        else if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '='))
            return false;
    }
    return lineBreak && !Payload.isEmpty();
}

// True when the 8-bit text holds one of the characters that the code page places where
// ISO-8859-1 has control codes (the euro sign, typographic quotes, ...): other programs would
// show them wrongly from an ISO-8859-1 frame, so such text is written as UTF-16.
bool NeedsUnicode(const QByteArray& Value) {
    for (char c : Value)
        if (quint8(c) >= 0x80 && quint8(c) < 0xA0) return true;
    return false;
}

QByteArray Utf16WithBom(const QString& Text) {
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : Text) b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return b;
}

qint64 LocateTagEnd(const TReadOnlyFile& File, const TID3v2Header& Header, bool* HasFooter = nullptr) {
    if (HasFooter) *HasFooter = false;
    if (Header.TagEnd == 0 || Header.Version != 4 || !(Header.Flags & 0x10)) return Header.TagEnd;
    // A footer is cut with the tag only when it is there.
    if (File.Read(Header.TagEnd - 10, 3) == QByteArray("3DI")) {
        if (HasFooter) *HasFooter = true;
        return Header.TagEnd;
    }
    return Header.TagEnd - 10;
}

bool FileExists(const QString& FileName) { return !FileName.isEmpty() && QFileInfo::exists(FileName); }

[[noreturn]] void ThrowOpenError(const QString& FileName, int Error) {
    throw ETagFileError(QStringLiteral("Cannot open \"%1\": %2").arg(FileName, QString::fromLocal8Bit(std::strerror(Error)))
                            .toStdString());
}

// The tag at the start of a file as a save or a removal needs it: whether a header is there, and
// where the part that may be cut ends (0 when nothing can be cut without risking the audio).
struct TExistingTag {
    bool Exists = false;
    qint64 End = 0;
};

// nullopt for a file too short to hold a tag header.
std::optional<TExistingTag> FindExistingTag(const QString& FileName) {
    const TReadOnlyFile file(FileName);
    if (!file.IsOpen()) ThrowOpenError(FileName, file.Error());
    if (file.Size() < 10) return std::nullopt;
    const std::optional<QByteArray> first = file.Read(0, 10);
    if (!first) ThrowOpenError(FileName, EIO);
    const TID3v2Header header = ParseID3v2Header(*first, file.Size());
    return TExistingTag{header.Exists, LocateTagEnd(file, header)};
}

}  // namespace

// --- slot parsers ----------------------------------------------------------------------------

QByteArray ParseTextFrame(const QByteArray& Content) { return EightBit(FrameText(Content)); }

quint8 ParseTrackNumber(const QByteArray& Content) {
    QByteArray text = ParseTextFrame(Content);
    const qsizetype slash = text.indexOf('/');
    if (slash >= 0) text = TrimmedBytes(text.left(slash));
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n <= 255 ? quint8(n) : 0;
}

QByteArray ParseGenreText(const QByteArray& Content) {
    // Version 2.3 writes references to the ID3v1 list as "(17)", optionally followed by a
    // refinement ("(17)Rock"); a literal opening bracket is doubled. Version 2.4 writes the bare
    // number.
    const QString text = TrimmedText(FrameText(Content));
    QString referenced;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'(' && (i + 1 >= text.size() || text[i + 1] != u'(')) {
        const qsizetype close = text.indexOf(u')', i);
        if (close < 0) break;
        const QString inner = text.mid(i + 1, close - i - 1);
        bool number = false;
        const int n = inner.toInt(&number);
        if (number && n >= 0 && n < int(GenreNames.size())) referenced = QString::fromLatin1(GenreNames[n]);
        else if (inner == QLatin1String("RX")) referenced = QStringLiteral("Remix");
        else if (inner == QLatin1String("CR")) referenced = QStringLiteral("Cover");
        else break;  // "(live)" and the like are part of a name
        i = close + 1;
    }
    QString rest = text.mid(i);
    if (rest.startsWith(QLatin1String("(("))) rest.remove(0, 1);
    rest = TrimmedText(rest);
    if (rest.isEmpty()) return toWindows1252(referenced);
    bool number = false;
    const int n = rest.toInt(&number);
    if (number && n >= 0 && n < int(GenreNames.size()) && i == 0) return QByteArray(GenreNames[n]);
    return toWindows1252(rest);
}

QByteArray ParseCommentText(const QByteArray& Content) {
    if (Content.size() < 4) return {};
    const quint8 enc = quint8(Content[0]) > 3 ? 0 : quint8(Content[0]);
    qsizetype pos = 4;
    TakeTerminated(enc, Content, pos);  // the content description
    return EightBit(DecodeFrameText(enc, TakeTerminated(enc, Content, pos)));
}

QByteArray ParseLinkText(const QByteArray& Content) {
    if (Content.isEmpty()) return {};
    const quint8 enc = quint8(Content[0]) > 3 ? 0 : quint8(Content[0]);
    qsizetype pos = 1;
    TakeTerminated(enc, Content, pos);  // the description
    return TrimmedBytes(TakeTerminated(0, Content, pos));
}

QByteArray ParsePrivText(const QByteArray& Content) {
    QByteArray text = Content;
    // The program writes an encoding byte before its owner; other programs do not, and their
    // owner name then goes with the step at the first zero byte.
    if (text.size() > 1) text.remove(0, 1);
    if (text.startsWith(PrivOwnerId)) text.remove(0, int(std::strlen(PrivOwnerId)) + 1);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) text.remove(0, zero + 1);
    return TrimmedBytes(text);
}

QByteArray ParseSyltText(const QByteArray& Content) {
    QByteArray text = Content;
    if (text.size() > 4) text.remove(0, 4);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) text.remove(0, zero + 1);
    return TrimmedBytes(text);
}

// --- TID3v2 ------------------------------------------------------------------------------------

TID3v2::TID3v2() { ResetData(); }

void TID3v2::ResetData() {
    FExists = false;
    FVersionID = 0;
    FSize = 0;
    FTrack = 0;
    for (int s = 0; s < SlotCount; ++s)
        if (s != STrack) SetSlotValue(s, {});
}

void TID3v2::SetTitle(const QByteArray& Value) { FTitle = TrimmedBytes(Value); }
void TID3v2::SetArtist(const QByteArray& Value) { FArtist = TrimmedBytes(Value); }
void TID3v2::SetAlbum(const QByteArray& Value) { FAlbum = TrimmedBytes(Value); }
void TID3v2::SetYear(const QByteArray& Value) { FYear = TrimmedBytes(Value); }
void TID3v2::SetGenre(const QByteArray& Value) { FGenre = TrimmedBytes(Value); }
void TID3v2::SetComment(const QByteArray& Value) { FComment = TrimmedBytes(Value); }
void TID3v2::SetComposer(const QByteArray& Value) { FComposer = TrimmedBytes(Value); }
void TID3v2::SetEncoder(const QByteArray& Value) { FEncoder = TrimmedBytes(Value); }
void TID3v2::SetCopyright(const QByteArray& Value) { FCopyright = TrimmedBytes(Value); }
void TID3v2::SetLanguage(const QByteArray& Value) { FLanguage = TrimmedBytes(Value); }
void TID3v2::SetLink(const QByteArray& Value) { FLink = TrimmedBytes(Value); }
void TID3v2::SetLyrics(const QByteArray& Value) { FLyrics = TrimmedBytes(Value); }
void TID3v2::SetSYLT(const QByteArray& Value) { FSYLT = TrimmedBytes(Value); }
void TID3v2::SetLyrAuthor(const QByteArray& Value) { FTEXT = TrimmedBytes(Value); }

QByteArray TID3v2::SlotValue(int SlotIndex) const {
    switch (SlotIndex) {
    case STitle: return FTitle;
    case SArtist: return FArtist;
    case SAlbum: return FAlbum;
    case STrack: return FTrack ? QByteArray::number(FTrack) : QByteArray();
    case SYear: return FYear;
    case SGenre: return FGenre;
    case SComment: return FComment;
    case SComposer: return FComposer;
    case SEncoder: return FEncoder;
    case SCopyright: return FCopyright;
    case SLanguage: return FLanguage;
    case SLink: return FLink;
    case SPriv: return FLyrics;
    case SSylt: return FSYLT;
    default: return FTEXT;
    }
}

void TID3v2::SetSlotValue(int SlotIndex, const QByteArray& Value) {
    switch (SlotIndex) {
    case STitle: FTitle = Value; break;
    case SArtist: FArtist = Value; break;
    case SAlbum: FAlbum = Value; break;
    case STrack: FTrack = quint8(Value.toInt()); break;
    case SYear: FYear = Value; break;
    case SGenre: FGenre = Value; break;
    case SComment: FComment = Value; break;
    case SComposer: FComposer = Value; break;
    case SEncoder: FEncoder = Value; break;
    case SCopyright: FCopyright = Value; break;
    case SLanguage: FLanguage = Value; break;
    case SLink: FLink = Value; break;
    case SPriv: FLyrics = Value; break;
    case SSylt: FSYLT = Value; break;
    default: FTEXT = Value; break;
    }
}

bool TID3v2::ReadFromFile(const QString& FileName) {
    ResetData();
    FRead = TReadState();
    const TReadOnlyFile file(FileName);
    if (!file.IsOpen() || file.Size() < 10) return false;
    const std::optional<QByteArray> first = file.Read(0, 10);
    if (!first) return false;
    const TID3v2Header header = ParseID3v2Header(*first, file.Size());
    FRead.CanonicalPath = QFileInfo(FileName).canonicalFilePath();
    if (!header.Exists) return true;
    FExists = true;
    FVersionID = header.Version;
    bool footer = false;
    const qint64 end = LocateTagEnd(file, header, &footer);
    FSize = qint32(end);
    if (end <= 10) return true;
    const std::optional<QByteArray> body = file.Read(10, end - 10 - (footer ? 10 : 0));
    if (body) TakeFrames(ParseID3v2Frames(header, *body));
    return true;
}

void TID3v2::TakeFrames(const TID3v2Frames& Frames) {
    FRead.Frames = Frames;
    FRead.Managed = QVector<bool>(Frames.size(), false);
    FRead.Source.fill(-1);
    FRead.SourceManaged.fill(false);
    std::array<int, SlotCount> fallback;
    fallback.fill(-1);
    int ownPriv = -1, otherPriv = -1;
    auto longer = [&](int Candidate, int Best) { return Best < 0 || Frames[Candidate].Data.size() > Frames[Best].Data.size(); };

    for (int i = 0; i < Frames.size(); ++i) {
        const int slot = SlotOf(Frames[i].ID);
        if (slot < 0) continue;
        const std::optional<QByteArray> content = FrameContent(Frames[i]);
        switch (slot) {
        case SComment:
        case SLink:
        case SSylt: {
            // Only the frame of the program's own kind is managed: the comment and the link
            // without a description, the synchronised lyrics with the program's description.
            // Others (iTunes' COMM frames, another program's lyrics) are kept as they are.
            // Another program's synchronised lyrics are binary data for that program, never the
            // program's value; a described comment or link is, when there is no other.
            const QString own = slot == SSylt ? QString::fromLatin1(SyltDescription) : QString();
            if (content && DescriptionOf(slot, *content) == own) {
                FRead.Source[slot] = i;
                FRead.Managed[i] = true;
            } else if (slot != SSylt && !(Frames[i].StatusFlags & FrameDiscardOnTagChange)) {
                fallback[slot] = i;
            }
            break;
        }
        case SPriv:
            // The longest private frame of the program wins, of equally long ones the first.
            if (!content) break;
            if (IsOwnPriv(*content)) {
                if (longer(i, ownPriv)) ownPriv = i;
                FRead.Managed[i] = true;
            } else if (LooksLikeLyricsContainer(ParsePrivText(*content))) {
                if (longer(i, otherPriv)) otherPriv = i;
                FRead.Managed[i] = true;
            }
            break;
        default:
            // The later frame wins.
            FRead.Source[slot] = i;
            FRead.Managed[i] = true;
        }
    }
    FRead.Source[SPriv] = ownPriv >= 0 ? ownPriv : otherPriv;
    for (int slot = 0; slot < SlotCount; ++slot) {
        FRead.SourceManaged[slot] = FRead.Source[slot] >= 0;
        if (FRead.Source[slot] < 0 && fallback[slot] >= 0) FRead.Source[slot] = fallback[slot];
    }

    for (int slot = 0; slot < SlotCount; ++slot) {
        const int source = FRead.Source[slot];
        if (source < 0) continue;
        const QByteArray content = FrameContent(Frames[source]).value_or(QByteArray());
        QByteArray value;
        switch (slot) {
        case STrack: value = ParseTrackNumber(content) ? QByteArray::number(ParseTrackNumber(content)) : QByteArray(); break;
        case SGenre: value = ParseGenreText(content); break;
        case SComment: value = ParseCommentText(content); break;
        case SLink: value = ParseLinkText(content); break;
        case SPriv: value = ParsePrivText(content); break;
        case SSylt: value = ParseSyltText(content); break;
        default: value = ParseTextFrame(content);
        }
        FRead.Values[slot] = value;
        SetSlotValue(slot, value);
    }
}

TID3v2Frame TID3v2::NewFrame(int SlotIndex, const QByteArray& Value) {
    const bool text = SlotIndex != STrack && SlotIndex != SLink && SlotIndex != SPriv && SlotIndex != SSylt;
    if (text && NeedsUnicode(Value)) {
        const QByteArray utf16 = Utf16WithBom(fromWindows1252(Value));
        if (SlotIndex == SComment) return {"COMM", 0, 0, QByteArray("\x01" "eng\xFF\xFE\0\0", 8) + utf16};
        return {FrameIDs[SlotIndex], 0, 0, '\x01' + utf16};
    }
    QByteArray content;
    switch (SlotIndex) {
    case SComment: content = QByteArray("eng", 3) + '\0' + Value; break;
    case SLink: content = '\0' + Value; break;
    case SPriv: content = QByteArray(PrivOwnerId) + '\0' + Value; break;
    case SSylt: content = QByteArray("eng\x02\x01", 5) + SyltDescription + '\0' + Value; break;
    default: content = Value;
    }
    return {FrameIDs[SlotIndex], 0, 0, '\0' + content};
}

QByteArray TID3v2::BuildTag(const QString& FileName) {
    // The frames to keep come from this object's own reading of the file, which a removal in
    // between does not undo; without one, from the file as it is now.
    TID3v2 current;
    const TReadState* read = &FRead;
    const QString canonical = QFileInfo(FileName).canonicalFilePath();
    if (canonical.isEmpty() || canonical != FRead.CanonicalPath) {
        current.ReadFromFile(FileName);
        read = &current.FRead;
    }

    auto carries = [&](int SlotIndex) {
        for (int i = 0; i < read->Frames.size(); ++i)
            if (!read->Managed[i] && read->Frames[i].ID == FrameIDs[SlotIndex] &&
                !(read->Frames[i].StatusFlags & FrameDiscardOnTagChange))
                return true;
        return false;
    };

    QByteArray frames;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const QByteArray value = SlotValue(slot);
        if (value.isEmpty()) {
            // An empty comment or link next to a described one that is carried: an empty frame
            // of the program's own says so, or the described one would be read as the value.
            if ((slot == SComment || slot == SLink) && carries(slot)) frames += SerializeFrame(NewFrame(slot, value));
            continue;
        }
        const int source = read->Source[slot];
        if (source >= 0 && read->Values[slot] == value) {
            // Unchanged: the frame stays exactly as it was (its encoding, a track total, ...).
            // A value that came from a frame of another kind is carried with the rest below.
            if (read->SourceManaged[slot]) frames += SerializeFrame(read->Frames[source]);
            continue;
        }
        frames += SerializeFrame(NewFrame(slot, value));
    }
    for (int i = 0; i < read->Frames.size(); ++i) {
        const TID3v2Frame& frame = read->Frames[i];
        // A frame that asks to be dropped when a program that does not know it changes the tag.
        if (read->Managed[i] || (frame.StatusFlags & FrameDiscardOnTagChange)) continue;
        frames += SerializeFrame(frame);
    }
    return QByteArray("ID3\x03\x00\x00", 6) + IntToSynchsafe(quint32(frames.size() & (MaxTagSize - 1))) + frames;
}

TID3v2Frames TID3v2::CarriedFrames() const {
    TID3v2Frames frames;
    for (int i = 0; i < FRead.Frames.size(); ++i)
        if (!FRead.Managed[i] && !(FRead.Frames[i].StatusFlags & FrameDiscardOnTagChange)) frames.append(FRead.Frames[i]);
    return frames;
}

bool TID3v2::SaveToFile(const QString& FileName) {
    if (!FileExists(FileName)) return false;
    const std::optional<TExistingTag> existing = FindExistingTag(FileName);
    if (!existing) return false;
    const qint64 tagEnd = existing->End;
    // The values alone may already be too large for the size field.
    qint64 atLeast = 0;
    for (int slot = 0; slot < SlotCount; ++slot)
        if (const qint64 n = SlotValue(slot).size()) atLeast += n + 11;
    if (atLeast >= MaxTagSize) return false;
    const QByteArray tag = BuildTag(FileName);
    if (tag.size() - 10 >= MaxTagSize) return false;
    const TRewriteResult result = RewriteFileSafely(FileName, tag, tagEnd, -1, {});
    if (!result.Ok()) throw ETagFileError(result.Message.toStdString());
    return true;
}

bool TID3v2::RemoveFromFile(const QString& FileName) {
    if (!FileExists(FileName)) return false;
    const std::optional<TExistingTag> existing = FindExistingTag(FileName);
    if (!existing || !existing->Exists) return false;
    const qint64 tagEnd = existing->End;
    // A header that is malformed or claims more than the file holds marks nothing that could be
    // cut without risking the audio.
    if (tagEnd == 0) return true;
    const TRewriteResult result = RewriteFileSafely(FileName, {}, tagEnd, -1, {});
    if (!result.Ok()) throw ETagFileError(result.Message.toStdString());
    return true;
}
