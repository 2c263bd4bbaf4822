// The options dialog: filling, confirming (the settings file afterwards), the keyword lists, the
// switch of the playback device on the silent device, and the switch between the modes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/settings/IniFile.h"
#include "audiofixtures/AudioFixtures.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"

namespace {

// Both keyword counts are 5, which matches the five words per list in kKeywordEntries. Tests that
// compare the whole settings file byte for byte use the two constants together.
const QByteArray kCounts = "ChordTextArrayElm=5\nInfoTextArrayElm=5\n";
// These are the same five chord words and five info words that the Startup test expects as the
// defaults. Storing them explicitly lets a test see where OK rewrites them in the file.
const QByteArray kKeywordEntries =
    "ChordText0=*\nChordText1=Instrumental:\nChordText2=Intro:\nChordText3=Refrain:\nChordText4=Solo:\n"
    "InfoText0=Bridge:\nInfoText1=Intro:\nInfoText2=Refrain:\nInfoText3=Solo:\nInfoText4=Strophe:\n";

// Each test calls Start once, which writes the settings file, builds every form and keeps the
// options dialog in F. TearDown destroys the forms. The temporary directory is removed with the
// fixture.
class OptionsFormTest : public ::testing::Test {
protected:
    // Settings are bare key lines; the "[Settings]" header is always put in front, so an empty
    // array still yields a file with a section. The silent output, the documents folder and the
    // language are all set up before CreateApplicationForms, because the forms read them while
    // being built.
    void Start(const QByteArray& Settings, const QString& Language = QStringLiteral("en-US")) {
        // After this call, the tests treat the first AudioOutDevList entry as the silent device.
        // ADeviceThatDoesNotStartSaysSo sets the count to 2 after appending one device, so the
        // list starts with one entry.
        AudioLibrarySetSilentOutputOnly(true);
        Desktop.Documents = Dir.filePath(QStringLiteral("Documents"));
        Desktop.Language = Language;
        // WriteFileBytes is given only the file path, so the settings folder has to exist before
        // the file is written.
        QDir().mkpath(Desktop.Documents + QStringLiteral("/Cantiro Maker 2"));
        WriteFileBytes(IniFile(), "[Settings]\n" + Settings);
        CreateApplicationForms();
        // This is called directly, so BASSIsOK is already set for the assertion below.
        AudioPlayer->SetupTimerTimer();
        ASSERT_TRUE(AudioPlayer->BASSIsOK);
        // F stays valid until the forms are destroyed. The confirming test destroys and recreates
        // them in the middle, and it does not use F afterwards.
        F = OptionsForm;
    }
    void TearDown() override { DestroyApplicationForms(); }

    QString IniFile() const { return Desktop.Documents + QStringLiteral("/Cantiro Maker 2/Settings.ini"); }
    QByteArray Settings() const { return ReadFileBytes(IniFile()); }
    // Stored reads one key of the [Settings] section through TIniFile with "-" as the fallback.
    // The tests expect "-" for a key that OK did not write, such as AudioDeviceName when the
    // device is unchanged.
    QString Stored(const char* Key) const {
        return TIniFile(IniFile()).ReadString(QStringLiteral("Settings"), QString::fromLatin1(Key), QStringLiteral("-"));
    }

    // Opens a song of Seconds with syllable lyrics: "Hal" "lo " "Welt" | "Foo " "bar".
    void OpenSong(double Seconds = 5.0) {
        // The WAV fixture is Seconds long. The position slider's maximum is then taken from the
        // opened song's SongLength.
        const QString path = Dir.filePath(QStringLiteral("song.wav"));
        ASSERT_TRUE(WriteSoundFileFixture(path, TFixtureFormat::Wav, Seconds));
        ASSERT_TRUE(AudioPlayer->OpenFile(path));
        MainForm->AudioFileName = path;
        MainForm->PosSlider->setMaximum(AudioPlayer->SongLength);
        // Times are in milliseconds: 1000 later shows as "00:01.000". The "\r" entry at 2500 sits
        // between the two lines and counts as an element of its own.
        const std::pair<const char*, int> entries[] = {{"Hal", 1000}, {"lo ", 1400}, {"Welt", 1900}, {"\r", 2500},
                                                       {"Foo ", 3000}, {"bar", 3300}};
        AHyphens a;
        for (const auto& [text, time] : entries) {
            THyphens e;
            e.Text = QString::fromLatin1(text);
            e.TimePosition = time;
            a.append(e);
        }
        // The count is taken before the sentinel is appended, so it is 6 while the array holds 7
        // entries.
        MainForm->HyphenArrayElements = int(a.size());
        a.append(MakeSentinel(AudioPlayer->SongLength));
        MainForm->HyphenArray = a;
        MainForm->RebuildLyricsDisplay();
    }

