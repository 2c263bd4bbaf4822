/*
 * Tests the hyphenation dialog of the plain-text edit mode. The menu item opens it, Tag is 1 while
 * it is open and 0 when closed. OK hyphenates the memo lines in the chosen language and closes it,
 * while Cancel only closes it. The pattern files are read from the main form's ApplicationPath and
 * are unloaded again after OK. Ending the edit mode closes the dialog, and the language of the
 * scripted desktop chooses the captions.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/HyphenationForm.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "lyrics/Hyphenation.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"

namespace {

// The whole set of forms on a scripted desktop; the program's folder is the build's binary
// folder, where the pattern files lie.
class HyphenationForm_ : public ::testing::Test {
protected:
    // The desktop language has to be set before the forms are created, because their captions are
    // chosen at creation.
    void SetUp() override {
        ASSERT_TRUE(Documents.isValid());
        Desktop.Documents = Documents.path();
        Desktop.Language = German ? QStringLiteral("de-DE") : QStringLiteral("en-US");
        CreateApplicationForms();
    }
    void TearDown() override { DestroyApplicationForms(); }

    // The plain-text edit mode in syllable mode, with these memo lines; the mode enables the
    // menu item.
    void Edit(const QStringList& Lines) {
        MainForm->EditingText = true;
        MainForm->LineMode = false;
        MainForm->MyMemo->SetLines(Lines);
        MainForm->MyMemo->SetEditable(true);
        MainForm->MMT_Hyphenate->setEnabled(true);
    }
    // Opening only through the menu item, which Edit enables, so the handler also checks the edit
    // mode.
    void Open() {
        MainForm->MMT_Hyphenate->trigger();
        ASSERT_EQ(HyphenationForm->Tag, 1);
    }

    bool German = true;
    QTemporaryDir Documents;
    FakeDesktopServices Desktop;
    FakeDialogs Dlg;
};

TEST_F(HyphenationForm_, OpensOnceAndClosesByCancel) {
    Edit({});
    EXPECT_EQ(HyphenationForm->Tag, 0);
    Open();
    EXPECT_EQ(HyphenationForm->Tag, 1);
    EXPECT_TRUE(HyphenationForm->isVisible());
    HyphenationForm->RB_German->setChecked(true);
    Open();  // already open: nothing happens
    EXPECT_EQ(HyphenationForm->Tag, 1);
    HyphenationForm->Btn_Cancel->click();
    EXPECT_EQ(HyphenationForm->Tag, 0);
    EXPECT_FALSE(HyphenationForm->isVisible());
    Open();  // the choice stays between openings
    EXPECT_TRUE(HyphenationForm->RB_German->isChecked());
}

// Trailing blanks are removed, but leading blanks and inner double blanks stay. The first two
// lines, title and artist, are not split. The "Intro" line stays whole with its underscore, and
// elsewhere each underscore becomes a blank because removal is checked.
TEST_F(HyphenationForm_, HyphenatesTheMemoWithTheChosenLanguage) {
    Edit({QStringLiteral("Mein Liebeslied  "), QStringLiteral("Die Band   "), QStringLiteral("Ich  sah dich,"),
          QString(), QStringLiteral("   Sonnenschein"), QStringLiteral("Intro 4_Takte  "),
          QStringLiteral("Rock_Musik  Ahoj_Łódź")});
    Open();
    HyphenationForm->RB_German->setChecked(true);
    HyphenationForm->CB_RemoveUnderscores->setChecked(true);
    HyphenationForm->Btn_OK->click();
    EXPECT_EQ(MainForm->MyMemo->Lines(),
              QStringList({QStringLiteral("Mein Liebeslied"), QStringLiteral("Die Band"),
                           QStringLiteral("Ich  sah dich,"), QString(), QStringLiteral("   Son-nen-schein"),
                           QStringLiteral("Intro 4_Takte"), QStringLiteral("Rock Mu-sik  Ahoj Łódź")}));
    EXPECT_EQ(HyphenationForm->Tag, 0);
    // OK unloads the pattern file that it loaded.
    EXPECT_FALSE(HyphenPatternsLoaded());
    EXPECT_TRUE(Dlg.Messages.isEmpty());
}

// The first two lines are title and artist, so the checked lines start at index 2. A bare label,
// chord lines and a label followed by chords stay whole. A label followed by words is a lyric line
// and is hyphenated, label included.
TEST_F(HyphenationForm_, ChordAndInformationLinesStayWhole) {
    const QStringList lines = {QString(), QString(), QStringLiteral("Refrain:  "), QStringLiteral("Cmaj7  Am/C Cm7_11"),
                               QStringLiteral("Intro: Dm Gsus4"), QStringLiteral("Refrain: Sonnenschein")};
    Edit(lines);
    Open();
    HyphenationForm->RB_German->setChecked(true);
    HyphenationForm->CB_RemoveUnderscores->setChecked(true);
    HyphenationForm->Btn_OK->click();
    EXPECT_EQ(MainForm->MyMemo->Lines().mid(2, 3), lines.mid(2, 3));
    EXPECT_EQ(MainForm->MyMemo->Line(5), QStringLiteral("Re-frain: Son-nen-schein"));  // a lyric line
}

// The three cases are: no language chosen, not editing, and line mode. In each, OK closes the
// dialog but leaves the memo as it was.
TEST_F(HyphenationForm_, OKChangesNothingWithoutALanguageOrOutsideThePlainTextSyllableMode) {
    const QStringList lines = {QString(), QString(), QStringLiteral("Sonnenschein   ")};
    struct Case {
        bool editing, lineMode, chooseLanguage;
    } cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        Edit(lines);
        Open();
        MainForm->EditingText = c.editing;
        MainForm->LineMode = c.lineMode;
        HyphenationForm->RB_German->setChecked(c.chooseLanguage);
        HyphenationForm->RB_English->setChecked(false);
        HyphenationForm->Btn_OK->click();
        EXPECT_EQ(MainForm->MyMemo->Lines(), lines) << c.editing << c.lineMode << c.chooseLanguage;
        EXPECT_EQ(HyphenationForm->Tag, 0);
    }
}

TEST_F(HyphenationForm_, AMissingPatternFileIsReportedAndTheDialogStaysOpen) {
    QTemporaryDir empty;
    // An empty folder as the program folder makes the Spanish pattern file missing. The message
    // names the file, the memo stays unchanged and the dialog stays open.
    MainForm->ApplicationPath = empty.path() + QLatin1Char('/');
    Edit({QString(), QString(), QStringLiteral("Sonnenschein")});
    Open();
    HyphenationForm->RB_Spanish->setChecked(true);
    HyphenationForm->Btn_OK->click();
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_TRUE(Dlg.Messages[0].contains(QLatin1String("Lang_spa.hyp"))) << Dlg.Messages[0].toStdString();
    EXPECT_EQ(MainForm->MyMemo->Line(2), QStringLiteral("Sonnenschein"));
    EXPECT_EQ(HyphenationForm->Tag, 1);
    EXPECT_TRUE(HyphenationForm->isVisible());
}

TEST_F(HyphenationForm_, ClosesWhenTheEditModeEnds) {
    Edit({QString(), QString(), QStringLiteral("Sonnenschein")});
    Open();
    // Ending the edit mode by hand, without the menu, is enough to close the dialog.
    MainForm->EditingText = false;
    MainForm->MyMemo->SetEditable(false);
    EXPECT_EQ(HyphenationForm->Tag, 0);
    EXPECT_FALSE(HyphenationForm->isVisible());
}

// "\r" entries are line breaks, and the five entries are followed by a sentinel at 60000 ms. After
// leaving the mode, the third line becomes six syllable entries from index 4, and each word-ending
// syllable keeps its trailing blank.
TEST_F(HyphenationForm_, SplitsTheWordsIntoSyllableEntriesWithTheEditMode) {
    // Lyrics as whole-line entries: the edit mode prints their inner blanks as '_', the dialog
    // turns them back into word gaps and splits the words, and leaving the edit mode turns the
    // syllables into entries.
    AHyphens a;
    for (const char* text : {"Titel", "\r", "Band", "\r", "Sonnenschein und Regen"}) {
        THyphens e;
        e.Text = QString::fromUtf8(text);
        a.append(e);
    }
    a.append(MakeSentinel(60000));
    MainForm->HyphenArray = a;
    MainForm->HyphenArrayElements = 5;
    MainForm->HyphenArrayBackup = a;
    MainForm->LineMode = false;
    MainForm->MMT_Edit->setEnabled(true);
    MainForm->MMT_Edit->trigger();
    ASSERT_TRUE(MainForm->EditingText);
    EXPECT_EQ(MainForm->MyMemo->Line(2), QStringLiteral("Sonnenschein_und_Regen"));
    Open();
    HyphenationForm->RB_German->setChecked(true);
    HyphenationForm->CB_RemoveUnderscores->setChecked(true);
    HyphenationForm->Btn_OK->click();
    EXPECT_EQ(MainForm->MyMemo->Line(2), QStringLiteral("Son-nen-schein und Re-gen"));

    Open();  // leaving the edit mode closes the dialog
    MainForm->MMT_Edit->trigger();
    EXPECT_FALSE(MainForm->EditingText);
    EXPECT_EQ(HyphenationForm->Tag, 0);
    QStringList texts;
    for (int i = 4; i < MainForm->HyphenArrayElements; ++i) texts.append(MainForm->HyphenArray[i].Text);
    EXPECT_EQ(texts, QStringList({QStringLiteral("Son"), QStringLiteral("nen"), QStringLiteral("schein "),
                                  QStringLiteral("und "), QStringLiteral("Re"), QStringLiteral("gen")}));
}

// Runs the same fixture with an English desktop; German is cleared before the base SetUp creates
// the forms.
class EnglishHyphenationForm : public HyphenationForm_ {
protected:
    void SetUp() override {
        German = false;
        HyphenationForm_::SetUp();
    }
};

TEST_F(EnglishHyphenationForm, HasEnglishCaptionsWithEnglishFirst) {
    EXPECT_EQ(HyphenationForm->windowTitle(), QStringLiteral("Hyphenate"));
    EXPECT_EQ(HyphenationForm->GB_Language->title(), QStringLiteral("Language"));
    EXPECT_EQ(HyphenationForm->RB_English->text(), QStringLiteral("english"));
    EXPECT_EQ(HyphenationForm->Btn_Cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(HyphenationForm->CB_RemoveUnderscores->text(), QStringLiteral("'_' entfernen"));
    // With English captions, the English button comes first in the group, and no language is
    // preselected.
    EXPECT_EQ(HyphenationForm->RB_English->y(), 20);
    EXPECT_EQ(HyphenationForm->RB_German->y(), 40);
    EXPECT_FALSE(HyphenationForm->RB_English->isChecked() || HyphenationForm->RB_German->isChecked());
}

}  // namespace
