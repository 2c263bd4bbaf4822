#pragma once
// Published hyphenation patterns as our tools use them: read from pattern text, folded onto our
// letter codes, and run by a plain Liang hyphenator that serves as the reference for our files.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct THyphenPattern {
    QString Text;                      // as written in the source, e.g. "a1b2c"
    std::string Codes;                 // letter codes; a '.' is the boundary code 127
    std::vector<std::uint8_t> Values;  // Codes.size() + 1 gap values; Values[t] stands before Codes[t]
};

struct TPatternList {
    std::vector<THyphenPattern> Patterns;
    QStringList Errors;  // tokens that could not be read, with their line numbers
    // The list carries its own last-letter copies (see AddLastLetterCopies), so the packer must
    // not add them: a comment line holding CopiesIncludedMark says so.
    bool CopiesIncluded = false;
};
inline constexpr const char* CopiesIncludedMark = "cantiro-hyphpack: last-letter copies included";

// Reads pattern text: UTF-8, patterns separated by white space, '%' starts a comment.
TPatternList ReadPatternText(const QByteArray& Utf8);
// One pattern token; false (with a reason) when a character has no letter code.
bool ParsePatternToken(const QString& Token, THyphenPattern& Pattern, QString& Reason);

// The pattern written out again ("a1b2c"), from its codes and values.
QString PatternText(const THyphenPattern& Pattern);

// Patterns that fold onto the same letter codes ("l'4" and "l’4") become one, taking the larger
// value at every gap. The order of first appearance is kept.
std::vector<THyphenPattern> MergeDuplicatePatterns(const std::vector<THyphenPattern>& Patterns);

// A Liang hyphenator over a whole pattern set. Plain (AllStarts): every pattern is tried at every
// position of the word, the boundaries included. OurWalk: matches start only where the walk of
// our pattern files starts them, at the leading boundary and every letter but the last.
class TLiangHyphenator {
public:
    enum TStarts { AllStarts, OurWalk };
    explicit TLiangHyphenator(const std::vector<THyphenPattern>& Patterns, TStarts Starts = AllStarts);

    // Codes: the word's letter codes with the boundaries, Codes[0] = Codes[n+1] = 127.
    // Values (n+1 places) receive the gap values, value i for the gap after character i.
    void GapValues(const std::uint8_t* Codes, int n, std::uint8_t* Values) const;
    // Calls Found(patternIndex, start) for every pattern occurrence in the dotted word.
    template <typename F>
    void ForEachMatch(const std::uint8_t* Codes, int n, F&& Found) const {
        const int lastStart = FStarts == AllStarts ? n + 1 : n - 2;
        for (int start = 0; start <= lastStart; ++start) {
            int node = 0;
            for (int p = start; p <= n + 1; ++p) {
                node = FNodes[static_cast<size_t>(node)].Child[Codes[p] & 127];
                if (node == 0) break;
                const int pattern = FNodes[static_cast<size_t>(node)].Pattern;
                if (pattern >= 0) Found(pattern, start);
            }
        }
    }
    // The same output rule as HyphenateWord: the word-end rules, then '-' at odd gaps unless a
    // '-' stands beside. Words of at most 2 or more than 63 characters come back unchanged.
    QByteArray HyphenateWord(const QByteArray& Word) const;

    const std::vector<THyphenPattern>& Patterns() const { return FPatterns; }
    // Changes the values of one pattern (all zero: the pattern no longer scores anything).
    void SetValues(int Pattern, const std::vector<std::uint8_t>& Values) {
        FPatterns[static_cast<size_t>(Pattern)].Values = Values;
    }

private:
    struct Node {
        std::array<std::int32_t, 128> Child{};
        std::int32_t Pattern = -1;
    };
    std::vector<THyphenPattern> FPatterns;
    std::vector<Node> FNodes;
    TStarts FStarts;
};

// The letter codes of an 8-bit word with its boundaries: n + 2 codes.
std::vector<std::uint8_t> WordCodes(const QByteArray& Word);
