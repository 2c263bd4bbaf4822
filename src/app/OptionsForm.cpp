/*
 * Builds the options dialog with two tabs, a general tab and a keyword tab, and moves settings
 * between it and the main form. FillFromMainForm loads the widgets from the main form's fields. OK
 * runs ApplyOptions: it compares CurrentOptionValues with ChosenValues, writes the settings
 * through OptionsWrites, then copies the choices back into the main form. Changing it may switch
 * the audio device or convert the lyrics between line mode and hyphen mode. Picking a font
 * previews it in the memo at once; closeEvent afterwards restores the main form's own font, which
 * after OK is the chosen one.
 */
#include "app/OptionsForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "platform/Dialogs.h"

namespace {

// The object name lets other code find a widget with findChild, as the transport code does for
// CB_AudioPort.
template <typename T>
T* Named(T* Widget, const char* Name) {
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Entries come in list order.
QStringList ListEntries(const QListWidget* List) {
    QStringList l;
    for (int i = 0; i < List->count(); ++i) l.append(List->item(i)->text());
    return l;
}

void Refill(QListWidget* List, const QStringList& Entries) {
    List->clear();
    List->addItems(Entries);
}

// CanAppendKeyword decides from the entry count and the edit's text. The edit is cleared only when
// the entry was added.
void AppendKeyword(QLineEdit* Edit, QListWidget* List) {
    if (!CanAppendKeyword(List->count(), Edit->text())) return;
    List->addItem(Edit->text());
    Edit->clear();
}

// Only the current item counts, and only while it is also selected. takeItem removes it from the
// list, and delete frees it.
void DeleteKeyword(QLineEdit* Edit, QListWidget* List) {
    QListWidgetItem* item = List->currentItem();
    if (!item || !item->isSelected()) return;
    delete List->takeItem(List->row(item));
    Edit->clear();
}

// Copies the selected entry into the edit field for reuse.
void TakeSelectedKeyword(QLineEdit* Edit, QListWidget* List) {
    QListWidgetItem* item = List->currentItem();
    if (item && item->isSelected()) Edit->setText(item->text());
}

// One keyword list with its edit field and buttons.
QGroupBox* KeywordBox(QWidget* Parent, const char* Name, const QString& Title, QLineEdit*& Edit, const char* EditName,
                      QListWidget*& List, const char* ListName, QPushButton*& Append, const char* AppendName,
                      QPushButton*& Delete, const char* DeleteName) {
    // The list on the left; the edit field and its buttons on the right.
    auto* box = Named(new QGroupBox(Title, Parent), Name);
    // The out-parameters are references, so the caller's member pointers are set here.
    auto* h = new QHBoxLayout(box);
    Edit = Named(new QLineEdit(box), EditName);
    List = Named(new QListWidget(box), ListName);
    Append = Named(new QPushButton(QStringLiteral("Hinzufügen"), box), AppendName);
    Delete = Named(new QPushButton(QStringLiteral("Löschen"), box), DeleteName);
    auto* side = new QVBoxLayout;
    side->addWidget(Edit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Append);
    buttons->addWidget(Delete);
    side->addLayout(buttons);
    side->addStretch(1);
    // Stretch 1 on each side splits the box into two equal halves.
    h->addWidget(List, 1);
    h->addLayout(side, 1);
    return box;
}

}  // namespace

// Builds the German-labelled widgets; FormCreate swaps the texts for English ones when the program
// runs in English.
TOptionsForm::TOptionsForm() : TDialogForm("OptionsForm", QStringLiteral("Einstellungen")) {
    // No title-bar buttons: the dialog is left through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(450, 350);

    auto* outer = new QVBoxLayout(this);
    TabControl = Named(new QTabWidget(this), "TabControl");
    outer->addWidget(TabControl, 1);

    // Created without a parent; addTab reparents the page into the tab widget.
    TI_General = Named(new QWidget, "TI_General");
    auto* general = new QVBoxLayout(TI_General);
    GB_General = Named(new QGroupBox(QStringLiteral("Bearbeitung   "), TI_General), "GB_General");
    auto* g = new QVBoxLayout(GB_General);
    RB_HyphenMode = Named(new QRadioButton(QStringLiteral("Lyrics silbenweise bearbeiten"), GB_General), "RB_HyphenMode");
    RB_LineMode = Named(new QRadioButton(QStringLiteral("Lyrics zeilenweise bearbeiten"), GB_General), "RB_LineMode");
    CB_UseGermanChords =
        Named(new QCheckBox(QStringLiteral("Akkorde in deutsche Schreibweise"), GB_General), "CB_UseGermanChords");
    CB_TitleArtistInText =
        Named(new QCheckBox(QStringLiteral("Songname / Interpret im Text"), GB_General), "CB_TitleArtistInText");
    CB_KorgPaX = Named(new QCheckBox(QStringLiteral("Anpassung für Korg Pa-Serie"), GB_General), "CB_KorgPaX");
    CB_SwitchToEnglish =
        Named(new QCheckBox(QStringLiteral("Menüs und Texte in Englisch"), GB_General), "CB_SwitchToEnglish");
    L_LyricsFont = Named(new QLabel(QStringLiteral("Schriftart der Lyrics"), GB_General), "L_LyricsFont");
    LyricsFontNamePicker = Named(new QFontComboBox(GB_General), "LyricsFontNamePicker");
    // The font label and picker are hidden, but FillFromMainForm still sets the picker.
    L_LyricsFont->setVisible(false);
    LyricsFontNamePicker->setVisible(false);
    g->addWidget(RB_HyphenMode);
    g->addWidget(RB_LineMode);
    auto* chords = new QHBoxLayout;
    // The indent sets the chord option under the two mode buttons.
    chords->addSpacing(20);  // the chord names belong to line mode
    chords->addWidget(CB_UseGermanChords);
    g->addLayout(chords);
    g->addWidget(CB_TitleArtistInText);
    g->addWidget(CB_KorgPaX);
    g->addWidget(CB_SwitchToEnglish);
    g->addWidget(L_LyricsFont);
    g->addWidget(LyricsFontNamePicker);
    GB_AudioPort = Named(new QGroupBox(QStringLiteral("Audio-Ausgang   "), TI_General), "GB_AudioPort");
    auto* a = new QVBoxLayout(GB_AudioPort);
    CB_AudioPort = Named(new QComboBox(GB_AudioPort), "CB_AudioPort");
    a->addWidget(CB_AudioPort);
    general->addWidget(GB_General);
    general->addWidget(GB_AudioPort);
    general->addStretch(1);
    TabControl->addTab(TI_General, QStringLiteral(" Allgemein "));

    TI_ChordsInfo = Named(new QWidget, "TI_ChordsInfo");
    auto* keywords = new QVBoxLayout(TI_ChordsInfo);
    GB_TextPermitedInTranspose = KeywordBox(
        TI_ChordsInfo, "GB_TextPermitedInTranspose", QStringLiteral("Texte in Akkordzeilen: (für Transponierung)   "),
        E_ChordLine, "E_ChordLine", ChordLineTextList, "ChordLineTextList", Btn_ChordLineTextAppend,
        "Btn_ChordLineTextAppend", Btn_ChordLineTextDelete, "Btn_ChordLineTextDelete");
    GB_TextToOverride = KeywordBox(TI_ChordsInfo, "GB_TextToOverride",
                                   QStringLiteral("Texte zum überspringen: (beim Durchsteppen)  "), E_Info, "E_Info",
                                   InfoTextList, "InfoTextList", Btn_InfoTextAppend, "Btn_InfoTextAppend",
                                   Btn_InfoTextDelete, "Btn_InfoTextDelete");
    keywords->addWidget(GB_TextPermitedInTranspose);
    keywords->addWidget(GB_TextToOverride);
    TabControl->addTab(TI_ChordsInfo, QStringLiteral(" Stichwörter "));

    // The buttons are reparented to the dialog when their layout is added to the outer layout.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Btn_Cancel = Named(new QPushButton(QStringLiteral("Abbrechen")), "Btn_Cancel");
    Btn_OK = Named(new QPushButton(QStringLiteral("OK")), "Btn_OK");
    // Escape triggers Cancel, which closes the dialog.
    Btn_Cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    buttons->addWidget(Btn_Cancel);
    buttons->addWidget(Btn_OK);
    outer->addLayout(buttons);

    connect(RB_LineMode, &QRadioButton::clicked, this, &TOptionsForm::RB_LineModeMouseDown);
    connect(RB_HyphenMode, &QRadioButton::clicked, this, &TOptionsForm::RB_HyphenModeMouseDown);
    connect(CB_SwitchToEnglish, &QCheckBox::clicked, this, &TOptionsForm::CB_SwitchToEnglishMouseUp);
    connect(LyricsFontNamePicker, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& Font) { LyricsFontNamePickerFontNameSelected(Font.family()); });
    connect(Btn_ChordLineTextAppend, &QPushButton::clicked, this, &TOptionsForm::Btn_ChordLineTextAppendClick);
    // Return in a keyword edit appends its text, just like the Append button.
    connect(E_ChordLine, &QLineEdit::returnPressed, this, &TOptionsForm::Btn_ChordLineTextAppendClick);
    connect(Btn_ChordLineTextDelete, &QPushButton::clicked, this, &TOptionsForm::Btn_ChordLineTextDeleteClick);
    connect(Btn_InfoTextAppend, &QPushButton::clicked, this, &TOptionsForm::Btn_InfoTextAppendClick);
    connect(E_Info, &QLineEdit::returnPressed, this, &TOptionsForm::Btn_InfoTextAppendClick);
    connect(Btn_InfoTextDelete, &QPushButton::clicked, this, &TOptionsForm::Btn_InfoTextDeleteClick);
    // Each selection change copies the selected entry into the edit field.
    connect(ChordLineTextList, &QListWidget::itemSelectionChanged, this, &TOptionsForm::ChordLineTextListMouseUp);
    connect(InfoTextList, &QListWidget::itemSelectionChanged, this, &TOptionsForm::InfoTextListMouseUp);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TOptionsForm::Btn_CancelClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TOptionsForm::Btn_OKClick);
}

