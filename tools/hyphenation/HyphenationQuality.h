#pragma once
// How a pattern file hyphenates a word list compared with a plain Liang run over the full
// published pattern set: the share of words hyphenated identically, and break-point precision and
// recall. Used by the benchmark and by the regeneration of the pattern lists.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "PatternList.h"

struct TWordList {
    std::vector<QByteArray> Words;  // Windows-1252, 3..63 characters, in file order
    qint64 Lines = 0;
    qint64 Skipped = 0;  // not in Windows-1252, or too short or long to be hyphenated
    QString Error;
};

// A word list: UTF-8, one word per line.
TWordList ReadWordList(const QString& Path);

struct THyphenationQuality {
    qint64 Words = 0, Identical = 0;
    qint64 OurBreaks = 0, ReferenceBreaks = 0, CommonBreaks = 0;
    QStringList Differences;  // the first few words that differ: "ours / reference"
    QString Error;
    double IdenticalPercent() const { return Words ? 100.0 * double(Identical) / double(Words) : 0.0; }
    double PrecisionPercent() const { return OurBreaks ? 100.0 * double(CommonBreaks) / double(OurBreaks) : 100.0; }
    double RecallPercent() const {
        return ReferenceBreaks ? 100.0 * double(CommonBreaks) / double(ReferenceBreaks) : 100.0;
    }
};

// The break positions that Hyphenated adds to Word (after character i, 1-based).
std::vector<int> InsertedBreaks(const QByteArray& Word, const QByteArray& Hyphenated);

// Loads the pattern file Folder/FileName through LoadHyphenPatterns, hyphenates every word with
// HyphenateWord and with the reference, and frees the patterns again.
THyphenationQuality CompareWithReference(const QString& Folder, const QString& FileName,
                                         const TLiangHyphenator& Reference, const std::vector<QByteArray>& Words);
// The same for a pattern file in memory (written to a temporary folder first).
THyphenationQuality CompareWithReference(const QByteArray& PatternFile, const std::vector<THyphenPattern>& Full,
                                         const std::vector<QByteArray>& Words);
