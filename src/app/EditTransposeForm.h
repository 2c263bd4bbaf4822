#pragma once
// The transpose dialog: moves every chord line of the lyrics up or down by up to nine semitones,
// spelled with flats or with sharps, and shows the result at once while it stays open. Every change
// derives the chord lines anew from the untransposed texts (HyphenArrayBackup), so the spin box
// tells the distance from the untransposed chords.
//
// The spelling (FlatChords / SharpChords), the radio buttons' state and the spin box's value are
// the main window's TransposeSettings, which loading and the edit commits also set; the dialog
// shows them and edits them.

#include "app/DialogForm.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct TTransposeSettings;

class TEditTransposeForm : public TDialogForm {
    Q_OBJECT
public:
    TEditTransposeForm();
    ~TEditTransposeForm() override;
    void FormCreate() override;

    QWidget* Panel = nullptr;
    QRadioButton* RB_Flat = nullptr;
    QRadioButton* RB_Sharp = nullptr;
    QSpinBox* Transpose_Spin = nullptr;
    QLabel* L_Transpose = nullptr;
    QLabel* L_ZielTonart = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

public slots:
    void Transpose_SpinChange();
    void RB_FlatMouseUp();
    void RB_SharpMouseUp();
    void Btn_OKClick();
    void Btn_CancelClick();
    // The shared settings into the controls, without running their handlers.
    void ShowTransposeSettings();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TTransposeSettings& Settings() const;
    // The chord lines derived anew, HalbTon semitones from the untransposed ones, and shown.
    void Rederive(int HalbTon);
};
