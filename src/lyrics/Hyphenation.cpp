#include "lyrics/Hyphenation.h"

#include <QDir>
#include <QFile>
#include <array>
#include <memory>

namespace {

using namespace HyphenFile;

// The loaded file; the five tables are views into it.
std::unique_ptr<std::array<std::uint8_t, BufferSize>> PatternBuffer;
const std::uint8_t* LetterCodes = nullptr;
const std::uint8_t* OpDistance = nullptr;
const std::uint8_t* OpValue = nullptr;
const std::uint8_t* OpNext = nullptr;
const std::uint8_t* PatternTrie = nullptr;

// The current word: codes at 0..n+2 (boundaries at 0 and n+1, a stop code at n+2), gap values 0..n.
std::array<std::uint16_t, MaxWordLength + 3> HyphenWordCodes{};
int HyphenWordLength = 0;
std::array<std::uint8_t, MaxWordLength + 1> HyphenValues{};

// Compared with a trie entry's letter byte, never equal: every walk ends at the word's end.
constexpr std::uint16_t StopCode = 256;

inline int TrieLink(int Entry) {
    const std::uint8_t* e = PatternTrie + Entry * TrieEntrySize;
    return e[0] | (e[1] << 8);
}
inline std::uint8_t TrieOp(int Entry) { return PatternTrie[Entry * TrieEntrySize + 2]; }
inline std::uint8_t TrieLetter(int Entry) { return PatternTrie[Entry * TrieEntrySize + 3]; }

}  // namespace

bool LoadHyphenPatterns(const QString& Folder, const QString& FileName) {
    FreeHyphenPatterns();
    PatternBuffer = std::make_unique<std::array<std::uint8_t, BufferSize>>();
    PatternBuffer->fill(0);
    try {
        ReadPatternFile(Folder, FileName);
    } catch (...) {
        FreeHyphenPatterns();
        throw;
    }
    return true;
}

void ReadPatternFile(const QString& Folder, const QString& FileName) {
    if (!PatternBuffer) {
        PatternBuffer = std::make_unique<std::array<std::uint8_t, BufferSize>>();
        PatternBuffer->fill(0);
    }
    const QString path = QDir(Folder).filePath(FileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EHyphenPatternFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()).toStdString());
    char* dst = reinterpret_cast<char*>(PatternBuffer->data());
    qint64 total = 0;
    while (total < BufferSize) {
        const qint64 got = file.read(dst + total, BufferSize - total);
        if (got < 0)
            throw EHyphenPatternFileError(
                QStringLiteral("Read error in file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()).toStdString());
        if (got == 0) break;
        total += got;
    }
    const std::uint8_t* base = PatternBuffer->data();
    LetterCodes = base + LetterCodesOffset;
    OpDistance = base + OpDistanceOffset;
    OpValue = base + OpValueOffset;
    OpNext = base + OpNextOffset;
    PatternTrie = base + TrieOffset;
}

void FreeHyphenPatterns() {
    PatternBuffer.reset();
    LetterCodes = OpDistance = OpValue = OpNext = PatternTrie = nullptr;
}

bool HyphenPatternsLoaded() { return PatternBuffer != nullptr && PatternTrie != nullptr; }

void HyphenateCore() {
    const int n = HyphenWordLength;
    const std::uint16_t* c = HyphenWordCodes.data();
    std::uint8_t* v = HyphenValues.data();
    for (int i = 0; i <= n; ++i) v[i] = 0;

    // Matches start at the leading boundary and every letter but the last one.
    for (int j = 0; j <= n - 2; ++j) {
        int z = c[j];
        int p = j;
        while (TrieLetter(z) == c[p]) {
            // A damaged file may chain its ops into a loop; a sound chain never has more steps
            // than there are ops.
            int op = TrieOp(z);
            for (int steps = 0; op != 0 && steps < MaxOps; ++steps) {
                const int k = p - OpDistance[op];
                if (k >= 0 && k <= n && OpValue[op] > v[k]) v[k] = OpValue[op];
                op = OpNext[op];
            }
            ++p;
            const int t = TrieLink(z) + c[p];
            z = t <= LastTrieEntry ? t : 0;
        }
    }
    ApplyHyphenEndRules(n, v, [c](int i) { return c[i] <= 255 && IsVowelCode(c[i]); });
}

QByteArray HyphenateWord(const QByteArray& Word) {
    const int n = static_cast<int>(Word.size());
    if (n <= 2 || n > MaxWordLength || !HyphenPatternsLoaded()) return Word;

    HyphenWordLength = n;
    HyphenWordCodes[0] = BoundaryCode;
    for (int i = 1; i <= n; ++i) HyphenWordCodes[i] = LetterCodes[static_cast<std::uint8_t>(Word[i - 1])];
    HyphenWordCodes[n + 1] = BoundaryCode;
    HyphenWordCodes[n + 2] = StopCode;
    HyphenateCore();

    QByteArray out;
    out.reserve(2 * n);
    for (int i = 1; i <= n; ++i) {
        const char ch = Word[i - 1];
        out.append(ch);
        // An existing hyphen stays and never gets a second one beside it.
        if ((HyphenValues[i] & 1) && ch != '-' && (i == n || Word[i] != '-')) out.append('-');
    }
    return out;
}
