// The Styles menu: the style items, the style timer at start-up, choosing a style and a scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QMenu>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/LedIndicator.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "app/settings/IniFile.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"

namespace {

class StylesTest : public ::testing::Test {
protected:
    void Start(const QByteArray& Settings = QByteArray()) {
        // Set before anything else: IniFile builds its path from Documents, and the forms are only
        // created at the end of Start.
        Desktop.Documents = Dir.filePath(QStringLiteral("Documents"));
        // A null Settings writes no file, so the forms start from their defaults. Any other value
        // creates the settings folder and writes a [Settings] section holding Settings before the
        // forms exist.
        if (!Settings.isNull()) {
            // mkpath creates every missing folder in the chain, so the write that follows has
            // somewhere to land.
            QDir().mkpath(Desktop.Documents + QStringLiteral("/Cantiro Maker 2"));
            WriteFileBytes(IniFile(), "[Settings]\n" + Settings);
        }
        CreateApplicationForms();
    }
    void TearDown() override { DestroyApplicationForms(); }

    // The same path serves Start for writing and Stored for reading back.
    QString IniFile() const { return Desktop.Documents + QStringLiteral("/Cantiro Maker 2/Settings.ini"); }
    // Reads the key again from the file on disk, so a passing check shows the value was written
    // and not only held in memory. The default -12345 is one that no test expects, so a missing
    // key fails the comparison.
    int Stored(const char* Key) const {
        return TIniFile(IniFile()).ReadInteger(QStringLiteral("Settings"), QString::fromLatin1(Key), -12345);
    }
    // Returns the object names of all checked items instead of a flag, so a check also fails when
    // no item or several items are marked.
    static QStringList CheckedStyleItems() {
        QStringList l;
        for (QAction* a : MainForm->StyleMenuItems)
            if (a->isChecked()) l.append(a->objectName());
        return l;
    }
    // Scale items are compared by their text, such as "150%", not by object name.
    static QStringList CheckedScaleItems() {
        QStringList l;
        for (QAction* a : MainForm->MMS_StyleScaleItems)
            if (a->isChecked()) l.append(a->text());
        return l;
    }
    // The six secondary dialogs whose style book must follow the main form's after the second
    // timer tick.
    static QList<QWidget*> Dialogs6() {
        return {EditTransposeForm, HyphenationForm, ID3PropertiesForm, LyricsOffsetForm, OptionsForm, MultiFileForm};
    }
    // Both ticks of the style timer, as the event loop would run them.
    static void RunStyleTimer() {
        MainForm->UpdateFormStyleTimer();
        MainForm->UpdateFormStyleTimer();
    }

