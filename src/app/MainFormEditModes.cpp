// The main window's two edit modes (Text menu "Bearbeiten", "Bearbeiten mit Zeitstempel",
// "Bearbeitung abbrechen" and the same items of the memo's popup menu). The parsing lives in
// lyrics/PlainTextEdit and lyrics/TimeCodeEdit; these handlers move text between the memo and
// those functions, commit the result and set the menus.
#include <utility>

#include "app/AudioPlayer.h"
#include "app/GuardedSlot.h"
#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "lyrics/ChordTransposition.h"
#include "lyrics/PlainTextEdit.h"
#include "lyrics/TimeCodeEdit.h"

namespace {

// Each helper returns 0 when no player object exists, so the parsers get a song length of 0 and
// the selection goes to position 0.
int SongLength() { return AudioPlayer ? AudioPlayer->SongLength : 0; }
int PlayPosition() { return AudioPlayer ? AudioPlayer->TimePosition : 0; }

// Both literals are read as UTF-8, so German umlauts in a caption come out correctly.
QString Caption(const TMainForm& f, const char* German, const char* English) {
    return QString::fromUtf8(f.GermanLang ? German : English);
}

void SetItem(QAction* Item, bool Enabled) { Item->setEnabled(Enabled); }
// The two-argument overload leaves the caption as it is; this one also replaces the caption, for
// the items whose wording depends on the mode.
void SetItem(QAction* Item, const QString& Text, bool Enabled) {
    Item->setText(Text);
    Item->setEnabled(Enabled);
}

void SetLimitItems(TMainForm& f, bool Enabled) {
    for (QAction* a : f.MMT_LimitItems) a->setEnabled(Enabled);
}

// The menus while the plain-text edit mode is active.
void SetMenusPlainTextEditing(TMainForm& f) {
    // No save item works while a mode is active; SetMenusIdle turns them back on when the mode is
    // left.
    for (QAction* a : {f.MMF_SaveJKT, f.MMF_SaveLRC, f.MMF_SaveCantiro}) SetItem(a, false);
    const QString exitEdit = Caption(f, "Bearbeitung beenden", "Exit Edit-Mode");
    // The Edit item becomes the exit item of this mode, which is why MMT_EditClick chooses between
    // entering and leaving by EditingText alone.
    SetItem(f.MMT_Edit, exitEdit, true);
    SetItem(f.PME_Edit, exitEdit, true);
    const QString editMTC = Caption(f, "Bearbeiten mit Zeitstempel", "Edit with time stamps");
    // The time-stamp item keeps its idle caption but is disabled, so the other mode cannot be
    // entered while this one is active.
    SetItem(f.MMT_EditMTC, editMTC, false);
    SetItem(f.PME_EditMTC, editMTC, false);
    SetItem(f.MMT_EditCancel, true);
    SetItem(f.PME_EditCancel, true);
    // Hyphenation is offered only in syllable mode, that is while LineMode is false.
    SetItem(f.MMT_Hyphenate, !f.LineMode);
    SetItem(f.PME_Hyphenate, !f.LineMode);
    // Loading a JKT or TXT file stays possible in this mode; the time-code mode disables both.
    SetItem(f.MMT_OpenJKT, true);
    SetItem(f.MMT_OpenTXT, true);
    for (QAction* a : {f.MMT_RemovePunctuation, f.MMT_Offset, f.MMT_UpperCase, f.MMT_TransposeChords,
                       f.MMT_RemoveChords, f.MMT_InsertEmptyChordLines})
        SetItem(a, false);
    SetLimitItems(f, false);
}

// The menus while the time-code edit mode is active.
void SetMenusTimeCodeEditing(TMainForm& f) {
    for (QAction* a : {f.MMF_SaveJKT, f.MMF_SaveLRC, f.MMF_SaveCantiro}) SetItem(a, false);
    const QString edit = Caption(f, "Bearbeiten", "Edit Text");
    // The plain-text item goes back to its idle caption but is disabled while time codes are
    // edited.
    SetItem(f.MMT_Edit, edit, false);
    SetItem(f.PME_Edit, edit, false);
    // The main menu's German caption is spelled as the program has always shown it.
    SetItem(f.MMT_EditMTC, Caption(f, "Bearbeitung mit Zeistempel beenden", "Exit Edit with time stamps"), true);
    SetItem(f.PME_EditMTC, Caption(f, "Bearbeitung mit Zeitstempel beenden", "Exit Edit with time stamps"), true);
    SetItem(f.MMT_EditCancel, true);
    SetItem(f.PME_EditCancel, true);
    SetItem(f.MMT_Hyphenate, false);
    SetItem(f.PME_Hyphenate, false);
    for (QAction* a : {f.MMT_RemovePunctuation, f.MMT_OpenJKT, f.MMT_OpenTXT, f.MMT_Offset, f.MMT_UpperCase,
                       f.MMT_TransposeChords, f.MMT_RemoveChords, f.MMT_InsertEmptyChordLines})
        SetItem(a, false);
    SetLimitItems(f, false);
}

// The menus after either edit mode was left, by a commit or by cancelling.
void SetMenusIdle(TMainForm& f) {
    SetItem(f.MMF_SaveJKT, true);
    SetItem(f.MMF_SaveLRC, true);
    // The comparison is exact and case-sensitive, so an extension of ".MP3" leaves the Cantiro
    // save disabled.
    SetItem(f.MMF_SaveCantiro, f.AudioFileExt == QLatin1String(".mp3"));
    const QString edit = Caption(f, "Bearbeiten", "Edit Text");
    SetItem(f.MMT_Edit, edit, true);
    SetItem(f.PME_Edit, edit, true);
    const QString editMTC = Caption(f, "Bearbeiten mit Zeitstempel", "Edit with time stamps");
    SetItem(f.MMT_EditMTC, editMTC, true);
    SetItem(f.PME_EditMTC, editMTC, true);
    SetItem(f.MMT_EditCancel, false);
    SetItem(f.PME_EditCancel, false);
    SetItem(f.MMT_Hyphenate, false);
    SetItem(f.PME_Hyphenate, false);
    for (QAction* a : {f.MMT_RemovePunctuation, f.MMT_OpenJKT, f.MMT_OpenTXT, f.MMT_Offset, f.MMT_UpperCase})
        SetItem(a, true);
    // The limit items depend on syllable mode and the empty-chord-line item on line mode, so
    // exactly one of the two groups is enabled.
    SetLimitItems(f, !f.LineMode);
    // LyricsHaveChords is the value last set by CheckForChords, for example through CommitEntries.
    SetItem(f.MMT_TransposeChords, f.LyricsHaveChords);
    SetItem(f.MMT_RemoveChords, f.LyricsHaveChords);
    SetItem(f.MMT_InsertEmptyChordLines, f.LineMode);
}

// Built fresh on each call, so a LineMode or keyword list changed in the options reaches the next
// print or parse.
TPlainTextOptions PlainTextOptions(const TMainForm& f) {
    TPlainTextOptions o;
    o.LineMode = f.LineMode;
    o.TitleArtistInText = f.TitleArtistInText;
    o.Classifier = f.LineClassifier();
    return o;
}

// Unlike the plain-text options, these also carry the language and the song length, which is 0
// without a player.
TTimeCodeOptions TimeCodeOptions(const TMainForm& f) {
    TTimeCodeOptions o;
    o.LineMode = f.LineMode;
    o.TitleArtistInText = f.TitleArtistInText;
    o.GermanLang = f.GermanLang;
    o.SongLength = SongLength();
    o.Classifier = f.LineClassifier();
    return o;
}

// With the kind set to None and no elements, PrintedTextUnchanged returns false, so the next leave
// parses the memo.
void ForgetPrintedText(TMainForm& f) {
    f.EditPrintedKind = TMainForm::TEditKind::None;
    f.EditPrintedLines.clear();
    f.EditPrintedEntries.clear();
    f.EditPrintedElements = 0;
}

// The snapshot lets a leave skip parsing when the user changed nothing since the mode printed the
// entries.
void RememberPrintedText(TMainForm& f, TMainForm::TEditKind Kind) {
    f.EditPrintedKind = Kind;
    f.EditPrintedLines = f.MyMemo->Lines();
    f.EditPrintedEntries = f.HyphenArray;  // shared until one of them changes
    f.EditPrintedElements = f.HyphenArrayElements;
}

// The memo still holds what the mode printed, for the entries that are still there.
bool PrintedTextUnchanged(const TMainForm& f, TMainForm::TEditKind Kind, const QStringList& MemoLines) {
    // A snapshot from the other mode, or one with no entries, never counts as unchanged; empty
    // lyrics are therefore always parsed.
    if (f.EditPrintedKind != Kind || f.EditPrintedElements <= 0) return false;
    if (f.HyphenArrayElements != f.EditPrintedElements || MemoLines != f.EditPrintedLines) return false;
    const AHyphens& a = f.HyphenArray;
    const AHyphens& b = f.EditPrintedEntries;
    // When both arrays share one buffer, no entry can have changed since the snapshot, so the
    // per-entry comparison is skipped.
    if (a.constData() == b.constData()) return true;
    // This guards the indexing below when either array holds fewer items than HyphenArrayElements.
    if (a.size() < f.HyphenArrayElements || b.size() < f.HyphenArrayElements) return false;
    // Only Text and TimePosition of the counted entries are compared; other fields and the entries
    // past the count are not.
    for (int i = 0; i < f.HyphenArrayElements; ++i)
        if (a[i].Text != b[i].Text || a[i].TimePosition != b[i].TimePosition) return false;
    return true;
}

// Replaces the lyrics by the parsed entries (Elements of them and the sentinel).
void CommitEntries(TMainForm& f, AHyphens Entries, int Elements) {
    // The backup has to be taken before Entries is moved into HyphenArray, because the moved-from
    // vector can no longer be read.
    f.HyphenArrayBackup = UntransposedBackup(Entries, Elements);
    f.HyphenArray = std::move(Entries);
    f.HyphenArrayElements = Elements;
    // The flag is cleared so that CheckForChords sets it from the new entries alone; the two chord
    // items then read the fresh value.
    f.LyricsHaveChords = false;
    f.CheckForChords();
    f.ResetTransposition();
    f.MMT_TransposeChords->setEnabled(f.LyricsHaveChords);
    f.MMT_RemoveChords->setEnabled(f.LyricsHaveChords);
}

// Leaves the edit state and shows the entries.
void FinishEditing(TMainForm& f, TEditProgress* Progress = nullptr) {
    // The edit state and the read-only memo are set before the display is rebuilt, and the
    // snapshot is dropped last.
    f.EditingText = false;
    f.MyMemo->SetEditable(false);
    // Progress markers are set only when the time-code commit passes its progress object, so a
    // failure while rebuilding the display is reported with "4f" or "4g".
    if (Progress) Progress->Set("4f");
    f.RebuildLyricsDisplay();
    f.SelectHyphenAtPosition(PlayPosition());
    if (Progress) Progress->Set("4g");
    SetMenusIdle(f);
    ForgetPrintedText(f);
}

// The edit mode stays active with the user's text after a failure.
void StayInEditMode(TMainForm& f, const QStringList& Lines) {
    // Restores the lines the leave began with, undoing trimming or rewriting, and reopens the
    // memo; the mode's menus stay as they were.
    f.MyMemo->SetLines(Lines);
    f.EditingText = true;
    f.MyMemo->SetEditable(true);
}

void ShowMemoLines(TMainForm& f, const QStringList& Lines) {
    // Setting the text moves the caret; leave the user's position alone when nothing changed.
    if (f.MyMemo->Lines() != Lines) f.MyMemo->SetLines(Lines);
}

void EnterPlainTextEdit(TMainForm& f) {
    // The plain-text printer yields one string for SetText, while the time-code printer yields
    // lines for SetLines.
    f.MyMemo->SetText(PrintPlainText(f.HyphenArray, f.HyphenArrayElements, PlainTextOptions(f)));
    f.MyMemo->SetEditable(true);
    // The view scrolls to the top and the caret moves to the start of the printed text.
    f.MyMemo->SetFirstVisibleLine(0);
    f.MyMemo->SetSelection(0, 0);
    SetMenusPlainTextEditing(f);
    f.EditingText = true;
    // The snapshot is taken last, once the memo holds exactly the printed text.
    RememberPrintedText(f, TMainForm::TEditKind::PlainText);
}

void LeavePlainTextEdit(TMainForm& f) {
    // The untrimmed lines are kept so that StayInEditMode can put them back after an exception.
    const QStringList original = f.MyMemo->Lines();
    // Unchanged text leaves the mode without parsing and without replacing the entries.
    if (PrintedTextUnchanged(f, TMainForm::TEditKind::PlainText, original)) {
        FinishEditing(f);
        return;
    }
    // Each Set records a step name; after an exception, Marker() tells the failure message which
    // step was reached.
    TEditProgress progress(f.OnEditProgress);
    try {
        progress.Set("0");
        // The trimmed lines are shown before the checks, so the user sees them even when a check
        // below ends the leave.
        const QStringList lines = RemoveBlankLinesAtEnds(original);
        ShowMemoLines(f, lines);
        progress.Set("1a");
        // With too few lines the mode stays active with EditingText still true, and nothing is
        // committed.
        if (lines.size() < MinimumEditLines(f.TitleArtistInText)) {
            Dialogs().ShowMessage(PlainTextTooLittleMessage(f.TitleArtistInText, f.GermanLang));
            return;
        }
        // The flag is cleared before asking, so the question is not repeated after either answer;
        // a "No" keeps the mode active.
        if (f.QuerryForRules && f.TitleArtistInText) {
            f.QuerryForRules = false;  // asked once per imported text
            if (!Dialogs().AskYesNo(PlainTextRulesQuestion(f.GermanLang))) return;
        }
        TPlainTextResult r =
            ParsePlainText(lines, PlainTextOptions(f), f.HyphenArray, f.HyphenArrayElements, SongLength(), progress);
        // The entries are replaced only when the parser reports a change, but the mode is left in
        // either case.
        if (r.Changed) CommitEntries(f, std::move(r.Entries), r.Elements);
        FinishEditing(f);
    } catch (...) {
        Dialogs().ShowMessage(PlainTextFailureMessage(progress.Marker(), f.GermanLang), TMsgDlgType::Error);
        StayInEditMode(f, original);
    }
}

void EnterTimeCodeEdit(TMainForm& f) {
    f.MyMemo->SetLines(PrintTimeCodeText(f.HyphenArray, f.HyphenArrayElements, TimeCodeOptions(f)));
    f.MyMemo->SetEditable(true);
    f.MyMemo->SetFirstVisibleLine(0);
    f.MyMemo->SetSelection(0, 0);
    SetMenusTimeCodeEditing(f);
    f.EditingText = true;
    RememberPrintedText(f, TMainForm::TEditKind::TimeCode);
}

// Parses the time-code lines and commits them; Lines is what the memo held when leaving began.
bool CommitTimeCodeLines(TMainForm& f, const QStringList& Lines) {
    TEditProgress progress(f.OnEditProgress);
    try {
        TTimeCodeResult r = ParseTimeCodeText(Lines, TimeCodeOptions(f), progress);
        // For any outcome other than Parsed, the memo shows the parser's MemoLines and its
        // message, and the mode stays active.
        if (r.Outcome != TTimeCodeResult::Parsed) {
            ShowMemoLines(f, r.MemoLines);
            Dialogs().ShowMessage(r.Message);
            return false;
        }
        // The markers "4d" and "4e" bracket the commit, so an exception there is reported with the
        // step that failed.
        progress.Set("4d");
        CommitEntries(f, std::move(r.Entries), r.Elements);
        progress.Set("4e");
        FinishEditing(f, &progress);
        return true;
    } catch (...) {
        Dialogs().ShowMessage(TimeCodeFailureMessage(progress.Marker(), f.GermanLang), TMsgDlgType::Error);
        StayInEditMode(f, Lines);
        return false;
    }
}

}  // namespace

