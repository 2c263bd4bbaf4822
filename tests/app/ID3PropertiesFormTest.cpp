// The ID3 properties dialog: its controls, opening from the File menu, Ok, Cancel and "Alles
// löschen" with and without lyrics.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/ID3PropertiesForm.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"

namespace {

// Each test starts from freshly created forms. The fake desktop's Documents folder points at a
// temporary directory, and ten byte-string tag mirrors are filled before any test runs. TearDown
// destroys the forms again, so nothing a test changes reaches the next one.
class ID3PropertiesFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Desktop.Documents = Dir.path();
        CreateApplicationForms();  // English: the dialog keeps its German texts anyway
        F = MainForm;
        D = ID3PropertiesForm;
        // The title holds a byte outside ASCII so the tests can follow the conversion between the
        // byte mirrors and the QString edits. The opening test expects it shown as "Titel ä".
        F->MP3TitleTag = "Titel \xE4";
        F->MP3ArtistTag = "Artist";
        F->MP3AlbumTag = "Album";
        F->MP3ComposerTag = "Composer";
        F->MP3YearTag = "2001";
        F->MP3CommentTag = "Comment";
        F->MP3CopyrightTag = "(c)";
        F->MP3LyrAuthorTag = "Author";
        F->MP3GenreTag = "Rock";
        // The encoder mirror is filled though the dialog has no edit for it; the Delete test
        // checks that it survives.
        F->MP3EncoderTag = "Encoder";
    }
    void TearDown() override { DestroyApplicationForms(); }

    // Builds three entries: two syllables and a "\r" line break. The count is set to 3 before the
    // sentinel is appended, so the sentinel is never counted as lyrics. The same array goes into
    // the backup before the memo is rebuilt.
    void GiveLyrics() {
        AHyphens a;
        for (const char* t : {"one ", "two", "\r"}) {
            THyphens e;
            e.Text = QString::fromLatin1(t);
            a.append(e);
        }
        F->HyphenArrayElements = 3;
        a.append(MakeSentinel(0));
        F->HyphenArray = a;
        F->HyphenArrayBackup = a;
        F->RebuildLyricsDisplay();
    }

    // Reads the nine edits in the order Edits() gives them, which the first test pins to the rows
    // from Title down to Genre.
    QStringList EditTexts() const {
        QStringList t;
        for (QLineEdit* e : D->Edits()) t.append(e->text());
        return t;
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
    TMainForm* F = nullptr;
    TID3PropertiesForm* D = nullptr;
};

