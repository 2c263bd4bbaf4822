/*
 * Parses pattern text into letter codes plus gap values, writes patterns back out as text, and
 * runs a reference Liang hyphenator over them. ReadPatternText splits lines into tokens for
 * ParsePatternToken. The hyphenator merges duplicates and builds a trie from the codes. For a
 * word, it then collects the largest value at each gap over all matches and puts '-' at the odd
 * gaps.
 */
#include "PatternList.h"

#include <QRegularExpression>
#include <unordered_map>

#include "HyphenLetters.h"
#include "lyrics/Hyphenation.h"
#include "platform/Windows1252.h"

bool ParsePatternToken(const QString& Token, THyphenPattern& Pattern, QString& Reason) {
    // Resets the output so no earlier codes remain; Values always keeps one more entry than Codes.
    Pattern = THyphenPattern{};
    Pattern.Text = Token;
    Pattern.Values.push_back(0);
    for (QChar ch : Token) {
        if (ch.isDigit()) {
            // isDigit also accepts other Unicode digits, which lie above '9' and are rejected.
            if (ch.unicode() > '9') {
                Reason = QStringLiteral("not a value digit: %1").arg(ch);
                return false;
            }
            // A digit sets the gap before the next letter. Example: a1b2c gives codes a, b, c and
            // values 0, 1, 2, 0.
            Pattern.Values.back() = static_cast<std::uint8_t>(ch.unicode() - '0');
            continue;
        }
        // A dot becomes the boundary code; any other character must map to a letter or to the
        // apostrophe.
        int code = ch == QLatin1Char('.') ? HyphenFile::BoundaryCode : HyphenLetters::CodeOfChar(ch);
        if (ch != QLatin1Char('.') && (code < 0 || !HyphenLetters::IsLetterCode(static_cast<std::uint8_t>(code)))) {
            Reason = QStringLiteral("no letter code for U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            return false;
        }
        Pattern.Codes.push_back(static_cast<char>(code));
        Pattern.Values.push_back(0);
    }
    if (Pattern.Codes.empty()) {
        Reason = QStringLiteral("no letters");
        return false;
    }
    return true;
}

QString PatternText(const THyphenPattern& Pattern) {
    QString s;
    for (size_t t = 0; t <= Pattern.Codes.size(); ++t) {
        // Zero values are left out, so a1b2c is written back as a1b2c.
        if (Pattern.Values[t] > 0) s.append(QChar(u'0' + Pattern.Values[t]));
        if (t < Pattern.Codes.size()) s.append(HyphenLetters::CharOfCode(static_cast<std::uint8_t>(Pattern.Codes[t])));
    }
    return s;
}

TPatternList ReadPatternText(const QByteArray& Utf8) {
    const QString text = QString::fromUtf8(Utf8);
    TPatternList out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (int i = 0; i < lines.size(); ++i) {
        // The mark counts on any line, comment included, and holds for the whole list.
        if (lines[i].contains(QLatin1String(CopiesIncludedMark))) out.CopiesIncluded = true;
        // Only the text before the first '%' holds patterns.
        const QString code = lines[i].section(QLatin1Char('%'), 0, 0);
        for (const QString& token : code.split(space, Qt::SkipEmptyParts)) {
            THyphenPattern p;
            QString reason;
            if (ParsePatternToken(token, p, reason))
                out.Patterns.push_back(std::move(p));
            else
                out.Errors.append(QStringLiteral("line %1: \"%2\": %3").arg(i + 1).arg(token, reason));
        }
    }
    return out;
}

std::vector<THyphenPattern> MergeDuplicatePatterns(const std::vector<THyphenPattern>& Patterns) {
    std::vector<THyphenPattern> out;
    std::unordered_map<std::string, size_t> index;
    for (const THyphenPattern& p : Patterns) {
        // The same codes mean the same Values size, so the per-gap maximum below stays in range.
        auto [it, fresh] = index.emplace(p.Codes, out.size());
        if (fresh) {
            out.push_back(p);
            continue;
        }
        THyphenPattern& kept = out[it->second];
        for (size_t t = 0; t < p.Values.size(); ++t) kept.Values[t] = std::max(kept.Values[t], p.Values[t]);
    }
    return out;
}

TLiangHyphenator::TLiangHyphenator(const std::vector<THyphenPattern>& Patterns, TStarts Starts)
    : FPatterns(MergeDuplicatePatterns(Patterns)), FStarts(Starts) {
    // Node 0 is the root; since no edge leads back to it, a Child of 0 means there is no edge.
    FNodes.emplace_back();
    for (size_t i = 0; i < FPatterns.size(); ++i) {
        int node = 0;
        for (char ch : FPatterns[i].Codes) {
            const size_t code = static_cast<std::uint8_t>(ch) & 127u;
            if (FNodes[static_cast<size_t>(node)].Child[code] == 0) {
                FNodes[static_cast<size_t>(node)].Child[code] = static_cast<std::int32_t>(FNodes.size());
                FNodes.emplace_back();
            }
            node = FNodes[static_cast<size_t>(node)].Child[code];
        }
        // The node where the codes end records the pattern; duplicates were merged, so each node
        // holds at most one.
        FNodes[static_cast<size_t>(node)].Pattern = static_cast<std::int32_t>(i);
    }
}

void TLiangHyphenator::GapValues(const std::uint8_t* Codes, int n, std::uint8_t* Values) const {
    for (int i = 0; i <= n; ++i) Values[i] = 0;
    ForEachMatch(Codes, n, [&](int pattern, int start) {
        const std::vector<std::uint8_t>& v = FPatterns[static_cast<size_t>(pattern)].Values;
        for (size_t t = 0; t < v.size(); ++t) {
            const int gap = start + static_cast<int>(t) - 1;  // the gap before dotted character start + t
            // Values keeps the maximum over all matches. Example: a pattern starting at Codes[2]
            // puts its first value on gap 1, the gap after the first letter.
            if (gap >= 0 && gap <= n && v[t] > Values[gap]) Values[gap] = v[t];
        }
    });
}

std::vector<std::uint8_t> WordCodes(const QByteArray& Word) {
    const auto& table = HyphenLetters::CodeTable();
    // Two extra places for the boundary codes at both ends.
    std::vector<std::uint8_t> c(static_cast<size_t>(Word.size()) + 2);
    c.front() = HyphenFile::BoundaryCode;
    c.back() = HyphenFile::BoundaryCode;
    for (qsizetype i = 0; i < Word.size(); ++i) c[static_cast<size_t>(i) + 1] = table[static_cast<std::uint8_t>(Word[i])];
    return c;
}

QByteArray TLiangHyphenator::HyphenateWord(const QByteArray& Word) const {
    const int n = static_cast<int>(Word.size());
    // Also keeps n within v below, which has room for MaxWordLength + 1 gaps.
    if (n <= 2 || n > HyphenFile::MaxWordLength) return Word;
    const std::vector<std::uint8_t> c = WordCodes(Word);
    std::uint8_t v[HyphenFile::MaxWordLength + 1];
    GapValues(c.data(), n, v);
    // The end rules adjust v, with a vowel test on the word's codes, before the odd gaps are read.
    ApplyHyphenEndRules(n, v, [&c](int i) { return HyphenFile::IsVowelCode(c[static_cast<size_t>(i)]); });
    QByteArray out;
    for (int i = 1; i <= n; ++i) {
        const char ch = Word[i - 1];
        out.append(ch);
        // An odd value breaks after character i, unless the word already has a hyphen on either
        // side.
        if ((v[i] & 1) && ch != '-' && (i == n || Word[i] != '-')) out.append('-');
    }
    return out;
}