// The main-menu and popup items share one slot each, so both menus behave the same way.
void TMainForm::ConnectEditHandlers() {
    connect(MMT_Edit, &QAction::triggered, this, &TMainForm::MMT_EditClick);
    connect(PME_Edit, &QAction::triggered, this, &TMainForm::MMT_EditClick);
    connect(MMT_EditMTC, &QAction::triggered, this, &TMainForm::MMT_EditMTCClick);
    connect(PME_EditMTC, &QAction::triggered, this, &TMainForm::MMT_EditMTCClick);
    connect(MMT_EditCancel, &QAction::triggered, this, &TMainForm::MMT_EditCancelClick);
    connect(PME_EditCancel, &QAction::triggered, this, &TMainForm::MMT_EditCancelClick);
}

// One item both enters and leaves plain-text editing, chosen by EditingText.
void TMainForm::MMT_EditClick() {
    RunGuarded(GermanLang, [this] {
        if (!EditingText)
            EnterPlainTextEdit(*this);
        else
            LeavePlainTextEdit(*this);
    });
}

void TMainForm::MMT_EditMTCClick() {
    RunGuarded(GermanLang, [this] {
        if (!EditingText) {
            EnterTimeCodeEdit(*this);
            return;
        }
        const QStringList lines = MyMemo->Lines();
        // The unchanged check only matches a time-code snapshot; anything else is parsed and
        // committed.
        if (PrintedTextUnchanged(*this, TEditKind::TimeCode, lines))
            FinishEditing(*this);
        else
            CommitTimeCodeLines(*this, lines);
    });
}