TEST_F(ID3PropertiesFormTest, HasTheNamedControlsWithTheirGermanTextsInBothLanguages) {
    ASSERT_FALSE(F->GermanLang);
    EXPECT_EQ(D->objectName(), QStringLiteral("ID3PropertiesForm"));
    EXPECT_EQ(D->windowTitle(), QStringLiteral("ID3 Eigenschaften"));
    EXPECT_EQ(D->size(), QSize(335, 280));
    EXPECT_EQ(D->minimumSize(), D->maximumSize());
    // Each row holds the label's object name, the edit's object name and the label's German text.
    // Row i sits at y = 15 + 25 * i, so Genre, the ninth row (i = 8), is expected at y 215.
    const char* rows[][3] = {{"L_Title", "E_Title", "Songname"},        {"L_Artist", "E_Artist", "Interpret"},
                             {"L_Album", "E_Album", "Album"},           {"L_Composer", "E_Composer", "Komponist"},
                             {"L_Year", "E_Year", "Jahr"},              {"L_Comment", "E_Comment", "Kommentar"},
                             {"L_Copyright", "E_Copyright", "Copyright"}, {"L_LyrAuthor", "E_LyrAuthor", "Lyrics Author"},
                             {"L_Genre", "E_Genre", "Genre"}};
    for (int i = 0; i < 9; ++i) {
        auto* label = D->findChild<QLabel*>(QString::fromLatin1(rows[i][0]));
        auto* edit = D->findChild<QLineEdit*>(QString::fromLatin1(rows[i][1]));
        ASSERT_TRUE(label && edit) << rows[i][0];
        EXPECT_EQ(label->text(), QString::fromUtf8(rows[i][2]));
        EXPECT_EQ(label->geometry(), QRect(16, 15 + 25 * i, 80, 22));
        EXPECT_EQ(edit->geometry(), QRect(110, 15 + 25 * i, 210, 22));
        EXPECT_EQ(D->Edits()[i], edit);
    }
    // The third string of each button is its expected x position, parsed with QByteArray::toInt.
    const char* buttons[][3] = {{"Btn_Delete", "Alles löschen", "16"}, {"Btn_Cancel", "Abbrechen", "150"}, {"Btn_Ok", "Ok", "240"}};
    for (const auto& b : buttons) {
        auto* button = D->findChild<QPushButton*>(QString::fromLatin1(b[0]));
        ASSERT_TRUE(button) << b[0];
        EXPECT_EQ(button->text(), QString::fromUtf8(b[1]));
        EXPECT_EQ(button->y(), 250);
        EXPECT_EQ(button->x(), QByteArray(b[2]).toInt());
    }
    // Tab order: the rows from the last up, then the buttons.
    const QList<QWidget*> order = {D->E_Genre, D->E_LyrAuthor, D->E_Copyright, D->E_Comment, D->E_Year, D->E_Composer,
                                   D->E_Album, D->E_Artist,    D->E_Title,     D->Btn_Delete, D->Btn_Cancel, D->Btn_Ok};
    // Follows the focus chain from each listed widget and skips widgets without Qt::TabFocus, such
    // as the labels. The next tab stop found must be the next widget in the list.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i]) << i;
    }
}

TEST_F(ID3PropertiesFormTest, OpeningFillsTheEditsAndOpeningAgainKeepsWhatTheUserTyped) {
    F->MMF_ID3PropertiesClick();
    ASSERT_TRUE(D->isVisible());
    EXPECT_EQ(EditTexts(), (QStringList{"Titel ä", "Artist", "Album", "Composer", "2001", "Comment", "(c)", "Author", "Rock"}));
    EXPECT_FALSE(D->MadeSomeChanges);
    D->E_Album->setText(QStringLiteral("Typed"));
    // Clicking the menu item again while the dialog is open does not refill the edits, so the
    // typed album survives. Only Cancel followed by a new opening restores the mirror's value.
    F->MMF_ID3PropertiesClick();
    EXPECT_EQ(D->E_Album->text(), QStringLiteral("Typed"));
    D->Btn_Cancel->click();
    EXPECT_FALSE(D->isVisible());
    EXPECT_EQ(F->MP3AlbumTag, QByteArray("Album"));
    F->MMF_ID3PropertiesClick();
    EXPECT_EQ(D->E_Album->text(), QStringLiteral("Album")) << "a new opening refills the edits";
}

TEST_F(ID3PropertiesFormTest, OkStoresAllNineTextsAndOnlyATitleChangeMarksTheFileForSaving) {
    // Edit mode is switched on beforehand so each Ok can be checked for whether it leaves that
    // mode.
    F->EditingText = true;
    F->MMF_ID3PropertiesClick();
    D->E_Artist->setText(QStringLiteral("Ärtist \u65E5"));
    D->Btn_Ok->click();
    EXPECT_FALSE(D->isVisible());
    EXPECT_EQ(F->MP3ArtistTag, QByteArray("\xC4rtist ?")) << "a character the code page lacks does not survive";
    EXPECT_EQ(F->MP3TitleTag, QByteArray("Titel \xE4"));
    EXPECT_TRUE(F->EditingText);
    // An artist change alone leaves the Cantiro save item disabled; the title change below is what
    // enables it.
    EXPECT_FALSE(F->MMF_SaveCantiro->isEnabled());

    F->MMF_ID3PropertiesClick();
    D->E_Title->setText(QStringLiteral("New"));
    D->Btn_Ok->click();
    EXPECT_EQ(F->MP3TitleTag, QByteArray("New"));
    EXPECT_TRUE(F->MMF_SaveCantiro->isEnabled());
    EXPECT_FALSE(F->EditingText) << "without lyrics the tags alone can be saved now";

    // With lyrics present, the same kind of title change no longer ends edit mode.
    GiveLyrics();
    F->EditingText = true;
    F->MMF_ID3PropertiesClick();
    D->E_Title->setText(QStringLiteral("Newer"));
    D->Btn_Ok->click();
    EXPECT_TRUE(F->EditingText) << "with lyrics the edit mode stays";
}

