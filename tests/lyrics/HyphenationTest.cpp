#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "lyrics/Hyphenation.h"
#include "platform/Windows1252.h"
#include "support/TestFiles.h"

namespace {

using namespace HyphenFile;

// A pattern file written byte by byte. Letters a..z have their own character codes, so that the
// vowels a, e, i, o, u and y count as vowels for the end rules; every other byte has code 0.
class SyntheticPatterns {
public:
    explicit SyntheticPatterns(int Size = UsedSize) : FBytes(Size, '\0') {
        for (int c = 'a'; c <= 'z'; ++c) Set(LetterCodesOffset + c, c);
    }
    // Op n scores Value at the gap Distance letters back from the current one; Next chains on.
    void Op(int n, int Distance, int Value, int Next = 0) {
        Set(OpDistanceOffset + n, Distance);
        Set(OpValueOffset + n, Value);
        Set(OpNextOffset + n, Next);
    }
    void Entry(int Index, int Link, int OpNumber, int Letter) {
        const int at = TrieOffset + Index * TrieEntrySize;
        Set(at, Link & 0xFF);
        Set(at + 1, Link >> 8);
        Set(at + 2, OpNumber);
        Set(at + 3, Letter);
    }
    void Letter(char Character, int Code) { Set(LetterCodesOffset + static_cast<unsigned char>(Character), Code); }
    // A one-letter pattern at the root (its entry is its letter code) with no children.
    void RootLeaf(char Letter, int OpNumber) { Entry(static_cast<unsigned char>(Letter), 0xFFFF, OpNumber, Letter); }
    void Write(const QString& Path) const { WriteFileBytes(Path, FBytes); }
    QByteArray Bytes() const { return FBytes; }

private:
    // A short file simply lacks what lies beyond its end.
    void Set(int At, int Value) {
        if (At < FBytes.size()) FBytes[At] = static_cast<char>(Value);
    }
    QByteArray FBytes;
};

class Hyphenation : public ::testing::Test {
protected:
    void TearDown() override { FreeHyphenPatterns(); }
    void Load(const SyntheticPatterns& p) {
        ASSERT_TRUE(Dir.isValid());
        p.Write(Dir.filePath(QStringLiteral("Lang_test.hyp")));
        EXPECT_TRUE(LoadHyphenPatterns(Dir.path(), QStringLiteral("Lang_test.hyp")));
    }
    static QByteArray H(const char* Word) { return HyphenateWord(QByteArray(Word)); }
    QTemporaryDir Dir;
};

// "x1" for every letter x of Letters: a break after each of them, wherever the walk reaches it.
// A '-' among them becomes a letter of code 45 for this file.
SyntheticPatterns BreakAfter(const char* Letters) {
    SyntheticPatterns p;
    p.Op(1, 0, 1);
    for (const char* l = Letters; *l; ++l) {
        if (*l == '-') p.Letter('-', '-');
        p.RootLeaf(*l, 1);
    }
    return p;
}

TEST_F(Hyphenation, WordLengthsOutsideThreeToSixtyThreeComeBackUnchanged) {
    Load(BreakAfter("b"));
    EXPECT_EQ(H("a"), "a");
    EXPECT_EQ(H("ab"), "ab");
    EXPECT_EQ(H(""), "");
    const QByteArray w64 = QByteArray("ab").repeated(32);
    EXPECT_EQ(HyphenateWord(w64), w64);
    const QByteArray w63 = QByteArray("ab").repeated(31) + "a";
    EXPECT_EQ(HyphenateWord(w63), QByteArray("ab-").repeated(30) + "aba");
}

TEST_F(Hyphenation, EndRulesDecideTheWordEdges) {
    const struct {
        const char* breakAfter;
        const char* word;
        const char* hyphenated;
    } cases[] = {
        {"ae", "aber", "a-ber"},     // a vowel and a non-vowel at the start may be split
        {"ae", "eaber", "ea-ber"},   // two vowels at the start: no break after the first
        {"aeb", "bebe", "be-be"},    // a non-vowel first: no break after it
        {"aeb", "abba", "ab-ba"},    // the second letter, no vowel, breaks: none after the first
        {"b", "cabbe", "cab-be"},    // the last two differ in kind, a vowel before: break kept
        {"b", "cbaa", "cbaa"},       // the last two both vowels: no break before them
        {"b", "abbc", "abbc"},       // the last two both not: no break before them
        {"b", "cbab", "cbab"},       // no vowel before the last two: no break before them
    };
    for (const auto& c : cases) {
        Load(BreakAfter(c.breakAfter));
        EXPECT_EQ(H(c.word), c.hyphenated) << c.breakAfter << " " << c.word;
    }
}

TEST_F(Hyphenation, ExistingHyphensStayAndAreNeverDoubled) {
    Load(BreakAfter("b-"));
    EXPECT_EQ(H("cab-bec"), "cab-b-ec");  // no break before the '-' nor after it
    EXPECT_EQ(H("cabobec"), "cab-ob-ec");
}

TEST_F(Hyphenation, WalksDeeperEntriesThroughTheirLinksAndOpChains) {
    // "ab1c1": root 'a' links to base 1000, its child 'b' to base 2000, whose child 'c' scores
    // the gaps after the c (op 1) and after the b (op 2, chained).
    SyntheticPatterns p;
    p.Op(1, 0, 1, 2);
    p.Op(2, 1, 1);
    p.Entry('a', 1000, 0, 'a');
    p.Entry(1000 + 'b', 2000, 0, 'b');
    p.Entry(2000 + 'c', 0xFFFF, 1, 'c');
    Load(p);
    EXPECT_EQ(H("xabcxo"), "xab-c-xo");
    EXPECT_EQ(H("xabd"), "xabd");
    EXPECT_EQ(H("xabc"), "xabc");  // never a break before the last letter or after it
}

TEST_F(Hyphenation, ALinkBeyondTheLastEntryRestartsAtEntryZero) {
    SyntheticPatterns p(BufferSize);
    p.Op(1, 0, 1);  // a break after the current letter
    p.Op(2, 1, 1);  // a break before it
    p.Entry('x', 7950, 0, 'x');  // 7950 + 'y' = 8071: beyond entry 8000
    p.Entry(0, 0, 1, 'y');       // entry 0 is compared instead: break after the y
    p.Entry(8071, 0xFFFF, 2, 'y');  // what reading past entry 8000 would find: break before the y
    Load(p);
    EXPECT_EQ(H("xyzab"), "xy-zab");
}

TEST_F(Hyphenation, ALoopingOpChainEnds) {
    SyntheticPatterns p;
    p.Op(1, 0, 1, 1);  // op 1 leads to itself
    p.RootLeaf('b', 1);
    Load(p);
    EXPECT_EQ(H("cabbe"), "cab-be");
}

TEST_F(Hyphenation, OpsPointingOutsideTheWordAreIgnored) {
    SyntheticPatterns p;
    p.Op(1, 200, 1, 2);  // far before the word
    p.Op(2, 0, 1);
    p.RootLeaf('b', 1);
    Load(p);
    EXPECT_EQ(H("cabbe"), "cab-be");
}

TEST_F(Hyphenation, AShortFileReadsAsZerosAndALongOneIsCut) {
    Load(SyntheticPatterns(100));  // the letter table is cut short: every letter is code 0
    EXPECT_EQ(H("cabbe"), "cabbe");

    SyntheticPatterns big(BufferSize + 5000);
    big.Op(1, 0, 1);
    big.RootLeaf('b', 1);
    Load(big);
    EXPECT_EQ(H("cabbe"), "cab-be");
}

TEST_F(Hyphenation, AMissingFileThrowsAndLeavesNothingLoaded) {
    Load(BreakAfter("b"));
    try {
        LoadHyphenPatterns(Dir.path(), QStringLiteral("Lang_none.hyp"));
        FAIL() << "no error for a missing file";
    } catch (const EHyphenPatternFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Lang_none.hyp"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(HyphenPatternsLoaded());
    EXPECT_EQ(H("cabbe"), "cabbe");  // no tables: words stay as they are
}

}  // namespace

namespace {

// The pattern files the build packs beside the programs.
class ShippedPatterns : public ::testing::Test {
protected:
    void TearDown() override { FreeHyphenPatterns(); }
    static QString Hyphenate(const QString& Word) { return fromWindows1252(HyphenateWord(toWindows1252(Word))); }
};

TEST_F(ShippedPatterns, GoldenWordsOfEveryLanguage) {
    const struct {
        const char* file;
        const char16_t* word;
        const char16_t* hyphenated;
    } cases[] = {
        {"Lang_eng.hyp", u"hyphenation", u"hy-phen-ation"},
        {"Lang_eng.hyp", u"Computer", u"Com-put-er"},
        {"Lang_eng.hyp", u"BEAUTIFUL", u"BEAU-TI-FUL"},
        {"Lang_eng.hyp", u"walking,", u"walk-ing,"},  // punctuation is a word boundary
        {"Lang_ger.hyp", u"Silbentrennung", u"Sil-ben-tren-nung"},
        {"Lang_ger.hyp", u"Schmetterling", u"Schmet-ter-ling"},
        {"Lang_ger.hyp", u"ÄPFEL", u"ÄP-FEL"},
        {"Lang_ger.hyp", u"Grüße", u"Grü-ße"},
        {"Lang_fre.hyp", u"bibliothèque", u"bi-blio-thèque"},
        {"Lang_fre.hyp", u"Élégant", u"Élé-gant"},
        {"Lang_fre.hyp", u"cœur", u"cœur"},
        {"Lang_fre.hyp", u"aujourd’hui", u"au-jour-d’hui"},  // both apostrophes are letters
        {"Lang_ita.hyp", u"casa", u"ca-sa"},
        {"Lang_ita.hyp", u"CITTÀ", u"CIT-TÀ"},
        {"Lang_ita.hyp", u"perché", u"per-ché"},
        {"Lang_spa.hyp", u"canción", u"can-ción"},
        {"Lang_spa.hyp", u"MAÑANA", u"MA-ÑA-NA"},
        {"Lang_spa.hyp", u"corazón", u"co-ra-zón"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_THROW(LoadHyphenPatterns(QStringLiteral(CANTIRO_BINARY_DIR), QString::fromLatin1(c.file))) << c.file;
        EXPECT_EQ(Hyphenate(QString::fromUtf16(c.word)), QString::fromUtf16(c.hyphenated)) << c.file;
    }
}

}  // namespace
