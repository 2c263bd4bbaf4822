#pragma once
// The main window: the program's state (lyric entries, edit and transport state, files, tag
// mirrors, options), its controls and menus, and the handlers of the main window's events.
// The handlers of each area live in their own source file (MainForm*.cpp).

#include <QAction>
#include <QByteArray>
#include <QLabel>
#include <QMap>
#include <QMainWindow>
#include <QMenu>
#include <QSlider>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QVector>
#include <functional>

#include "app/settings/IniFile.h"
#include "formats/TagMirrors.h"
#include "formats/TimedLines.h"
#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"
#include "lyrics/TransposeSettings.h"
#include "platform/Dialogs.h"

class TLyricsMemo;
class TLedIndicator;
struct TCantiroFileContent;
struct TCantiroFileResult;
class QVBoxLayout;

// A timer with the Tag that guards its handler against re-entry.
class TTagTimer : public QTimer {
    Q_OBJECT
public:
    using QTimer::QTimer;
    int Tag = 0;
};

// A button that never takes the focus, so the keyboard stays with the main window.
class TFormButton : public QToolButton {
    Q_OBJECT
public:
    TFormButton(const QString& Name, const QString& Caption, QWidget* Parent);
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // The creation handler: settings, language, recent files, placement, timers.
    void FormCreate();

    // ---- Lyrics model and display ----
    AHyphens HyphenArray;
    AHyphens HyphenArrayBackup;
    int HyphenArrayElements = 0;
    int HyphenArrayCounter = 0;
    bool LineMode = false;
    bool TitleArtistInText = false;
    bool LyricsHaveChords = false;
    bool LyricsHaveOnlyLines = false;
    bool QuerryForRules = false;
    int PrevTranspose = 0;
    bool UseGermanChords = false;
    QStringList ChordTextArray;
    int ChordTextArrayElm = 0;
    QStringList InfoTextArray;
    int InfoTextArrayElm = 0;

    QVector<int> LyricsLineLength;
    int CurrentHyphen = 0;
    int CurrentLine = 0;
    int FirstVisibleLine = 0;
    int StopCol = 0;
    int LyricsSpotLine = 0;
    QString LyricsFontName;
    int LyricsFontSize = 0;

    // ---- Edit, transport and recording state ----
    bool EditingText = false;
    bool TextChanged = false;
    bool RecordingTiming = false;
    int ShiftTicks = 0;
    bool PlayingBeforeSeek = false;
    int Direction = 0;
    bool ShiftKeyPressed = false;
    bool CtrlKeyPressed = false;
    int PrevSecs = 0;
    int LyricsOffset = 0;
    int VolumeValue = 0;

    // ---- Files and folders ----
    QString ApplicationPath;
    QString DataPath;
    QString IniFileName;
    QString AudioFileName;
    QString AudioFileExt;
    QString AutoloadFileName;
    QString LastAudioSourcePath;
    QString LastJKTDestPath;
    QString LastJKTSourcePath;
    QString LastTxtSourcePath;
    QStringList LastMP3filesList;

    // ---- Tag mirrors of the current audio file (8-bit text) ----
    QByteArray MP3TitleTag, MP3ArtistTag, MP3AlbumTag, MP3YearTag, MP3GenreTag, MP3CommentTag,
        MP3ComposerTag, MP3CopyrightTag, MP3EncoderTag, MP3LanguageTag, MP3LinkTag, MP3LyrAuthorTag,
        MP3LyricsTag, MP3SyltTag, MP3AppInfoTag;

    // ---- Windows, appearance and options ----
    int MainFormHeight = 0, MainFormLeft = 0, MainFormTop = 0, MainFormWidth = 0;
    int LyricsOffsetFormHeight = 0, LyricsOffsetFormLeft = 0, LyricsOffsetFormTop = 0, LyricsOffsetFormWidth = 0;
    int TransposeFormLeft = 0, TransposeFormTop = 0;
    int ScaleIndex = 0;
    int StyleIndex = 0;
    bool AllFormsCreated = false;
    bool StylesFormsCreated = false;
    bool FHandleDragDirectly = false;
    bool GermanLang = false;
    bool KorgPaX = false;
    bool ConfirmTerminate = false;
    QString AudioDeviceName;
    QString VersionRoot;
    QString VersionString;

    // The open-file procedure handed to the desktop's open-file events.
    std::function<void(const QString&)> OpenFileCallback;

