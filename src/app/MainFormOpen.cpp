// Opening audio files: the open routes (File menu, recent files, drag and drop, the desktop's
// open-file events, the autoload timer), the lyrics stored with a file, and text import.
//
// Every path that arrives from outside (a dialog, the recent-files list, a drop, the desktop, the
// command line) is only ever used as the name of a file to open.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <exception>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "app/SecondaryForms.h"
#include "app/settings/RecentFiles.h"
#include "formats/AudioFileNames.h"
#include "formats/JKTFile.h"
#include "formats/LyricsContainer.h"
#include "formats/Mp3Lyrics.h"
#include "formats/TextImport.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "lyrics/ChordTransposition.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

int SongLength() { return AudioPlayer ? qMax(0, AudioPlayer->SongLength) : 0; }

// The readers ask nothing while the batch mode works through its files.
bool BatchWindowVisible() { return MultiFileForm && MultiFileForm->isVisible(); }

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString Caption(const TMainForm& f, const char* German, const char* English) {
    return QString::fromUtf8(f.GermanLang ? German : English);
}

TMp3TagMirrors Mirrors(const TMainForm& f) {
    TMp3TagMirrors m;
    static_cast<TTagMirrors&>(m) = f.TagMirrors();
    m.Lyrics = f.MP3LyricsTag;
    m.Sylt = f.MP3SyltTag;
    return m;
}

void SetMirrors(TMainForm& f, const TMp3TagMirrors& m) {
    f.SetTagMirrors(m);
    f.MP3LyricsTag = m.Lyrics;
    f.MP3SyltTag = m.Sylt;
}

// No lyrics: the user types or imports them.
void EnterNoLyricsEditState(TMainForm& f, bool ShowNoLyricsText) {
    if (ShowNoLyricsText) f.MyMemo->SetText(NoLyricsFoundText(f.GermanLang));
    // The previous file's entries go; what follows the last entry is the sentinel of this song.
    f.HyphenArray = AHyphens{MakeSentinel(SongLength())};
    f.HyphenArrayElements = 0;
    f.EditingText = true;
    f.MyMemo->SetEditable(true);
}

void ForgetEditPrintedText(TMainForm& f) {
    f.EditPrintedKind = TMainForm::TEditKind::None;
    f.EditPrintedLines.clear();
    f.EditPrintedEntries.clear();
    f.EditPrintedElements = 0;
}

void SetMenusLyricsShown(TMainForm& f) {
    const bool mp3 = f.AudioFileExt == QLatin1String(".mp3");
    f.MMF_SaveJKT->setEnabled(true);
    f.MMF_SaveLRC->setEnabled(true);
    f.MMF_SaveCantiro->setEnabled(mp3);
    f.MM_Text->setEnabled(true);
    f.MMT_OpenJKT->setEnabled(true);
    f.MMT_OpenTXT->setEnabled(true);
    const QString edit = Caption(f, "Bearbeiten", "Edit");
    const QString editMTC = Caption(f, "Bearbeiten mit Zeitstempel", "Edit with time stamps");
    for (QAction* a : {f.MMT_Edit, f.PME_Edit}) {
        a->setText(edit);
        a->setEnabled(true);
    }
    for (QAction* a : {f.MMT_EditMTC, f.PME_EditMTC}) {
        a->setText(editMTC);
        a->setEnabled(true);
    }
    f.MMT_EditCancel->setEnabled(false);
    f.PME_EditCancel->setEnabled(false);
    f.MMT_RemovePunctuation->setEnabled(true);
    f.MMT_Hyphenate->setEnabled(false);
    f.PME_Hyphenate->setEnabled(false);
    f.MMT_Offset->setEnabled(true);
    f.MMT_UpperCase->setEnabled(true);
    for (QAction* a : f.MMT_LimitItems) a->setEnabled(!f.LineMode);
    f.MMT_TransposeChords->setEnabled(f.LyricsHaveChords);
    f.MMT_RemoveChords->setEnabled(f.LyricsHaveChords);
    f.MMT_InsertEmptyChordLines->setEnabled(f.LineMode);
}

