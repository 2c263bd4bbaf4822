// cantiro-bench hyphenation [--root DIR]: how our pattern files hyphenate Debian's word lists
// compared with a plain Liang run over the full published pattern sets, and how fast.
//
// Inputs (read at run time, not needed by the build): the word lists of wamerican, wngerman,
// wfrench, witalian and wspanish under /usr/share/dict, and the full pattern sets of
// texlive-lang-english/-german/-french/-italian/-spanish under /usr/share/texlive. --root DIR
// looks for both below DIR instead of / (for packages unpacked with dpkg-deb -x). A missing
// input gives "n/a" with the reason.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "Bench.h"
#include "HyphenationQuality.h"
#include "PatternList.h"
#include "lyrics/Hyphenation.h"

namespace {

// Ties one language's pattern file to the published pattern tag, the word list and the packages
// named in the n/a messages.
struct Language {
    const char* Name;      // our file's name part
    const char* Patterns;  // hyph-utf8 tag
    const char* PatternPackage;
    const char* Words;  // file under share/dict
    const char* WordPackage;
};

constexpr Language kLanguages[] = {
    {"eng", "en-us", "texlive-lang-english", "american-english", "wamerican"},
    {"fre", "fr", "texlive-lang-french", "french", "wfrench"},
    {"ger", "de-1996", "texlive-lang-german", "ngerman", "wngerman"},
    {"ita", "it", "texlive-lang-italian", "italian", "witalian"},
    {"spa", "es", "texlive-lang-spanish", "spanish", "wspanish"},
};

// For example, Figure("recall", "ger") gives "recall-ger-percent".
std::string Figure(const char* What, const char* Lang) { return std::string(What) + "-" + Lang + "-percent"; }

// All three quality figures get the same reason; the words- count is not printed in this case.
void NotAvailable(const char* Lang, const QString& Reason) {
    const std::string text = "n/a (" + Reason.toStdString() + ")";
    for (const char* what : {"identical", "precision", "recall"}) PrintFigureText(Figure(what, Lang).c_str(), text);
}

// Words made of syllables, for the speed figure when no word list is there.
std::vector<QByteArray> MadeUpWords(int Count) {
    // A linear congruential generator with a fixed seed makes the word list the same on every run.
    // The part count, 2 to 4, is taken from the seed before the word's first update, so the first
    // word has 12345 % 3 = 0, giving 2 parts.
    static const char* syllables[] = {"son", "nen", "schein", "lie", "be", "ta", "ge", "hyph", "en", "ation",
                                      "mu", "sik", "can", "ción", "ca", "sa", "for", "ever", "ri", "ver"};
    std::vector<QByteArray> words;
    unsigned seed = 12345;
    for (int i = 0; i < Count; ++i) {
        QByteArray w;
        const int parts = 2 + static_cast<int>(seed % 3);
        for (int p = 0; p < parts; ++p) {
            seed = seed * 1103515245u + 12345u;
            w += syllables[(seed >> 16) % 20];
        }
        words.push_back(w);
    }
    return words;
}

int RunHyphenation(const QStringList& Args) {
    QString root;
    const qsizetype r = Args.indexOf(QStringLiteral("--root"));
    // A --root without a following value leaves root empty, so the inputs are looked for below /.
    if (r >= 0 && r + 1 < Args.size()) root = Args[r + 1];
    const QString folder = QCoreApplication::applicationDirPath();
    const QString dict = root + QStringLiteral("/usr/share/dict/");
    const QString patterns = root + QStringLiteral("/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/txt/");

    qint64 timedWords = 0;
    double timedSeconds = 0;
    QStringList timedLanguages;
    // Loads one pattern file and hyphenates the whole list in rounds until at least 500 ms have
    // passed, with at least one round. Words and seconds add up across all languages. The sink is
    // returned so the results are used.
    auto time = [&](const QString& File, const std::vector<QByteArray>& Words) {
        LoadHyphenPatterns(folder, File);
        qint64 sink = 0;
        QElapsedTimer t;
        t.start();
        int rounds = 0;
        do {
            for (const QByteArray& w : Words) sink += HyphenateWord(w).size();
            ++rounds;
        } while (t.elapsed() < 500);
        timedSeconds += double(t.nsecsElapsed()) / 1e9;
        timedWords += qint64(rounds) * qint64(Words.size());
        FreeHyphenPatterns();
        return sink;
    };

    for (const Language& lang : kLanguages) {
        const QString file = QStringLiteral("Lang_%1.hyp").arg(QString::fromLatin1(lang.Name));
        if (!QFileInfo::exists(folder + QLatin1Char('/') + file)) {
            NotAvailable(lang.Name, QStringLiteral("%1 is not beside cantiro-bench; build the project").arg(file));
            continue;
        }
        const QString wordPath = dict + QString::fromLatin1(lang.Words);
        const QString patternPath = patterns + QStringLiteral("hyph-%1.pat.txt").arg(QString::fromLatin1(lang.Patterns));
        if (!QFileInfo::exists(wordPath)) {
            NotAvailable(lang.Name, QStringLiteral("no word list %1: install %2").arg(wordPath, QString::fromLatin1(lang.WordPackage)));
            continue;
        }
        const TWordList words = ReadWordList(wordPath);
        if (!words.Error.isEmpty() || words.Words.empty()) {
            NotAvailable(lang.Name, words.Error.isEmpty() ? QStringLiteral("%1 holds no words").arg(wordPath) : words.Error);
            continue;
        }
        // The speed is measured before the full pattern set is checked, so a language counts
        // toward words-per-second even when its quality figures are n/a.
        time(file, words.Words);
        timedLanguages.append(QString::fromLatin1(lang.Name));

        QFile source(patternPath);
        if (!source.open(QIODevice::ReadOnly)) {
            NotAvailable(lang.Name, QStringLiteral("no full pattern set %1: install %2")
                                        .arg(patternPath, QString::fromLatin1(lang.PatternPackage)));
            continue;
        }
        const TPatternList full = ReadPatternText(source.readAll());
        if (!full.Errors.isEmpty()) {
            NotAvailable(lang.Name, QStringLiteral("%1: %2").arg(patternPath, full.Errors.first()));
            continue;
        }
        // The reference hyphenator is built from the full published patterns, and
        // CompareWithReference compares our file's hyphenation against it.
        const TLiangHyphenator reference(full.Patterns);
        const THyphenationQuality q = CompareWithReference(folder, file, reference, words.Words);
        if (!q.Error.isEmpty()) {
            NotAvailable(lang.Name, q.Error);
            continue;
        }
        PrintFigure(Figure("identical", lang.Name).c_str(), q.IdenticalPercent());
        PrintFigure(Figure("precision", lang.Name).c_str(), q.PrecisionPercent());
        PrintFigure(Figure("recall", lang.Name).c_str(), q.RecallPercent());
        // The word count is printed with no decimals.
        PrintFigure((std::string("words-") + lang.Name).c_str(), double(q.Words), 0);
    }

    // Made-up words are timed only when no language could be timed and the German pattern file is
    // present.
    if (timedLanguages.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/Lang_ger.hyp"))) {
        time(QStringLiteral("Lang_ger.hyp"), MadeUpWords(100000));
        timedLanguages.append(QStringLiteral("made-up words, ger"));
    }
    if (timedSeconds > 0) {
        // The rate is total words over total seconds, so languages with longer timed runs weigh
        // more.
        PrintFigure("words-per-second", double(timedWords) / timedSeconds, 0);
        PrintFigureText("words-per-second-input", timedLanguages.join(QStringLiteral(", ")).toStdString());
    } else {
        PrintFigureText("words-per-second", "n/a (no pattern file beside cantiro-bench; build the project)");
    }
    return 0;
}

BenchRegistration reg("hyphenation", "our pattern files against the full published sets, and speed", RunHyphenation);

}  // namespace
