#include "app/OptionsForm.h"

#include "app/Forms.h"
#include "app/MainForm.h"

void TOptionsForm::FormCreate() {
    // The options dialog is the last form of the start-up order.
    if (MainForm) MainForm->AllFormsCreated = true;
}
