#include "app/MainForm.h"

void TMainForm::ConnectEditHandlers() {}
