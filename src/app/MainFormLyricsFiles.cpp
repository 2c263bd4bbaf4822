// The main window's JKT files (Text menu "JKT laden", File menu "JKT speichern als ..."), the
// reader of timed lyric lines, and the line classifiers over the options' keyword lists.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <exception>

#include "app/AudioPlayer.h"
#include "app/GuardedSlot.h"
#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "formats/JKTFile.h"
#include "formats/TimedLines.h"
#include "lyrics/ChordTransposition.h"
#include "platform/audio/AudioLibrary.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

// Returns 0 when no player object exists, which the readers and the sentinel then use as the song
// length.
int SongLength() { return AudioPlayer ? AudioPlayer->SongLength : 0; }

// The readers ask nothing while the batch mode works through its files.
bool BatchWindowVisible() { return MultiFileForm && MultiFileForm->isVisible(); }

// Puts the open stream back to its start; a failure is ignored, as the lyrics are loaded anyway.
void RewindAudioStream() {
    // There is nothing to rewind without a player or a loaded file.
    if (!AudioPlayer || !AudioPlayer->FileLoaded) return;
    BASS_ChannelSetPosition(AudioPlayer->StreamHandle, 0, BASS_POS_BYTE);
    // The stored position is set to 0 even if the channel call fails, since its result is not
    // checked.
    AudioPlayer->TimePosition = 0;
}

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }


// After a load, the JKT and LRC save items are disabled, unlike in SetMenusIdle; Cantiro follows
// the exact ".mp3" extension.
void SetMenusAfterJKTLoad(TMainForm& f) {
    const bool de = f.GermanLang;
    f.MMF_SaveJKT->setEnabled(false);
    f.MMF_SaveLRC->setEnabled(false);
    f.MMF_SaveCantiro->setEnabled(f.AudioFileExt == QLatin1String(".mp3"));
    f.MMT_Edit->setText(de ? QStringLiteral("Bearbeiten") : QStringLiteral("Edit text"));
    f.MMT_Edit->setEnabled(true);
    f.MMT_EditMTC->setText(de ? QStringLiteral("Bearbeiten mit Zeistempel") : QStringLiteral("Edit with time stamps"));
    f.MMT_EditMTC->setEnabled(true);
    f.MMT_EditCancel->setEnabled(false);
    f.MMT_Hyphenate->setEnabled(false);
    for (QAction* a : {f.MMT_OpenTXT, f.MMT_OpenJKT, f.MMT_Offset, f.MMT_UpperCase, f.MMT_RemovePunctuation})
        a->setEnabled(true);
    // The limit items are enabled only in syllable mode.
    for (QAction* a : f.MMT_LimitItems) a->setEnabled(!f.LineMode);
    f.MMT_TransposeChords->setEnabled(f.LyricsHaveChords);
    f.MMT_RemoveChords->setEnabled(f.LyricsHaveChords);
    f.MMT_InsertEmptyChordLines->setEnabled(f.LineMode);
    f.PME_Edit->setText(de ? QStringLiteral("Bearbeiten") : QStringLiteral("Edit text"));
    f.PME_Edit->setEnabled(true);
    f.PME_EditMTC->setText(de ? QStringLiteral("Bearbeiten mit Zeitstempel") : QStringLiteral("Edit with time stamps"));
    f.PME_EditMTC->setEnabled(true);
    f.PME_EditCancel->setEnabled(false);
    f.PME_Hyphenate->setEnabled(false);
}


}  // namespace

// Both dialogs share the filter; the open title is fixed, while the save title is set on each
// click by language.
void TMainForm::ConnectLyricsFileHandlers() {
    const QStringList filters = {QStringLiteral("JKT-Files (*.jkt)")};
    Dlg_OpenJKT.Title = QStringLiteral("JKT-Datei laden");
    Dlg_OpenJKT.Filters = filters;
    Dlg_SaveJKT.Filters = filters;
    Dlg_SaveJKT.DefaultExt = QStringLiteral("jkt");
    connect(MMF_SaveJKT, &QAction::triggered, this, &TMainForm::MMF_SaveJKTClick);
    connect(MMT_OpenJKT, &QAction::triggered, this, &TMainForm::MMT_OpenJKTClick);
}

void TMainForm::MMT_OpenJKTClick() {
    RunGuarded(GermanLang, [this] {
        // The request is a copy, so Dlg_OpenJKT keeps the last chosen file for the save dialog.
        TFileDialogRequest request = Dlg_OpenJKT;
        request.InitialDir = LastJKTSourcePath;
        request.FileName.clear();  // the dialog starts in the folder, not at the last file
        const QString file = Dialogs().OpenFileName(request);
        // An empty name means the dialog was cancelled; nothing is remembered or loaded.
        if (file.isEmpty()) return;
        // A later save dialog proposes this name.
        Dlg_OpenJKT.FileName = file;
        RememberFolder(LastJKTSourcePath, QStringLiteral("LastJKTSourcePath"), file);
        LoadJKT(file);
    });
}

