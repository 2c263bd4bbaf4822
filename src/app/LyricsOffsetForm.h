#pragma once
// The lyrics offset dialog: while its slider moves, the highlight during playback follows the play
// position less the chosen offset (LyricsOffset); "Move lyrics" then adds the offset to every
// entry's time for good and sets the offset back to 0.

#include "app/DialogForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

class TLyricsOffsetForm : public TDialogForm {
    Q_OBJECT
public:
    TLyricsOffsetForm();
    void FormCreate() override;

    static constexpr int FormHeight = 80;

    QWidget* Panel = nullptr;
    QSlider* OffsetSlider = nullptr;
    QComboBox* CB_Range = nullptr;
    QLabel* L_Range = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Close = nullptr;

    // Offset 0 and the range +/-1000 ms: every opening, and a newly opened song, start there.
    void ResetOffset();

public slots:
    // The slider's range from the chosen item: +/-100, +/-1000 or +/-9000 ms.
    void CB_RangeChange();
    void OffsetSliderChange();
    void Btn_OKClick();
    void Btn_CloseClick();
    // The height stays at 80; the width is the user's.
    void FormResize();

protected:
    void resizeEvent(QResizeEvent* Event) override;
};
