// The text operations on the lyrics (Text menu): transposition, the line-length limit, upper case,
// punctuation removal, empty chord lines, chord removal and the offset. The rewriting lives in
// lyrics/TextOperations and lyrics/ChordTransposition; the operations that change the entries'
// structure hand their result to the time-code edit mode's commit, which checks it and builds the
// new entries. When that commit stops with a message the user stays in the time-code edit mode
// with the generated text, to correct it or to cancel.
#include "app/AudioPlayer.h"
#include "app/EditTransposeForm.h"
#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/LyricsOffsetForm.h"
#include "app/MainForm.h"
#include "lyrics/ChordTransposition.h"
#include "lyrics/TextOperations.h"

namespace {

int PlayPosition() { return AudioPlayer ? AudioPlayer->TimePosition : 0; }

QString Caption(const TMainForm& f, const char* German, const char* English) {
    return QString::fromUtf8(f.GermanLang ? German : English);
}

// The menus while a text operation's result waits for its commit. Items not named keep their state.
void SetMenusForTextOperationCommit(TMainForm& f, bool DisableLimitItems) {
    const QString edit = Caption(f, "Bearbeiten", "Edit Text");
    for (QAction* a : {f.MMT_Edit, f.PME_Edit}) {
        a->setText(edit);
        a->setEnabled(false);
    }
    const QString exitEdit = Caption(f, "Bearbeiten mit Zeitstempel beenden", "Exit Edit with time stamps");
    for (QAction* a : {f.MMT_EditMTC, f.PME_EditMTC}) {
        a->setText(exitEdit);
        a->setEnabled(true);
    }
    f.MMT_EditCancel->setEnabled(true);
    f.PME_EditCancel->setEnabled(true);
    for (QAction* a : {f.MMT_RemovePunctuation, f.MMT_Hyphenate, f.PME_Hyphenate, f.MMT_OpenJKT, f.MMT_OpenTXT,
                       f.MMT_Offset, f.MMT_TransposeChords, f.MMT_RemoveChords, f.MMT_InsertEmptyChordLines})
        a->setEnabled(false);
    if (DisableLimitItems)
        for (QAction* a : f.MMT_LimitItems) a->setEnabled(false);
}

TChordSpelling Spelling(const TTransposeSettings& s) {
    TChordSpelling sp;
    sp.FlatChords = s.FlatChords;
    sp.SharpChords = s.SharpChords;
    return sp;
}

}  // namespace

void TMainForm::ConnectTextOperationHandlers() {
    connect(MMT_TransposeChords, &QAction::triggered, this, &TMainForm::MMT_TransposeChordsClick);
    for (QAction* item : MMT_LimitItems)
        connect(item, &QAction::triggered, this, [this, item] { MMT_Limit20Click(item); });
    connect(MMT_RemovePunctuation, &QAction::triggered, this, &TMainForm::MMT_RemovePunctuationClick);
    connect(MMT_UpperCase, &QAction::triggered, this, &TMainForm::MMT_UpperCaseClick);
    connect(MMT_InsertEmptyChordLines, &QAction::triggered, this, &TMainForm::MMT_InsertEmptyChordLinesClick);
    connect(MMT_RemoveChords, &QAction::triggered, this, &TMainForm::MMT_RemoveChordsClick);
    connect(MMT_Offset, &QAction::triggered, this, &TMainForm::MMT_OffsetClick);
}

void TMainForm::HyphenTranspose(QString& TextString, qint16 HalbTon) {
    TLineClassifier c = LineClassifier();
    c.UseGermanChords = false;
    TextString = TransposeChordLine(TextString, HalbTon, Spelling(TransposeSettings), c);
}

void TMainForm::HyphenTransposeDE(QString& TextString, qint16 HalbTon) {
    TLineClassifier c = LineClassifier();
    c.UseGermanChords = true;
    TextString = TransposeChordLine(TextString, HalbTon, Spelling(TransposeSettings), c);
}

void TMainForm::ResetTransposition() {
    PrevTranspose = 0;
    TransposeSettings.Transpose_Spin = 0;
    TransposeSettings.NotifyChanged();
}

void TMainForm::MMT_TransposeChordsClick() {
    if (!EditTransposeForm->isVisible()) EditTransposeForm->show();
    EditTransposeForm->raise();
    EditTransposeForm->activateWindow();
}

// The operations below work on syllables or lines that exist; without entries, or while an edit
// mode holds the memo, they leave everything as it is.

void TMainForm::MMT_Limit20Click(QAction* Sender) {
    RunGuarded(GermanLang, [&] {
        if (EditingText || LineMode || HyphenArrayElements <= 0 || !Sender) return;
        const QStringList lines =
            LineLengthLimitText(HyphenArray, HyphenArrayElements, Sender->data().toInt(), LineClassifier());
        SetMenusForTextOperationCommit(*this, false);
        CommitTimeCodeText(lines);
    });
}

void TMainForm::MMT_RemovePunctuationClick() {
    RunGuarded(GermanLang, [&] {
        if (EditingText || HyphenArrayElements <= 0) return;
        const QStringList lines = PunctuationRemovalText(HyphenArray, HyphenArrayElements, LineMode, LineClassifier());
        SetMenusForTextOperationCommit(*this, true);
        CommitTimeCodeText(lines);
    });
}

void TMainForm::MMT_UpperCaseClick() {
    RunGuarded(GermanLang, [&] {
        if (EditingText || HyphenArrayElements <= 0) return;
        UpperCaseEntries(HyphenArray, HyphenArrayBackup, HyphenArrayElements, LineClassifier());
        // Rebuilt in full: a title in full upper case may change its length ("ß" becomes "SS"),
        // and the highlight needs the new line offsets.
        RebuildLyricsDisplay();
        SelectHyphenAtPosition(PlayPosition());
    });
}

void TMainForm::MMT_InsertEmptyChordLinesClick() {
    RunGuarded(GermanLang, [&] {
        if (EditingText || !LineMode || HyphenArrayElements <= 0) return;
        if (AskBeforeInsertingEmptyChordLines(HyphenArrayBackup, HyphenArrayElements, LyricsHaveChords) &&
            !Dialogs().AskYesNo(InsertEmptyChordLinesQuestion(GermanLang)))
            return;
        const QStringList lines = EmptyChordLinesText(HyphenArray, HyphenArrayElements, TitleArtistInText);
        SetMenusForTextOperationCommit(*this, true);
        CommitTimeCodeText(lines);
    });
}

void TMainForm::MMT_RemoveChordsClick() {
    RunGuarded(GermanLang, [&] {
        if (EditingText || HyphenArrayElements <= 0) return;
        const QStringList lines = ChordRemovalText(HyphenArray, HyphenArrayElements, LineMode, LineClassifier());
        SetTimeCodeEditingMenus();
        CommitTimeCodeText(lines);
    });
}

void TMainForm::MMT_OffsetClick() {
    RunGuarded(GermanLang, [&] {
        LyricsOffsetForm->ResetOffset();
        LyricsOffsetForm->show();
        LyricsOffsetForm->raise();
        LyricsOffsetForm->activateWindow();
    });
}
