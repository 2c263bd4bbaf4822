#pragma once
// Makes a large pattern set fit our file layout, losing as little as a word list can tell:
// 1. values that a shorter pattern inside the same pattern already scores are removed (no loss),
//    and the last-letter copies are added as candidates like any other pattern;
// 2. when the trie is too large, the patterns that decide the most breaks on the training words
//    are kept, as many as fit;
// 3. while the op table overflows, the op chain whose removal changes the fewest training words
//    is removed: each of its patterns loses the op that costs least (so that it takes another
//    pattern's chain), or the pattern is dropped.
// The training words decide; the reference is a plain Liang run over the full set, and the words
// are judged as our walk hyphenates them. The result carries its own copies: write it with
// CopiesIncludedMark.

#include <QTextStream>
#include <vector>

#include "PatternList.h"

struct TPruneResult {
    std::vector<THyphenPattern> Patterns;  // in the order of the full set; changed ones rewritten
    QString Error;
};

TPruneResult PrunePatterns(const std::vector<THyphenPattern>& Full, const std::vector<QByteArray>& Training,
                           QTextStream& Log);