void SetMenusEditMode(TMainForm& f) {
    f.MMF_SaveJKT->setEnabled(false);
    f.MMF_SaveLRC->setEnabled(false);
    f.MMF_SaveCantiro->setEnabled(false);
    f.MM_Text->setEnabled(true);
    f.MMT_OpenJKT->setEnabled(true);
    f.MMT_OpenTXT->setEnabled(true);
    const QString exitEdit = Caption(f, "Bearbeitung beenden", "Exit Edit-Mode");
    const QString editMTC = Caption(f, "Bearbeiten mit Zeitstempel", "Edit with time stamps");
    for (QAction* a : {f.MMT_Edit, f.PME_Edit}) {
        a->setText(exitEdit);
        a->setEnabled(true);
    }
    for (QAction* a : {f.MMT_EditMTC, f.PME_EditMTC}) {
        a->setText(editMTC);
        a->setEnabled(false);
    }
    f.MMT_EditCancel->setEnabled(false);
    f.PME_EditCancel->setEnabled(false);
    f.MMT_RemovePunctuation->setEnabled(false);
    f.MMT_Hyphenate->setEnabled(!f.LineMode);
    f.PME_Hyphenate->setEnabled(!f.LineMode);
    f.MMT_Offset->setEnabled(false);
    f.MMT_UpperCase->setEnabled(false);
    for (QAction* a : f.MMT_LimitItems) a->setEnabled(false);
    f.MMT_TransposeChords->setEnabled(false);
    f.MMT_RemoveChords->setEnabled(false);
    f.MMT_InsertEmptyChordLines->setEnabled(false);
}

void HideLyricsOffsetForm() {
    if (LyricsOffsetForm) LyricsOffsetForm->hide();
}

// The local files of a drag, in the order the drag lists them.
QStringList DraggedFiles(const QMimeData* Data) {
    QStringList files;
    if (!Data || !Data->hasUrls()) return files;
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    return files;
}

}  // namespace

void TMainForm::ConnectOpenHandlers() {
    // Both texts German in both languages, as the program has always shown them.
    Dlg_OpenAudio.Title = QStringLiteral("Audio-Datei öffnen");
    Dlg_OpenAudio.Filters = {QStringLiteral("Alle unterstützte Dateien (*.aif *.mp3 *.ogg *.wav)"),
                             QStringLiteral("AIF-Dateien (*.aif)"), QStringLiteral("MP3-Dateien (*.mp3)"),
                             QStringLiteral("OGG-Dateien (*.ogg)"), QStringLiteral("WAV-Dateien (*.wav)")};
    Dlg_LoadText.Filters = {QStringLiteral("Text Document (*.txt)")};
    connect(MMF_Open, &QAction::triggered, this, &TMainForm::MMF_OpenClick);
    for (QAction* item : MMF_HistoryItems)
        connect(item, &QAction::triggered, this, [this, item] { MMF_History1Click(item); });
    connect(MMT_OpenTXT, &QAction::triggered, this, &TMainForm::MMT_OpenTXTClick);
    setAcceptDrops(true);
}

// ---- The routes ----

void TMainForm::ReleaseCurrentStream() {
    if (!AudioPlayer || !AudioPlayer->FileLoaded) return;
    // The transport's own stop: the player, and with it the lamps, the display timer and the slider.
    if (AudioPlayer->Playing) Btn_StopClick();
    AudioPlayer->CloseFile();
}

void TMainForm::MMF_OpenClick() {
    RunGuarded(GermanLang, [this] {
        TFileDialogRequest request = Dlg_OpenAudio;
        request.InitialDir = LastAudioSourcePath;
        const QString file = Dialogs().OpenFileName(request);
        if (file.isEmpty()) return;
        // The dialog keeps the chosen file: the LRC save proposes its name.
        Dlg_OpenAudio.FileName = file;
        RememberFolder(LastAudioSourcePath, QStringLiteral("LastAudioSourcePath"), file);
        ReleaseCurrentStream();
        OpenAudioFile(file);
    });
}