    QTemporaryDir Dir;
    FakeDesktopServices Desktop;
    FakeDialogs Dialogs;
    TOptionsForm* F = nullptr;
};

// The settings item is refused while Playing is set: only the message appears, and the dialog
// stays hidden. Stop is clicked at the end, so the forms are destroyed with nothing playing.
TEST_F(OptionsFormTest, RefusedDuringPlayback) {
    Start(QByteArray());
    OpenSong();
    MainForm->Btn_PlayClick();
    ASSERT_TRUE(AudioPlayer->Playing);
    MainForm->MMS_SettingsClick();
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral("Please not during playback!")});
    EXPECT_FALSE(F->isVisible());
    MainForm->Btn_StopClick();
}

TEST_F(OptionsFormTest, IsFilledFromTheCurrentOptions) {
    // The stored settings cover line mode, two checkboxes, a device name that does not exist and a
    // two-word chord list. No info words are stored, so the info list holds the five defaults and
    // its item 4 is "Strophe:". The de-DE language gives the German title.
    Start("LineMode=1\nUseGermanChords=1\nKorgPaX=1\nTitleArtistInText=0\nAudioDeviceName=elsewhere\n"
          "ChordTextArrayElm=2\nChordText0=A:\nChordText1=B:\n",
          QStringLiteral("de-DE"));
    MainForm->MMS_SettingsClick();
    EXPECT_TRUE(F->isVisible());
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_TRUE(F->RB_LineMode->isChecked());
    EXPECT_FALSE(F->RB_HyphenMode->isChecked());
    EXPECT_TRUE(F->CB_UseGermanChords->isChecked());
    EXPECT_TRUE(F->CB_UseGermanChords->isEnabled());
    EXPECT_TRUE(F->CB_KorgPaX->isChecked());
    EXPECT_FALSE(F->CB_TitleArtistInText->isChecked());
    EXPECT_FALSE(F->CB_SwitchToEnglish->isChecked());
    EXPECT_EQ(F->TabControl->currentWidget(), F->TI_General);
    // The stored device is not there: the first one is chosen.
    ASSERT_EQ(F->CB_AudioPort->count(), AudioPlayer->AudioOutDevListElm);
    EXPECT_EQ(F->CB_AudioPort->currentIndex(), 0);
    EXPECT_TRUE(F->CB_AudioPort->isEnabled());
    EXPECT_EQ(F->ChordLineTextList->count(), 2);
    EXPECT_EQ(F->InfoTextList->item(4)->text(), QStringLiteral("Strophe:"));
    EXPECT_EQ(F->LyricsFontName, QStringLiteral("Courier New"));

    // Shown already: brought to the front, not filled again.
    F->CB_KorgPaX->setChecked(false);
    MainForm->MMS_SettingsClick();
    EXPECT_FALSE(F->CB_KorgPaX->isChecked());

    // Syllable mode: German chord names are a line-mode option.
    F->RB_HyphenMode->click();
    EXPECT_FALSE(F->CB_UseGermanChords->isEnabled());
    F->RB_LineMode->click();
    EXPECT_TRUE(F->CB_UseGermanChords->isEnabled());
}

// No Lang key and an en-US system give English. The tab texts end in two spaces, and the
// comparison is exact.
TEST_F(OptionsFormTest, EnglishTexts) {
    Start(QByteArray());
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(F->TabControl->tabText(0), QStringLiteral("General  "));
    EXPECT_EQ(F->TabControl->tabText(1), QStringLiteral("Keywords  "));
    EXPECT_EQ(F->RB_HyphenMode->text(), QStringLiteral("edit lyrics hyphen wise"));
    EXPECT_EQ(F->Btn_ChordLineTextAppend->text(), QStringLiteral("Append"));
    EXPECT_EQ(F->Btn_Cancel->text(), QStringLiteral("Cancel"));
}

