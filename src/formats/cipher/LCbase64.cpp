/*
 * Converts bytes to Base64 text and back. One encoder works over a raw byte buffer, and one
 * decoder template reads each character through a callable, so 8-bit and UTF-16 input share the
 * same group logic. The wide functions lay each UTF-16 code unit out as two bytes, low byte first,
 * and run them through the same code. The decoder's lookup table is built at compile time from the
 * alphabet.
 */
#include "formats/cipher/LCbase64.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of every byte; characters outside the alphabet (and "=") count as 0.
constexpr std::array<unsigned char, 256> MakeDecodeTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(Alphabet[i])] = static_cast<unsigned char>(i);
    return t;
}
constexpr std::array<unsigned char, 256> DecodeTable = MakeDecodeTable();

QByteArray Encode(const unsigned char* in, qsizetype n) {
    QByteArray out;
    if (n <= 0) return out;
    // Every started group of three bytes yields four characters: n = 5 gives 4 * (7 / 3) = 8
    // characters, with the last group padded by one "=".
    out.resize(4 * ((n + 2) / 3));
    char* o = out.data();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
        *o++ = Alphabet[(v >> 18) & 63];
        *o++ = Alphabet[(v >> 12) & 63];
        *o++ = Alphabet[(v >> 6) & 63];
        *o++ = Alphabet[v & 63];
    }
    // One leftover byte fills two characters, since its 8 bits span 6 + 2, plus two "=". Two
    // leftover bytes fill three characters plus one "=".
    if (n - i == 1) {
        const unsigned v = unsigned(in[i]) << 16;
        *o++ = Alphabet[(v >> 18) & 63];
        *o++ = Alphabet[(v >> 12) & 63];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        const unsigned v = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8);
        *o++ = Alphabet[(v >> 18) & 63];
        *o++ = Alphabet[(v >> 12) & 63];
        *o++ = Alphabet[(v >> 6) & 63];
        *o++ = '=';
    }
    return out;
}

// charAt(i) gives the code of character i: a byte, or a UTF-16 code unit.
template <typename CharAt>
QByteArray Decode(qsizetype length, CharAt charAt) {
    QByteArray out;
    // Characters beyond the last whole group are dropped: length 10 gives 2 groups and at most 6
    // bytes.
    const qsizetype groups = length / 4;
    if (groups == 0) return out;
    out.resize(groups * 3);
    char* o = out.data();
    qsizetype produced = 0;
    for (qsizetype g = 0; g < groups; ++g) {
        unsigned c[4];
        for (int k = 0; k < 4; ++k) c[k] = charAt(g * 4 + k);
        // Codes of 256 and up can only come from the UTF-16 path; they would run past the table,
        // so they count as 0.
        auto value = [](unsigned ch) -> unsigned { return ch < 256 ? DecodeTable[ch] : 0; };
        const unsigned v = (value(c[0]) << 18) | (value(c[1]) << 12) | (value(c[2]) << 6) | value(c[3]);
        o[produced++] = char((v >> 16) & 0xFF);
        // The raw character code is tested here, so "=" cuts the group short only in its third or
        // fourth place.
        if (c[2] == '=') continue;
        o[produced++] = char((v >> 8) & 0xFF);
        if (c[3] == '=') continue;
        o[produced++] = char(v & 0xFF);
    }
    // Trims the space reserved for bytes that padded groups did not produce.
    out.truncate(produced);
    return out;
}

}  // namespace

QByteArray B64EncodeAnsi(const QByteArray& Data) {
    return Encode(reinterpret_cast<const unsigned char*>(Data.constData()), Data.size());
}

QByteArray B64DecodeAnsi(const QByteArray& Text) {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(Text.constData());
    return Decode(Text.size(), [t](qsizetype i) -> unsigned { return t[i]; });
}

QString B64EncodeWide(const QString& Data) {
    QByteArray bytes;
    bytes.resize(Data.size() * 2);
    for (qsizetype i = 0; i < Data.size(); ++i) {
        const char16_t u = Data.at(i).unicode();
        bytes[2 * i] = char(u & 0xFF);
        bytes[2 * i + 1] = char(u >> 8);
    }
    return QString::fromLatin1(B64EncodeAnsi(bytes));
}

QString B64DecodeWide(const QString& Text) {
    const QByteArray bytes = Decode(Text.size(), [&Text](qsizetype i) -> unsigned { return Text.at(i).unicode(); });
    QString out;
    // An odd byte count loses its last byte: 3 decoded bytes give 1 character.
    out.resize(bytes.size() / 2);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(char16_t((unsigned char)bytes[2 * i] | ((unsigned char)bytes[2 * i + 1] << 8)));
    return out;
}