// Marks the start-up as complete on the main form. The translation below is skipped when the
// program runs in German.
void TOptionsForm::FormCreate() {
    // The options dialog is the last form of the start-up order.
    if (!MainForm) return;
    MainForm->AllFormsCreated = true;
    if (MainForm->GermanLang) return;
    setWindowTitle(QStringLiteral("Options"));
    // Tabs are found by their page widget, so the texts are right whatever the tab order.
    TabControl->setTabText(TabControl->indexOf(TI_General), QStringLiteral("General  "));
    GB_General->setTitle(QStringLiteral(" Edit lyrics "));
    RB_HyphenMode->setText(QStringLiteral("edit lyrics hyphen wise"));
    RB_LineMode->setText(QStringLiteral("edit lyrics line wise"));
    CB_UseGermanChords->setText(QStringLiteral("Use german chord names"));
    CB_TitleArtistInText->setText(QStringLiteral("Title and artist in text"));
    CB_KorgPaX->setText(QStringLiteral("Adjust lyrics for Korg Pa series"));
    CB_SwitchToEnglish->setText(QStringLiteral("Menues and text in english"));
    GB_AudioPort->setTitle(QStringLiteral("Playback device  "));
    TabControl->setTabText(TabControl->indexOf(TI_ChordsInfo), QStringLiteral("Keywords  "));
    GB_TextPermitedInTranspose->setTitle(QStringLiteral(" Text in chord lines (for Transposer) "));
    GB_TextToOverride->setTitle(QStringLiteral(" Text to override (while stepping through) "));
    Btn_ChordLineTextAppend->setText(QStringLiteral("Append"));
    Btn_InfoTextAppend->setText(QStringLiteral("Append"));
    Btn_ChordLineTextDelete->setText(QStringLiteral("Delete"));
    Btn_InfoTextDelete->setText(QStringLiteral("Delete"));
    Btn_Cancel->setText(QStringLiteral("Cancel"));
    Btn_OK->setText(QStringLiteral("OK"));
}

