/*
 * Creates the program's windows as globals, in a fixed order, and deletes them in the reverse
 * order. MainForm is built and its FormCreate run first, because the later FormCreate handlers
 * read MainForm, for example for its language flag and its memo. Each form is constructed and its
 * FormCreate runs before the next form is created. The three styles forms are only constructed
 * here.
 */
#include "app/Forms.h"

#include "app/AudioPlayer.h"
#include "app/HyphenationForm.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"

TMainForm* MainForm = nullptr;
TStylesForm* StylesForm = nullptr;
TStylesPremiumForm* StylesPremiumForm = nullptr;
TStylesMoreForm* StylesMoreForm = nullptr;
TAudioPlayer* AudioPlayer = nullptr;
TEditTransposeForm* EditTransposeForm = nullptr;
THyphenationForm* HyphenationForm = nullptr;
TID3PropertiesForm* ID3PropertiesForm = nullptr;
TLyricsOffsetForm* LyricsOffsetForm = nullptr;
TMultiFileForm* MultiFileForm = nullptr;
TOptionsForm* OptionsForm = nullptr;

void CreateApplicationForms() {
    MainForm = new TMainForm();
    MainForm->FormCreate();
    StylesForm = new TStylesForm();
    StylesPremiumForm = new TStylesPremiumForm();
    StylesMoreForm = new TStylesMoreForm();
    // The main window learns only here that all three styles forms exist, after its own FormCreate
    // has already run.
    MainForm->StylesFormsCreated = true;
    AudioPlayer = new TAudioPlayer();
    AudioPlayer->FormCreate();
    EditTransposeForm = new TEditTransposeForm();
    EditTransposeForm->FormCreate();
    HyphenationForm = new THyphenationForm();
    HyphenationForm->FormCreate();
    ID3PropertiesForm = new TID3PropertiesForm();
    ID3PropertiesForm->FormCreate();
    LyricsOffsetForm = new TLyricsOffsetForm();
    LyricsOffsetForm->FormCreate();
    MultiFileForm = new TMultiFileForm();
    MultiFileForm->FormCreate();
    OptionsForm = new TOptionsForm();
    OptionsForm->FormCreate();
}

// Nulls the global after deleting, so checks such as "MainForm &&" elsewhere see the form as gone.
template <typename T>
static void Destroy(T*& form) {
    delete form;
    form = nullptr;
}

void DestroyApplicationForms() {
    // The dialogs are children of the main window; delete them first so no dangling global remains.
    Destroy(OptionsForm);
    Destroy(MultiFileForm);
    Destroy(LyricsOffsetForm);
    Destroy(ID3PropertiesForm);
    Destroy(HyphenationForm);
    Destroy(EditTransposeForm);
    Destroy(AudioPlayer);
    Destroy(StylesMoreForm);
    Destroy(StylesPremiumForm);
    Destroy(StylesForm);
    Destroy(MainForm);
}
