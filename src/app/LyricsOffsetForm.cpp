/*
 * Implements the lyrics offset dialog: one row of range list, slider and two buttons in a window
 * of fixed height. Each slider move writes its value to MainForm's LyricsOffset at once and shows
 * it in the title. OK passes the offset to MoveLyricsTimes and returns the slider to 0; Close sets
 * the offset to 0 and hides the dialog. FormCreate needs MainForm, which CreateApplicationForms
 * creates first, to restore the stored width and position and to pick the texts' language.
 */
#include "app/LyricsOffsetForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/MainForm.h"
#include "lyrics/TextOperations.h"

namespace {

// Without a main window the title text is English.
bool German() { return MainForm && MainForm->GermanLang; }

}  // namespace

TLyricsOffsetForm::TLyricsOffsetForm() : TDialogForm("LyricsOffsetForm", QStringLiteral("Lyrics Offset")) {
    // No title-bar buttons: the dialog closes by its Close button.
    setWindowFlags(Qt::Window | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Equal minimum and maximum heights, together with FormResize, keep the height at FormHeight.
    setMinimumHeight(FormHeight);
    setMaximumHeight(FormHeight);
    resize(1020, FormHeight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    outer->addWidget(Panel);
    auto* row = new QHBoxLayout(Panel);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);

    CB_Range = new QComboBox(Panel);
    CB_Range->setObjectName(QStringLiteral("CB_Range"));
    CB_Range->addItems({QStringLiteral("  100"), QStringLiteral("1000"), QStringLiteral("9000")});
    // Item 1 is the 1000 entry, matching the slider's first range of -1000 to 1000.
    CB_Range->setCurrentIndex(1);
    L_Range = new QLabel(QStringLiteral("Zeitstufen (-/+)"), Panel);
    L_Range->setObjectName(QStringLiteral("L_Range"));
    OffsetSlider = new QSlider(Qt::Horizontal, Panel);
    OffsetSlider->setObjectName(QStringLiteral("OffsetSlider"));
    OffsetSlider->setRange(-1000, 1000);
    OffsetSlider->setValue(0);
    OffsetSlider->setTickPosition(QSlider::NoTicks);
    Btn_OK = new QPushButton(QStringLiteral("Übernehmen"), Panel);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Close = new QPushButton(QStringLiteral("Schliessen"), Panel);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));

    row->addWidget(CB_Range);
    row->addWidget(L_Range);
    row->addWidget(OffsetSlider, 1);
    row->addWidget(Btn_OK);
    row->addWidget(Btn_Close);

    connect(CB_Range, &QComboBox::currentIndexChanged, this, &TLyricsOffsetForm::CB_RangeChange);
    connect(OffsetSlider, &QSlider::valueChanged, this, &TLyricsOffsetForm::OffsetSliderChange);
    connect(Btn_OK, &QPushButton::clicked, this, &TLyricsOffsetForm::Btn_OKClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TLyricsOffsetForm::Btn_CloseClick);
}

void TLyricsOffsetForm::FormCreate() {
    TMainForm& f = *MainForm;
    // A stored left or top below -9998 makes the dialog centre on the main window instead.
    if (f.LyricsOffsetFormLeft < -9998 || f.LyricsOffsetFormTop < -9998) {
        move(f.frameGeometry().center() - rect().center());
    } else {
        // Only the width is restored; the height stays FormHeight.
        resize(f.LyricsOffsetFormWidth, FormHeight);
        move(f.LyricsOffsetFormLeft, f.LyricsOffsetFormTop);
    }
    if (!f.GermanLang) {
        L_Range->setText(QStringLiteral("Range (+/-)"));
        Btn_OK->setText(QStringLiteral("Move lyrics"));
        Btn_Close->setText(QStringLiteral("Close"));
    }
}

void TLyricsOffsetForm::ResetOffset() {
    OffsetSlider->setValue(0);
    CB_Range->setCurrentIndex(1);
    // Called directly, because setCurrentIndex emits no signal when item 1 is already chosen, yet
    // the range must still be reset.
    CB_RangeChange();
}

void TLyricsOffsetForm::CB_RangeChange() {
    const int index = CB_Range->currentIndex();
    // Item 2 gives -9000 to 9000; item 0, or no item (-1), gives -100 to 100.
    const int range = index == 1 ? 1000 : index == 2 ? 9000 : 100;
    // A value outside the new range is pulled in, which runs the change handler like a move.
    OffsetSlider->setRange(-range, range);
}

void TLyricsOffsetForm::OffsetSliderChange() {
    const int offset = OffsetSlider->value();
    // Takes effect right away, so the highlight during playback follows every move.
    MainForm->LyricsOffset = offset;
    setWindowTitle((German() ? QStringLiteral("Lyrics-Versatz: ") : QStringLiteral("Lyrics offset: ")) +
                   QString::number(offset) + QStringLiteral(" ms"));
}

void TLyricsOffsetForm::Btn_OKClick() {
    RunGuarded(German(), [this] {
        const int offset = OffsetSlider->value();
        // A zero offset leaves every entry's time as it is.
        if (offset == 0) return;
        TMainForm& f = *MainForm;
        MoveLyricsTimes(f.HyphenArray, f.HyphenArrayBackup, f.HyphenArrayElements, offset);
        // The slider's change to 0 runs OffsetSliderChange, which also resets the title.
        OffsetSlider->setValue(0);
        f.LyricsOffset = 0;
    });
}

void TLyricsOffsetForm::Btn_CloseClick() {
    // The offset is dropped on Close, so the highlight follows the plain play position again.
    MainForm->LyricsOffset = 0;
    hide();
}

void TLyricsOffsetForm::FormResize() {
    // Resizing only when the height differs stops the new resize event from resizing again.
    if (height() != FormHeight) resize(width(), FormHeight);
}

void TLyricsOffsetForm::resizeEvent(QResizeEvent* Event) {
    // The base handler runs first; then the height is pulled back.
    TDialogForm::resizeEvent(Event);
    FormResize();
}
