#pragma once
// The long-lived windows of the program, created once at start-up in a fixed order and kept for
// the whole run. Each global is assigned before that form's creation handler runs.

class TMainForm;
class TStylesForm;
class TStylesPremiumForm;
class TStylesMoreForm;
class TAudioPlayer;
class TEditTransposeForm;
class THyphenationForm;
class TID3PropertiesForm;
class TLyricsOffsetForm;
class TMultiFileForm;
class TOptionsForm;

extern TMainForm* MainForm;
extern TStylesForm* StylesForm;
extern TStylesPremiumForm* StylesPremiumForm;
extern TStylesMoreForm* StylesMoreForm;
extern TAudioPlayer* AudioPlayer;
extern TEditTransposeForm* EditTransposeForm;
extern THyphenationForm* HyphenationForm;
extern TID3PropertiesForm* ID3PropertiesForm;
extern TLyricsOffsetForm* LyricsOffsetForm;
extern TMultiFileForm* MultiFileForm;
extern TOptionsForm* OptionsForm;

// Creates every form in the start-up order and runs each creation handler.
void CreateApplicationForms();
// Destroys them again (the end of the run, and between tests).
void DestroyApplicationForms();
