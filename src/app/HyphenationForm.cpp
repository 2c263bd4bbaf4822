#include "app/HyphenationForm.h"

#include "app/MainForm.h"

void TMainForm::ConnectHyphenationHandlers() {}
