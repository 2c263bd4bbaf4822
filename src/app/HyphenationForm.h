#pragma once
// The hyphenation dialog: splits every word of the memo into syllables with the patterns of the
// chosen language, while the plain-text edit mode is active in syllable mode.

#include "app/DialogForm.h"
#include "lyrics/HyphenationLines.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class THyphenationForm : public TDialogForm {
    Q_OBJECT
public:
    THyphenationForm();
    void FormCreate() override;

    int Tag = 0;  // 1 while the dialog is open

    QGroupBox* GB_Language = nullptr;
    QRadioButton* RB_German = nullptr;
    QRadioButton* RB_English = nullptr;
    QRadioButton* RB_French = nullptr;
    QRadioButton* RB_Italien = nullptr;
    QRadioButton* RB_Spanish = nullptr;
    QCheckBox* CB_RemoveUnderscores = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    bool LineIsBlank(const QString& TextString) const;
    // The lines that stay whole: chord and information lines, by the main window's classifiers.
    TKeepLineWhole KeepLineWhole;

public slots:
    void Btn_OKClick();
    void Btn_CancelClick();

protected:
    void closeEvent(QCloseEvent* Event) override;  // FormClose
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The pattern file of the chosen language; empty when none is chosen.
    QString ChosenPatternFile() const;
};
