#pragma once
#include "app/DialogForm.h"

class TOptionsForm : public TDialogForm {
    Q_OBJECT
public:
    TOptionsForm() : TDialogForm("OptionsForm", QStringLiteral("Einstellungen")) {}
    void FormCreate() override;
};
