#pragma once
// Packs a pattern list into our pattern file layout (see lyrics/Hyphenation.h): the letter table,
// the shared op chains and the packed trie. The result depends on the list alone, so the build
// makes the same bytes every time.

#include <QByteArray>
#include <QString>
#include <vector>

#include "PatternList.h"

struct TPackedPatterns {
    QByteArray File;        // HyphenFile::UsedSize bytes; empty when Error is set
    int Patterns = 0;       // after merging patterns that fold onto the same letter codes
    int RedundantValues = 0;
    int RedundantPatterns = 0;
    int LastLetterCopies = 0;
    int TrieNodes = 0;      // trie entries in use, entry 0 not counted
    int TrieEntries = 0;    // the highest entry in use + 1
    int Ops = 0;
    QString Error;          // File is empty when set; the counts are still filled in
};

// Our walk starts a match at the leading boundary and at every letter but the last one, so a
// pattern that would start at the second-to-last letter never fires. For every pattern that can
// start there and scores the gap before its first letter, this adds a copy with each letter (and
// the boundary) in front, which fires one position earlier and scores the same gap. Copies
// are merged into existing patterns by the larger value, as a Liang run would combine them.
std::vector<THyphenPattern> AddLastLetterCopies(const std::vector<THyphenPattern>& Patterns, int* Added = nullptr);
// True for a copy that AddLastLetterCopies made (its text says so).
bool IsLastLetterCopy(const THyphenPattern& Pattern);

// A value of a pattern is redundant when a shorter pattern inside it scores at least as much at
// the same gap: wherever the long one matches, so does the short one. Removing such values (and
// patterns left without any) changes no Liang result, but makes chains shorter and more alike.
std::vector<THyphenPattern> RemoveRedundantValues(const std::vector<THyphenPattern>& Patterns, int* Values = nullptr,
                                                  int* Removed = nullptr);

// The ops of one trie node: (distance back, value) pairs, sorted.
using TOpChain = std::vector<std::pair<int, int>>;
struct TOp {
    int Distance = 0, Value = 0, Next = 0;
};
struct TOpTable {
    std::vector<TOp> Table;  // entry 0 is "no op"
    std::vector<int> Heads;  // the first op of each chain
    int Ops() const { return static_cast<int>(Table.size()) - 1; }
};
// Lays the chains out as shared linked lists (a chain's tail may serve many chains).
TOpTable BuildOpTable(const std::vector<TOpChain>& Chains);

// Label goes into the file's free-text header. AddCopies false: the list has its copies already.
TPackedPatterns PackPatterns(const std::vector<THyphenPattern>& Patterns, const QString& Label, bool AddCopies = true);
