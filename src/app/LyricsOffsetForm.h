#pragma once
#include "app/DialogForm.h"

class TLyricsOffsetForm : public TDialogForm {
    Q_OBJECT
public:
    TLyricsOffsetForm() : TDialogForm("LyricsOffsetForm", QStringLiteral("Lyrics verschieben")) {}
};
