// Opening audio files: the open routes, the lyrics stored with them, and text import.
#include "app/MainForm.h"

void TMainForm::ConnectOpenHandlers() {}

void TMainForm::DoOpenAudioFile(const QString& FileName) {
    // Opening audio files arrives with the open routes.
    Q_UNUSED(FileName);
}

void TMainForm::AutoloadTimerTimer() {
    AutoloadTimer->stop();
    if (!AutoloadFileName.isEmpty()) DoOpenAudioFile(AutoloadFileName);
}
