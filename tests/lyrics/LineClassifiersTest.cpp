#include <gtest/gtest.h>

#include "lyrics/LineClassifiers.h"
#include "support/LyricsFixtures.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

AHyphens Lines(std::initializer_list<const char*> lines) {
    AHyphens a;
    for (const char* l : lines) {
        THyphens t;
        t.Text = S(l);
        a.append(t);
        THyphens br;
        br.Text = LineBreakText();
        a.append(br);
    }
    a.append(MakeSentinel(0));
    return a;
}

}  // namespace

TEST(LineClassifiers, BlankLinesAreEmptyOrBlanksOnly) {
    EXPECT_TRUE(IsBlankLine(u""));
    EXPECT_TRUE(IsBlankLine(u"   "));
    EXPECT_FALSE(IsBlankLine(u" \t "));
    EXPECT_FALSE(IsBlankLine(u"\u00A0"));
    EXPECT_FALSE(IsBlankLine(u" x"));
}

TEST(LineClassifiers, TokenizerSeparatesAtBlanksBarsAndRepeatSigns) {
    struct Case {
        const char* line;
        QStringList tokens;
    };
    const Case cases[] = {
        {"| C G :| Am ||", {"C", "G", "Am"}},
        {"|: C :|| G", {"C", "G"}},
        {"C:|| G", {"C", "G"}},
        {"Intro: Am", {"Intro:", "Am"}},
        {"A.B", {"A.B"}},
        {"C:|G", {"C:", "G"}},       // ':' before a single bar belongs to the token
        {"C:|", {"C:"}},
        {":C", {"C"}},               // a leading ':' is a separator
        {"  C   G  ", {"C", "G"}},
        {"|||", {}},
        {"   ", {}},
        {"Am7/G", {"Am7/G"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ChordLineTokens(S(c.line)), c.tokens) << c.line;
}

TEST(LineClassifiers, ChordTokensWithBothNoteNameTables) {
    struct Case {
        const char* token;
        bool english;     // ChordExists with English names
        bool german;      // ChordExists with German names
        int extEnglish;   // ExtChordExists with English names and the default keywords
    };
    const Case cases[] = {
        {"C", true, true, 1},
        {"Bb", true, false, 1},
        {"H", false, true, -1},
        {"A#", true, false, 1},
        {"B", true, true, 1},
        {"/", true, true, 0},
        {"-", true, true, 0},
        {"cc", false, false, 0},
        {"Intro:", false, false, 0},
        {"*", false, false, 0},
        {"C/", true, true, 1},         // empty bass retried as "C"
        {"/C", false, false, -1},      // empty head
        {"G/B", true, true, 1},
        {"G/H", false, true, -1},
        {"Am/7", true, true, 1},       // the bass is read as "A7"
        {"C6/9", true, true, 1},       // "C6", then "C9"
        {"C7/9/#11", false, false, -1},
        {"Intro:/C", false, false, -1},  // keywords are not consulted for slash tokens
        {"Hello", false, false, -1},
        {"c", false, false, -1},
    };
    const TLineClassifier en = DefaultKeywordClassifier(false), de = DefaultKeywordClassifier(true);
    for (const Case& c : cases) {
        EXPECT_EQ(en.ChordExists(S(c.token)), c.english) << c.token;
        EXPECT_EQ(de.ChordExists(S(c.token)), c.german) << c.token;
        EXPECT_EQ(en.ExtChordExists(S(c.token)), c.extEnglish) << c.token;
    }
}

TEST(LineClassifiers, ChordLinesCountChordNames) {
    struct Case {
        const char* line;
        int ext;       // IsExtChordLine
        bool chord;    // IsChordLine
    };
    const Case cases[] = {
        {"Intro: C G/B Am", 3, false},
        {"Intro:", 0, false},
        {" *", 0, false},
        {"C G Hello", 0, false},
        {"C - G / cc", 2, false},   // "cc" is no chord for IsChordLine
        {"C - G", 2, true},
        {"C :|| G", 2, true},
        {"|: Am | F | C | G :|", 4, true},
        {"", 0, false},
        {"   ", 0, false},
        {"Intro: C", 1, false},
    };
    const TLineClassifier c = DefaultKeywordClassifier();
    for (const Case& k : cases) {
        EXPECT_EQ(c.IsExtChordLine(S(k.line)), k.ext) << k.line;
        EXPECT_EQ(c.IsChordLine(S(k.line)), k.chord) << k.line;
    }
}

TEST(LineClassifiers, ChordLineTextIsAKeywordSubstring) {
    TLineClassifier c = DefaultKeywordClassifier();
    EXPECT_FALSE(c.IsChordLineText(u"Refrain x"));
    EXPECT_TRUE(c.IsChordLineText(u"* "));
    EXPECT_TRUE(c.IsChordLineText(u"xxIntro:yy"));
    EXPECT_FALSE(c.IsChordLineText(u"intro:"));
    EXPECT_FALSE(c.IsChordLineText(u"   "));
    c.ChordTextArray.append(QString());  // an empty keyword occurs nowhere
    c.ChordTextArrayElm = 6;
    EXPECT_FALSE(c.IsChordLineText(u"Hello"));
    c.ChordTextArrayElm = 0;
    EXPECT_FALSE(c.IsChordLineText(u"* "));
}

TEST(LineClassifiers, InfoLinesMatchALabelWithoutRegardToAsciiCase) {
    TLineClassifier c = DefaultKeywordClassifier();
    EXPECT_TRUE(c.IsInfoLine(u" strophe: "));
    EXPECT_TRUE(c.IsInfoLine(u"  REFRAIN:  "));
    EXPECT_FALSE(c.IsInfoLine(u"Refrain: C G"));
    EXPECT_FALSE(c.IsInfoLine(u"Refrain"));
    EXPECT_FALSE(c.IsInfoLine(u"\tRefrain:"));  // only blanks are trimmed before the comparison
    EXPECT_FALSE(c.IsInfoLine(u" \t "));
    c.InfoTextArrayElm = 0;
    EXPECT_FALSE(c.IsInfoLine(u"Refrain:"));
}

TEST(LineClassifiers, ChordCheckNeedsMoreThanAFifthOfTheLines) {
    const TLineClassifier c = DefaultKeywordClassifier();
    // 10 lines, 2 chord lines: 2 is not more than 10 div 5.
    EXPECT_FALSE(CheckForChords(Lines({"C G", "la", "F C", "la", "la", "la", "la", "la", "la", "la"}), 20, c)
                     .LyricsHaveChords);
    EXPECT_TRUE(CheckForChords(Lines({"C G", "la", "F C", "la", "Am", "la", "la", "la", "la", "la"}), 20, c)
                    .LyricsHaveChords);
    EXPECT_TRUE(CheckForChords(Lines({"C G", "la", "la", "la"}), 8, c).LyricsHaveChords);  // 4 div 5 = 0
    // A line that begins with a word of three characters or more, then chords.
    const TChordCheck chorus = CheckForChords(Lines({"Chorus C G Am", "la"}), 4, c);
    EXPECT_EQ(chorus.ChordLines, 1);
    // A permitted word glued to the chords ("Solo 2:" holds a blank).
    TLineClassifier solo = c;
    solo.ChordTextArray.prepend(QStringLiteral("Solo 2:"));
    solo.ChordTextArrayElm = 6;
    EXPECT_EQ(CheckForChords(Lines({"Solo 2:C G", "la"}), 4, solo).ChordLines, 1);
    EXPECT_EQ(CheckForChords(Lines({"Solo 2:C G", "la"}), 4, c).ChordLines, 0);
    // Empty lines are not counted, lines of blanks are.
    AHyphens gaps = Lines({"C", "G", "", "", "", "", "", "   ", "la", "la", "la"});
    const TChordCheck g = CheckForChords(gaps, gaps.size() - 1, c);
    EXPECT_EQ(g.Lines, 6);
    EXPECT_TRUE(g.LyricsHaveChords);  // 2 > 6 div 5
}

TEST(LineClassifiers, ChordCheckPresetsTheSpellingOfTheChordLines) {
    const TLineClassifier c = DefaultKeywordClassifier();
    const TChordCheck flat = CheckForChords(Lines({"Bb Eb", "F#", "bbb la"}), 6, c);
    EXPECT_EQ(flat.Flats, 2);   // the lyric line's "b"s do not count
    EXPECT_EQ(flat.Sharps, 1);
    EXPECT_EQ(flat.Preset, TChordCheck::FlatPreset);
    EXPECT_EQ(CheckForChords(Lines({"F# C#", "Bb"}), 4, c).Preset, TChordCheck::SharpPreset);
    EXPECT_EQ(CheckForChords(Lines({"C7(b9)"}), 2, c).Preset, TChordCheck::FlatPreset);  // the "b" of b9 counts
    EXPECT_EQ(CheckForChords(Lines({"C7/b9"}), 2, c).ChordLines, 0);  // "Cb9" is no chord
    EXPECT_EQ(CheckForChords(Lines({"C G", "Am"}), 4, c).Preset, TChordCheck::KeepPreset);
    EXPECT_EQ(CheckForChords(Lines({}), 0, c).Preset, TChordCheck::KeepPreset);
}
