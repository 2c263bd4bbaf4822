#include <gtest/gtest.h>

#include "lyrics/ChordNames.h"
#include "lyrics/ChordTransposition.h"
#include "support/LyricsFixtures.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

TLineClassifier Classifier(bool german = false) {
    TLineClassifier c;
    c.UseGermanChords = german;
    c.ChordTextArray = {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:", "Solo 2:"};
    c.ChordTextArrayElm = 6;
    return c;
}

TChordSpelling Flats() { return TChordSpelling{true, false}; }
TChordSpelling Sharps() { return TChordSpelling{false, true}; }

AHyphens Entries(std::initializer_list<const char*> texts) {
    AHyphens a;
    for (const char* t : texts) {
        THyphens h;
        h.Text = QByteArray(t) == "|" ? LineBreakText() : S(t);
        a.append(h);
    }
    a.append(MakeSentinel(0));
    return a;
}

QStringList Texts(const AHyphens& a, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out.append(IsLineBreak(a[i]) ? S("|") : a[i].Text);
    return out;
}

}  // namespace

TEST(ChordTransposition, LinesKeepTheirColumns) {
    const struct {
        const char* line;
        int halbTon;
        bool sharps;
        bool german;
        const char* result;
    } cases[] = {
        // Shorter and equal names leave blanks behind; the three appended blanks stay.
        {"C G Am F", 2, false, false, "D A Bm G   "},
        {"C   G   Am  F", 1, true, false, "C#  G#  A#m F#  "},
        // A longer name overwrites the blank after it; the next chord is still transposed.
        {"C G", 1, true, false, "C#G#  "},
        // With a bar line the rest of the line moves right instead.
        {"| C | G |", 1, true, false, "| C# | G# |   "},
        // Slash chords: the head follows the spelling, the bass is transposed when it is a name.
        {"C/E G", 1, true, false, "C#/F G#  "},
        {"C/E G", 1, false, false, "Db/F Ab  "},
        {"Am/7 G", 2, false, false, "Bm/7 A   "},
        {"C/- G", 2, false, false, "D/- A   "},
        {"|C/E|G|", 1, true, false, "|C#/F |G#|   "},
        {"|C/E|", 2, true, false, "|D/F# |   "},
        // 0 semitones only re-spells.
        {"Db  Gb", 0, true, false, "C#  F#   "},
        {"C#m7  F#", 0, false, false, "Dbm7  Gb   "},
        // Permitted words, "/", "-", "cc" and tokens that are no chord name stay.
        {"Dm  *  G", 2, false, false, "Em  *  A   "},
        {"Intro: Am", 2, false, false, "Intro: Bm   "},
        {"C - G / cc", 2, false, false, "D - A / cc   "},
        {"C Hello", 2, false, false, "D Hello   "},
        // Tokens around a repeat sign.
        {"C:|| G", 2, false, false, "D:|| A   "},
        // German note names: B is the note Bb, H the note B.
        {"B  H", 1, false, true, "H  C   "},
        {"C  F", -2, false, true, "B  Eb  "},
        {"A", 1, true, true, "B   "},
        // Nine semitones both ways, and a whole octave leaves the roots.
        {"C  Am7", 9, false, false, "A  Gbm7  "},
        {"C  Am7", 9, true, false, "A  F#m7  "},
        {"C  Am7", -9, false, false, "Eb Cm7   "},
        {"C  Am7", -9, true, false, "D# Cm7   "},
        {"Bb Cmaj7", 12, false, false, "Bb Cmaj7   "},
        {"Bb Ebm", -12, false, false, "Bb Ebm   "},
        {"Hm7 E", -9, false, true, "Dm7 G   "},
    };
    for (const auto& c : cases) {
        const QString result =
            TransposeChordLine(S(c.line), c.halbTon, c.sharps ? Sharps() : Flats(), Classifier(c.german));
        EXPECT_EQ(result, S(c.result)) << c.line << " by " << c.halbTon;
    }
}

TEST(ChordTransposition, IndexMovesWithinItsBlockAndHalf) {
    // Every chord, every distance the dialog offers: same suffix, root moved, the asked-for half.
    for (int index : {0, 11, 12 * 78 + 9, ChordHalfSize - 1, ChordHalfSize, ChordHalfSize + 12 * 40 + 1,
                      ChordNameCount - 1}) {
        for (int h = -12; h <= 12; ++h) {
            for (bool sharps : {false, true}) {
                const int n = TransposedChordIndex(index, h, sharps ? Sharps() : Flats());
                ASSERT_GE(n, 0);
                ASSERT_LT(n, ChordNameCount);
                EXPECT_EQ(n % ChordHalfSize / 12, index % ChordHalfSize / 12) << index << " " << h;
                EXPECT_EQ(n % 12, ((index % 12 + h) % 12 + 12) % 12) << index << " " << h;
                if (n != ChordHalfSize) {
                    EXPECT_EQ(n >= ChordHalfSize, sharps) << index << " " << h;
                }
            }
        }
    }
}

TEST(ChordTransposition, ChordLinesAreDerivedFromTheUntransposedTexts) {
    const TLineClassifier c = Classifier();
    // Line mode: every entry that is no line break is a candidate.
    AHyphens backup = Entries({"C G", "|", "Hello", "|", "Chorus C G", "|", "Intro: C G", "|", "Solo 2: C G", "|",
                               "x: C G", "|", "C G"});
    const int n = backup.size() - 1;
    AHyphens entries = backup;
    entries[0].Text = S("E B   ");  // shown transposed before: never transposed again
    ASSERT_TRUE(RederiveChordLines(entries, backup, n, true, 2, Flats(), c));
    EXPECT_EQ(Texts(entries, n),
              (QStringList{"D A   ", "|", "Hello", "|", "Chorus D A   ", "|", "Intro: D A   ", "|", "Solo 2: D A   ",
                           "|", "x: C G", "|", "D A   "}));

    // Syllable mode: only an entry between two line breaks, never the first or the last.
    backup = Entries({"C G", "|", "Am", "|", "Hel", "C ", "|", "F", "|", "G"});
    const int m = backup.size() - 1;
    entries = backup;
    ASSERT_TRUE(RederiveChordLines(entries, backup, m, false, 2, Flats(), c));
    EXPECT_EQ(Texts(entries, m), (QStringList{"C G", "|", "Bm   ", "|", "Hel", "C ", "|", "G   ", "|", "G"}));

    // Back to 0 gives the untransposed chords with the chosen spelling (plus the blanks).
    ASSERT_TRUE(RederiveChordLines(entries, backup, m, false, 0, Sharps(), c));
    EXPECT_EQ(entries[2].Text, S("Am   "));

    // Nothing to derive: no chord lines, no entries, or a backup of other lyrics.
    AHyphens plain = Entries({"la", "|", "le"});
    EXPECT_FALSE(RederiveChordLines(plain, plain, 3, true, 2, Flats(), c));
    EXPECT_FALSE(RederiveChordLines(entries, backup, 0, true, 2, Flats(), c));
    AHyphens shortBackup = Entries({"C"});
    EXPECT_FALSE(RederiveChordLines(entries, shortBackup, m, true, 2, Flats(), c));

    // Rule c needs a permitted word: with an empty list the line stays.
    TLineClassifier none = c;
    none.ChordTextArrayElm = 0;
    backup = Entries({"Solo 2: C G"});
    entries = backup;
    EXPECT_FALSE(RederiveChordLines(entries, backup, 1, true, 2, Flats(), none));
}
