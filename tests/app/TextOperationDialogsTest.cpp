// The transpose dialog and the lyrics offset dialog: their controls, texts and places, the live
// transposition with OK and Cancel, and the live offset with its apply step during playback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "app/AudioPlayer.h"
#include "app/EditTransposeForm.h"
#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/LyricsOffsetForm.h"
#include "app/MainForm.h"
#include "audiofixtures/AudioFixtures.h"
#include "lyrics/ChordTransposition.h"
#include "lyrics/LyricsDisplay.h"
#include "lyrics/TimeText.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"
#include "support/LyricsFixtures.h"
#include "support/MainWindowTesting.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSong = 180000;

QString S(const char* s) { return QString::fromUtf8(s); }

QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out.append(S(l));
    return out;
}

struct Dialogs : TMainWindowTest {
    // The forms as the program creates them, from a settings file holding Settings.
    void Start(const QByteArray& Settings = QByteArray(), const char* Language = "en-US") {
        desktop.Documents = home.filePath(QStringLiteral("Documents"));
        desktop.Language = S(Language);
        QDir().mkpath(desktop.Documents + QStringLiteral("/Cantiro Maker 2"));
        WriteFileBytes(desktop.Documents + QStringLiteral("/Cantiro Maker 2/Settings.ini"), "[Settings]\n" + Settings);
        CreateForms();
        AudioPlayer->SongLength = kSong;
        AudioPlayer->TimePosition = 0;
    }

    // Lyrics as a load leaves them, with the idle menus.
    void Load(std::initializer_list<TTimedText> list) {
        ShowLoadedLyrics(*f, TimedEntries(list, AudioPlayer->SongLength), true);
    }

    QStringList Texts() const {
        QStringList out;
        for (int i = 0; i < f->HyphenArrayElements; ++i)
            out.append(IsLineBreak(f->HyphenArray[i]) ? S("|") : f->HyphenArray[i].Text);
        return out;
    }
};

// The entry sung at Position by the highlighting rule: none up to the first time, else the last
// entry whose time is not after it.
int EntryAt(const AHyphens& Entries, int Elements, int Position) {
    if (Position <= Entries[0].TimePosition) return -1;
    int i = 0;
    while (i < Elements - 1 && Entries[i + 1].TimePosition <= Position) ++i;
    return i;
}

}  // namespace

