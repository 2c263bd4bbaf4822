#pragma once
// The ID3 properties dialog: nine tag texts of the loaded MP3 file, edited in the main window's
// tag mirrors. The file itself changes only when the user then saves it as a Cantiro-MP3. The
// dialog keeps its German texts in both languages; only its question follows the language.

#include "app/DialogForm.h"
#include "formats/TagMirrors.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TID3PropertiesForm : public TDialogForm {
    Q_OBJECT
public:
    TID3PropertiesForm();

    QLabel *L_Title = nullptr, *L_Artist = nullptr, *L_Album = nullptr, *L_Composer = nullptr, *L_Year = nullptr,
           *L_Comment = nullptr, *L_Copyright = nullptr, *L_LyrAuthor = nullptr, *L_Genre = nullptr;
    QLineEdit *E_Title = nullptr, *E_Artist = nullptr, *E_Album = nullptr, *E_Composer = nullptr, *E_Year = nullptr,
              *E_Comment = nullptr, *E_Copyright = nullptr, *E_LyrAuthor = nullptr, *E_Genre = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Ok = nullptr;

    // Set by a change of the title; makes Ok mark the file as worth saving.
    bool MadeSomeChanges = false;

    // The edits in the order of their rows (TID3DialogField).
    QList<QLineEdit*> Edits() const;
    // Shows the mirrors' texts in the edits.
    void FillFromMirrors(const TTagMirrors& Mirrors);

public slots:
    void E_TitleChange();
    void Btn_OkClick();
    void Btn_CancelClick();
    void Btn_DeleteClick();
};
