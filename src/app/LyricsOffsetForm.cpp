#include "app/LyricsOffsetForm.h"