    // ---- Settings file ----
    QString ReadStringFromIniFile(const QString& Section, const QString& KeyName, const QString& KeyDefault);
    void WriteToIniFile(const QString& Section, const QString& KeyName, const TIniValue& KeyValue);
    // Field := the folder of FileName (with its trailing "/"), written under Key when it changed.
    // Folders are kept as they are written: file names on Linux differ by letter case.
    void RememberFolder(QString& Field, const QString& Key, const QString& FileName);

    // ---- Lyrics display ----
    QString TimeToMTC(int TimeVal) const;
    void RebuildLyricsDisplay();
    void SelectHyphenAtPosition(int NewTimePosition);
    void SelectCurrentHyphen();
    // Nothing highlighted: the first entry is next, the memo shows its first line.
    void ResetLyricsHighlight();

    // ---- Open routes ----
    // Opens a file that the desktop names (its open-file event): any existing file is tried; a
    // name of no existing file is ignored.
    void DoOpenAudioFile(const QString& FileName);

    // ---- Controls ----
    QWidget* BaseLayout = nullptr;
    QWidget* PanelTop = nullptr;
    QWidget* PanelMiddle = nullptr;
    QWidget* PanelLeft = nullptr;
    QWidget* PanelRight = nullptr;
    QWidget* PanelBottom = nullptr;
    TFormButton* Btn_Play = nullptr;
    TFormButton* Btn_Stop = nullptr;
    TFormButton* Btn_Rew = nullptr;
    TFormButton* Btn_Frwd = nullptr;
    TFormButton* Btn_Rec = nullptr;
    QSlider* PosSlider = nullptr;
    QLabel* L_Position = nullptr;
    TLedIndicator* PlayLED = nullptr;
    TLedIndicator* RecLED = nullptr;
    QLabel* Img_Logo = nullptr;
    QLabel* L_Volume = nullptr;
    QWidget* PanelVolume = nullptr;
    QSlider* VolSlider = nullptr;
    TLyricsMemo* MyMemo = nullptr;

    TTagTimer* DisplayTimer = nullptr;
    TTagTimer* TransportTimer = nullptr;
    TTagTimer* UpdateFormStyle = nullptr;
    TTagTimer* AutoloadTimer = nullptr;

    // ---- Menus ----
    QMenu* MM_System = nullptr;
    QAction *MMS_About = nullptr, *MMS_Sep1 = nullptr, *MMS_Settings = nullptr, *MMS_Sep2 = nullptr,
            *MMS_Hide = nullptr, *MMS_HideOthers = nullptr, *MMS_Sep3 = nullptr, *MMS_Quit = nullptr;
    QMenu* MM_File = nullptr;
    QAction* MMF_Open = nullptr;
    QMenu* MMF_History = nullptr;
    QAction* MMF_HistoryItems[9] = {};  // MMF_History1 .. MMF_History9
    QAction *MMF_ID3Properties = nullptr, *MMF_Sep1 = nullptr, *MMF_SaveJKT = nullptr, *MMF_SaveLRC = nullptr,
            *MMF_SaveCantiro = nullptr, *MMF_Sep2 = nullptr, *MMF_MultiMode = nullptr, *MMF_Sep3 = nullptr;
    QMenu* MM_Text = nullptr;
    QAction *MMT_OpenTXT = nullptr, *MMT_OpenJKT = nullptr, *MMT_Sep1 = nullptr, *MMT_Edit = nullptr,
            *MMT_EditMTC = nullptr, *MMT_EditCancel = nullptr, *MMT_Sep2 = nullptr;
    QAction* MMT_LimitItems[5] = {};  // MMT_Limit20, 25, 30, 35, 40 (Tag = the length)
    QAction *MMT_Sep3 = nullptr, *MMT_Hyphenate = nullptr, *MMT_RemovePunctuation = nullptr,
            *MMT_UpperCase = nullptr, *MMT_Sep4 = nullptr, *MMT_TransposeChords = nullptr,
            *MMT_RemoveChords = nullptr, *MMT_InsertEmptyChordLines = nullptr, *MMT_Sep5 = nullptr,
            *MMT_Offset = nullptr;
    QMenu* MMS_Style = nullptr;
    QMenu* MMS_StylesLight = nullptr;
    QMenu* MMS_StylesDark = nullptr;
    QAction* MMS_StyleSep = nullptr;
    QMenu* MMS_StyleScale = nullptr;
    QAction* MMS_StyleScaleItems[4] = {};  // 50 %, 100 %, 150 %, 200 %
    QMenu* MM_Help = nullptr;
    QAction* MMH_OperatingManual = nullptr;

    QMenu* PM_Editor = nullptr;
    QAction *PME_Edit = nullptr, *PME_EditMTC = nullptr, *PME_EditCancel = nullptr, *PME_Sep = nullptr,
            *PME_Hyphenate = nullptr;
    QMenu* PM_Empty = nullptr;

