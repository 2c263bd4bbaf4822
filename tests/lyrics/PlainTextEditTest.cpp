/*
 * Covers the plain-text editor's round trip: PrintPlainText renders entries as memo text, with '-'
 * between syllables, '_' and '=' for a blank and a hyphen inside a syllable, and CR between lines.
 * CutIntoSyllables, NormalisePlainTextLines and PlainTextEntryTexts turn memo lines back into
 * entry texts, and ParsePlainText commits them, reusing the old times by index. The helpers build
 * entries timed 1000, 1500, ... plus a sentinel, and Leave replays the pass the window runs when
 * leaving the memo. TEditProgress collects step markers, whose order and final value after a throw
 * are fixed by the last test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "lyrics/PlainTextEdit.h"
#include "lyrics/TimeText.h"
#include "support/LyricsFixtures.h"

namespace {

// Song length handed to ParsePlainText; the committed sentinel lies 5000 after it.
constexpr int kSong = 200000;

QString S(const char* s) { return QString::fromUtf8(s); }

TPlainTextOptions Options(bool lineMode, bool titleArtist = false) {
    TPlainTextOptions o;
    o.LineMode = lineMode;
    o.TitleArtistInText = titleArtist;
    // The default keywords are what make "Refrain:" an information line and "C G Am" a chord line
    // in these cases.
    o.Classifier = DefaultKeywordClassifier();
    return o;
}

// Texts with "|" for a line break.
QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList out;
    // The "|" is compared as bytes before conversion; it becomes LineBreakText() so expected lists
    // compare directly with entry Text fields.
    for (const char* t : texts) out.append(QByteArray(t) == "|" ? LineBreakText() : S(t));
    return out;
}

// Entries timed 1000, 1500, 2000, ... and the sentinel.
AHyphens Entries(const QStringList& texts) {
    AHyphens a;
    for (int i = 0; i < texts.size(); ++i) {
        THyphens e;
        e.Text = texts[i];
        // Entry i is timed 1000 + 500 * i: six texts end at 3500, and the sentinel sits at kSong.
        e.TimePosition = 1000 + 500 * i;
        a.append(e);
    }
    a.append(MakeSentinel(kSong));
    return a;
}

// Takes only the first n entries, leaving out the sentinel that follows them.
QStringList EntryTexts(const AHyphens& a, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out.append(a[i].Text);
    return out;
}

// The memo's lines for a printed text: it splits at CR.
QStringList MemoLines(const QString& text) { return text.split(QLatin1Char('\r')); }

// The leaving pass as the window runs it when the size check passes and no question is asked.
TPlainTextResult Leave(const QStringList& memo, const TPlainTextOptions& o, const AHyphens& old, int oldCount) {
    TEditProgress progress;
    // Blank lines at both ends are stripped first, as the window does; the progress object is
    // local, so its markers are discarded.
    return ParsePlainText(RemoveBlankLinesAtEnds(memo), o, old, oldCount, kSong, progress);
}

}  // namespace

// Worked case: "Hal", "lo ", "Welt", "|", "Foo" prints "Hal-lo Welt\rFoo": a syllable without a
// trailing blank is followed by '-', one ending in a blank ends the word. An empty entry adds no
// extra '-', so "Hal", "", "lo" still prints "Hal-lo".
TEST(PlainTextEdit, PrintingShowsSyllableBoundariesAndKeepsWholeLinesAsStored) {
    const struct {
        const char* name;
        QStringList entries;
        bool lineMode;
        const char* printed;
    } cases[] = {
        {"syllables of a word are joined by '-', a word ends with its blank",
         Texts({"Hal", "lo ", "Welt", "|", "Foo"}), false, "Hal-lo Welt\rFoo"},
        {"blanks and hyphens inside a syllable", Texts({"Do re-mi ", "fa"}), false, "Do_re=mi fa"},
        {"empty entries print nothing", Texts({"Hal", "", "lo", "|", ""}), false, "Hal-lo\r"},
        {"a chord line standing alone is printed as stored, '_' and '-' included",
         Texts({"C Am_add9 G", "|", "Hal", "lo", "|", "C - G", "|", "Refrain:", "|", "x"}), false,
         "C Am_add9 G\rHal-lo\rC - G\rRefrain:\rx"},
        {"a chord-like syllable inside a line stays a syllable", Texts({"A", "men"}), false, "A-men"},
        {"line mode prints every entry unchanged", Texts({"Hal lo", "|", "|", "C Am_add9", "|", "a-b"}), true,
         "Hal lo\r\rC Am_add9\ra-b"},
    };
    for (const auto& c : cases) {
        const AHyphens e = Entries(c.entries);
        EXPECT_EQ(PrintPlainText(e, c.entries.size(), Options(c.lineMode)), S(c.printed)) << c.name;
    }
}

// A single '-' splits and is dropped, a blank stays at the end of the syllable before it, '_'
// turns back into a blank and '=' into '-'. In "a--b" the first '-' splits and the second is kept;
// in "ja  nein" the second blank starts the next syllable; a '-' at the end splits nothing.
TEST(PlainTextEdit, CuttingLinesIntoSyllables) {
    const struct {
        const char* line;
        QStringList syllables;
    } cases[] = {
        {"Hal-lo Welt", {"Hal", "lo ", "Welt"}},
        {"a--b", {"a", "-b"}},
        {"  Tag", {"  Tag"}},
        {"Do_re=mi", {"Do re-mi"}},
        {"ja  nein", {"ja ", " nein"}},
        {"ab-", {"ab-"}},
        {"a-b", {"a", "b"}},
        {"x", {"x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CutIntoSyllables(S(c.line)), c.syllables) << c.line;
}

// Tab stops lie every five columns: a TAB first on the line gives five blanks, "abcd" plus TAB
// gives one, and in "ab\tx\ty" the first TAB gives three blanks (x at column 6), the second four.
// A run of four blank lines keeps only its first two.
TEST(PlainTextEdit, NormalisingBlankRunsTabsAndApostrophes) {
    const struct {
        const char* name;
        QStringList lines;
        QStringList normalised;
    } cases[] = {
        {"three or more blank lines shrink to two", {"a", "", " ", "", "", "b", "", "c"},
         {"a", "", " ", "b", "", "c"}},
        {"a TAB at position 1 becomes five blanks", {"\tx"}, {"     x"}},
        {"a TAB at position 5 becomes one blank", {"abcd\tx"}, {"abcd x"}},
        {"a TAB at position 3 jumps to column 6", {"ab\tx\ty"}, {"ab   x    y"}},
        {"accents and quote controls become apostrophes, typographic quotes stay",
         {"It\u00B4s", "It`s", "a\u0092b\u0091c\u0082", "It\u2019s"}, {"It's", "It's", "a'b'c'", "It\u2019s"}},
        {"a no-break space becomes a blank", {"a\u00A0b"}, {"a b"}},
    };
    for (const auto& c : cases) {
        // A fresh progress object for each case keeps markers from leaking between them.
        TEditProgress progress;
        EXPECT_EQ(NormalisePlainTextLines(c.lines, progress), c.normalised) << c.name;
    }
}

// With TitleArtistInText, the first two lines become whole entries with '_' and '=' decoded; a
// blank artist line leaves just its break, and a credit line before them stays first.
TEST(PlainTextEdit, EntryTextsOfLinesWithCreditTitleChordAndBlankLines) {
    const struct {
        const char* name;
        QStringList lines;
        bool lineMode;
        bool titleArtist;
        QStringList texts;
    } cases[] = {
        {"a typed chord line stays one entry", {"C G Am", "Hal-lo"}, false, false, Texts({"C G Am", "|", "Hal", "lo"})},
        {"blank lines give line breaks", {"a", "", "b"}, false, false, Texts({"a", "|", "|", "b"})},
        {"title and artist are whole entries", {"My_Song ", "The=Band", "la-la"}, false, true,
         Texts({"My Song", "|", "The-Band", "|", "la", "la"})},
        {"a blank artist line leaves only its line break", {"Song", " ", "la"}, false, true,
         Texts({"Song", "|", "|", "la"})},
        {"a credit line comes before title and artist", {" SonoVale ", "Song", "Band", "la"}, false, true,
         Texts({" SonoVale", "|", "Song", "|", "Band", "|", "la"})},
        {"without title and artist a credit line is spelled anew", {"SONO VALE", "la"}, false, false,
         Texts({"Sonovale", "|", "la"})},
        {"line mode: trailing blanks and controls go, a blank line is one line break", {"one  \t", "", "two"}, true,
         false, Texts({"one", "|", "|", "two"})},
    };
    for (const auto& c : cases) {
        TEditProgress progress;
        EXPECT_EQ(PlainTextEntryTexts(c.lines, Options(c.lineMode, c.titleArtist), progress), c.texts) << c.name;
    }
}

// Printing, splitting at CR and parsing again must reproduce the stored entries exactly, so
// leaving an unedited memo reports no change.
TEST(PlainTextEdit, LeavingWithoutEditsGivesTheSameEntriesAndCommitsNothing) {
    const struct {
        const char* name;
        QStringList entries;
        bool lineMode;
        bool titleArtist;
    } cases[] = {
        {"syllable mode with chord and information lines",
         Texts({"Hal", "lo ", "Welt", "|", "C Am_add9 G", "|", "Do re-mi ", "fa", "|", "|", "Refrain:", "|", "C - G",
                "|", "End"}),
         false, false},
        {"syllable mode with credit, title and artist",
         Texts({"Sonovale", "|", "My Song", "|", "The Band", "|", "Am_add9", "|", "la ", "la"}), false, true},
        {"line mode with chord, information and title lines",
         Texts({"My Song", "|", "The Band", "|", "C Am_add9", "|", "Refrain:", "|", "la la", "|", "|", "end"}), true,
         true},
    };
    for (const auto& c : cases) {
        const TPlainTextOptions o = Options(c.lineMode, c.titleArtist);
        const AHyphens old = Entries(c.entries);
        const QStringList memo = MemoLines(PrintPlainText(old, c.entries.size(), o));
        TEditProgress progress;
        // Both the recovered texts and the Changed flag of the full pass are checked, since either
        // alone could hide a difference.
        EXPECT_EQ(PlainTextEntryTexts(RemoveBlankLinesAtEnds(memo), o, progress), c.entries) << c.name;
        EXPECT_FALSE(Leave(memo, o, old, c.entries.size()).Changed) << c.name;
    }
}

TEST(PlainTextEdit, EditsAreCommittedWithTheOldTimesWhereTheTextDidNotChange) {
    const QStringList texts = Texts({"Hal", "lo ", "Welt", "|", "Foo ", "bar"});
    const AHyphens old = Entries(texts);  // 1000, 1500, ... 3500

    // A corrected word: every entry keeps the time at its index.
    TPlainTextResult r = Leave({"Hal-lo Welt", "Foo Baz"}, Options(false), old, texts.size());
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(EntryTexts(r.Entries, r.Elements), Texts({"Hal", "lo ", "Welt", "|", "Foo ", "Baz"}));
    for (int i = 0; i < r.Elements; ++i) {
        EXPECT_EQ(r.Entries[i].TimePosition, old[i].TimePosition);
        EXPECT_EQ(r.Entries[i].MTC, TimeToMTC(old[i].TimePosition));
    }
    ASSERT_EQ(r.Entries.size(), r.Elements + 1);
    EXPECT_TRUE(IsLineBreak(r.Entries.last()));
    // The new sentinel is a line break at kSong + 5000.
    EXPECT_EQ(r.Entries.last().TimePosition, kSong + 5000);

    // Deleting the last line commits the shorter text; the rest keeps its times.
    r = Leave({"Hal-lo Welt", ""}, Options(false), old, texts.size());
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(EntryTexts(r.Entries, r.Elements), Texts({"Hal", "lo ", "Welt"}));
    EXPECT_EQ(r.Entries[2].TimePosition, 2000);
}

TEST(PlainTextEdit, MessagesInBothLanguages) {
    EXPECT_EQ(PlainTextTooLittleMessage(false, false), S("There is not enough text!\r\rAt least one line of text needed"));
    EXPECT_EQ(PlainTextTooLittleMessage(true, false), S("There is not enough text!\r\rAt least 3 lines of text needed."));
    EXPECT_EQ(PlainTextTooLittleMessage(true, true),
              S("Es ist zu wenig Text vorhanden!\r\rDa Sie die Einstellung \"Songname/Interpret im Text\" aktiviert "
                "haben,\rgeben Sie bitte mindestens 3 Zeilen Text ein."));
    EXPECT_EQ(PlainTextRulesQuestion(false),
              S("Three rules:\r\r - First line  = song name.\r\r - Second line = artist.\r - Lyrics after the third "
                "line.\r\rDid you follow these rules?"));
    // The failure message prefixes whatever marker text it is given; here the German form is
    // checked.
    EXPECT_EQ(PlainTextFailureMessage(S("3d=12: x"), true), S("Fehler beim Verwalten des Textes: 3d=12: x"));
}

TEST(PlainTextEdit, ProgressMarkersNameTheStepAndLine) {
    // Every marker the pass sets, in order, for a small syllable-mode text.
    QStringList markers;
    TEditProgress progress([&](const QString& m) { markers.append(m); });
    const AHyphens old = Entries(Texts({"a"}));
    ParsePlainText({"Hal-lo", "C G"}, Options(false), old, 1, kSong, progress);
    // In syllable mode, "1c" marks each memo line, "3d" each line index, and "3e=4" matches the
    // four entries Hal, lo, break, C G.
    EXPECT_EQ(markers, (QStringList{"1b", "1c=Hal-lo", "1c=C G", "3a", "3d=0: Hal-lo", "3d=1: C G", "3e=4", "4a"}));

    markers.clear();
    ParsePlainText({"one", "two"}, Options(true), old, 1, kSong, progress);
    // In line mode the steps are numbered 2 instead of 3; "2c=3" matches the three entries one,
    // break, two.
    EXPECT_EQ(markers, (QStringList{"1b", "1c=one", "1c=two", "2a=4", "2b=0: one", "2b=1: two", "2c=3", "4a"}));

    // A failure leaves the marker of the step it broke in.
    TEditProgress breaking([](const QString& m) {
        if (m.startsWith(QLatin1String("3d=1"))) throw std::runtime_error("broken");
    });
    EXPECT_THROW(ParsePlainText({"Hal-lo", "C G"}, Options(false), old, 1, kSong, breaking), std::runtime_error);
    EXPECT_EQ(breaking.Marker(), S("3d=1: C G"));
}
