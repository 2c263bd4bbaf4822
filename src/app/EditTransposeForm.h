#pragma once
#include "app/DialogForm.h"

class TEditTransposeForm : public TDialogForm {
    Q_OBJECT
public:
    TEditTransposeForm() : TDialogForm("EditTransposeForm", QStringLiteral("Akkorde transponieren")) {}
};
