#pragma once
#include <QWidget>

// A top-level tool window of the main window: the dialogs that live for the whole run and are
// shown on demand.
class TDialogForm : public QWidget {
    Q_OBJECT
public:
    TDialogForm(const char* Name, const QString& Caption);
    virtual void FormCreate() {}
};
