#pragma once
// The batch mode: re-saves, in the program's own MP3 format, every MP3 file below a folder whose
// lyrics can be read (at least four entries), keeping each file's modification date.

#include "app/DialogForm.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TMultiFileForm : public TDialogForm {
    Q_OBJECT
public:
    TMultiFileForm();
    void FormCreate() override;

    QLabel* L_GetFolder = nullptr;
    QLineEdit* E_Hauptverzeichniss = nullptr;
    QAction* E_HauptverzeichnissButton = nullptr;  // the folder button at the edit's right end
    QPushButton* Btn_Update = nullptr;
    QPushButton* Btn_Close = nullptr;
    bool CancelOperation = false;
    bool Converting = false;

    // One run over the folder in the edit.
    void UpdateAllFiles();

public slots:
    void E_HauptverzeichnissButtonClick();
    void Btn_CloseClick();
    void Btn_UpdateClick();

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;  // FormClose
};