void TMainForm::MMF_History1Click(QAction* Sender) {
    const int i = Sender ? Sender->data().toInt() : -1;
    if (i < 0 || i >= LastMP3filesList.size()) return;
    const QString file = LastMP3filesList[i];
    if (!QFileInfo(file).isFile()) {
        // The entry stays: the file may come back (a disk that is not mounted now).
        Dialogs().ShowMessage(GermanLang ? QStringLiteral("Die Datei %1 gibt es nicht mehr.").arg(Quoted(file))
                                         : QStringLiteral("The file %1 no longer exists.").arg(Quoted(file)),
                              TMsgDlgType::Warning);
        return;
    }
    RunGuarded(GermanLang, [&] {
        try {
            RememberFolder(LastAudioSourcePath, QStringLiteral("LastAudioSourcePath"), file);
            ReleaseCurrentStream();
            OpenAudioFile(file);
        } catch (...) {
            // No half-opened stream stays behind a failed open.
            if (AudioPlayer) AudioPlayer->CloseFile();
            throw;
        }
    });
}

void TMainForm::DoOpenAudioFile(const QString& FileName) {
    // Failures go to the caller, the application delegate, which reports them.
    if (!QFileInfo(FileName).isFile()) return;
    RememberFolder(LastAudioSourcePath, QStringLiteral("LastAudioSourcePath"), FileName);
    ReleaseCurrentStream();
    OpenAudioFile(FileName);
}

void TMainForm::AutoloadTimerTimer() {
    AutoloadTimer->stop();
    RunGuarded(GermanLang, [this] {
        if (AutoloadFileName.isEmpty() || !QFileInfo(AutoloadFileName).isFile()) return;
        const QString file = AutoloadFileName;
        RememberFolder(LastAudioSourcePath, QStringLiteral("LastAudioSourcePath"), file);
        // The player would close the stream itself; stopping first also stops the transport's
        // display, which must not follow a stream that is being replaced.
        ReleaseCurrentStream();
        OpenAudioFile(file);
    });
}

void TMainForm::DragEnter(const QStringList& Files, const QPointF& Point) {
    Q_UNUSED(Point);
    FHandleDragDirectly = !Files.isEmpty();
}

void TMainForm::DragOver(const QStringList& Files, const QPointF& Point, Qt::DropAction& Operation) {
    Q_UNUSED(Files);
    Q_UNUSED(Point);
    if (FHandleDragDirectly) Operation = Qt::LinkAction;
}

void TMainForm::DragDrop(const QStringList& Files, const QPointF& Point) {
    Q_UNUSED(Point);
    if (!FHandleDragDirectly) return;
    AutoloadFileName.clear();
    // Only the first file counts.
    if (!Files.isEmpty() && IsOpenableAudioFile(Files.first())) AutoloadFileName = Files.first();
    // The file opens outside the drop event, once the drag has ended. A second drop before the
    // timer fires changes the file, not the time.
    if (!AutoloadFileName.isEmpty() && QFileInfo(AutoloadFileName).isFile() && !AutoloadTimer->isActive())
        AutoloadTimer->start();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* Event) {
    DragEnter(DraggedFiles(Event->mimeData()), Event->position());
    if (!FHandleDragDirectly) {
        QMainWindow::dragEnterEvent(Event);
        return;
    }
    if (Event->possibleActions() & Qt::LinkAction)
        Event->setDropAction(Qt::LinkAction);
    else
        Event->setDropAction(Event->proposedAction());
    Event->accept();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* Event) {
    if (!FHandleDragDirectly) {
        QMainWindow::dragMoveEvent(Event);
        return;
    }
    Qt::DropAction operation = Event->dropAction();
    DragOver(DraggedFiles(Event->mimeData()), Event->position(), operation);
    Event->setDropAction((Event->possibleActions() & operation) ? operation : Event->proposedAction());
    Event->accept();
}

void TMainForm::dropEvent(QDropEvent* Event) {
    if (!FHandleDragDirectly) {
        QMainWindow::dropEvent(Event);
        return;
    }
    RunGuarded(GermanLang, [&] { DragDrop(DraggedFiles(Event->mimeData()), Event->position()); });
    Event->accept();
}

