/*
 * Converts between Windows-1252 bytes and UTF-16, one code unit per byte. Bytes below 0x80 and
 * from 0xA0 map to the same code point, and the 32 bytes 0x80..0x9F go through a table. A reverse
 * list built at compile time finds the byte of a character above U+00FF by linear search.
 */
#include "platform/Windows1252.h"

#include <array>

namespace {

// Characters of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

struct ReverseTable {
    // Only the characters above U+00FF need a lookup; they are few.
    std::array<std::pair<char16_t, unsigned char>, 27> entries{};
    int count = 0;
    constexpr ReverseTable() {
        for (int i = 0; i < 32; ++i) {
            char16_t c = kHighControls[static_cast<size_t>(i)];
            // Only table characters above U+00FF are kept. The five undefined bytes hold their own
            // value and are caught by the range test in windows1252Byte, which is why 27 entries
            // suffice.
            if (c > 0xFF) entries[static_cast<size_t>(count++)] = {c, static_cast<unsigned char>(0x80 + i)};
        }
    }
};
constexpr ReverseTable kReverse;

}  // namespace

QChar windows1252Char(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHighControls[byte - 0x80u]);
    return QChar(static_cast<char16_t>(byte));
}

int windows1252Byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // A code unit in 0x80..0x9F is a byte only where the table maps that byte back to itself, as
    // for 0x81; any other unit in that range gives -1.
    if (u >= 0x80 && u <= 0x9F) {
        // Only the five undefined bytes are their own C1 control.
        return kHighControls[u - 0x80u] == u ? static_cast<int>(u) : -1;
    }
    for (int i = 0; i < kReverse.count; ++i)
        if (kReverse.entries[static_cast<size_t>(i)].first == u) return kReverse.entries[static_cast<size_t>(i)].second;
    return -1;
}

QString fromWindows1252(const char* data, qsizetype size) {
    // Each byte yields exactly one character, so the string is sized up front and every slot is
    // written.
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) dst[i] = windows1252Char(static_cast<unsigned char>(data[i]));
    return out;
}

QString fromWindows1252(const QByteArray& bytes) { return fromWindows1252(bytes.constData(), bytes.size()); }

QByteArray toWindows1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const QChar* src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = windows1252Byte(src[i]);
        // Unencodable units become '?', so the output always has as many bytes as the input has
        // UTF-16 units.
        dst[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

bool canEncodeWindows1252(const QString& text) {
    for (QChar c : text)
        if (windows1252Byte(c) < 0) return false;
    return true;
}
