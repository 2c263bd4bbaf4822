/*
 * Checks the chord name tables: 3264 names in two halves of 1632, each half made of 136 suffix
 * blocks of 12 roots, with flat names in the first half and sharp names in the second. The German
 * table differs only in its root names, B for Bb and H for B. ChordNameIndex searches one of the
 * two tables and returns the first index whose name matches.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "lyrics/ChordNames.h"

// 136 suffixes times 12 roots times 2 halves gives 3264.
TEST(ChordNames, TablesHold3264NamesFrom136Suffixes) {
    EXPECT_EQ(ChordNameArray().size(), 3264);
    EXPECT_EQ(ChordNameArrayDE().size(), 3264);
    const QStringList& suffixes = ChordSuffixes();
    ASSERT_EQ(suffixes.size(), 136);
    // A missing or doubled suffix in the list would shift every later block.
    EXPECT_EQ(QSet<QString>(suffixes.begin(), suffixes.end()).size(), 136);
    // The first suffix is empty, so indexes 0 to 11 are the bare roots C to B.
    EXPECT_EQ(suffixes.first(), QString());
    EXPECT_EQ(suffixes[13], QStringLiteral("\u00B0"));
    EXPECT_EQ(suffixes[57], QStringLiteral("7\u00B0"));
    EXPECT_EQ(suffixes.last(), QStringLiteral("M(9)"));
}

TEST(ChordNames, EntriesFollowTheRootAndSuffixLayout) {
    struct Case {
        int index;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {0, "C", "C"},          {10, "Bb", "B"},         {11, "B", "H"},         {12, "C+", "C+"},
        {1631, "BM(9)", "HM(9)"}, {1632, "C", "C"},      {1633, "C#", "C#"},     {1642, "A#", "B"},
        {1643, "B", "H"},       {3263, "BM(9)", "HM(9)"}, {7 * 12 + 1, "Db-", "Db-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChordNameArray()[c.index], QString::fromUtf8(c.english)) << c.index;
        EXPECT_EQ(ChordNameArrayDE()[c.index], QString::fromUtf8(c.german)) << c.index;
    }
    // Transposition moves within a block and switches halves by 1632: both halves share suffixes.
    for (int i = 0; i < ChordHalfSize; ++i) {
        const QString suffix = ChordSuffixes()[(i / 12) % 136];
        ASSERT_TRUE(ChordNameArray()[i].endsWith(suffix)) << i;
        ASSERT_TRUE(ChordNameArray()[i + ChordHalfSize].endsWith(suffix)) << i;
        // Roots 1, 3, 6, 8 and 10 carry an accidental (Db, Eb, Gb, Ab, Bb in the first half) and
        // so are two characters long; the other roots are one character.
        ASSERT_EQ(ChordNameArray()[i].size() - suffix.size(), i % 12 == 1 || i % 12 == 3 || i % 12 == 6 || i % 12 == 8 || i % 12 == 10 ? 2 : 1);
    }
}

// With German names "B" is at 10 and again at 1642 (A#), and the first match wins; "A#" and "Bb"
// do not appear in the German table at all.
TEST(ChordNames, LookupFindsTheFirstIndexInTheChosenTable) {
    EXPECT_EQ(ChordNameIndex(QStringLiteral("C"), false), 0);
    EXPECT_EQ(ChordNameIndex(QStringLiteral("Cm7"), false), 12 * 84);
    EXPECT_EQ(ChordNameIndex(QStringLiteral("A#"), false), 1642);
    EXPECT_EQ(ChordNameIndex(QStringLiteral("A#"), true), -1);
    EXPECT_EQ(ChordNameIndex(QStringLiteral("Bb"), true), -1);
    EXPECT_EQ(ChordNameIndex(QStringLiteral("B"), true), 10);  // Bb, found in the flat half
    EXPECT_EQ(ChordNameIndex(QStringLiteral("H"), true), 11);
    EXPECT_EQ(ChordNameIndex(QStringLiteral("H"), false), -1);
    EXPECT_EQ(ChordNameIndex(QStringLiteral("c"), false), -1);  // case-sensitive
    EXPECT_EQ(ChordNameIndex(QStringLiteral("C\u00B07"), false), 14 * 12);
    EXPECT_EQ(ChordNameIndex(QString(), false), -1);
}