// Loads the widgets from the main form's current settings and opens the general tab.
void TOptionsForm::FillFromMainForm() {
    const TMainForm& f = *MainForm;
    RB_HyphenMode->setChecked(!f.LineMode);
    RB_LineMode->setChecked(f.LineMode);
    CB_UseGermanChords->setChecked(f.UseGermanChords);
    // The German-chord option is enabled only in line mode, as the mode buttons' handlers also
    // keep it.
    CB_UseGermanChords->setEnabled(f.LineMode);
    CB_TitleArtistInText->setChecked(f.TitleArtistInText);
    CB_KorgPaX->setChecked(f.KorgPaX);
    CB_SwitchToEnglish->setChecked(!f.GermanLang);

    LyricsFontName = f.LyricsFontName;
    {
        // The blocker keeps setting the font from sending currentFontChanged, so no preview runs
        // and LyricsFontName is not overwritten.
        const QSignalBlocker block(LyricsFontNamePicker);  // selecting is no choice of the user's
        LyricsFontNamePicker->setCurrentFont(QFont(LyricsFontName));
    }

    CB_AudioPort->clear();
    if (AudioPlayer)
        for (const TDeviceList& d : AudioPlayer->AudioOutDevList) CB_AudioPort->addItem(d.Name);
    // The device must match exactly, case included. Otherwise the first device is selected, or
    // none (-1) if the list is empty.
    const int chosen = CB_AudioPort->findText(f.AudioDeviceName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    CB_AudioPort->setCurrentIndex(chosen >= 0 ? chosen : (CB_AudioPort->count() > 0 ? 0 : -1));
    CB_AudioPort->setEnabled(CB_AudioPort->count() > 0);

    Refill(ChordLineTextList, f.ChordTextArray);
    Refill(InfoTextList, f.InfoTextArray);
    E_ChordLine->clear();
    E_Info->clear();
    TabControl->setCurrentWidget(TI_General);
}

// Counts below zero give empty keyword lists. With ChordTextArrayElm 3 and five stored entries,
// only the first three are taken.
TOptionsValues CurrentOptionValues() {
    const TMainForm& f = *MainForm;
    TOptionsValues v;
    v.AudioDeviceName = f.AudioDeviceName;
    v.LineMode = f.LineMode;
    v.TitleArtistInText = f.TitleArtistInText;
    v.KorgPaX = f.KorgPaX;
    v.UseGermanChords = f.UseGermanChords;
    v.English = !f.GermanLang;
    v.LyricsFontName = f.LyricsFontName;
    v.ChordTexts = f.ChordTextArray.mid(0, qMax(0, f.ChordTextArrayElm));
    v.InfoTexts = f.InfoTextArray.mid(0, qMax(0, f.InfoTextArrayElm));
    return v;
}

// Reads the choices from the widgets. The font comes from LyricsFontName, which the picker's
// handler keeps up to date.
TOptionsValues TOptionsForm::ChosenValues() const {
    TOptionsValues v;
    // A selection only counts while there are devices to choose from.
    if (CB_AudioPort->currentIndex() >= 0 && AudioPlayer && AudioPlayer->AudioOutDevListElm > 0)
        v.AudioDeviceName = CB_AudioPort->currentText();
    v.LineMode = RB_LineMode->isChecked();
    v.TitleArtistInText = CB_TitleArtistInText->isChecked();
    v.KorgPaX = CB_KorgPaX->isChecked();
    v.UseGermanChords = CB_UseGermanChords->isChecked();
    v.English = CB_SwitchToEnglish->isChecked();
    v.LyricsFontName = LyricsFontName;
    v.ChordTexts = ListEntries(ChordLineTextList);
    v.InfoTexts = ListEntries(InfoTextList);
    return v;
}

// Only the enabled state changes; the checkbox keeps its tick.
void TOptionsForm::RB_LineModeMouseDown() { CB_UseGermanChords->setEnabled(true); }

void TOptionsForm::RB_HyphenModeMouseDown() { CB_UseGermanChords->setEnabled(false); }

void TOptionsForm::CB_SwitchToEnglishMouseUp() {
    // The message shows on each click, before OK, and is worded in the language being left.
    Dialogs().ShowMessage(CB_SwitchToEnglish->isChecked()
                              ? QStringLiteral("Der Wechsel zur englischen Sprache erfolgt nach einem Neustart vom "
                                               "Cantiro Maker.")
                              : QStringLiteral("Please restart the Cantiro Maker to switch to german language."));
}

void TOptionsForm::LyricsFontNamePickerFontNameSelected(const QString& FontName) {
    // Choosing the font already in use does not repeat the preview.
    if (FontName == LyricsFontName) return;
    LyricsFontName = FontName;
    MainForm->MyMemo->SetFontName(FontName);  // a preview until OK or Cancel
}

void TOptionsForm::Btn_ChordLineTextAppendClick() { AppendKeyword(E_ChordLine, ChordLineTextList); }
void TOptionsForm::Btn_ChordLineTextDeleteClick() { DeleteKeyword(E_ChordLine, ChordLineTextList); }
void TOptionsForm::Btn_InfoTextAppendClick() { AppendKeyword(E_Info, InfoTextList); }
void TOptionsForm::Btn_InfoTextDeleteClick() { DeleteKeyword(E_Info, InfoTextList); }
void TOptionsForm::ChordLineTextListMouseUp() { TakeSelectedKeyword(E_ChordLine, ChordLineTextList); }
void TOptionsForm::InfoTextListMouseUp() { TakeSelectedKeyword(E_Info, InfoTextList); }

// Nothing is applied; closeEvent undoes the font preview.
void TOptionsForm::Btn_CancelClick() { close(); }

void TOptionsForm::closeEvent(QCloseEvent* Event) {
    // Cancel, or the window closed otherwise: the memo shows the main window's font again (after
    // OK the main window has taken the chosen one).
    if (MainForm) MainForm->MyMemo->SetFontName(MainForm->LyricsFontName);
    // The close always goes ahead.
    Event->accept();
}

void TOptionsForm::Btn_OKClick() {
    // The dialog closes after RunGuarded returns.
    RunGuarded(MainForm->GermanLang, [this] { ApplyOptions(); });
    close();
}

// Writes the settings first, then applies the choices to the main form.
void TOptionsForm::ApplyOptions() {
    TMainForm& f = *MainForm;
    const TOptionsValues current = CurrentOptionValues();
    const TOptionsValues chosen = ChosenValues();
    {
        // The block limits the ini reader's life to this one write. Missing counts are read as -1.
        const TIniFile stored(f.IniFileName);
        const QString s = QStringLiteral("Settings");
        WriteSettings(f.IniFileName, s,
                      OptionsWrites(current, chosen, stored.ReadInteger(s, QStringLiteral("ChordTextArrayElm"), -1),
                                    stored.ReadInteger(s, QStringLiteral("InfoTextArrayElm"), -1)));
    }

    // Only a non-empty name that differs from the current one is applied. The device is switched
    // only when the matching entry's ID differs from the one in use; the first entry with that
    // name is used.
    if (!chosen.AudioDeviceName.isEmpty() && chosen.AudioDeviceName != f.AudioDeviceName) {
        f.AudioDeviceName = chosen.AudioDeviceName;
        for (const TDeviceList& d : AudioPlayer->AudioOutDevList) {
            if (d.Name != chosen.AudioDeviceName) continue;
            if (d.DeviceID != AudioPlayer->AudioOutDevID) f.SwitchAudioDevice(d.DeviceID);
            break;
        }
    }

    if (chosen.LineMode != f.LineMode) {
        f.LineMode = chosen.LineMode;
        f.SetModeMenuItems();
        // Lyrics are converted only when a file is loaded and has entries.
        if (AudioPlayer->FileLoaded && f.HyphenArrayElements > 0) {
            if (f.LineMode)
                f.ConvertHyphensToLines();
            else
                f.ConvertLinesToHyphens();
        }
    }

    f.TitleArtistInText = chosen.TitleArtistInText;
    f.KorgPaX = chosen.KorgPaX;
    f.UseGermanChords = chosen.UseGermanChords;
    // The language changes with the next start.

    f.LyricsFontName = chosen.LyricsFontName;
    f.MyMemo->SetFontName(f.LyricsFontName);

    f.ChordTextArray = chosen.ChordTexts;
    // The counts are taken from the new list sizes, so they always match the lists.
    f.ChordTextArrayElm = int(chosen.ChordTexts.size());
    f.InfoTextArray = chosen.InfoTexts;
    f.InfoTextArrayElm = int(chosen.InfoTexts.size());
}