TEST_F(OptionsFormTest, ConfirmingWithoutChangesStoresOnlyTheKeywordEntries) {
    // The entries are written again (each moves to the end of the section), nothing else.
    Start("Lang=en\nLineMode=0\n" + kCounts + kKeywordEntries + "VolumeValue=80\n");
    MainForm->MMS_SettingsClick();
    F->Btn_OK->click();
    EXPECT_FALSE(F->isVisible());
    // Lang, LineMode, both counts and VolumeValue keep their places. The ten keyword lines now
    // come after VolumeValue.
    EXPECT_EQ(Settings(), "[Settings]\nLang=en\nLineMode=0\n" + kCounts + "VolumeValue=80\n" + kKeywordEntries);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(OptionsFormTest, ConfirmingStoresEveryChangedOption) {
    // German comes from the de-DE system because no Lang key is stored. The restart message is
    // shown as soon as the box is clicked, before OK.
    Start(kCounts + kKeywordEntries, QStringLiteral("de-DE"));
    MainForm->MMS_SettingsClick();
    F->RB_LineMode->click();
    F->CB_UseGermanChords->click();
    F->CB_TitleArtistInText->click();
    F->CB_KorgPaX->click();
    F->CB_SwitchToEnglish->click();
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral(
                                    "Der Wechsel zur englischen Sprache erfolgt nach einem Neustart vom Cantiro Maker.")});
    // The picker's slot is called directly with a family name, so no font dialog is involved.
    F->LyricsFontNamePickerFontNameSelected(QStringLiteral("DejaVu Sans"));
    // Deleting row 0 ("*") leaves four chord words, starting with "Instrumental:".
    F->ChordLineTextList->setCurrentRow(0);
    F->Btn_ChordLineTextDelete->click();
    // Appending "Coda:" makes six info words. It is stored as InfoText5.
    F->E_Info->setText(QStringLiteral("Coda:"));
    F->Btn_InfoTextAppend->click();
    F->Btn_OK->click();

    EXPECT_EQ(Stored("LineMode"), QStringLiteral("1"));
    EXPECT_EQ(Stored("UseGermanChords"), QStringLiteral("1"));
    EXPECT_EQ(Stored("TitleArtistInText"), QStringLiteral("1"));
    EXPECT_EQ(Stored("KorgPaX"), QStringLiteral("1"));
    EXPECT_EQ(Stored("Lang"), QStringLiteral("en"));
    EXPECT_EQ(Stored("LyricsFontName"), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Stored("ChordTextArrayElm"), QStringLiteral("4"));
    EXPECT_EQ(Stored("ChordText0"), QStringLiteral("Instrumental:"));
    // The old file held ChordText0 to ChordText4. The new count of 4 rewrites keys 0 to 3 only, so
    // the old ChordText4 remains but lies beyond the count.
    EXPECT_EQ(Stored("ChordText4"), QStringLiteral("Solo:")) << "a longer list's keys stay; the count decides";
    EXPECT_EQ(Stored("InfoTextArrayElm"), QStringLiteral("6"));
    EXPECT_EQ(Stored("InfoText5"), QStringLiteral("Coda:"));
    EXPECT_EQ(Stored("AudioDeviceName"), QStringLiteral("-")) << "the device did not change";

    TMainForm* m = MainForm;
    EXPECT_TRUE(m->LineMode && m->UseGermanChords && m->TitleArtistInText && m->KorgPaX);
    // GermanLang and the German menu texts stay until the forms are built again. After the rebuild
    // below, GermanLang is false.
    EXPECT_TRUE(m->GermanLang) << "the language changes with the next start";
    EXPECT_EQ(m->MMF_Open->text(), QStringLiteral("Datei öffnen"));
    EXPECT_EQ(m->LyricsFontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(m->MyMemo->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(m->ChordTextArrayElm, 4);
    EXPECT_EQ(m->ChordTextArray.first(), QStringLiteral("Instrumental:"));
    EXPECT_EQ(m->InfoTextArrayElm, 6);
    // The lowercase "coda:" is accepted as an info line, so for this entry the check does not
    // depend on case.
    EXPECT_TRUE(m->IsInfoLine(QStringLiteral("coda:")));

    // The next start reads what was stored.
    DestroyApplicationForms();
    CreateApplicationForms();
    EXPECT_TRUE(MainForm->LineMode);
    EXPECT_FALSE(MainForm->GermanLang);
    EXPECT_EQ(MainForm->InfoTextArray.last(), QStringLiteral("Coda:"));
    EXPECT_EQ(MainForm->ChordTextArray.size(), 4);
}

// "Lang=en" makes the box start checked. Unchecking it shows the English restart message at once,
// and OK then stores "de".
TEST_F(OptionsFormTest, SwitchingBackToGermanAsksForARestart) {
    Start("Lang=en\n");
    MainForm->MMS_SettingsClick();
    ASSERT_TRUE(F->CB_SwitchToEnglish->isChecked());
    F->CB_SwitchToEnglish->click();
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral("Please restart the Cantiro Maker to switch to german language.")});
    F->Btn_OK->click();
    EXPECT_EQ(Stored("Lang"), QStringLiteral("de"));
}

