// cantiro-hyphpack: makes our hyphenation pattern files from pattern lists.
//
//   cantiro-hyphpack pack LIST OUT LABEL   the build step: pack LIST into the file OUT
//   cantiro-hyphpack stats LIST            pattern, trie-entry and op counts (for the manifest)
//
// The regeneration of the lists themselves (tools/hyphenation/regenerate.sh) uses these too:
//   cantiro-hyphpack prune FULL WORDS OUT   fit FULL into the layout, trained on every other
//                                           word of WORDS and checked on the others
//   cantiro-hyphpack compare FULL LIST WORDS   how a list hyphenates the words compared with
//                                             the full set
//   cantiro-hyphpack hyphenate FILE WORD...    the words as a pattern file hyphenates them
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "HyphenationQuality.h"
#include "PatternList.h"
#include "PatternPacker.h"
#include "PatternPruning.h"
#include "lyrics/Hyphenation.h"
#include "platform/Windows1252.h"

namespace {

// One stderr stream shared by every command, created on first use; Qt::endl flushes it after each
// message.
QTextStream& Err() {
    static QTextStream s(stderr);
    return s;
}

// Every unreadable token is reported with its line before the list is rejected; Patterns and
// CopiesIncluded are set only when the whole list parsed.
bool ReadList(const QString& Path, std::vector<THyphenPattern>& Patterns, bool* CopiesIncluded = nullptr) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        Err() << "cannot read " << Path << ": " << f.errorString() << Qt::endl;
        return false;
    }
    TPatternList list = ReadPatternText(f.readAll());
    for (const QString& e : list.Errors) Err() << Path << ": " << e << Qt::endl;
    if (!list.Errors.isEmpty()) return false;
    Patterns = std::move(list.Patterns);
    if (CopiesIncluded) *CopiesIncluded = list.CopiesIncluded;
    return true;
}

// Returns false after printing why; the target itself is not touched until the rename.
bool WriteFile(const QString& Path, const QByteArray& Bytes) {
    // Written beside the target and renamed over it, so a failed build leaves no half file.
    const QString temp = Path + QStringLiteral(".part");
    QFile f(temp);
    // The flush comes before the close, so a failing disk write is caught and reported here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size() || !f.flush()) {
        Err() << "cannot write " << temp << ": " << f.errorString() << Qt::endl;
        return false;
    }
    f.close();
    // QFile::rename does not overwrite an existing file, so the old output is removed first.
    QFile::remove(Path);
    if (!QFile::rename(temp, Path)) {
        Err() << "cannot rename " << temp << " to " << Path << Qt::endl;
        return false;
    }
    return true;
}

// Arguments are list, output file and label. The packer adds last-letter copies only when the list
// does not say that it already has them.
int Pack(const QStringList& a) {
    std::vector<THyphenPattern> patterns;
    bool copiesIncluded = false;
    if (!ReadList(a[0], patterns, &copiesIncluded)) return 1;
    const TPackedPatterns packed = PackPatterns(patterns, a[2], !copiesIncluded);
    if (!packed.Error.isEmpty()) {
        Err() << a[0] << ": " << packed.Error << Qt::endl;
        return 1;
    }
    return WriteFile(a[1], packed.File) ? 0 : 1;
}

int Stats(const QStringList& a) {
    std::vector<THyphenPattern> patterns;
    bool copiesIncluded = false;
    if (!ReadList(a[0], patterns, &copiesIncluded)) return 1;
    // No label, since the file is built only to be counted; the counts are printed even when
    // packing failed, followed by the error and exit status 1.
    const TPackedPatterns packed = PackPatterns(patterns, QString(), !copiesIncluded);
    std::printf(
        "patterns: %d\nredundant-values: %d\nredundant-patterns: %d\nlast-letter-copies: %d\ntrie-nodes: %d\n"
        "trie-entries: %d\nops: %d\n",
        packed.Patterns, packed.RedundantValues, packed.RedundantPatterns, packed.LastLetterCopies, packed.TrieNodes,
        packed.TrieEntries, packed.Ops);
    if (!packed.Error.isEmpty()) {
        std::printf("error: %s\n", qPrintable(packed.Error));
        return 1;
    }
    return 0;
}

