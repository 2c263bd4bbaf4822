/*
 * Checks how the ID3 dialog's nine text fields map onto TTagMirrors byte-array members. It also
 * checks that texts stored on OK are converted to the code page and read back, that only those
 * nine members decide whether the fields count as empty, and which editing and save effects OK has
 * for each mix of changed flag and element count.
 */
#include <gtest/gtest.h>

#include "formats/TagMirrors.h"

namespace {

TEST(TagMirrors, DialogRowsEditTheirMirrors) {
    // Each row pairs a dialog field with a pointer to the TTagMirrors member it edits; the loop
    // reads rows by position i, so the rows must follow the order of ID3DialogTexts.
    const struct {
        TID3DialogField Field;
        QByteArray TTagMirrors::*Mirror;
    } rows[] = {{TID3DialogField::Title, &TTagMirrors::Title},         {TID3DialogField::Artist, &TTagMirrors::Artist},
                {TID3DialogField::Album, &TTagMirrors::Album},         {TID3DialogField::Composer, &TTagMirrors::Composer},
                {TID3DialogField::Year, &TTagMirrors::Year},           {TID3DialogField::Comment, &TTagMirrors::Comment},
                {TID3DialogField::Copyright, &TTagMirrors::Copyright}, {TID3DialogField::LyrAuthor, &TTagMirrors::LyrAuthor},
                {TID3DialogField::Genre, &TTagMirrors::Genre}};
    // The rows array holds nine entries, so ID3DialogFieldCount must not exceed nine or the loop
    // reads past it.
    for (int i = 0; i < ID3DialogFieldCount; ++i) {
        EXPECT_EQ(ID3DialogMirror(rows[i].Field), rows[i].Mirror) << i;
        TTagMirrors m;
        m.*rows[i].Mirror = "x";
        // Only one mirror is set on each pass, so "x" must appear at index i alone; this proves
        // the field reads its own mirror and no other.
        QStringList expected(ID3DialogFieldCount, QString());
        expected[i] = QStringLiteral("x");
        EXPECT_EQ(ID3DialogTexts(m), expected) << i;
        EXPECT_FALSE(ID3DialogFieldsEmpty(m)) << i;
    }
}

TEST(TagMirrors, OkConvertsTheTextsToTheCodePage) {
    TTagMirrors m;
    m.Encoder = "kept";
    StoreID3DialogTexts({QStringLiteral("Müller"), QStringLiteral("€ \u65E5\u672C"), QString(), QString(), QString(),
                         QString(), QString(), QString(), QStringLiteral("Rock")},
                        m);
    EXPECT_EQ(m.Title, QByteArray("M\xFCller"));
    // The euro sign and the two CJK characters of the Artist text test characters outside and
    // inside the code page at once.
    EXPECT_EQ(m.Artist, QByteArray("\x80 ??")) << "characters the code page lacks do not survive";
    EXPECT_EQ(m.Genre, QByteArray("Rock"));
    // Encoder is not one of the dialog texts, so storing the texts must leave it untouched.
    EXPECT_EQ(m.Encoder, QByteArray("kept"));
    // Reading Title back gives the original umlaut, so the conversion is reversible for characters
    // the code page has.
    EXPECT_EQ(ID3DialogTexts(m)[0], QStringLiteral("Müller"));
}

TEST(TagMirrors, OnlyTheNineDialogTextsDecideWhetherTagsAreKept) {
    TTagMirrors m;
    // Four mirrors outside the dialog are set, yet the fields still count as empty.
    m.Encoder = m.Language = m.Link = m.AppInfo = "set";
    EXPECT_TRUE(ID3DialogFieldsEmpty(m));
}

TEST(TagMirrors, OkEffect) {
    const struct {
        bool Changed;
        int Elements;
        bool LeaveEditState, EnableSave;
    } cases[] = {{false, 0, false, false}, {false, 5, false, false}, {true, 0, true, true}, {true, 5, false, true}};
    for (const auto& c : cases) {
        const TID3DialogOkEffect e = ID3DialogOkEffect(c.Changed, c.Elements);
        EXPECT_EQ(e.LeaveEditState, c.LeaveEditState) << c.Changed << c.Elements;
        EXPECT_EQ(e.EnableSave, c.EnableSave) << c.Changed << c.Elements;
    }
}

}  // namespace