void TMainForm::MMF_SaveJKTClick() {
    RunGuarded(GermanLang, [this] {
        Dlg_SaveJKT.Title = GermanLang ? QStringLiteral(" JKT-Datei speichern") : QStringLiteral(" Save JKT file");
        Dlg_SaveJKT.FileName = Dlg_OpenJKT.FileName;
        Dlg_SaveJKT.InitialDir = LastJKTDestPath;  // used when no JKT file was loaded yet
        const QString file = Dialogs().SaveFileName(Dlg_SaveJKT);
        if (file.isEmpty()) return;
        RememberFolder(LastJKTDestPath, QStringLiteral("LastJKTDestPath"), file);
        SaveToJKT(file);
    });
}

bool TMainForm::SaveToJKT(const QString& JKTFileName) {
    // The entries are first passed to RebuildTimeTexts, so the written lines come from the entries
    // as that call leaves them.
    RebuildTimeTexts(HyphenArray, HyphenArrayElements);
    const QByteArray bytes = JKTFileBytes(WriteTimedLines(HyphenArray, HyphenArrayElements));
    // Written beside the old file and renamed over it when complete, so a full disk or a missing
    // permission never leaves half a file.
    QSaveFile file(JKTFileName);
    // All three steps must succeed; if any fails, the file is not committed and the error string
    // follows the message after a carriage return.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    const QString reason = file.errorString();
    Dialogs().ShowMessage((GermanLang ? QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.")
                                      : QStringLiteral("Could not save file %1."))
                                  .arg(Quoted(JKTFileName)) +
                              QLatin1Char('\r') + reason,
                          TMsgDlgType::Error);
    return false;
}

void TMainForm::LoadJKT(const QString& JKTFileName) {
    // Everything is read and parsed before the lyrics are touched: a file that fails leaves the
    // lyrics, the display and the audio position as they were.
    QFile file(JKTFileName);
    QByteArray bytes;
    // The comma operator runs readAll only after a successful open and then checks the device
    // error; an empty file still counts as read.
    const bool read = file.open(QIODevice::ReadOnly) && (bytes = file.readAll(), file.error() == QFileDevice::NoError);
    if (!read) {
        Dialogs().ShowMessage((GermanLang ? QStringLiteral("Die Datei %1 konnte nicht gelesen werden.")
                                          : QStringLiteral("Could not read file %1."))
                                      .arg(Quoted(JKTFileName)) +
                                  QLatin1Char('\r') + file.errorString(),
                              TMsgDlgType::Error);
        return;
    }
    // Bytes that cannot be decoded are reported separately from a read error, and the lyrics are
    // left unchanged.
    const TDecodedText text = DecodeLyricsFileBytes(bytes);
    if (!text.Ok) {
        Dialogs().ShowMessage((GermanLang ? QStringLiteral("Die Datei %1 ist keine lesbare Textdatei.")
                                          : QStringLiteral("The file %1 is not a readable text file."))
                                  .arg(Quoted(JKTFileName)),
                              TMsgDlgType::Error);
        return;
    }
    const QStringList lines = JKTFileLines(text.Text);
    TTimedLinesResult parsed;
    // An empty line list skips parsing, so the default parsed result is never read.
    if (!lines.isEmpty()) {
        parsed = ReadTimedLines(lines, LineMode, SongLength(), JKTFileRules());
        // A bad line is reported by its number, and the method returns before any state is
        // changed.
        if (!parsed.Ok) {
            Dialogs().ShowMessage(
                (GermanLang ? QStringLiteral("Die Datei %1 ist keine JKT-Datei: Zeile %2 beginnt nicht mit einer Zeitangabe (00:00.000).")
                            : QStringLiteral("The file %1 is not a JKT file: line %2 does not begin with a time (00:00.000)."))
                    .arg(Quoted(JKTFileName))
                    .arg(parsed.BadLine),
                TMsgDlgType::Error);
            return;
        }
    }

    if (lines.isEmpty()) {
        // An empty file leaves only the sentinel, built from the current song length, and zero
        // counted elements.
        HyphenArray = AHyphens{MakeSentinel(SongLength())};
        HyphenArrayElements = 0;
        MyMemo->SetText(NoLyricsFoundText(GermanLang));
    } else {
        HyphenArray = std::move(parsed.Entries);
        HyphenArrayElements = parsed.Elements;
        const int n = HyphenArrayElements;
        // The entries were parsed but none count, so the no-lyrics text is shown even though
        // HyphenArray was replaced.
        if (n == 0) {
            MyMemo->SetText(NoLyricsFoundText(GermanLang));
        } else {
            const bool onlyLines = EntriesAreLineWise(HyphenArray, n);
            // The questions are skipped in batch mode; an answer can change LineMode or
            // UseGermanChords before CheckForChords and the display read them.
            if (!BatchWindowVisible())
                AskReaderQuestions(ReaderQuestions(LineMode, onlyLines, UseGermanChords, HyphenArray, n));
            LyricsHaveChords = false;
            // The transposition is reset only in line mode, before the chords are checked and the
            // untransposed backup is taken.
            if (LineMode) ResetTransposition();
            CheckForChords();
            HyphenArrayBackup = UntransposedBackup(HyphenArray, n);
            RebuildLyricsDisplay();
        }
        ResetLyricsHighlight();
    }

    // The menus, the read-only memo and the rewind are applied to every successful load, including
    // an empty one, but not after any error return.
    SetMenusAfterJKTLoad(*this);
    EditingText = false;
    MyMemo->SetEditable(false);
    RewindAudioStream();
    PosSlider->setValue(0);
}

