/*
 * Reads word lists and scores a pattern file against a reference Liang hyphenator. Each word is
 * hyphenated both by the globally loaded pattern file and by the reference. Words that match count
 * their breaks directly, and differing words are compared break by break. The in-memory overload
 * writes the file to a temporary folder and builds the reference from the full pattern set before
 * delegating.
 */
#include "HyphenationQuality.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "lyrics/Hyphenation.h"
#include "platform/Windows1252.h"

TWordList ReadWordList(const QString& Path) {
    TWordList out;
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.Error = QStringLiteral("cannot read %1: %2").arg(Path, f.errorString());
        return out;
    }
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QString word = QString::fromUtf8(raw).trimmed();
        if (word.isEmpty()) continue;
        // Blank lines are not counted; words that cannot be encoded or have the wrong length count
        // as skipped.
        ++out.Lines;
        if (!canEncodeWindows1252(word) || word.size() < 3 || word.size() > HyphenFile::MaxWordLength) {
            ++out.Skipped;
            continue;
        }
        out.Words.push_back(toWindows1252(word));
    }
    return out;
}

std::vector<int> InsertedBreaks(const QByteArray& Word, const QByteArray& Hyphenated) {
    std::vector<int> breaks;
    qsizetype j = 0;
    for (qsizetype i = 0; i < Word.size(); ++i) {
        // j tracks the same place in Hyphenated, which runs one ahead for every break already
        // passed. Example: abcd and ab-cd give the single break 2.
        ++j;  // past character i + 1
        // A '-' that is the word's own hyphen is not counted as a break.
        if (j < Hyphenated.size() && Hyphenated[j] == '-' && (i + 1 >= Word.size() || Word[i + 1] != '-')) {
            breaks.push_back(static_cast<int>(i) + 1);
            ++j;
        }
    }
    return breaks;
}

THyphenationQuality CompareWithReference(const QString& Folder, const QString& FileName,
                                         const TLiangHyphenator& Reference, const std::vector<QByteArray>& Words) {
    THyphenationQuality q;
    try {
        LoadHyphenPatterns(Folder, FileName);
    } catch (const EHyphenPatternFileError& e) {
        q.Error = QString::fromStdString(e.what());
        // On a load failure no word is counted and the patterns are not freed.
        return q;
    }
    for (const QByteArray& w : Words) {
        const QByteArray ours = HyphenateWord(w);
        const QByteArray reference = Reference.HyphenateWord(w);
        ++q.Words;
        if (ours == reference) {
            ++q.Identical;
            // Identical output means identical breaks, so their number is just the added length.
            const auto n = static_cast<qint64>(ours.size() - w.size());
            q.OurBreaks += n;
            q.ReferenceBreaks += n;
            q.CommonBreaks += n;
            continue;
        }
        if (q.Differences.size() < 20)
            q.Differences.append(fromWindows1252(ours) + QStringLiteral(" / ") + fromWindows1252(reference));
        const std::vector<int> a = InsertedBreaks(w, ours), b = InsertedBreaks(w, reference);
        q.OurBreaks += static_cast<qint64>(a.size());
        q.ReferenceBreaks += static_cast<qint64>(b.size());
        // Common breaks: ours {2, 4} and the reference's {2, 5} give 1, so precision and recall
        // are both 50%.
        for (int x : a)
            if (std::find(b.begin(), b.end(), x) != b.end()) ++q.CommonBreaks;
    }
    FreeHyphenPatterns();
    return q;
}

THyphenationQuality CompareWithReference(const QByteArray& PatternFile, const std::vector<THyphenPattern>& Full,
                                         const std::vector<QByteArray>& Words) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("patterns.hyp")));
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(PatternFile) != PatternFile.size()) {
        THyphenationQuality q;
        q.Error = QStringLiteral("cannot write a temporary pattern file");
        return q;
    }
    // Closed before loading, so the whole file is on disk; the folder itself is removed when dir
    // goes out of scope, after the comparison.
    f.close();
    // Uses the default AllStarts, a plain Liang run over Full.
    const TLiangHyphenator reference(Full);
    return CompareWithReference(dir.path(), QStringLiteral("patterns.hyp"), reference, Words);
}