int Prune(const QStringList& a) {
    std::vector<THyphenPattern> full;
    if (!ReadList(a[0], full)) return 1;
    const TWordList words = ReadWordList(a[1]);
    if (!words.Error.isEmpty()) {
        Err() << words.Error << Qt::endl;
        return 1;
    }
    // Every other word trains; the rest tells how well the result does on words it never saw.
    std::vector<QByteArray> training, heldOut;
    // Even indices train and odd ones are held out: five words give three for training and two for
    // checking.
    for (size_t i = 0; i < words.Words.size(); ++i) (i % 2 == 0 ? training : heldOut).push_back(words.Words[i]);
    // PrunePatterns writes its progress to stderr.
    const TPruneResult pruned = PrunePatterns(full, training, Err());
    if (!pruned.Error.isEmpty()) {
        Err() << pruned.Error << Qt::endl;
        return 1;
    }
    // The output opens with the mark comment, so a later pack or compare of this list does not add
    // the last-letter copies a second time.
    QByteArray text = QByteArray("% ") + CopiesIncludedMark + "\n";
    for (const THyphenPattern& p : pruned.Patterns) text += p.Text.toUtf8() + '\n';
    if (!WriteFile(a[2], text)) return 1;

    // Packed without adding copies, matching the mark just written, and judged against the full
    // set on the held-out words only.
    const TPackedPatterns packed = PackPatterns(pruned.Patterns, QString(), false);
    const THyphenationQuality q = CompareWithReference(packed.File, full, heldOut);
    std::printf("held-out-words: %lld\nheld-out-identical-percent: %.2f\nheld-out-precision-percent: %.2f\n"
                "held-out-recall-percent: %.2f\n",
                static_cast<long long>(q.Words), q.IdenticalPercent(), q.PrecisionPercent(), q.RecallPercent());
    // The pruned list has already been written, even when the comparison fails.
    return q.Error.isEmpty() ? 0 : 1;
}

int Compare(const QStringList& a) {
    std::vector<THyphenPattern> full, list;
    bool copiesIncluded = false;
    // The full set only builds the reference hyphenator, so its mark is not read; the compared
    // list's mark decides whether copies are added.
    if (!ReadList(a[0], full) || !ReadList(a[1], list, &copiesIncluded)) return 1;
    const TWordList words = ReadWordList(a[2]);
    if (!words.Error.isEmpty()) {
        Err() << words.Error << Qt::endl;
        return 1;
    }
    const TPackedPatterns packed = PackPatterns(list, QString(), !copiesIncluded);
    if (!packed.Error.isEmpty()) {
        Err() << packed.Error << Qt::endl;
        return 1;
    }
    const THyphenationQuality q = CompareWithReference(packed.File, full, words.Words);
    // At most 20 differing words are listed, since CompareWithReference keeps no more than that.
    for (const QString& d : q.Differences) std::printf("differs (ours / reference): %s\n", qPrintable(d));
    std::printf("words: %lld\nidentical-percent: %.3f\nprecision-percent: %.3f\nrecall-percent: %.3f\n",
                static_cast<long long>(q.Words), q.IdenticalPercent(), q.PrecisionPercent(), q.RecallPercent());
    return q.Error.isEmpty() ? 0 : 1;
}

int Hyphenate(const QStringList& a) {
    // The pattern file is split into folder and name, the form that LoadHyphenPatterns takes.
    const QFileInfo file(a[0]);
    try {
        LoadHyphenPatterns(file.absolutePath(), file.fileName());
    } catch (const EHyphenPatternFileError& e) {
        Err() << e.what() << Qt::endl;
        return 1;
    }
    for (qsizetype i = 1; i < a.size(); ++i)
        std::printf("%s\n", qPrintable(fromWindows1252(HyphenateWord(toWindows1252(a[i])))));
    // The loaded patterns are global state, freed once all words are done.
    FreeHyphenPatterns();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Drops the program name, so the command is the first remaining argument.
    args.removeFirst();
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    // Each command needs its exact argument count (hyphenate at least one word); anything else
    // falls through to the usage text.
    if (command == QLatin1String("pack") && args.size() == 3) return Pack(args);
    if (command == QLatin1String("stats") && args.size() == 1) return Stats(args);
    if (command == QLatin1String("prune") && args.size() == 3) return Prune(args);
    if (command == QLatin1String("compare") && args.size() == 3) return Compare(args);
    if (command == QLatin1String("hyphenate") && args.size() >= 2) return Hyphenate(args);
    std::fprintf(stderr,
                 "usage: cantiro-hyphpack pack LIST OUT LABEL\n"
                 "       cantiro-hyphpack stats LIST\n"
                 "       cantiro-hyphpack prune FULL WORDS OUT\n"
                 "       cantiro-hyphpack compare FULL LIST WORDS\n"
                 "       cantiro-hyphpack hyphenate PATTERN-FILE WORD...\n");
    // Status 2 for bad usage, apart from the 1 that a command returns on failure.
    return 2;
}
