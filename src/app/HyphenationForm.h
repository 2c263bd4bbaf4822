#pragma once
#include "app/SecondaryForms.h"

class THyphenationForm : public TDialogForm {
    Q_OBJECT
public:
    THyphenationForm() : TDialogForm("HyphenationForm", QStringLiteral("Silbentrennung")) {}
};
