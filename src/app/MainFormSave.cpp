// Saving the lyrics: LRC, into the MP3 itself, the ID3 properties and the batch mode.
#include "app/MainForm.h"

void TMainForm::ConnectSaveHandlers() {}
