/*
 * Gives each tool window the main window as parent, a name and a caption.
 */
#include "app/DialogForm.h"

#include "app/Forms.h"
#include "app/MainForm.h"

TDialogForm::TDialogForm(const char* Name, const QString& Caption) : QWidget(MainForm, Qt::Window | Qt::Dialog) {
    setObjectName(QString::fromLatin1(Name));
    setWindowTitle(Caption);
}
