// The text operations on the lyrics: transposition, line length, chord lines and the offset.
#include "app/MainForm.h"

void TMainForm::ConnectTextOperationHandlers() {}
