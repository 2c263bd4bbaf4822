/*
 * Runs the transpose dialog against the main window's shared TransposeSettings. Each control
 * handler writes the settings, then Rederive rebuilds the chord lines from the untransposed backup
 * and redraws the lyrics. ShowTransposeSettings copies the settings back into the controls with
 * their signals blocked. FormCreate hooks it as the settings' Changed callback so that outside
 * changes show at once, and the destructor unhooks it. FormCreate must run before the dialog is
 * used, because it places the window, sets the English texts, presets flat spelling and starts
 * watching the memo's read-only state.
 */
#include "app/EditTransposeForm.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "lyrics/ChordTransposition.h"

namespace {

template <typename T>
T* Named(T* Widget, const char* Name, const QRect& Geometry) {
    Widget->setObjectName(QString::fromLatin1(Name));
    Widget->setGeometry(Geometry);
    return Widget;
}

bool German() { return MainForm && MainForm->GermanLang; }

}  // namespace

TEditTransposeForm::TEditTransposeForm() : TDialogForm("EditTransposeForm", QStringLiteral("Akkorde transponieren")) {
    // No close box: the dialog closes only by its two buttons.
    setWindowFlags(Qt::Window | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(199, 125);
    Panel = Named(new QWidget(this), "Panel", QRect(0, 0, 199, 84));
    L_Transpose = Named(new QLabel(QStringLiteral("Transponierung"), Panel), "L_Transpose", QRect(10, 12, 104, 20));
    Transpose_Spin = Named(new QSpinBox(Panel), "Transpose_Spin", QRect(118, 9, 70, 26));
    // From nine semitones down to nine up; 0 means the untransposed chords.
    Transpose_Spin->setRange(-9, 9);
    Transpose_Spin->setSingleStep(1);
    Transpose_Spin->setValue(0);
    L_ZielTonart = Named(new QLabel(QStringLiteral("Zieltonart"), Panel), "L_ZielTonart", QRect(10, 50, 104, 20));
    RB_Flat = Named(new QRadioButton(QStringLiteral("b"), Panel), "RB_Flat", QRect(118, 50, 36, 20));
    RB_Sharp = Named(new QRadioButton(QStringLiteral("#"), Panel), "RB_Sharp", QRect(156, 50, 36, 20));
    // Both stay unchecked until a load presets one; the dialog keeps them exclusive itself.
    RB_Flat->setAutoExclusive(false);
    RB_Sharp->setAutoExclusive(false);
    Btn_OK = Named(new QPushButton(QStringLiteral("OK"), this), "Btn_OK", QRect(8, 90, 88, 28));
    Btn_Cancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "Btn_Cancel", QRect(103, 90, 88, 28));

    connect(Transpose_Spin, &QSpinBox::valueChanged, this, &TEditTransposeForm::Transpose_SpinChange);
    // clicked comes with the release of the mouse button over the button, also when it is
    // already checked: a click on the checked one re-derives once more.
    connect(RB_Flat, &QRadioButton::clicked, this, &TEditTransposeForm::RB_FlatMouseUp);
    connect(RB_Sharp, &QRadioButton::clicked, this, &TEditTransposeForm::RB_SharpMouseUp);
    connect(Btn_OK, &QPushButton::clicked, this, &TEditTransposeForm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TEditTransposeForm::Btn_CancelClick);
}

TEditTransposeForm::~TEditTransposeForm() {
    // Cleared so the shared settings no longer call ShowTransposeSettings on a destroyed dialog.
    if (MainForm) MainForm->TransposeSettings.Changed = nullptr;
}

TTransposeSettings& TEditTransposeForm::Settings() const { return MainForm->TransposeSettings; }