// ---- Opening a file ----

void TMainForm::OpenAudioFile(const QString& FileNameToPlay) {
    AttachPosSliderHandlers();
    AudioFileExt = AudioFileExtension(FileNameToPlay);
    MyMemo->SetText(QString());
    QCoreApplication::processEvents();

    if (!AudioPlayer || !AudioPlayer->OpenFile(FileNameToPlay) || !AudioPlayer->FileLoaded) {
        // The player has shown the audio library's reason already.
        MyMemo->SetText(QString());
        MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Empty));
        MM_Text->setEnabled(false);
        PosSlider->setValue(0);
        HideLyricsOffsetForm();
        Dialogs().ShowMessage(GermanLang ? QStringLiteral("Die Datei ") + Quoted(FileNameToPlay) +
                                               QStringLiteral("\rkonnte nich geöffnet werden - Vorgang abgebrochen.")
                                         : QStringLiteral("Could not open file ") + Quoted(FileNameToPlay),
                              TMsgDlgType::Error);
        QuerryForRules = true;
        return;
    }

    AutoloadFileName.clear();
    AudioFileName = FileNameToPlay;
    LyricsHaveChords = false;
    LyricsHaveOnlyLines = false;
    PosSlider->setValue(0);
    PosSlider->setMaximum(SongLength());
    MMF_ID3Properties->setEnabled(AudioFileExt == QLatin1String(".mp3"));
    SetMirrors(*this, TMp3TagMirrors());
    ForgetEditPrintedText(*this);

    if (AudioFileExt != QLatin1String(".mp3")) {
        EditingText = true;
        MyMemo->SetEditable(true);
    } else {
        ReadMp3TagLyrics(FileNameToPlay);
        Dlg_SaveCantiro.FileName.clear();
    }
    if (EditingText) ReadCompanionJKTFile(FileNameToPlay);

    setWindowTitle(QStringLiteral("Cantiro Maker 2 - ") + QFileInfo(FileNameToPlay).fileName());

    if (!EditingText) {
        CheckForChords();
        HyphenArrayBackup = UntransposedBackup(HyphenArray, HyphenArrayElements);
        ResetTransposition();
        MyMemo->SetEditable(false);
        MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Editor));
        SetMenusLyricsShown(*this);
        // The lyrics of a new file start without an offset.
        LyricsOffset = 0;
        if (LyricsOffsetForm) LyricsOffsetForm->ResetOffset();
    } else {
        MyMemo->SetEditable(true);
        MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Editor));
        SetMenusEditMode(*this);
        HideLyricsOffsetForm();
    }

    LastMP3filesList = UpdateRecentFiles(LastMP3filesList, AudioFileName, FileNameCase());
    WriteToIniFile(kSettings, QStringLiteral("LastMP3filesList"), RecentFilesSettingValue(LastMP3filesList));
    FillHistoryMenu();

    QuerryForRules = true;
}

void TMainForm::ReadMp3TagLyrics(const QString& FileName) {
    TMp3TagMirrors mirrors = Mirrors(*this);
    TID3v2 v2;
    HyphenArrayElements = 0;
    if (ReadID3v2Tag(FileName, v2)) {
        TakeID3v2Mirrors(mirrors, v2);
        SetMirrors(*this, mirrors);
        MyMemo->SetText(QString());
        // Not our container, a wrong key or a broken signature all give no lines.
        const QStringList lines = AcceptLyricsContainer(MP3LyricsTag);
        if (!lines.isEmpty()) {
            int badLine = 0;
            if (!ReadTimedLyricLines(lines, &badLine)) {
                HyphenArrayElements = 0;
                if (!BatchWindowVisible())
                    Dialogs().ShowMessage(DamagedContainerMessage(FileName, badLine, GermanLang), TMsgDlgType::Warning);
            }
        }
    }
    TID3v1 v1;
    if (ReadID3v1Tag(FileName, v1)) {
        TakeID3v1Mirrors(mirrors, v1, HyphenArrayElements != 0);
        SetMirrors(*this, mirrors);
        if (HyphenArrayElements == 0 && v1.LyricsPresent()) ShowLyrics3Lines(Lyrics3LyricList(v1.Lyrics()), v1.LyricsSynchro());
    }
    if (HyphenArrayElements == 0) EnterNoLyricsEditState(*this, true);
}