TEST_F(ID3PropertiesFormTest, DeleteEmptiesTheEditsAndOnlyOkTheMirrors) {
    F->MMF_ID3PropertiesClick();
    // Delete empties the edits at once but leaves the mirrors alone. Cancel afterwards keeps the
    // old title and genre, and only a Delete followed by Ok empties the mirrors.
    D->Btn_Delete->click();
    EXPECT_EQ(EditTexts(), QStringList(9, QString()));
    EXPECT_TRUE(D->isVisible()) << "the dialog stays open";
    // The Cantiro save item is already enabled by Delete, before any Ok.
    EXPECT_TRUE(F->MMF_SaveCantiro->isEnabled());
    EXPECT_TRUE(Dialogs.Questions.isEmpty()) << "no lyrics, no question";
    D->Btn_Cancel->click();
    EXPECT_EQ(F->MP3TitleTag, QByteArray("Titel \xE4"));
    EXPECT_EQ(F->MP3GenreTag, QByteArray("Rock"));

    F->MMF_ID3PropertiesClick();
    D->Btn_Delete->click();
    D->Btn_Ok->click();
    // Reads a snapshot of the mirrors to check the dialog's fields as a group.
    TTagMirrors m = F->TagMirrors();
    EXPECT_TRUE(ID3DialogFieldsEmpty(m));
    EXPECT_EQ(m.Encoder, QByteArray("Encoder")) << "the encoder is no text of the dialog";
}

TEST_F(ID3PropertiesFormTest, DeleteAsksWhetherTheLyricsGoToo) {
    GiveLyrics();
    F->EditingText = true;
    // The JKT save item is enabled first so the Yes path below can be seen to disable it.
    F->MMF_SaveJKT->setEnabled(true);
    F->MMF_ID3PropertiesClick();
    // The queued No is consumed by the question Delete asks when lyrics exist. The lyrics, edit
    // mode and their count of 3 all stay.
    Dialogs.AnswerNo();
    D->Btn_Delete->click();
    EXPECT_EQ(Dialogs.Questions, QStringList{QStringLiteral("Delete the lyrics too?")});
    EXPECT_EQ(F->HyphenArrayElements, 3);
    EXPECT_TRUE(F->EditingText);
    EXPECT_TRUE(F->MMF_SaveCantiro->isEnabled());

    // The language is switched between the two questions. The second question, at index 1 of the
    // accumulated list, must be asked in German.
    F->GermanLang = true;
    Dialogs.AnswerYes();
    D->Btn_Delete->click();
    EXPECT_EQ(Dialogs.Questions.value(1), QStringLiteral("Sollen die Lyrics auch gelöscht werden?"));
    EXPECT_EQ(F->HyphenArrayElements, 0);
    // Removing the lyrics leaves the count at 0 and keeps only the sentinel in HyphenArray. The
    // backup is emptied and the memo shows the German no-lyrics text.
    EXPECT_EQ(F->HyphenArray.size(), 1) << "only the sentinel";
    EXPECT_TRUE(F->HyphenArrayBackup.isEmpty());
    EXPECT_EQ(F->MyMemo->Text(), QStringLiteral("Keine Lyrics vorhanden ..."));
    EXPECT_FALSE(F->MMF_SaveJKT->isEnabled());
    EXPECT_FALSE(F->EditingText);
    // Cancel after Yes restores the tag mirrors, but the lyrics removal has already happened and
    // stays.
    D->Btn_Cancel->click();
    EXPECT_EQ(F->HyphenArrayElements, 0) << "lyrics removed on Yes stay removed";
    EXPECT_EQ(F->MP3TitleTag, QByteArray("Titel \xE4"));
}

}  // namespace