    // Removed with the fixture, so each test gets its own empty Documents folder.
    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
};

// 14 light and 16 dark items give the 30 entries of StyleMenuItems.
TEST_F(StylesTest, MenusListTheStylesUnderHellAndDunkel) {
    Start();
    const QStringList light = {"Aqua Slate", "Clear Day", "Light", "Malibu", "Pattern Blue", "Wedgewood", "White Smoke",
                               "White Texture", "Copper", "Coral Dark", "Diamond", "Emerald Gray", "Radiant", "Sterling"};
    const QStringList dark = {"Air", "Amakrits", "Aqua Graphite", "Black Pearl", "Blend", "Dark", "Golden", "Madison Dark",
                              "Oxford Blue", "Ruby", "Transparent", "Copper Dark", "Coral", "Emerald Crystal", "Jet",
                              "Vapor"};
    auto texts = [](QMenu* m) {
        QStringList l;
        for (QAction* a : m->actions()) l.append(a->text());
        return l;
    };
    EXPECT_EQ(MainForm->MMS_StylesLight->title(), QStringLiteral("Hell"));
    EXPECT_EQ(MainForm->MMS_StylesDark->title(), QStringLiteral("Dunkel"));
    EXPECT_EQ(texts(MainForm->MMS_StylesLight), light);
    EXPECT_EQ(texts(MainForm->MMS_StylesDark), dark);
    EXPECT_EQ(texts(MainForm->MMS_StyleScale), (QStringList{"50%", "100%", "150%", "200%"}));
    // The item is looked up by its object name, which keeps EmeraldDark while its text reads
    // Emerald Gray.
    EXPECT_EQ(MainForm->MenuItem(QStringLiteral("MMS_StyleEmeraldDark"))->text(), QStringLiteral("Emerald Gray"));
    EXPECT_EQ(MainForm->StyleMenuItems.size(), 30);
    // Until the timer runs, the marks of the form.
    EXPECT_EQ(CheckedStyleItems(), QStringList{QStringLiteral("MMS_StyleAir")});
    EXPECT_EQ(CheckedScaleItems(), QStringList{QStringLiteral("100%")});
}

TEST_F(StylesTest, WithoutSettingsTheTimerAppliesLightInTwoTicks) {
    Start();
    // The timer is already running once the forms exist, so styling at start-up happens only
    // through its ticks.
    ASSERT_TRUE(MainForm->UpdateFormStyle->isActive());
    MainForm->UpdateFormStyleTimer();
    EXPECT_EQ(StyleBookNameOf(MainForm), QStringLiteral("SB_Light"));
    EXPECT_EQ(CheckedStyleItems(), QStringList{QStringLiteral("MMS_StyleLight")});
    // After the first tick the timer keeps running, with its interval now at 30.
    EXPECT_EQ(MainForm->UpdateFormStyle->interval(), 30);
    for (QWidget* d : Dialogs6()) EXPECT_TRUE(StyleBookNameOf(d).isEmpty()) << "not before the second tick";
    MainForm->UpdateFormStyleTimer();
    EXPECT_FALSE(MainForm->UpdateFormStyle->isActive());
    for (QWidget* d : Dialogs6()) EXPECT_EQ(StyleBookNameOf(d), QStringLiteral("SB_Light")) << d->objectName().toStdString();
    EXPECT_EQ(CheckedScaleItems(), QStringList{QStringLiteral("100%")});
}

// StyleIndex 11 maps to SB_Dark. While StylesFormsCreated is false a tick changes nothing. With
// AllFormsCreated false, ticks style the main form but leave the timer running. One more tick
// after AllFormsCreated is set styles the dialogs and stops the timer.
TEST_F(StylesTest, TheTimerWaitsForTheForms) {
    Start("StyleIndex=11\n");
    MainForm->StylesFormsCreated = false;
    MainForm->UpdateFormStyleTimer();
    EXPECT_TRUE(StyleBookNameOf(MainForm).isEmpty());
    MainForm->StylesFormsCreated = true;
    MainForm->AllFormsCreated = false;
    RunStyleTimer();
    EXPECT_EQ(StyleBookNameOf(MainForm), QStringLiteral("SB_Dark"));
    EXPECT_TRUE(MainForm->UpdateFormStyle->isActive()) << "the dialogs are still to come";
    MainForm->AllFormsCreated = true;
    MainForm->UpdateFormStyleTimer();
    EXPECT_FALSE(MainForm->UpdateFormStyle->isActive());
    EXPECT_EQ(StyleBookNameOf(OptionsForm), QStringLiteral("SB_Dark"));
}

// Stored index 25 applies SB_RegalBlue, and both 21 and the negative -3 apply SB_Malibu. In all
// three cases no style item ends up checked, yet every dialog still receives the book.
TEST_F(StylesTest, StoredStylesWithoutAMenuItemOrWithoutABook) {
    const struct {
        const char* Setting;
        const char* Book;
    } cases[] = {{"StyleIndex=25\n", "SB_RegalBlue"}, {"StyleIndex=21\n", "SB_Malibu"}, {"StyleIndex=-3\n", "SB_Malibu"}};
    for (const auto& c : cases) {
        Start(c.Setting);
        RunStyleTimer();
        EXPECT_EQ(StyleBookNameOf(MainForm), QString::fromLatin1(c.Book)) << c.Setting;
        EXPECT_TRUE(CheckedStyleItems().isEmpty()) << c.Setting;
        for (QWidget* d : Dialogs6()) EXPECT_EQ(StyleBookNameOf(d), QString::fromLatin1(c.Book)) << c.Setting;
        // Each case starts from freshly created forms.
        DestroyApplicationForms();
    }
}

// StyleIndex 17 only gives a known starting style. OptionsForm is shown so the checks cover
// restyling a dialog that is already open. Each case ties an item to its stored number and book;
// for example, MMS_StyleEmeraldDark stores 14 and applies SB_EmeraldDark.
TEST_F(StylesTest, ChoosingAStyleStoresItsNumberAndRestylesAnOpenDialog) {
    Start("StyleIndex=17\n");
    RunStyleTimer();
    OptionsForm->show();
    const struct {
        const char* Item;
        int Number;
        const char* Book;
    } cases[] = {{"MMS_StyleCoralCrystal", 9, "SB_CoralCrystal"},
                 {"MMS_StyleEmeraldDark", 14, "SB_EmeraldDark"},
                 {"MMS_StyleJet", 16, "SB_Jet"}};
    for (const auto& c : cases) {
        MainForm->MenuItem(QString::fromLatin1(c.Item))->trigger();
        EXPECT_EQ(MainForm->StyleIndex, c.Number);
        EXPECT_EQ(Stored("StyleIndex"), c.Number);
        EXPECT_EQ(CheckedStyleItems(), QStringList{QString::fromLatin1(c.Item)});
        EXPECT_EQ(StyleBookNameOf(MainForm), QString::fromLatin1(c.Book));
        for (QWidget* d : Dialogs6()) EXPECT_EQ(StyleBookNameOf(d), QString::fromLatin1(c.Book));
    }
    // Jet is dark: the open dialog and the memo show it at once.
    EXPECT_LT(OptionsForm->palette().color(QPalette::Window).lightness(), 40);
    EXPECT_LT(MainForm->MyMemo->palette().color(QPalette::Base).lightness(), 40);
    // The sung lyrics stay marked in the style's colour while the memo has no focus.
    EXPECT_EQ(MainForm->MyMemo->palette().color(QPalette::Inactive, QPalette::Highlight),
              MainForm->MyMemo->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(MainForm->MyMemo->palette().color(QPalette::Active, QPalette::Highlight), QColor(0x3A68B2));
}

// LyricsFontSize 16 makes the memo sizes exact: 16 × 2.0 = 32, 16 × 0.5 = 8 and 16 × 1.5 = 24.
// Going 200%, 50%, 150% and back to 100%, each case is measured against values captured once at
// 100%. This shows that scaling starts from the base size each time and does not compound.
TEST_F(StylesTest, ChoosingAScaleStoresItAndScalesTheContent) {
    Start("LyricsFontSize=16\n");
    RunStyleTimer();
    const double baseFont = MainForm->BaseLayout->font().pointSizeF();
    const int buttonWidth = MainForm->Btn_Play->minimumWidth();
    const QSize lamp = MainForm->PlayLED->sizeHint();
    const struct {
        int Tag;
        double Factor;
        const char* Text;
    } cases[] = {{3, 2.0, "200%"}, {0, 0.5, "50%"}, {2, 1.5, "150%"}, {1, 1.0, "100%"}};
    for (const auto& c : cases) {
        // Tag is both the item's index in MMS_StyleScaleItems and the ScaleIndex that gets stored.
        MainForm->MMS_StyleScaleItems[c.Tag]->trigger();
        EXPECT_EQ(MainForm->ScaleIndex, c.Tag);
        EXPECT_EQ(Stored("ScaleIndex"), c.Tag);
        EXPECT_EQ(CheckedScaleItems(), QStringList{QString::fromLatin1(c.Text)});
        // EXPECT_DOUBLE_EQ allows for floating-point rounding in baseFont × Factor.
        EXPECT_DOUBLE_EQ(MainForm->BaseLayout->font().pointSizeF(), baseFont * c.Factor) << c.Text;
        EXPECT_EQ(MainForm->MyMemo->font().pointSize(), qRound(16 * c.Factor)) << c.Text;
        EXPECT_EQ(MainForm->Btn_Play->minimumWidth(), qRound(buttonWidth * c.Factor)) << c.Text;
        // QSize × double rounds each dimension separately.
        EXPECT_EQ(MainForm->PlayLED->minimumSize(), lamp * c.Factor) << c.Text;
        // The menu bar keeps the application's default font at every scale.
        EXPECT_EQ(MainForm->menuBar()->font(), QApplication::font(MainForm->menuBar())) << "the menus keep their size";
        // The window never squeezes the scaled content below what it needs, nor below 500 x 300.
        EXPECT_GE(MainForm->width(), qMax(500, MainForm->BaseLayout->minimumSizeHint().width())) << c.Text;
        EXPECT_GE(MainForm->height(), 300) << c.Text;
    }
}

// ScaleIndex 2 is 150% and takes effect at start-up without running the timer: the default memo
// size of 16 becomes 24.
TEST_F(StylesTest, StoredScalesAtStartUp) {
    Start("ScaleIndex=2\n");
    EXPECT_EQ(CheckedScaleItems(), QStringList{QStringLiteral("150%")});
    EXPECT_EQ(MainForm->MyMemo->font().pointSize(), 24);
    // The first set of forms is destroyed so that Start can build a second set from the new file.
    DestroyApplicationForms();

    // Index 7 lies past the four scale items, so no item is checked and the content keeps its 100%
    // size.
    Start("ScaleIndex=7\n");
    EXPECT_TRUE(CheckedScaleItems().isEmpty());
    EXPECT_EQ(MainForm->MyMemo->font().pointSize(), 16) << "an unknown scale leaves the content at 100 %";
}

}  // namespace