void TMainForm::ShowLyrics3Lines(const QStringList& Lines, bool LyricsSynchro) {
    TLyrics3Result r = ReadLyrics3Lines(Lines, LyricsSynchro, SongLength());
    if (r.Elements == 0) {
        EnterNoLyricsEditState(*this, true);
        return;
    }
    HyphenArray = std::move(r.Entries);
    HyphenArrayElements = r.Elements;
    HyphenArrayCounter = 0;
    LyricsHaveOnlyLines = true;
    // Asked in the batch mode too: the note names decide how its chords are written.
    AskReaderQuestions(Lyrics3Questions(UseGermanChords, HyphenArray, HyphenArrayElements));
    RebuildLyricsDisplay();
    EditingText = false;
    MyMemo->SetEditable(false);
    ResetLyricsHighlight();
}

void TMainForm::ReadCompanionJKTFile(const QString& AudioFile) {
    const QString companion = CompanionJKTFileName(AudioFile);
    if (!QFileInfo(companion).isFile()) {
        Dlg_SaveCantiro.FileName.clear();
        EnterNoLyricsEditState(*this, false);
        return;
    }
    // The file is read whole before anything changes; a file that cannot be read or parsed
    // leaves the song in the edit mode without lyrics, and says why.
    QString problem;
    QFile file(companion);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
        problem = file.errorString();
    } else {
        const TDecodedText text = DecodeLyricsFileBytes(bytes);
        int badLine = 0;
        if (!text.Ok)
            problem = GermanLang ? QStringLiteral("Sie ist keine lesbare Textdatei.")
                                 : QStringLiteral("It is not a readable text file.");
        else if (!ReadTimedLyricLines(StringListLines(text.Text), &badLine))
            problem = GermanLang
                          ? QStringLiteral("Zeile %1 beginnt nicht mit einer Zeitangabe (00:00.000).").arg(badLine)
                          : QStringLiteral("Line %1 does not begin with a time (00:00.000).").arg(badLine);
    }
    if (problem.isEmpty()) {
        Dlg_SaveCantiro.FileName = companion;
        return;
    }
    Dlg_SaveCantiro.FileName.clear();
    MyMemo->SetText(QString());
    EnterNoLyricsEditState(*this, false);
    if (!BatchWindowVisible())
        Dialogs().ShowMessage((GermanLang ? QStringLiteral("Die Lyrics-Datei %1 neben der Audio-Datei konnte nicht gelesen werden.")
                                          : QStringLiteral("The lyrics file %1 beside the audio file could not be read."))
                                      .arg(Quoted(companion)) +
                                  QLatin1Char('\r') + problem,
                              TMsgDlgType::Warning);
}

// ---- Text import ----

void TMainForm::MMT_OpenTXTClick() {
    RunGuarded(GermanLang, [this] {
        TFileDialogRequest request = Dlg_LoadText;
        request.InitialDir = LastTxtSourcePath;
        const QString file = Dialogs().OpenFileName(request);
        if (file.isEmpty()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct TRestoreCursor {
            ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restoreCursor;
        RememberFolder(LastTxtSourcePath, QStringLiteral("LastTxtSourcePath"), file);
        // Read and checked before the memo changes: a file that cannot be taken leaves the
        // lyrics and the edit state as they were.
        const TTextImportResult imported = ImportTextFile(file);
        if (imported.Status != TTextImportResult::Imported) {
            Dialogs().ShowMessage(TextImportFailureMessage(imported, file, GermanLang), TMsgDlgType::Warning);
            return;
        }
        if (EditTransposeForm) EditTransposeForm->hide();
        TextChanged = false;
        EnterPlainTextEditWithText(imported.Lines);
        QuerryForRules = true;
        ResetLyricsHighlight();
    });
}