TEST_F(Dialogs, ControlsTextsAndPlaces) {
    Start("TransposeFormLeft=50\nTransposeFormTop=60\nLyricsOffsetFormLeft=70\nLyricsOffsetFormTop=90\n"
          "LyricsOffsetFormWidth=900\n");
    TEditTransposeForm* t = EditTransposeForm;
    EXPECT_EQ(t->pos(), QPoint(50, 60));
    EXPECT_EQ(t->size(), QSize(199, 125));
    EXPECT_FALSE(t->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(t->windowTitle(), S(" Transposer"));
    EXPECT_EQ(t->L_Transpose->text(), S("Transpose"));
    EXPECT_EQ(t->L_ZielTonart->text(), S("Key type"));
    EXPECT_EQ(t->Btn_OK->text(), S("OK"));
    EXPECT_EQ(t->Btn_Cancel->text(), S("Cancel"));
    EXPECT_EQ(t->RB_Flat->text(), S("b"));
    EXPECT_EQ(t->RB_Sharp->text(), S("#"));
    EXPECT_EQ(t->RB_Flat->parentWidget(), t->Panel);
    EXPECT_EQ(t->Transpose_Spin->minimum(), -9);
    EXPECT_EQ(t->Transpose_Spin->maximum(), 9);
    EXPECT_EQ(t->Transpose_Spin->value(), 0);
    EXPECT_FALSE(t->RB_Flat->isChecked());  // until lyrics preset one
    EXPECT_FALSE(t->RB_Sharp->isChecked());
    EXPECT_TRUE(f->TransposeSettings.FlatChords);
    EXPECT_FALSE(f->TransposeSettings.SharpChords);
    EXPECT_FALSE(t->isVisible());

    TLyricsOffsetForm* o = LyricsOffsetForm;
    EXPECT_EQ(o->pos(), QPoint(70, 90));
    EXPECT_EQ(o->size(), QSize(900, 80));
    EXPECT_FALSE(o->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(o->windowTitle(), S("Lyrics Offset"));
    EXPECT_EQ(o->L_Range->text(), S("Range (+/-)"));
    EXPECT_EQ(o->Btn_OK->text(), S("Move lyrics"));
    EXPECT_EQ(o->Btn_Close->text(), S("Close"));
    ASSERT_EQ(o->CB_Range->count(), 3);
    EXPECT_EQ(o->CB_Range->itemText(0), S("  100"));
    EXPECT_EQ(o->CB_Range->itemText(2), S("9000"));
    EXPECT_EQ(o->CB_Range->currentIndex(), 1);
    EXPECT_EQ(o->OffsetSlider->orientation(), Qt::Horizontal);
    EXPECT_EQ(o->OffsetSlider->parentWidget(), o->Panel);
    // Only the width is the user's.
    o->resize(1000, 300);
    EXPECT_EQ(o->size(), QSize(1000, 80));
}

TEST_F(Dialogs, GermanTextsAndUnsetPlacesCentreOnTheMainWindow) {
    Start("TransposeFormLeft=-9999\nLyricsOffsetFormTop=-9999\n", "de-DE");
    const QPoint centre = f->frameGeometry().center();
    EXPECT_EQ(EditTransposeForm->pos() + EditTransposeForm->rect().center(), centre);
    EXPECT_EQ(LyricsOffsetForm->pos() + LyricsOffsetForm->rect().center(), centre);
    EXPECT_EQ(EditTransposeForm->windowTitle(), S("Akkorde transponieren"));
    EXPECT_EQ(EditTransposeForm->L_Transpose->text(), S("Transponierung"));
    EXPECT_EQ(EditTransposeForm->L_ZielTonart->text(), S("Zieltonart"));
    EXPECT_EQ(EditTransposeForm->Btn_Cancel->text(), S("Abbrechen"));
    EXPECT_EQ(LyricsOffsetForm->L_Range->text(), S("Zeitstufen (-/+)"));
    EXPECT_EQ(LyricsOffsetForm->Btn_OK->text(), S("Übernehmen"));
    EXPECT_EQ(LyricsOffsetForm->Btn_Close->text(), S("Schliessen"));
}

TEST_F(Dialogs, TransposingShowsAtOnceOkKeepsCancelGoesBackToTheUntransposedChords) {
    Start();
    f->LineMode = true;
    Load({{"Db  Gb", 1000}, {"|", 1004}, {"Hello", 2000}, {"|", 2004}, {"Chorus Ab Eb", 3000}, {"|", 3004}});
    TEditTransposeForm* t = EditTransposeForm;
    // The lyrics lean to flats: the dialog proposes them.
    EXPECT_TRUE(t->RB_Flat->isChecked());
    EXPECT_FALSE(t->RB_Sharp->isChecked());
    ASSERT_TRUE(f->MMT_TransposeChords->isEnabled());
    f->MMT_TransposeChords->trigger();
    EXPECT_TRUE(t->isVisible());

    AudioPlayer->TimePosition = 2500;
    t->Transpose_Spin->setValue(2);
    EXPECT_EQ(Texts(), L({"Eb  Ab   ", "|", "Hello", "|", "Chorus Bb F    ", "|"}));
    EXPECT_EQ(f->MyMemo->Lines(), LyricsDisplayLines(f->HyphenArray, f->HyphenArrayElements));
    EXPECT_EQ(f->LyricsLineLength, LyricsLineStarts(f->MyMemo->LineLengths()));
    EXPECT_EQ(f->CurrentHyphen, 3);
    EXPECT_EQ(f->TransposeSettings.Transpose_Spin, 2);
    EXPECT_EQ(f->HyphenArrayBackup[0].Text, S("Db  Gb"));  // the base never changes
    EXPECT_FALSE(f->EditingText);

    t->Btn_OK->click();
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(f->HyphenArray[0].Text, S("Eb  Ab   "));

    // Opened again, 3 means three semitones above the untransposed chords, not five.
    f->MMT_TransposeChordsClick();
    t->Transpose_Spin->setValue(3);
    EXPECT_EQ(Texts(), L({"E   A    ", "|", "Hello", "|", "Chorus B  Gb   ", "|"}));

    // Cancel brings back the untransposed chords; the spin box keeps its value.
    t->Btn_Cancel->click();
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(Texts(), L({"Db  Gb   ", "|", "Hello", "|", "Chorus Ab Eb   ", "|"}));
    EXPECT_EQ(t->Transpose_Spin->value(), 3);

    // The spelling: at 0 a click on "#" only re-spells; a second click keeps it chosen.
    f->MMT_TransposeChordsClick();
    t->Transpose_Spin->setValue(0);
    t->RB_Sharp->click();
    EXPECT_EQ(Texts(), L({"C#  F#   ", "|", "Hello", "|", "Chorus G# D#   ", "|"}));
    EXPECT_TRUE(f->TransposeSettings.SharpChords);
    EXPECT_FALSE(f->TransposeSettings.FlatChords);
    t->RB_Sharp->click();
    EXPECT_TRUE(t->RB_Sharp->isChecked());
    EXPECT_FALSE(t->RB_Flat->isChecked());
    EXPECT_EQ(f->HyphenArray[0].Text, S("C#  F#   "));
    t->RB_Flat->click();
    EXPECT_TRUE(t->RB_Flat->isChecked());
    EXPECT_FALSE(t->RB_Sharp->isChecked());
    EXPECT_EQ(f->HyphenArray[0].Text, S("Db  Gb   "));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(Dialogs, NewLyricsResetTheSpinBoxWithoutTransposing) {
    Start();
    f->LineMode = true;
    Load({{"C  G", 1000}, {"|", 1004}, {"la", 2000}, {"|", 2004}});
    f->MMT_TransposeChordsClick();
    EditTransposeForm->Transpose_Spin->setValue(2);
    ASSERT_EQ(f->HyphenArray[0].Text, S("D  A   "));

    // While an edit mode holds the memo the dialog is idle: the user's text stays.
    f->MMT_EditMTCClick();
    ASSERT_TRUE(f->EditingText);
    EXPECT_FALSE(EditTransposeForm->Panel->isEnabled());
    const QStringList editing = f->MyMemo->Lines();
    EditTransposeForm->Transpose_Spin->setValue(4);
    EXPECT_EQ(f->MyMemo->Lines(), editing);
    EXPECT_EQ(f->HyphenArray[0].Text, S("D  A   "));
    EditTransposeForm->Transpose_Spin->setValue(2);

    // The commit shows the new lyrics untransposed: the spin box shows 0 and nothing re-derives
    // them (which would add three more blanks).
    f->MyMemo->SetText(f->MyMemo->Text().replace(S(" la"), S(" lo")));
    f->MMT_EditMTCClick();
    EXPECT_FALSE(f->EditingText);
    EXPECT_TRUE(EditTransposeForm->Panel->isEnabled());
    EXPECT_EQ(EditTransposeForm->Transpose_Spin->value(), 0);
    EXPECT_EQ(f->PrevTranspose, 0);
    EXPECT_EQ(Texts(), L({"D  A   ", "|", "lo", "|"}));
    EXPECT_EQ(f->HyphenArrayBackup[0].Text, S("D  A   "));
}

TEST_F(Dialogs, TranspositionUsesTheChosenNoteNames) {
    Start();
    f->TransposeSettings.PresetFlat();
    QString english = S("Bb  B");
    f->HyphenTranspose(english, 2);
    EXPECT_EQ(english, S("C   Db  "));
    QString german = S("B  H");
    f->HyphenTransposeDE(german, 1);
    EXPECT_EQ(german, S("H  C   "));

    // The dialog takes the German table with the option, for classifying and transposing alike.
    f->UseGermanChords = true;
    f->LineMode = true;
    Load({{"B  H", 1000}, {"|", 1004}, {"la", 2000}, {"|", 2004}});
    f->MMT_TransposeChordsClick();
    EditTransposeForm->Transpose_Spin->setValue(1);
    EXPECT_EQ(f->HyphenArray[0].Text, S("H  C   "));

    // Without lyrics the handlers only change the spelling.
    f->HyphenArrayElements = 0;
    EditTransposeForm->RB_Sharp->click();
    EditTransposeForm->Transpose_Spin->setValue(5);
    EXPECT_TRUE(f->TransposeSettings.SharpChords);
    EXPECT_EQ(f->HyphenArray[0].Text, S("H  C   "));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(Dialogs, OffsetDialogOpensAtZeroAndMovesTheLyricsForGood) {
    Start();
    Load({{"a", 200}, {"b", 300}, {"c", 900}});
    TLyricsOffsetForm* o = LyricsOffsetForm;
    f->MMT_OffsetClick();
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->OffsetSlider->value(), 0);
    EXPECT_EQ(o->OffsetSlider->minimum(), -1000);
    EXPECT_EQ(o->OffsetSlider->maximum(), 1000);

    // The smallest range: -100 .. 100 ms.
    o->CB_Range->setCurrentIndex(0);
    o->OffsetSlider->setValue(250);
    EXPECT_EQ(o->OffsetSlider->value(), 100);
    EXPECT_EQ(f->LyricsOffset, 100);
    EXPECT_EQ(o->windowTitle(), S("Lyrics offset: 100 ms"));
    o->CB_Range->setCurrentIndex(2);
    EXPECT_EQ(o->OffsetSlider->maximum(), 9000);

    // Every opening starts over at 0 and +/-1000 ms.
    f->MMT_OffsetClick();
    EXPECT_EQ(o->OffsetSlider->value(), 0);
    EXPECT_EQ(o->CB_Range->currentIndex(), 1);
    EXPECT_EQ(o->OffsetSlider->minimum(), -1000);
    EXPECT_EQ(f->LyricsOffset, 0);

    // Move lyrics: -500 ms, at 0 at the earliest and 10 ms apart at least.
    o->OffsetSlider->setValue(-500);
    EXPECT_EQ(f->LyricsOffset, -500);
    o->Btn_OK->click();
    EXPECT_EQ(f->HyphenArray[0].TimePosition, 0);
    EXPECT_EQ(f->HyphenArray[1].TimePosition, 10);
    EXPECT_EQ(f->HyphenArray[2].TimePosition, 400);
    EXPECT_EQ(f->HyphenArray[2].MTC, S("00:00.400"));
    EXPECT_EQ(f->HyphenArrayBackup[1].MTC, S("00:00.010"));
    EXPECT_EQ(f->HyphenArray[3].TimePosition, kSong + 5000);
    EXPECT_EQ(o->OffsetSlider->value(), 0);
    EXPECT_EQ(f->LyricsOffset, 0);
    EXPECT_EQ(o->windowTitle(), S("Lyrics offset: 0 ms"));
    EXPECT_TRUE(o->isVisible());

    // At 0 nothing moves.
    o->Btn_OK->click();
    EXPECT_EQ(f->HyphenArray[1].TimePosition, 10);

    // Close: the offset ends, the slider keeps its value until the next opening.
    f->GermanLang = true;
    o->OffsetSlider->setValue(250);
    EXPECT_EQ(o->windowTitle(), S("Lyrics-Versatz: 250 ms"));
    o->Btn_Close->click();
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(f->LyricsOffset, 0);
    EXPECT_EQ(o->OffsetSlider->value(), 250);
}

TEST_F(Dialogs, WhilePlayingTheHighlightFollowsTheOffsetUntilItIsApplied) {
    AudioLibrarySetSilentOutputOnly(true);
    Start();
    AudioPlayer->SetupTimerTimer();
    ASSERT_TRUE(AudioPlayer->BASSIsOK);
    const QString path = home.filePath(QStringLiteral("song.wav"));
    ASSERT_TRUE(WriteSoundFileFixture(path, TFixtureFormat::Wav, 8.0));
    ASSERT_TRUE(AudioPlayer->OpenFile(path));
    f->AudioFileExt = QStringLiteral(".wav");
    f->PosSlider->setMaximum(AudioPlayer->SongLength);
    Load({{"a", 100}, {"|", 150}, {"b", 1200}, {"|", 1300}, {"c", 6000}, {"|", 6100}});

    // The lyrics sung 2 s earlier than stamped: the line of "b" is highlighted from the start of the
    // song (without the offset, the first line would be).
    f->MMT_OffsetClick();
    LyricsOffsetForm->CB_Range->setCurrentIndex(2);
    LyricsOffsetForm->OffsetSlider->setValue(-2000);
    f->Btn_PlayClick();
    ASSERT_TRUE(AudioPlayer->Playing);
    RunEventsFor(300ms);
    const int position = AudioPlayer->TimePosition;
    ASSERT_LT(position, 4000);
    EXPECT_EQ(f->CurrentHyphen, EntryAt(f->HyphenArray, 6, position + 2000));
    EXPECT_EQ(f->CurrentHyphen, 3);

    // Applied, the times themselves carry the offset, and the same entry stays highlighted.
    LyricsOffsetForm->Btn_OK->click();
    EXPECT_EQ(f->LyricsOffset, 0);
    EXPECT_EQ(f->HyphenArray[2].TimePosition, 20);
    EXPECT_EQ(f->HyphenArray[4].TimePosition, 4000);
    RunEventsFor(300ms);
    ASSERT_LT(AudioPlayer->TimePosition, 4000);
    EXPECT_EQ(f->CurrentHyphen, EntryAt(f->HyphenArray, 6, AudioPlayer->TimePosition));
    EXPECT_EQ(f->CurrentHyphen, 3);
    f->Btn_StopClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(Dialogs, OpeningASongWithLyricsStartsWithoutOffsetAndUntransposed) {
    AudioLibrarySetSilentOutputOnly(true);
    Start();
    AudioPlayer->SetupTimerTimer();
    ASSERT_TRUE(AudioPlayer->BASSIsOK);
    const QString audio = home.filePath(QStringLiteral("song.wav"));
    ASSERT_TRUE(WriteSoundFileFixture(audio, TFixtureFormat::Wav, 2.0));
    WriteFileBytes(home.filePath(QStringLiteral("song.jkt")), "\xEF\xBB\xBF"
                                                              "00:00.300 Neben-\n00:00.600 an\n");

    f->MMT_OffsetClick();
    LyricsOffsetForm->CB_Range->setCurrentIndex(2);
    LyricsOffsetForm->OffsetSlider->setValue(3000);
    f->TransposeSettings.Transpose_Spin = 4;
    f->TransposeSettings.NotifyChanged();
    f->PrevTranspose = 4;

    f->DoOpenAudioFile(audio);
    ASSERT_EQ(f->HyphenArrayElements, 2);
    EXPECT_EQ(LyricsOffsetForm->OffsetSlider->value(), 0);
    EXPECT_EQ(LyricsOffsetForm->CB_Range->currentIndex(), 1);
    EXPECT_EQ(LyricsOffsetForm->OffsetSlider->maximum(), 1000);
    EXPECT_EQ(f->LyricsOffset, 0);
    EXPECT_EQ(EditTransposeForm->Transpose_Spin->value(), 0);
    EXPECT_EQ(f->PrevTranspose, 0);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}