bool TMainForm::ReadTimedLyricLines(const QStringList& LyricList, int* BadLine) {
    // An empty list keeps the old HyphenArray, sets the count to 0 and opens the memo for editing.
    if (LyricList.isEmpty()) {
        HyphenArrayElements = 0;
        MyMemo->SetText(NoLyricsFoundText(GermanLang));
        EditingText = true;
        MyMemo->SetEditable(true);
        return true;
    }
    TTimedLinesResult parsed = ReadTimedLines(LyricList, LineMode, SongLength(), TimedLyricLineRules());
    if (!parsed.Ok) {
        // BadLine is written only on failure and only when the caller passed a pointer.
        if (BadLine) *BadLine = parsed.BadLine;
        return false;
    }
    HyphenArray = std::move(parsed.Entries);
    HyphenArrayElements = parsed.Elements;
    // The counter is reset only after a successful parse.
    HyphenArrayCounter = 0;
    if (HyphenArrayElements == 0) {
        MyMemo->SetText(NoLyricsFoundText(GermanLang));
        EditingText = true;
        MyMemo->SetEditable(true);
    } else {
        LyricsHaveOnlyLines = EntriesAreLineWise(HyphenArray, HyphenArrayElements);
        if (!BatchWindowVisible())
            AskReaderQuestions(ReaderQuestions(LineMode, LyricsHaveOnlyLines, UseGermanChords, HyphenArray,
                                               HyphenArrayElements));
        RebuildLyricsDisplay();
        EditingText = false;
        MyMemo->SetEditable(false);
    }
    ResetLyricsHighlight();
    return true;
}

// The questions are asked in order; a "No" skips one, and each "Yes" changes its setting at once,
// so the answer is in effect before the next question is asked.
void TMainForm::AskReaderQuestions(const QList<TReaderQuestion>& Questions) {
    for (TReaderQuestion q : Questions) {
        if (!Dialogs().AskYesNo(ReaderQuestionText(q, GermanLang))) continue;
        switch (q) {
        case TReaderQuestion::SwitchToSyllableMode: LineMode = false; break;
        case TReaderQuestion::SwitchToLineMode: LineMode = true; break;
        case TReaderQuestion::DisableGermanChords: UseGermanChords = false; break;
        case TReaderQuestion::EnableGermanChords: UseGermanChords = true; break;
        }
    }
}

// The keyword arrays are copied on each call; the wrappers below build a new classifier each time,
// so they always use the current options.
TLineClassifier TMainForm::LineClassifier() const {
    TLineClassifier c;
    c.UseGermanChords = UseGermanChords;
    c.ChordTextArray = ChordTextArray;
    c.ChordTextArrayElm = ChordTextArrayElm;
    c.InfoTextArray = InfoTextArray;
    c.InfoTextArrayElm = InfoTextArrayElm;
    return c;
}

bool TMainForm::IsBlankLine(const QString& TextString) const { return ::IsBlankLine(TextString); }
bool TMainForm::ChordExists(const QString& Chord) const { return LineClassifier().ChordExists(Chord); }
int TMainForm::ExtChordExists(const QString& Chord) const { return LineClassifier().ExtChordExists(Chord); }
bool TMainForm::IsChordLine(const QString& TextString) const { return LineClassifier().IsChordLine(TextString); }
int TMainForm::IsExtChordLine(const QString& TextString) const { return LineClassifier().IsExtChordLine(TextString); }
bool TMainForm::IsChordLineText(const QString& TextString) const {
    return LineClassifier().IsChordLineText(TextString);
}
bool TMainForm::IsInfoLine(const QString& TextString) const { return LineClassifier().IsInfoLine(TextString); }

void TMainForm::CheckForChords() {
    const TChordCheck check = ::CheckForChords(HyphenArray, HyphenArrayElements, LineClassifier());
    LyricsHaveChords = check.LyricsHaveChords;
    // With KeepPreset, the transpose settings are neither changed nor notified; a Flat result sets
    // the flat preset and any other result sets the sharp preset.
    if (check.Preset == TChordCheck::KeepPreset) return;
    if (check.Preset == TChordCheck::FlatPreset)
        TransposeSettings.PresetFlat();
    else
        TransposeSettings.PresetSharp();
    TransposeSettings.NotifyChanged();
}
