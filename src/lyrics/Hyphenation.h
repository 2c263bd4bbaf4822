#pragma once
// Word hyphenation by Liang's method over a packed pattern trie, one language at a time.
//
// A pattern file ("Lang_ger.hyp" and its siblings beside the executable) is a fixed layout of
// little-endian tables: 8-bit character -> letter code, the op tables (distance back to the scored
// gap, the value, the next op of the chain) and the trie entries (link, op, letter code). The trie
// is packed so that the child of an entry for letter code x sits at entry link + x and carries x
// as its letter byte; the root's children sit at the entry equal to their letter code.
//
// Calling order: LoadHyphenPatterns, any number of HyphenateWord, FreeHyphenPatterns. The tables
// are module state, used from the GUI thread only. Words are handed over as Windows-1252 bytes.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace HyphenFile {
constexpr int LetterCodesOffset = 64;
constexpr int LetterSetOffset = 320;  // a 256-bit set, written by our tools, never read
constexpr int OpDistanceOffset = 416;
constexpr int OpValueOffset = 672;
constexpr int OpNextOffset = 928;
constexpr int TrieOffset = 1184;
constexpr int TrieEntrySize = 4;  // link (u16 LE), op, letter code
constexpr int LastTrieEntry = 8000;
constexpr int BufferSize = 65500;  // bytes read at most
constexpr int UsedSize = TrieOffset + (LastTrieEntry + 1) * TrieEntrySize;
constexpr int MaxOps = 255;  // op 0 means "no op"
constexpr int BoundaryCode = 127;
constexpr int MaxWordLength = 63;
// Letter codes counted as vowels by the word-end rules, besides 1..31.
constexpr bool IsVowelCode(unsigned Code) {
    return (Code >= 1 && Code <= 31) || Code == 97 || Code == 101 || Code == 105 || Code == 111 || Code == 117 ||
           Code == 121;
}
}  // namespace HyphenFile

// A pattern file that cannot be opened or read.
class EHyphenPatternFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads Folder/FileName (any previously loaded tables are released first). Always returns true;
// a missing or unreadable file throws EHyphenPatternFileError and leaves nothing loaded.
bool LoadHyphenPatterns(const QString& Folder, const QString& FileName);
// Reads up to HyphenFile::BufferSize bytes of the file into the zero-filled pattern buffer;
// a shorter file reads as zeros beyond its end. Throws EHyphenPatternFileError.
void ReadPatternFile(const QString& Folder, const QString& FileName);
// The word with '-' at every break the patterns allow. Words of at most 2 or more than 63
// characters, and every word while no tables are loaded, come back unchanged.
QByteArray HyphenateWord(const QByteArray& Word);
// Fills the gap values of the current word (codes and length set by HyphenateWord).
void HyphenateCore();
void FreeHyphenPatterns();
bool HyphenPatternsLoaded();

// The word-end rules applied after the pattern walk, shared with the reference hyphenator of the
// pattern tools so that both judge the same thing. n >= 3; Values has the gaps 0..n (value i is
// the gap after character i); IsVowelAt(i) tells whether character i (1..n) counts as a vowel.
template <typename VowelAt>
void ApplyHyphenEndRules(int n, std::uint8_t* Values, VowelAt IsVowelAt) {
    // A break after the first letter only when the word starts with a vowel and a non-vowel.
    if (!(IsVowelAt(1) && !IsVowelAt(2))) Values[1] = 0;
    if (!IsVowelAt(2) && (Values[2] & 1)) Values[1] = 0;
    if (IsVowelAt(n - 1) == IsVowelAt(n)) {
        Values[n - 2] = 0;
    } else {
        bool vowelBefore = false;
        for (int i = 1; i <= n - 2 && !vowelBefore; ++i) vowelBefore = IsVowelAt(i);
        if (!vowelBefore) Values[n - 2] = 0;
    }
    // Never a break before the last letter or after it.
    Values[n - 1] = 0;
    Values[n] = 0;
}
