#pragma once
#include "app/DialogForm.h"

class TMultiFileForm : public TDialogForm {
    Q_OBJECT
public:
    TMultiFileForm() : TDialogForm("MultiFileForm", QStringLiteral("Multi-Mode")) {}
};