void TEditTransposeForm::FormCreate() {
    TMainForm& f = *MainForm;
    // A stored coordinate below -9998, for example -9999, centres the dialog on the main window;
    // any other pair is used as it stands.
    if (f.TransposeFormLeft < -9998 || f.TransposeFormTop < -9998)
        move(f.frameGeometry().center() - rect().center());
    else
        move(f.TransposeFormLeft, f.TransposeFormTop);
    if (!f.GermanLang) {
        setWindowTitle(QStringLiteral(" Transposer"));
        L_Transpose->setText(QStringLiteral("Transpose"));
        L_ZielTonart->setText(QStringLiteral("Key type"));
        Btn_Cancel->setText(QStringLiteral("Cancel"));
    }
    // Flat spelling is preset on every FormCreate, before the settings are shown.
    Settings().FlatChords = true;
    Settings().SharpChords = false;
    Settings().Changed = [this] { ShowTransposeSettings(); };
    ShowTransposeSettings();
    // While an edit mode has the memo, the entries are the edit mode's to replace: the dialog
    // leaves them alone.
    f.MyMemo->installEventFilter(this);
    // Enabled only while the memo is read-only, that is outside the edit modes; eventFilter keeps
    // this in step afterwards.
    Panel->setEnabled(f.MyMemo->isReadOnly());
}

void TEditTransposeForm::ShowTransposeSettings() {
    // Blocked so that setting the values does not run the change handlers, which would rederive
    // the chords and write the settings back.
    const QSignalBlocker spin(Transpose_Spin), flat(RB_Flat), sharp(RB_Sharp);
    Transpose_Spin->setValue(Settings().Transpose_Spin);
    RB_Flat->setChecked(Settings().RB_FlatChecked);
    RB_Sharp->setChecked(Settings().RB_SharpChecked);
}

bool TEditTransposeForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::ReadOnlyChange && MainForm && Watched == MainForm->MyMemo)
        Panel->setEnabled(MainForm->MyMemo->isReadOnly());
    return TDialogForm::eventFilter(Watched, Event);
}

void TEditTransposeForm::Rederive(int HalbTon) {
    TMainForm& f = *MainForm;
    // With no entries, or while the text is being edited, the chord lines stay as they are.
    if (f.HyphenArrayElements <= 0 || f.EditingText) return;
    TChordSpelling spelling;
    spelling.FlatChords = Settings().FlatChords;
    spelling.SharpChords = Settings().SharpChords;
    if (!RederiveChordLines(f.HyphenArray, f.HyphenArrayBackup, f.HyphenArrayElements, f.LineMode, HalbTon, spelling,
                            f.LineClassifier()))
        return;
    f.RebuildLyricsDisplay();
    // After the rebuild, the entry at the player's position is selected again, or the one at 0
    // when there is no player.
    f.SelectHyphenAtPosition(AudioPlayer ? AudioPlayer->TimePosition : 0);
}

void TEditTransposeForm::Transpose_SpinChange() {
    RunGuarded(German(), [this] {
        // The value is stored before the chords are rederived, so the settings tell the distance
        // being shown.
        Settings().Transpose_Spin = Transpose_Spin->value();
        Rederive(Transpose_Spin->value());
    });
}

void TEditTransposeForm::RB_FlatMouseUp() {
    RunGuarded(German(), [this] {
        // The settings change first and are shown, then the chords are rederived with the new
        // spelling at the spin box's distance.
        Settings().PresetFlat();
        ShowTransposeSettings();
        Rederive(Transpose_Spin->value());
    });
}

void TEditTransposeForm::RB_SharpMouseUp() {
    RunGuarded(German(), [this] {
        // The same order as for flats: preset, show, then rederive at the spin box's distance.
        Settings().PresetSharp();
        ShowTransposeSettings();
        Rederive(Transpose_Spin->value());
    });
}

// OK keeps the chords as they are now shown.
void TEditTransposeForm::Btn_OKClick() { hide(); }

void TEditTransposeForm::Btn_CancelClick() {
    RunGuarded(German(), [this] {
        hide();
        // Cancel rederives at the main window's PrevTranspose instead of the spin box's value, and
        // leaves the settings unchanged.
        Rederive(MainForm->PrevTranspose);
    });
}
