#include "app/SecondaryForms.h"

#include "app/Forms.h"
#include "app/MainForm.h"

TDialogForm::TDialogForm(const char* Name, const QString& Caption) : QWidget(MainForm, Qt::Window | Qt::Dialog) {
    setObjectName(QString::fromLatin1(Name));
    setWindowTitle(Caption);
}

void TOptionsForm::FormCreate() {
    // The options dialog is the last form of the start-up order.
    if (MainForm) MainForm->AllFormsCreated = true;
}
