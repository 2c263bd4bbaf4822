// The style table: numbers, books, menu items and submenus, readable colours, and the scales.
#include <gtest/gtest.h>

#include <QSet>

#include "app/settings/StyleTable.h"

namespace {

// Looking up each style's number returns that same entry. All 31 book names differ, and there are
// 30 menu items because exactly the styles of group None have no menu item.
TEST(StyleTable, NumbersBooksAndMenuItems) {
    const std::vector<TStyleDefinition>& t = StyleTable();
    EXPECT_EQ(t.size(), 31u);
    // Counts styles per form, indexed by the enum's int value, which therefore has to stay within
    // 0 to 2.
    int perForm[3] = {0, 0, 0};
    QSet<QString> books, items;
    for (const TStyleDefinition& s : t) {
        EXPECT_EQ(StyleOfNumber(s.Number), &s);
        books.insert(QString::fromLatin1(s.Book));
        if (s.MenuItem) items.insert(QString::fromLatin1(s.MenuItem));
        ++perForm[int(s.Form)];
        EXPECT_EQ(s.MenuItem == nullptr, s.Group == TStyleGroup::None) << s.Book;
    }
    EXPECT_EQ(books.size(), 31);
    EXPECT_EQ(items.size(), 30);
    EXPECT_EQ(perForm[int(TStyleBookForm::StylesForm)], 13);
    EXPECT_EQ(perForm[int(TStyleBookForm::StylesMoreForm)], 7);
    EXPECT_EQ(perForm[int(TStyleBookForm::StylesPremiumForm)], 11);

    // These numbers fall into gaps in the numbering or lie out of range, so none of them has a
    // style.
    for (int n : {-1, 20, 21, 22, 23, 33, 36, 38, 41, 1000}) EXPECT_EQ(StyleOfNumber(n), nullptr) << n;
    // Texts that differ from their books' names, and the style that has no menu item.
    EXPECT_STREQ(StyleOfNumber(9)->Text, "Coral");
    EXPECT_STREQ(StyleOfNumber(9)->Book, "SB_CoralCrystal");
    EXPECT_STREQ(StyleOfNumber(14)->Text, "Emerald Gray");
    EXPECT_STREQ(StyleOfNumber(14)->MenuItem, "MMS_StyleEmeraldDark");
    EXPECT_STREQ(StyleOfNumber(32)->MenuItem, "MMS_StyleWhiteTexture");
    EXPECT_STREQ(StyleOfNumber(25)->Book, "SB_RegalBlue");
    EXPECT_EQ(StyleOfNumber(25)->MenuItem, nullptr);
    EXPECT_STREQ(StyleOfNumber(kDefaultStyleIndex)->Book, "SB_Light");
    EXPECT_STREQ(StyleOfNumber(kInitialStyleIndex)->Book, "SB_Malibu");
}

// Each submenu lists every menu item of its group. The size check together with set equality rules
// out doubles, and 14 plus 16 accounts for all 30 items.
TEST(StyleTable, SubmenusHoldEachItemOfTheirGroupOnce) {
    for (TStyleGroup g : {TStyleGroup::Light, TStyleGroup::Dark}) {
        const QStringList order = StyleMenuOrder(g);
        EXPECT_EQ(order.size(), g == TStyleGroup::Light ? 14 : 16);
        QSet<QString> expected;
        for (const TStyleDefinition& s : StyleTable())
            if (s.Group == g) expected.insert(QString::fromLatin1(s.MenuItem));
        EXPECT_EQ(QSet<QString>(order.begin(), order.end()), expected);
    }
    EXPECT_EQ(StyleMenuOrder(TStyleGroup::Light).first(), QStringLiteral("MMS_StyleAquaSlate"));
    EXPECT_EQ(StyleMenuOrder(TStyleGroup::Dark).last(), QStringLiteral("MMS_StyleVapor"));
}

TEST(StyleTable, EveryStyleIsReadableAndLightOrDarkAsItsSubmenuSays) {
    for (const TStyleDefinition& s : StyleTable()) {
        const TStyleColours& c = s.Colours;
        // Text must reach a contrast of 7:1 against base and window and 4.5:1 on buttons.
        EXPECT_GE(ContrastRatio(c.Text, c.Base), 7.0) << s.Book;
        EXPECT_GE(ContrastRatio(c.Text, c.Window), 7.0) << s.Book;
        EXPECT_GE(ContrastRatio(c.Text, c.Button), 4.5) << s.Book;
        // Highlighted lyrics are drawn in white or black, whichever reads better.
        EXPECT_GE(std::max(ContrastRatio(c.Highlight, 0xFFFFFF), ContrastRatio(c.Highlight, 0x000000)), 4.5) << s.Book;
        // Light styles need a window luminance above 0.5 and dark ones below 0.1; styles of group
        // None are not checked.
        if (s.Group == TStyleGroup::Light) {
            EXPECT_GT(RelativeLuminance(c.Window), 0.5) << s.Book;
        } else if (s.Group == TStyleGroup::Dark) {
            EXPECT_LT(RelativeLuminance(c.Window), 0.1) << s.Book;
        }
    }
    // Black on white gives the maximum ratio of 21, which pins the formula's scale.
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
}

// Indexes 0 to 3 give factors rising in steps of 0.5 from 0.5 to 2.0, and any other index gives no
// factor.
TEST(StyleTable, ScaleFactors) {
    const struct {
        int Index;
        std::optional<double> Factor;
    } cases[] = {{0, 0.5}, {1, 1.0}, {2, 1.5}, {3, 2.0}, {-1, std::nullopt}, {4, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ScaleFactorOfIndex(c.Index), c.Factor) << c.Index;
}

}  // namespace
