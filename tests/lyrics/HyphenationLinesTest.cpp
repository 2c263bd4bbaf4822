/*
 * Tests HyphenateMemoLines and HyphenateMemoWord with a simple vowel rule standing in for the
 * hyphenator, so each result can be worked out by hand. The first two lines are only trimmed;
 * every later line loses its trailing blanks but keeps its leading blanks and its inner runs of
 * blanks. Underscores can be turned into blanks, and lines accepted by the keep predicate stay
 * exactly as given. Inside a word only the runs of letters that have a Windows-1252 form reach the
 * hyphenator, and they arrive as 8-bit bytes.
 */
#include <gtest/gtest.h>

#include "lyrics/HyphenationLines.h"
#include "platform/Windows1252.h"

namespace {

// A stand-in for the patterns: a break after every lowercase vowel that a consonant follows,
// unless that consonant ends the word.
// It records the words it is given.
struct FakeHyphenator {
    // Each word passed to the hyphenator, in the order of the calls.
    QList<QByteArray> Calls;
    QByteArray operator()(const QByteArray& Word) {
        Calls.append(Word);
        auto vowel = [](char c) { return QByteArray("aeiou").contains(c); };
        QByteArray out;
        for (qsizetype i = 0; i < Word.size(); ++i) {
            out.append(Word[i]);
            // The i + 2 bound stops a break before a final consonant. In "nacht", 'a' at index 1
            // is followed by 'c' and 3 < 5, which gives "na-cht"; in "gute", 'u' at 1 gives
            // "gu-te", while 'e' at 3 ends the word.
            if (i + 2 < Word.size() && vowel(Word[i]) && !vowel(Word[i + 1])) out.append('-');
        }
        return out;
    }
};

// Each call gets a fresh fake, so Calls reflects only that call's words.
QStringList Lines(const QStringList& Lines, bool RemoveUnderscores = false, const TKeepLineWhole& Keep = {}) {
    FakeHyphenator fake;
    return HyphenateMemoLines(Lines, RemoveUnderscores, [&](const QByteArray& w) { return fake(w); }, Keep);
}

QString Word(const QString& W) {
    FakeHyphenator fake;
    return HyphenateMemoWord(W, [&](const QByteArray& w) { return fake(w); });
}

TEST(HyphenationLines, TitleAndArtistAreOnlyTrimmed) {
    EXPECT_EQ(Lines({QStringLiteral("Gute Nacht  "), QStringLiteral("Die Band   "), QStringLiteral("gute nacht")}),
              QStringList({QStringLiteral("Gute Nacht"), QStringLiteral("Die Band"), QStringLiteral("gu-te na-cht")}));
    // An all-blank title becomes an empty string; the artist line keeps its leading blanks.
    EXPECT_EQ(Lines({QStringLiteral("   "), QStringLiteral("  Band")}), QStringList({QString(), QStringLiteral("  Band")}));
    EXPECT_EQ(Lines({QStringLiteral("Nur Titel")}), QStringList({QStringLiteral("Nur Titel")}));
}

// "komm  zu a  " becomes "ko-mm  zu a": the double blank stays and the trailing blanks go. A line
// of blanks after the first two becomes empty, and an existing hyphen as in "Hal-lo" is not
// doubled.
TEST(HyphenationLines, LyricLinesKeepTheirBlankRunsAndLeadingBlanks) {
    const QStringList in = {QString(), QString(), QStringLiteral("Ich sah dich"), QStringLiteral("komm  zu a  "),
                            QStringLiteral("   Hallo"), QStringLiteral("    "), QStringLiteral("Intro 4_Takte  "),
                            QStringLiteral("Hal-lo Welt"), QStringLiteral("a  b")};
    const QStringList expected = {QString(), QString(), QStringLiteral("Ich sah di-ch"), QStringLiteral("ko-mm  zu a"),
                                  QStringLiteral("   Ha-llo"), QString(), QStringLiteral("Intro 4_Takte"),
                                  QStringLiteral("Hal-lo We-lt"), QStringLiteral("a  b")};
    EXPECT_EQ(Lines(in), expected);
}

TEST(HyphenationLines, UnderscoresBecomeBlanksOnlyWhenAsked) {
    const QStringList in = {QString(), QString(), QStringLiteral("Do_re_mi sola_")};
    // The blank that the final '_' turns into survives, unlike trailing blanks in the input.
    EXPECT_EQ(Lines(in, true)[2], QStringLiteral("Do re mi so-la "));
    EXPECT_EQ(Lines(in, false)[2], QStringLiteral("Do_re_mi so-la_"));  // '_' is no letter: each part on its own
}

// The keep predicate sees the untrimmed line. A matched line keeps its trailing blanks and its
// underscores even though RemoveUnderscores is true; "Refrain: Hallo" is not matched, so it is
// hyphenated like any lyric line.
TEST(HyphenationLines, ChordAndInformationLinesStayWhole) {
    const TKeepLineWhole keep = [](const QString& l) {
        return l.trimmed() == QLatin1String("Refrain:") || l.startsWith(QLatin1String("Cmaj7"));
    };
    const QStringList in = {QString(), QString(), QStringLiteral("Refrain:  "), QStringLiteral("Cmaj7 Dm_7"),
                            QStringLiteral("Refrain: Hallo")};
    const QStringList out = Lines(in, true, keep);
    EXPECT_EQ(out[2], QStringLiteral("Refrain:  "));
    EXPECT_EQ(out[3], QStringLiteral("Cmaj7 Dm_7"));
    EXPECT_EQ(out[4], QStringLiteral("Re-frain: Ha-llo"));
}

// Each case goes through HyphenateMemoWord alone, which shows how punctuation, inner hyphens and
// apostrophes split a word into letter runs.
TEST(HyphenationLines, OnlyTheLetterRunsOfAWordAreHyphenated) {
    const struct {
        const char16_t* word;
        const char16_t* hyphenated;
    } cases[] = {
        {u"Liebe,", u"Lie-be,"},          // punctuation does not count as the last letter
        {u"(Hallo!)", u"(Ha-llo!)"},
        {u"Rock-Musik", u"Ro-ck-Mu-sik"},  // each half on its own; the hyphen stays single
        {u"l'amore", u"l'a-mo-re"},        // an inner apostrophe belongs to the word
        {u"'cause'", u"'cau-se'"},         // quotes around it do not
        {u"Hal=lo", u"Hal=lo"},
        {u"4ever", u"4e-ver"},
        {u"Zdzisław", u"Zdzisław"},       // no Windows-1252 form: left as it is
        {u"Łódź-Stadt", u"Łódź-Sta-dt"},  // only the run that has none
        {u"Café", u"Ca-fé"},
        {u"---", u"---"},
    };
    for (const auto& c : cases) EXPECT_EQ(Word(QString::fromUtf16(c.word)), QString::fromUtf16(c.hyphenated));
}

// The guillemets and the comma are not letters, and "Zdzisław" contains ł, which has no
// Windows-1252 form, so only "Grüße" is handed over.
TEST(HyphenationLines, TheHyphenatorSeesOnlyLetterRunsIn8Bit) {
    FakeHyphenator fake;
    HyphenateMemoWord(QStringLiteral("»Grüße«, Zdzisław"), [&](const QByteArray& w) { return fake(w); });
    ASSERT_EQ(fake.Calls.size(), 1);
    EXPECT_EQ(fake.Calls[0], toWindows1252(QStringLiteral("Grüße")));
}

// Only the space character counts as blank: a tab or a no-break space makes the line non-blank.
TEST(HyphenationLines, LineIsBlank) {
    EXPECT_TRUE(LineIsBlank(QString()));
    EXPECT_TRUE(LineIsBlank(QStringLiteral("   ")));
    EXPECT_FALSE(LineIsBlank(QStringLiteral(" \t ")));
    EXPECT_FALSE(LineIsBlank(QStringLiteral("\u00a0")));
}

}  // namespace
