#pragma once
// The options dialog: syllable or line mode, chord names, title and artist in the text, the Korg
// Pa adjustment, the menu language, the lyrics font, the playback device and the two keyword
// lists. Not modal; confirming stores what changed and applies it at once.

#include "app/DialogForm.h"
#include "app/settings/OptionsSettings.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TOptionsForm : public TDialogForm {
    Q_OBJECT
public:
    TOptionsForm();
    void FormCreate() override;

    // The font chosen in the dialog.
    QString LyricsFontName;

    QTabWidget* TabControl = nullptr;
    QWidget* TI_General = nullptr;
    QGroupBox* GB_General = nullptr;
    QRadioButton* RB_HyphenMode = nullptr;
    QRadioButton* RB_LineMode = nullptr;
    QCheckBox* CB_UseGermanChords = nullptr;
    QCheckBox* CB_TitleArtistInText = nullptr;
    QCheckBox* CB_KorgPaX = nullptr;
    QCheckBox* CB_SwitchToEnglish = nullptr;
    QLabel* L_LyricsFont = nullptr;
    QFontComboBox* LyricsFontNamePicker = nullptr;
    QGroupBox* GB_AudioPort = nullptr;
    QComboBox* CB_AudioPort = nullptr;
    QWidget* TI_ChordsInfo = nullptr;
    QGroupBox* GB_TextPermitedInTranspose = nullptr;
    QLineEdit* E_ChordLine = nullptr;
    QListWidget* ChordLineTextList = nullptr;
    QPushButton* Btn_ChordLineTextAppend = nullptr;
    QPushButton* Btn_ChordLineTextDelete = nullptr;
    QGroupBox* GB_TextToOverride = nullptr;
    QLineEdit* E_Info = nullptr;
    QListWidget* InfoTextList = nullptr;
    QPushButton* Btn_InfoTextAppend = nullptr;
    QPushButton* Btn_InfoTextDelete = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_OK = nullptr;

    // Fills the controls from the main window's options and the audio player's devices.
    void FillFromMainForm();
    // What the controls show now.
    TOptionsValues ChosenValues() const;

public slots:
    void RB_LineModeMouseDown();
    void RB_HyphenModeMouseDown();
    void CB_SwitchToEnglishMouseUp();
    void LyricsFontNamePickerFontNameSelected(const QString& FontName);
    void Btn_ChordLineTextAppendClick();
    void Btn_ChordLineTextDeleteClick();
    void Btn_InfoTextAppendClick();
    void Btn_InfoTextDeleteClick();
    void ChordLineTextListMouseUp();
    void InfoTextListMouseUp();
    void Btn_CancelClick();
    void Btn_OKClick();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void ApplyOptions();
};

// The main window's options as plain values.
TOptionsValues CurrentOptionValues();