TEST_F(OptionsFormTest, AnEditedDefaultListIsReadBackAtTheNextStart) {
    Start(QByteArray());  // no counts: the default words
    MainForm->MMS_SettingsClick();
    // Row 4 of the default chord list is "Solo:".
    F->ChordLineTextList->setCurrentRow(4);
    EXPECT_EQ(F->E_ChordLine->text(), QStringLiteral("Solo:")) << "selecting an entry puts it into the edit field";
    F->Btn_ChordLineTextDelete->click();
    // Deleting an entry also empties the edit field.
    EXPECT_TRUE(F->E_ChordLine->text().isEmpty());
    F->E_ChordLine->setText(QStringLiteral("Coda:"));
    F->Btn_ChordLineTextAppend->click();
    F->Btn_OK->click();
    DestroyApplicationForms();
    CreateApplicationForms();
    // Once counts are stored, the next start reads the edited list instead of the defaults.
    EXPECT_EQ(MainForm->ChordTextArray.last(), QStringLiteral("Coda:"));
}

// The slot methods are called directly instead of through the buttons.
TEST_F(OptionsFormTest, KeywordListsHoldAtMost254NonEmptyWords) {
    Start(QByteArray());
    MainForm->MMS_SettingsClick();
    F->E_ChordLine->clear();
    F->Btn_ChordLineTextAppendClick();
    EXPECT_EQ(F->ChordLineTextList->count(), 5) << "an empty field appends nothing";
    // The five defaults plus the words for i = 5 to 253 (249 words) make 254. W254 to W259 are
    // refused, and the last text tried, W259, stays in the edit field.
    for (int i = 5; i < 260; ++i) {
        F->E_ChordLine->setText(QStringLiteral("W%1").arg(i));
        F->Btn_ChordLineTextAppendClick();
    }
    EXPECT_EQ(F->ChordLineTextList->count(), 254);
    EXPECT_EQ(F->E_ChordLine->text(), QStringLiteral("W259")) << "the 255th word stays in the field";
    F->E_Info->setText(QStringLiteral("Intro:"));
    F->Btn_InfoTextAppendClick();
    EXPECT_EQ(F->InfoTextList->count(), 6) << "duplicates are allowed";
    // Both the selection and the current row are cleared, so delete has no entry to act on.
    F->InfoTextList->clearSelection();
    F->InfoTextList->setCurrentRow(-1);
    F->Btn_InfoTextDeleteClick();
    EXPECT_EQ(F->InfoTextList->count(), 6) << "nothing selected, nothing deleted";
}

