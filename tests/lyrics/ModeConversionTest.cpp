// Joining syllable-wise entries into line entries, and the line-wise test behind both switches.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "formats/TimedLines.h"
#include "lyrics/ModeConversion.h"
#include "lyrics/TimeText.h"

namespace {

// "|" stands for a line-break entry.
AHyphens Entries(std::initializer_list<std::pair<const char*, int>> List) {
    // Unlike the other test files, no sentinel is appended here, so callers pass the full size as
    // the element count; a "|" becomes LineBreakText() so IsLineBreak recognises it.
    AHyphens a;
    for (const auto& [text, time] : List) {
        THyphens e;
        e.Text = QString::fromUtf8(text) == QLatin1String("|") ? LineBreakText() : QString::fromUtf8(text);
        e.TimePosition = time;
        a.append(e);
    }
    return a;
}

// Reads back only the first Elements entries, so a sentinel beyond them is left out; line breaks
// show as "|" so expected results are written the same way as the inputs.
std::vector<std::pair<QString, int>> Pairs(const AHyphens& a, int Elements) {
    std::vector<std::pair<QString, int>> v;
    for (int i = 0; i < Elements; ++i)
        v.emplace_back(IsLineBreak(a[i]) ? QStringLiteral("|") : a[i].Text, a[i].TimePosition);
    return v;
}

// Only a line holding two or more text entries makes the lyrics syllable-wise; an empty list, a
// leading break and blank lines (breaks in a row) still count as line-wise.
TEST(ModeConversion, LineWiseTest) {
    const struct {
        const char* Name;
        AHyphens Entries;
        bool LineWise;
    } cases[] = {
        {"empty", {}, true},
        {"one text", Entries({{"a", 0}}), true},
        {"lines", Entries({{"a", 0}, {"|", 1}, {"b", 2}}), true},
        {"leading break and blank line", Entries({{"|", 0}, {"a", 1}, {"|", 2}, {"|", 3}, {"b", 4}}), true},
        {"two syllables", Entries({{"a", 0}, {"b", 1}}), false},
        {"syllables in the second line", Entries({{"a", 0}, {"|", 1}, {"b", 2}, {"c", 3}}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(EntriesAreLineWise(c.Entries, int(c.Entries.size())), c.LineWise) << c.Name;
}

// A joined line takes its first syllable's time, and the break after it gets that time plus 10:
// "Hal" 1000, "lo " 1400, "Welt" 1900 give "Hallo Welt" at 1000 and the break at 1010. A break is
// clamped to the next line's start ("c" at 6 pulls 0 + 10 down to 6), and a break right after
// another keeps its own time.
TEST(ModeConversion, JoinsSyllablesIntoLinesWithTheirTimes) {
    using P = std::vector<std::pair<QString, int>>;
    const struct {
        const char* Name;
        AHyphens In;
        P Out;
    } cases[] = {
        {"two lines, the last without a break",
         Entries({{"Hal", 1000}, {"lo ", 1400}, {"Welt", 1900}, {"|", 2500}, {"Foo ", 3000}, {"bar", 3300}}),
         {{"Hallo Welt", 1000}, {"|", 1010}, {"Foo bar", 3000}}},
        {"a closing break gets its own time too",
         Entries({{"a", 0}, {"b", 100}, {"|", 200}, {"c", 300}, {"d", 400}, {"|", 500}}),
         {{"ab", 0}, {"|", 10}, {"cd", 300}, {"|", 310}}},
        {"a leading break keeps its time",
         Entries({{"|", 0}, {"Hal", 100}, {"lo", 200}, {"|", 300}, {"x", 400}, {"y", 500}}),
         {{"|", 0}, {"Hallo", 100}, {"|", 110}, {"xy", 400}}},
        {"a blank line stays a lone break at its time",
         Entries({{"a", 0}, {"b", 100}, {"|", 200}, {"|", 300}, {"c", 400}, {"d", 500}}),
         {{"ab", 0}, {"|", 10}, {"|", 300}, {"cd", 400}}},
        {"a break never lies after the next line's start",
         Entries({{"a", 0}, {"b", 2}, {"|", 4}, {"c", 6}, {"d", 8}}), {{"ab", 0}, {"|", 6}, {"cd", 6}}},
        {"untimed lyrics stay in order", Entries({{"a", 0}, {"b", 0}, {"|", 0}, {"c", 0}, {"d", 0}}),
         {{"ab", 0}, {"|", 0}, {"cd", 0}}},
        {"a chord line stays one entry", Entries({{"C G", 0}, {"|", 5}, {"la ", 100}, {"la", 200}}),
         {{"C G", 0}, {"|", 10}, {"la la", 100}}},
    };
    for (const auto& c : cases) {
        // 60000 is the song length; the sentinel of the result lies 5000 after it, as the check
        // below expects.
        const TLineJoinResult r = JoinSyllablesIntoLines(c.In, int(c.In.size()), 60000);
        ASSERT_TRUE(r.Changed) << c.Name;
        EXPECT_EQ(Pairs(r.Entries, r.Elements), c.Out) << c.Name;
        // The result holds exactly one entry beyond Elements, a line-break sentinel.
        ASSERT_EQ(r.Entries.size(), r.Elements + 1) << c.Name;
        EXPECT_TRUE(IsLineBreak(r.Entries.last())) << c.Name;
        EXPECT_EQ(r.Entries.last().TimePosition, 65000) << c.Name;
        // Each joined entry's MTC must match its time, so a caller can use either field.
        for (int i = 0; i < r.Elements; ++i) EXPECT_EQ(r.Entries[i].MTC, TimeToMTC(r.Entries[i].TimePosition)) << c.Name;
    }
}

// Changed stays false for lyrics already line-wise, for syllables with no break or only a closing
// break, and for an empty list.
TEST(ModeConversion, LeavesLineWiseLyricsAndLyricsWithoutALineBreakAlone) {
    const AHyphens cases[] = {
        Entries({{"Hallo Welt", 0}, {"|", 10}, {"Foo bar", 20}}),
        Entries({{"Hal", 0}, {"lo", 10}}),
        Entries({{"Hal", 0}, {"lo", 10}, {"|", 20}}),  // a break only as the last entry
        {},
    };
    for (const AHyphens& in : cases) EXPECT_FALSE(JoinSyllablesIntoLines(in, int(in.size()), 1000).Changed);
}

TEST(ModeConversion, Messages) {
    // Line separators in the messages are lone CRs; the German text is checked only by a fragment.
    EXPECT_EQ(LinesJoinedMessage(false), QStringLiteral("The available lyrics were converted to line wise."));
    EXPECT_EQ(LinesNeedHyphenationMessage(false),
              QStringLiteral("The available lyrics are line wise.\rPlease enter the Edit the lyrics,\r"
                             "then hyphenate and synchronize the lyrics"));
    EXPECT_TRUE(LinesNeedHyphenationMessage(true).contains(QStringLiteral("Silbentrennung aus.\r\rDann")));
}

}  // namespace