    // The menu item of a menu entry by its specified name (tests and tools find items this way).
    QAction* MenuItem(const QString& Name) const;

    // ---- JKT files and timed lines: state ----
    // The file dialogs of "JKT laden" and "JKT speichern als ..."; Dlg_OpenJKT.FileName is the
    // file last chosen there, which the save dialog proposes.
    TFileDialogRequest Dlg_OpenJKT;
    TFileDialogRequest Dlg_SaveJKT;
    // The choices of the transpose dialog that loading and CheckForChords set.
    TTransposeSettings TransposeSettings;

public slots:
    // ---- Start-up timers ----
    void UpdateFormStyleTimer();
    void AutoloadTimerTimer();

    // ---- Menu handlers of the shell ----
    void MMS_AboutClick();
    void MMS_SettingsClick();
    void MMH_OperatingManualClick();

    // ---- Transport (audio) ----
    void Btn_PlayClick();
    void Btn_StopClick();
    void Btn_RecClick();
    void Btn_PlayMouseUp();
    void Btn_StopMouseUp();
    void Btn_RecMouseUp();
    void Btn_RewMouseDown();
    void Btn_FrwdMouseDown();
    void Btn_RewMouseUp();
    void Btn_FrwdMouseUp();
    void PosSliderChange();
    void PosSliderTracking();
    void PosSliderMouseDown();
    void PosSliderMouseUp();
    void TransportTimerTimer();
    void DisplayTimerTimer();
    void L_VolumeClick();
    void VolSliderChange();
    // The main window's keys (Key is the virtual-key code, 0 when the key acts by KeyChar); a key
    // that the window consumed comes back with Key 0. Every key of the main window reaches them
    // first, also while the memo has the focus.
    void FormKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
    void FormKeyUp(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
    // PosSlider's change and tracking handlers in place, or taken away while playing and winding.
    void AttachPosSliderHandlers();
    void DetachPosSliderHandlers();
    bool PosSliderHandlersAttached() const;
    // Every entry's time text from its time, and the save items (after Stop and the end of song).
    void RebuildTimeTextsAfterStop();
    // Recording: one press of the time-stamp key stamps the next sung entry with the heard position.
    void StampTimeKeyPress();

    // ---- JKT files and timed lines ----
    void MMF_SaveJKTClick();
    void MMT_OpenJKTClick();
    // Writes the entries as a JKT file (rebuilding every MTC); false, after a message, when the
    // file could not be written. An existing file is replaced only by a complete new one.
    bool SaveToJKT(const QString& JKTFileName);
    // Replaces the lyrics by a JKT file's. A file that cannot be read leaves them as they were and
    // says which file and which line.
    void LoadJKT(const QString& JKTFileName);
    // Turns timed lines (the companion JKT file or the lines of the own MP3 container) into the
    // entries and the display. False when a line's time is not readable: nothing is changed then,
    // and BadLine (when given) gets its 1-based number; the caller decides what follows.
    bool ReadTimedLyricLines(const QStringList& LyricList, int* BadLine = nullptr);
    // Asks the readers' questions in order; Yes changes the option for the running program only.
    void AskReaderQuestions(const QList<TReaderQuestion>& Questions);

    // Line classifiers, over the options' keyword lists and note names.
    TLineClassifier LineClassifier() const;
    bool IsBlankLine(const QString& TextString) const;
    bool ChordExists(const QString& Chord) const;
    int ExtChordExists(const QString& Chord) const;
    bool IsChordLine(const QString& TextString) const;
    int IsExtChordLine(const QString& TextString) const;
    bool IsChordLineText(const QString& TextString) const;
    bool IsInfoLine(const QString& TextString) const;
    // Sets LyricsHaveChords and presets the flat/sharp choice of the transpose dialog.
    void CheckForChords();

    // ---- Edit modes and recording ----
    // Plain-text edit mode: enters it, or parses the memo and commits the text when it is active.
    void MMT_EditClick();
    // Time-code edit mode: enters it, or parses the memo's time-code lines and commits them.
    void MMT_EditMTCClick();
    // Leaves either edit mode without parsing; the entries stay as they are.
    void MMT_EditCancelClick();
    // The menus of the time-code edit mode's editing state (also for text handed to its commit).
    void SetTimeCodeEditingMenus();

public:
    // The commit step of the time-code edit mode for text made elsewhere (the text operations):
    // puts Lines into the memo, enters the edit state and parses and commits them as if the user
    // had typed them. When a check stops it with a message, the user is left in the time-code edit
    // mode with the text (the caller sets the menus of that state). True when committed.
    bool CommitTimeCodeText(const QStringList& Lines);
    // Text import's way into the plain-text edit mode: Lines become the memo's text, to be
    // committed by leaving the mode (which cannot be cancelled: there is nothing to go back to).
    void EnterPlainTextEditWithText(const QStringList& Lines);

    // What an edit mode printed into the memo, and from which entries: leaving with that text
    // unchanged gives the same entries back and commits nothing.
    enum class TEditKind { None, PlainText, TimeCode };
    TEditKind EditPrintedKind = TEditKind::None;
    QStringList EditPrintedLines;
    AHyphens EditPrintedEntries;
    int EditPrintedElements = 0;
    // Told every progress marker of a leaving pass (tests break a pass at a chosen step with it).
    std::function<void(const QString&)> OnEditProgress;

public slots:

    // ---- Hyphenation ----
    void MMT_HyphenateClick();

    // ---- Opening audio files and text (open routes, reading MP3 lyrics, text import) ----
    void MMF_OpenClick();
    // The click of MMF_History1 .. MMF_History9; the item's Tag (its data) is the list index.
    void MMF_History1Click(QAction* Sender);
    void MMT_OpenTXTClick();

public:
    // Makes FileNameToPlay the current file: opens the stream, reads the tags and the lyrics (the
    // MP3 container, then the Lyrics3 lines, then the JKT file beside it), shows them or enters the
    // edit mode, and puts the file first in the recent-files list. A file that cannot be opened
    // leaves the previous lyrics, with no stream open, after a message.
    void OpenAudioFile(const QString& FileNameToPlay);
    // The drag operations of the main window: a drag with files is the window's own; the first
    // dropped file with an audio extension is opened 300 ms later by the autoload timer.
    void DragEnter(const QStringList& Files, const QPointF& Point);
    void DragOver(const QStringList& Files, const QPointF& Point, Qt::DropAction& Operation);
    void DragDrop(const QStringList& Files, const QPointF& Point);
    // The dialogs of "Datei öffnen" and "Text laden", and the save dialog of "MP3 speichern als
    // ...", whose file name an open presets (the companion JKT file, or empty).
    TFileDialogRequest Dlg_OpenAudio;
    TFileDialogRequest Dlg_LoadText;
    TFileDialogRequest Dlg_SaveCantiro;

public slots:

    // ---- Saving (LRC, MP3, ID3 properties, batch mode) ----
    void MMF_SaveLRCClick();
    void MMF_SaveCantiroClick();
    void MMF_ID3PropertiesClick();
    void MMF_MultiModeClick();

public:
    // The save dialog of LRC files (it proposes the file last chosen in Dlg_OpenAudio under its
    // own extension); Dlg_OpenAudio and Dlg_SaveCantiro stand with the open routes.
    TFileDialogRequest Dlg_SaveLRC;
    // Writes the entries as an LRC file (rebuilding every MTC); six entries or fewer write
    // nothing. An existing file is replaced only by a complete new one; a file that cannot be
    // written is reported in a message.
    void SaveToLRC(const QString& LRCFileName);
    // Writes the lyrics and tag texts into the MP3 file NewFileName: the open file itself
    // (its stream is closed meanwhile, then reopened at the slider's position and resumed), or
    // another file, which becomes a copy of the open one first. A tag that cannot be written is
    // reported and the rest saved. False, after a message, when the lyrics cannot be stored
    // (nothing is written then). Throws ECantiroSaveError, with the target left as it was, when
    // the file could not be written at all.
    bool SaveToCantiro(const QString& NewFileName);
    // The same for a song without lyrics: the tag texts alone, or no tags when the ID3 dialog's
    // texts are all empty. Another existing file keeps its audio and gets new tags.
    void SaveTagsToCantiro(const QString& NewFileName);
    // The tag mirrors as one value, and back.
    TTagMirrors TagMirrors() const;
    void SetTagMirrors(const TTagMirrors& Mirrors);

public slots:

    // ---- Text operations (transposition, line length, chord lines, offset) ----
    // Opens the transpose dialog, or brings it to the front.
    void MMT_TransposeChordsClick();
    // The line-length limit of the clicked item (its Tag: 20, 25, 30, 35 or 40 characters).
    void MMT_Limit20Click(QAction* Sender);
    void MMT_RemovePunctuationClick();
    void MMT_UpperCaseClick();
    void MMT_InsertEmptyChordLinesClick();
    void MMT_RemoveChordsClick();
    // Opens the lyrics offset dialog at offset 0 and range +/-1000 ms.
    void MMT_OffsetClick();

public:
    // The chord line TextString moved by HalbTon semitones in place, spelled as the transpose
    // dialog chooses: with English note names, and with German ones (H for B, B for Bb).
    void HyphenTranspose(QString& TextString, qint16 HalbTon);
    void HyphenTransposeDE(QString& TextString, qint16 HalbTon);
    // New lyrics are shown untransposed: the spin box goes back to 0 without the transpose
    // dialog's change handler running.
    void ResetTransposition();

public slots:

    // ---- Shell (options, styles and scale, closing, about box, manual, mode switch) ----
    // Size limits of the main window (500 x 300 at least).
    void FormResize();
    void UpdateMinimumSize();
    void MMS_HideClick();
    void MMS_HideOthersClick();
    // Closes the main window the way its close button does: one question, then the positions.
    void MMS_QuitClick();
    // False when the close question was asked and answered No.
    bool FormCloseQuery();
    // Writes the window positions and stops playback.
    void FormClose();
    void WriteWindowGeometry();

    // Gives the main window the style book of StyleIndex (none for a number without a style),
    // then the main window's book to the six dialogs.
    void SetStyle();
    // Scales the content of BaseLayout by ScaleIndex and checks its scale item.
    void SetScale();
    void ResetStylesMark();
    // The four scale items share this handler; the item's Tag (0..3) is the scale.
    void MMS_StyleScale100Click(QAction* Sender);
    void MMS_StyleAirClick();
    void MMS_StyleAmakritsClick();
    void MMS_StyleAquaGraphiteClick();
    void MMS_StyleAquaSlateClick();
    void MMS_StyleBlackPearlClick();
    void MMS_StyleBlendClick();
    void MMS_StyleClearDayClick();
    void MMS_StyleCopperClick();
    void MMS_StyleCopperDarkClick();
    void MMS_StyleCoralCrystalClick();
    void MMS_StyleCoralDarkClick();
    void MMS_StyleDarkClick();
    void MMS_StyleDiamondClick();
    void MMS_StyleEmeraldCrystalClick();
    void MMS_StyleEmeraldDarkClick();
    void MMS_StyleGoldenClick();
    void MMS_StyleJetClick();
    void MMS_StyleLightClick();
    void MMS_StyleMadiDarkClick();
    void MMS_StyleMalibuClick();
    void MMS_StyleRadiantClick();
    void MMS_StyleRubyClick();
    void MMS_StyleSterlingClick();
    void MMS_StyleTransparentClick();
    void MMS_StyleVaporClick();
    void MMS_StyleWedgewoodClick();
    void MMS_StyleWhiteSmokeClick();
    void MMS_StyleWhiteTextureClick();
    void MMS_StyleOxfordBlueClick();
    void MMS_StylePattBlueClick();

    // After a switch of LineMode with lyrics loaded: joins syllables into line entries and says
    // so, or tells the user that line-wise lyrics need hyphenating and synchronising again.
    void ConvertHyphensToLines();
    void ConvertLinesToHyphens();
    // The Text menu items that depend on the mode, within what the current edit state allows.
    void SetModeMenuItems();
    // Restarts the audio library on another output device and reopens the open file at the
    // position of the slider.
    void SwitchAudioDevice(int DeviceID);

public:
    // The style menu items by style number (the style without an item is missing).
    QMap<int, QAction*> StyleMenuItems;
    // The style book the main window shows; nullptr before the first one.
    class TStyleBook* StyleBook = nullptr;

public slots:

protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateTimers();
    void SetEnglishCaptions();
    void FillHistoryMenu();
    void ApplyHighlight(const struct TLyricsHighlight& Highlight);

    // Steps of OpenAudioFile.
    void ReadMp3TagLyrics(const QString& FileName);
    void ShowLyrics3Lines(const QStringList& Lines, bool LyricsSynchro);
    void ReadCompanionJKTFile(const QString& AudioFile);
    void ReleaseCurrentStream();

    // Each area connects its own controls and menu items.
    void ConnectTransportHandlers();
    void ConnectLyricsFileHandlers();
    void ConnectEditHandlers();
    void ConnectHyphenationHandlers();
    void ConnectOpenHandlers();
    void ConnectSaveHandlers();
    void ConnectTextOperationHandlers();
    void ConnectShellHandlers();

    // Saving into the MP3 file: closes the open stream while the file written is the open one.
    TCantiroFileResult WriteCantiroFileAside(bool TargetIsOpenFile, const QString& CopyFrom, const QString& Target,
                                             const TCantiroFileContent& Content);
    void ReportCantiroFileResult(const TCantiroFileResult& Result, const QString& Target);
};
