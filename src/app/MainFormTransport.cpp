#include "app/MainForm.h"

void TMainForm::ConnectTransportHandlers() {}