// The font preview is applied to MyMemo at once and undone on Cancel. The mode change is dropped,
// and the settings file stays byte-identical.
TEST_F(OptionsFormTest, CancelUndoesTheFontPreviewAndStoresNothing) {
    Start(QByteArray());
    // The bytes are captured after the forms are built, so only writes caused by the dialog would
    // change them.
    const QByteArray before = Settings();
    MainForm->MMS_SettingsClick();
    const QString family = MainForm->MyMemo->font().family();
    F->LyricsFontNamePickerFontNameSelected(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(MainForm->MyMemo->font().family(), QStringLiteral("DejaVu Serif"));
    F->RB_LineMode->click();
    F->Btn_Cancel->click();
    EXPECT_FALSE(F->isVisible());
    EXPECT_EQ(MainForm->MyMemo->font().family(), family);
    EXPECT_FALSE(MainForm->LineMode);
    EXPECT_EQ(Settings(), before);
}

TEST_F(OptionsFormTest, AnotherDeviceRestartsTheLibraryAndReopensTheSongAtItsPosition) {
    Start(QByteArray());
    OpenSong();
    // Pretend the library runs on another device, so that the silent device is a change.
    TDeviceList silent = AudioPlayer->AudioOutDevList.first();
    AudioPlayer->AudioOutDevID = 99;
    MainForm->AudioDeviceName = QStringLiteral("elsewhere");
    // The slider value is in milliseconds: 1500 is expected back as 1.5 seconds after the song is
    // reopened.
    MainForm->PosSlider->setValue(1500);
    // The old handle is kept so the test can check that the stream was created anew.
    const std::uint32_t oldStream = AudioPlayer->StreamHandle;

    MainForm->MMS_SettingsClick();
    // "elsewhere" is not in the device list, so the combo box falls back to index 0, the silent
    // device. Against ID 99 this counts as a change on OK.
    ASSERT_EQ(F->CB_AudioPort->currentText(), silent.Name);
    F->Btn_OK->click();

    EXPECT_EQ(AudioPlayer->AudioOutDevID, silent.DeviceID);
    EXPECT_TRUE(AudioPlayer->BASSIsOK);
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_NE(AudioPlayer->StreamHandle, oldStream);
    const std::uint32_t h = AudioPlayer->StreamHandle;
    // The byte position of the new stream is converted back to seconds. It must be 1.5 to within a
    // millisecond.
    EXPECT_NEAR(BASS_ChannelBytes2Seconds(h, BASS_ChannelGetPosition(h, kBassPosByte)), 1.5, 0.001);
    EXPECT_EQ(MainForm->AudioDeviceName, silent.Name);
    EXPECT_EQ(Stored("AudioDeviceName"), silent.Name);
    // The hyphen array keeps its six elements, so the lyrics survive the restart untouched.
    EXPECT_EQ(MainForm->HyphenArrayElements, 6) << "the lyrics are not read again";
    EXPECT_TRUE(Dialogs.Messages.isEmpty());

    // At position 0 the song is reopened without a seek.
    AudioPlayer->AudioOutDevID = 99;
    MainForm->AudioDeviceName = QStringLiteral("elsewhere");
    MainForm->PosSlider->setValue(0);
    MainForm->MMS_SettingsClick();
    F->Btn_OK->click();
    EXPECT_TRUE(AudioPlayer->FileLoaded);
    EXPECT_EQ(BASS_ChannelGetPosition(AudioPlayer->StreamHandle, kBassPosByte), 0u);
}

TEST_F(OptionsFormTest, ADeviceThatDoesNotStartSaysSo) {
    Start(QByteArray());
    OpenSong();
    // The appended entry's name is "Unplugged". The count is raised to 2 by hand, so the combo box
    // gets a second entry.
    AudioPlayer->AudioOutDevList.append(TDeviceList{2, QStringLiteral("drv"), QStringLiteral("Unplugged")});
    AudioPlayer->AudioOutDevListElm = 2;
    MainForm->PosSlider->setValue(1000);
    MainForm->MMS_SettingsClick();
    F->CB_AudioPort->setCurrentIndex(1);
    F->RB_LineMode->click();
    // OK fails to start the chosen device. The player reports BASS_ERROR_DEVICE, and no file stays
    // loaded. The device name is stored anyway, line mode still applies, and the slider goes back
    // to 0.
    F->Btn_OK->click();
    EXPECT_FALSE(AudioPlayer->BASSIsOK);
    EXPECT_FALSE(AudioPlayer->FileLoaded);
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral("Error BASS_ERROR_DEVICE")});
    EXPECT_EQ(Stored("AudioDeviceName"), QStringLiteral("Unplugged"));
    EXPECT_TRUE(MainForm->LineMode) << "the other options still apply";
    EXPECT_EQ(MainForm->PosSlider->value(), 0);
}

