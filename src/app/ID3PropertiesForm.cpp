/*
 * Builds the ID3 dialog's nine label and edit rows from one table, fills the edits from the main
 * window's tag mirrors, and on Ok writes the texts back into a copy of the mirrors, which is then
 * set back on the main window. ID3DialogOkEffect then decides whether Ok leaves the edit state and
 * enables saving. Delete clears every edit and, after asking, the lyrics too. Both handlers run
 * inside RunGuarded, so an exception ends in a message instead of leaving the slot. Edits() fixes
 * the row order that filling and storing both use.
 */
#include "app/ID3PropertiesForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/AudioPlayer.h"

namespace {

// Names the widget and hands it back, so creating, naming and assigning fit in one expression.
template <typename T>
T* Named(T* Widget, const char* Name) {
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Without a main window the texts stay English.
bool German() { return MainForm && MainForm->GermanLang; }

}  // namespace

TID3PropertiesForm::TID3PropertiesForm() : TDialogForm("ID3PropertiesForm", QStringLiteral("ID3 Eigenschaften")) {
    // A fixed size and only a close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(335, 280);

    // Holds references to the member pointers, so the loop below assigns straight into the
    // members.
    struct TRow {
        QLabel*& Label;
        QLineEdit*& Edit;
        const char* LabelName;
        const char* EditName;
        const char* Caption;
    };
    // Since a row of references cannot be left out, the table must list exactly
    // ID3DialogFieldCount rows.
    const TRow rows[ID3DialogFieldCount] = {
        {L_Title, E_Title, "L_Title", "E_Title", "Songname"},
        {L_Artist, E_Artist, "L_Artist", "E_Artist", "Interpret"},
        {L_Album, E_Album, "L_Album", "E_Album", "Album"},
        {L_Composer, E_Composer, "L_Composer", "E_Composer", "Komponist"},
        {L_Year, E_Year, "L_Year", "E_Year", "Jahr"},
        {L_Comment, E_Comment, "L_Comment", "E_Comment", "Kommentar"},
        {L_Copyright, E_Copyright, "L_Copyright", "E_Copyright", "Copyright"},
        {L_LyrAuthor, E_LyrAuthor, "L_LyrAuthor", "E_LyrAuthor", "Lyrics Author"},
        {L_Genre, E_Genre, "L_Genre", "E_Genre", "Genre"},
    };
    // Rows are 25 px apart from y 15: the ninth row starts at 215 and ends at 237, above the
    // buttons at 250.
    int top = 15;
    for (const TRow& row : rows) {
        row.Label = Named(new QLabel(QString::fromUtf8(row.Caption), this), row.LabelName);
        row.Label->setGeometry(16, top, 80, 22);
        row.Edit = Named(new QLineEdit(this), row.EditName);
        row.Edit->setGeometry(110, top, 210, 22);
        top += 25;
    }
    Btn_Delete = Named(new QPushButton(QStringLiteral("Alles löschen"), this), "Btn_Delete");
    Btn_Delete->setGeometry(16, 250, 100, 22);
    Btn_Cancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "Btn_Cancel");
    Btn_Cancel->setGeometry(150, 250, 80, 22);
    Btn_Ok = Named(new QPushButton(QStringLiteral("Ok"), this), "Btn_Ok");
    Btn_Ok->setGeometry(240, 250, 80, 22);

    // From the last row up, then the buttons.
    const QList<QWidget*> order = {E_Genre, E_LyrAuthor, E_Copyright, E_Comment, E_Year, E_Composer,
                                   E_Album, E_Artist,    E_Title,     Btn_Delete, Btn_Cancel, Btn_Ok};
    // Each pair of neighbours is chained, so Tab runs from the genre edit up to the title and then
    // across the buttons.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(E_Title, &QLineEdit::textChanged, this, &TID3PropertiesForm::E_TitleChange);
    connect(Btn_Ok, &QPushButton::clicked, this, &TID3PropertiesForm::Btn_OkClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TID3PropertiesForm::Btn_CancelClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TID3PropertiesForm::Btn_DeleteClick);
}

QList<QLineEdit*> TID3PropertiesForm::Edits() const {
    return {E_Title, E_Artist, E_Album, E_Composer, E_Year, E_Comment, E_Copyright, E_LyrAuthor, E_Genre};
}

void TID3PropertiesForm::FillFromMirrors(const TTagMirrors& Mirrors) {
    const QStringList texts = ID3DialogTexts(Mirrors);
    const QList<QLineEdit*> edits = Edits();
    // Expects at least one text per edit, in the order of Edits().
    for (qsizetype i = 0; i < edits.size(); ++i) edits[i]->setText(texts[i]);
}

// Only the title edit is connected; textChanged also fires on setText, so filling in a different
// title sets the flag as well.
void TID3PropertiesForm::E_TitleChange() { MadeSomeChanges = true; }

void TID3PropertiesForm::Btn_OkClick() {
    RunGuarded(German(), [this] {
        if (!MainForm) return;
        QStringList texts;
        for (QLineEdit* e : Edits()) texts.append(e->text());
        // The whole mirror set is read, updated with the nine texts and set back in one piece.
        TTagMirrors mirrors = MainForm->TagMirrors();
        StoreID3DialogTexts(texts, mirrors);
        MainForm->SetTagMirrors(mirrors);
        // The effect depends on whether the title changed and whether any lyrics entries exist.
        const TID3DialogOkEffect effect = ID3DialogOkEffect(MadeSomeChanges, MainForm->HyphenArrayElements);
        if (effect.LeaveEditState) MainForm->EditingText = false;
        if (effect.EnableSave) MainForm->MMF_SaveCantiro->setEnabled(true);
        close();
    });
}

void TID3PropertiesForm::Btn_CancelClick() { close(); }

void TID3PropertiesForm::Btn_DeleteClick() {
    RunGuarded(German(), [this] {
        // The edits are cleared even without a main window.
        for (QLineEdit* e : Edits()) e->clear();
        if (!MainForm) return;
        TMainForm& f = *MainForm;
        if (f.HyphenArrayElements > 0) {
            if (Dialogs().AskYesNo(f.GermanLang ? QStringLiteral("Sollen die Lyrics auch gelöscht werden?")
                                                : QStringLiteral("Delete the lyrics too?"))) {
                f.HyphenArrayElements = 0;
                // No entries; the sentinel stays, as every reader of the entries expects it.
                f.HyphenArray = AHyphens{MakeSentinel(AudioPlayer ? AudioPlayer->SongLength : 0)};
                f.HyphenArrayBackup.clear();
                f.ResetLyricsHighlight();
                f.MyMemo->SetText(f.GermanLang ? QStringLiteral("Keine Lyrics vorhanden ...")
                                               : QStringLiteral("No lyrics available ..."));
                // With the lyrics gone, the MMF_SaveJKT action is switched off.
                f.MMF_SaveJKT->setEnabled(false);
                f.EditingText = false;
            }
        } else {
            // Without lyrics entries there is nothing to ask; only the edit state ends.
            f.EditingText = false;
        }
        // Reached whether or not the user agreed to delete the lyrics.
        f.MMF_SaveCantiro->setEnabled(true);
    });
}
