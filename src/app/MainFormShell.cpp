// The application shell: options, styles and scale, closing the main window, about box, manual.
#include <QCloseEvent>

#include "app/Forms.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "platform/DesktopServices.h"

void TMainForm::ConnectShellHandlers() {}

void TMainForm::SetScale(int Index) {
    // Window scales arrive with the styles.
    Q_UNUSED(Index);
}

void TMainForm::UpdateFormStyleTimer() {
    // Styles are not applied yet; the timer's work ends once every form exists.
    if (AllFormsCreated) UpdateFormStyle->stop();
}

void TMainForm::MMS_AboutClick() {}

void TMainForm::MMS_SettingsClick() {
    if (OptionsForm) {
        OptionsForm->show();
        OptionsForm->raise();
        OptionsForm->activateWindow();
    }
}

void TMainForm::MMH_OperatingManualClick() {
    DesktopServices().OpenDocument(ApplicationPath + QStringLiteral("Manual/Index.html"));
}

void TMainForm::closeEvent(QCloseEvent* Event) { Event->accept(); }
