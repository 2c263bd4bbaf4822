/*
 * Builds the tables that map Windows-1252 bytes to the pattern files' letter codes and map codes
 * back to characters, once on first use; the exported functions only read them. Letters marks
 * which of the 128 codes belong to letters or to the apostrophe.
 */
#include "HyphenLetters.h"

#include "platform/Windows1252.h"

namespace HyphenLetters {
namespace {

struct Tables {
    std::array<std::uint8_t, 256> Codes{};
    std::array<bool, 128> Letters{};
    std::array<char16_t, 128> Chars{};

    Tables() {
        // Every byte starts as the boundary 127 and only the letters set below differ, while byte
        // 0 keeps code 0.
        Codes.fill(127);
        Codes[0] = 0;
        for (int c = 'a'; c <= 'z'; ++c) {
            Codes[static_cast<size_t>(c)] = static_cast<std::uint8_t>(c);
            Codes[static_cast<size_t>(c - 32)] = static_cast<std::uint8_t>(c);
        }
        // Lowercase accented vowels: codes 1..28, in this order.
        const char16_t vowels[] = u"àáâãäåæèéêëìíîïòóôõöøùúûüýÿœ";
        std::uint8_t code = 1;
        // Example: à gets 1 and œ, the 28th vowel, gets 28.
        for (const char16_t* v = vowels; *v; ++v) SetLetter(*v, code++);
        // Other letters from 32 on; 39 is the apostrophe.
        const char16_t others[] = u"çñßšžðþƒªµº";
        code = 32;
        for (const char16_t* o = others; *o; ++o) {
            // Skipping 39 gives ç 32 through þ 38, then ƒ 40 on to º 43.
            if (code == ApostropheCode) ++code;
            SetLetter(*o, code++);
        }
        for (int c = 'a'; c <= 'z'; ++c) Chars[static_cast<size_t>(c)] = static_cast<char16_t>(c);
        Chars[ApostropheCode] = u'\'';
        Chars[127] = u'.';
        Codes['\''] = ApostropheCode;
        // The typographic apostrophe's Windows-1252 byte shares the code of '.
        Codes[static_cast<size_t>(windows1252Byte(QChar(0x2019)))] = ApostropheCode;
        Letters[ApostropheCode] = true;
    }

    // Sets the code of a lowercase letter and of its uppercase form, when Windows-1252 has one.
    void SetLetter(char16_t Lower, std::uint8_t Code) {
        Codes[static_cast<size_t>(windows1252Byte(QChar(Lower)))] = Code;
        const QChar upper = QChar(Lower).toUpper();
        if (upper != QChar(Lower)) {
            const int b = windows1252Byte(upper);
            // Uppercase forms outside Windows-1252, such as the Greek capital that µ uppercases
            // to, get no entry.
            if (b >= 0) Codes[static_cast<size_t>(b)] = Code;
        }
        Letters[Code] = true;
        Chars[Code] = Lower;
        for (int c = 'a'; c <= 'z'; ++c) Letters[static_cast<size_t>(c)] = true;
    }
};

const Tables& TheTables() {
    // A function-local static, so it is built on the first call, and C++11 makes that
    // initialisation thread-safe.
    static const Tables t;
    return t;
}

}  // namespace

const std::array<std::uint8_t, 256>& CodeTable() { return TheTables().Codes; }

const std::array<bool, 128>& LetterCodeSet() { return TheTables().Letters; }

bool IsLetterCode(std::uint8_t Code) { return Code < 128 && TheTables().Letters[Code]; }

QChar CharOfCode(std::uint8_t Code) { return Code < 128 ? QChar(TheTables().Chars[Code]) : QChar(); }

int CodeOfChar(QChar Character) {
    const int b = windows1252Byte(Character);
    // A character without a byte gives -1; any other gives its byte's code, which may be the
    // boundary 127.
    return b < 0 ? -1 : TheTables().Codes[static_cast<size_t>(b)];
}

}  // namespace HyphenLetters
