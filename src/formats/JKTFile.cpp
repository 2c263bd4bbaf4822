#include "formats/JKTFile.h"

#include <QStringDecoder>

#include "platform/Windows1252.h"

QByteArray JKTFileBytes(const QStringList& Lines) {
    QByteArray out("\xEF\xBB\xBF");
    for (const QString& line : Lines) {
        out += line.toUtf8();
        out += '\n';
    }
    return out;
}

namespace {
bool StartsWith(const QByteArray& b, const char* bom, int size) {
    return b.size() >= size && memcmp(b.constData(), bom, size) == 0;
}

TDecodedText Decode(QStringConverter::Encoding Encoding, QByteArrayView Bytes) {
    // Stateless, and a BOM that follows the one already dropped stays a character.
    QStringDecoder decoder(Encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    TDecodedText r;
    r.Text = decoder.decode(Bytes);
    // A stateless decoder drops half a UTF-16 character at the end without telling.
    const bool halfCharacter = Encoding != QStringConverter::Utf8 && Bytes.size() % 2 != 0;
    r.Ok = !decoder.hasError() && !halfCharacter;
    return r;
}
}  // namespace

TDecodedText DecodeLyricsFileBytes(const QByteArray& Bytes) {
    if (StartsWith(Bytes, "\xEF\xBB\xBF", 3)) return Decode(QStringConverter::Utf8, QByteArrayView(Bytes).sliced(3));
    if (StartsWith(Bytes, "\xFF\xFE", 2)) return Decode(QStringConverter::Utf16LE, QByteArrayView(Bytes).sliced(2));
    if (StartsWith(Bytes, "\xFE\xFF", 2)) return Decode(QStringConverter::Utf16BE, QByteArrayView(Bytes).sliced(2));
    TDecodedText r = Decode(QStringConverter::Utf8, Bytes);
    if (!r.Ok) r.Text = fromWindows1252(Bytes);
    r.Ok = true;
    return r;
}

QStringList JKTFileLines(const QString& Text) {
    qsizetype end = Text.size();
    while (end > 0 && Text[end - 1].unicode() < 33) --end;
    // What is left ends in neither CR nor LF, so its last line is always taken.
    return StringListLines(Text.left(end));
}

QStringList StringListLines(const QString& Text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype end = Text.size();
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = Text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(Text.mid(start, i - start));
        if (c == u'\r' && i + 1 < end && Text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < end) lines.append(Text.mid(start));
    return lines;
}