// "Hal", "lo " and "Welt" join to "Hallo Welt" at the first syllable's 1000 ms, and "Foo " and
// "bar" join to "Foo bar". That gives three elements. Element 1 is expected at 1010 ms, not at the
// 2500 ms of the "\r" entry.
TEST_F(OptionsFormTest, SwitchingToLineModeJoinsTheSyllables) {
    Start(QByteArray());
    OpenSong();
    const QStringList display = MainForm->MyMemo->Lines();
    MainForm->MMS_SettingsClick();
    F->RB_LineMode->click();
    F->Btn_OK->click();

    ASSERT_EQ(MainForm->HyphenArrayElements, 3);
    EXPECT_EQ(MainForm->HyphenArray[0].Text, QStringLiteral("Hallo Welt"));
    EXPECT_EQ(MainForm->HyphenArray[0].TimePosition, 1000);
    EXPECT_EQ(MainForm->HyphenArray[0].MTC, QStringLiteral("00:01.000"));
    EXPECT_EQ(MainForm->HyphenArray[1].TimePosition, 1010);
    EXPECT_EQ(MainForm->HyphenArray[2].Text, QStringLiteral("Foo bar"));
    // Index 3 is the sentinel after the conversion.
    EXPECT_EQ(MainForm->HyphenArray[3].TimePosition, AudioPlayer->SongLength + 5000);
    // The backup array is converted along with the lyrics, and the display text does not change.
    EXPECT_EQ(MainForm->HyphenArrayBackup[2].Text, QStringLiteral("Foo bar"));
    EXPECT_EQ(MainForm->MyMemo->Lines(), display);
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral("The available lyrics were converted to line wise.")});
    // After the conversion, InsertEmptyChordLines is enabled, while Hyphenate and every
    // line-length item are disabled.
    EXPECT_TRUE(MainForm->MMT_InsertEmptyChordLines->isEnabled());
    EXPECT_FALSE(MainForm->MMT_Hyphenate->isEnabled());
    for (QAction* a : MainForm->MMT_LimitItems) EXPECT_FALSE(a->isEnabled());

    // Back to syllable mode: the lines stay, the user is told what to do.
    MainForm->MMS_SettingsClick();
    F->RB_HyphenMode->click();
    F->Btn_OK->click();
    EXPECT_EQ(MainForm->HyphenArrayElements, 3);
    EXPECT_TRUE(Dialogs.Messages.last().startsWith(QStringLiteral("The available lyrics are line wise.\r")));
    EXPECT_FALSE(MainForm->MMT_InsertEmptyChordLines->isEnabled());
    for (QAction* a : MainForm->MMT_LimitItems) EXPECT_TRUE(a->isEnabled());
}

// The time code editor is opened and its text replaced. After the switch to line mode, that text
// is kept and editing continues. InsertEmptyChordLines and every line-length item stay disabled.
TEST_F(OptionsFormTest, TheTimeCodeEditorKeepsItsTextAndNoTextOperationIsOffered) {
    Start(QByteArray());
    OpenSong();
    MainForm->MMT_EditMTCClick();
    ASSERT_TRUE(MainForm->EditingText);
    MainForm->MyMemo->SetLines({QStringLiteral("00:01.000 typed by the user")});
    MainForm->MMS_SettingsClick();
    F->RB_LineMode->click();
    F->Btn_OK->click();
    EXPECT_EQ(MainForm->MyMemo->Lines().first(), QStringLiteral("00:01.000 typed by the user"));
    EXPECT_TRUE(MainForm->EditingText);
    EXPECT_FALSE(MainForm->MMT_InsertEmptyChordLines->isEnabled());
    for (QAction* a : MainForm->MMT_LimitItems) EXPECT_FALSE(a->isEnabled());
}

}  // namespace
