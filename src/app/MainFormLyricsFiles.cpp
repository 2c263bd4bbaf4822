#include "app/MainForm.h"

void TMainForm::ConnectLyricsFileHandlers() {}
