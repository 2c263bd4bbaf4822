#pragma once
#include "app/DialogForm.h"

class TID3PropertiesForm : public TDialogForm {
    Q_OBJECT
public:
    TID3PropertiesForm() : TDialogForm("ID3PropertiesForm", QStringLiteral("ID3 Eigenschaften")) {}
};