// Commits given time-code lines outside the menus. The snapshot is cleared so the lines are always
// parsed, and the memo and edit state are set first so that a failure leaves the user editing
// them.
bool TMainForm::CommitTimeCodeText(const QStringList& Lines) {
    bool committed = false;
    RunGuarded(GermanLang, [&] {
        ForgetPrintedText(*this);
        MyMemo->SetLines(Lines);
        EditingText = true;
        MyMemo->SetEditable(true);
        committed = CommitTimeCodeLines(*this, Lines);
    });
    // This stays false unless CommitTimeCodeLines returned true inside the guarded call.
    return committed;
}

// Lets code outside this file set the time-code menus, which CommitTimeCodeText does not do.
void TMainForm::SetTimeCodeEditingMenus() { SetMenusTimeCodeEditing(*this); }

void TMainForm::EnterPlainTextEditWithText(const QStringList& Lines) {
    // This overrides the enabling in SetMenusPlainTextEditing just above, so this edit can only be
    // left through the Edit item, which parses the memo.
    ForgetPrintedText(*this);  // the memo holds no printed entries: leaving parses it
    MyMemo->SetLines(Lines);
    MyMemo->SetEditable(true);
    MyMemo->SetFirstVisibleLine(0);
    MyMemo->SetSelection(0, 0);
    MyMemo->setProperty("PopupMenu", QVariant::fromValue(PM_Editor));
    SetMenusPlainTextEditing(*this);
    SetItem(MMT_EditCancel, false);
    SetItem(PME_EditCancel, false);
    EditingText = true;
}

// Cancelling keeps HyphenArray untouched and discards the memo text; when not editing, nothing
// happens.
void TMainForm::MMT_EditCancelClick() {
    RunGuarded(GermanLang, [this] {
        if (!EditingText) return;
        EditingText = false;
        MyMemo->SetEditable(false);
        // The display the user saw before editing, rebuilt from the unchanged entries.
        if (HyphenArrayElements > 0)
            RebuildLyricsDisplay();
        else
            MyMemo->SetText(QString());
        SelectHyphenAtPosition(PlayPosition());
        SetMenusIdle(*this);
        ForgetPrintedText(*this);
    });
}
