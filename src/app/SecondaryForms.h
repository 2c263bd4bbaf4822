#pragma once
// Every form of the start-up order besides the main window and the audio player.

#include "app/DialogForm.h"
#include "app/EditTransposeForm.h"
#include "app/HyphenationForm.h"
#include "app/ID3PropertiesForm.h"
#include "app/LyricsOffsetForm.h"
#include "app/MultiFileForm.h"
#include "app/OptionsForm.h"
#include "app/StylesForms.h"
