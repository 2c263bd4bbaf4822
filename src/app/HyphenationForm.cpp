/*
 * Builds the hyphenation dialog and runs the hyphenation on OK. OK loads the chosen language's
 * pattern file, hyphenates the memo's lines with chord and information lines kept whole, frees the
 * patterns, and writes back only the lines that changed. Tag marks the dialog as open:
 * MMT_HyphenateClick sets it and refuses a second opening, closeEvent clears it, and the memo's
 * event filter closes the open dialog once the memo turns read-only.
 */
#include "app/HyphenationForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <exception>

#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "lyrics/Hyphenation.h"
#include "platform/Dialogs.h"

namespace {

// Every radio button gets the same size and left edge; only Top differs, 20 px apart inside the
// group box.
QRadioButton* AddRadio(QWidget* Parent, const char* Name, const QString& Caption, int Top) {
    auto* b = new QRadioButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setGeometry(12, Top, 104, 19);
    return b;
}

// Writes the lines that changed back into the memo, one block at a time, so the view stays where
// the user had it.
void WriteBackLines(TLyricsMemo* Memo, const QStringList& Before, const QStringList& After) {
    QTextCursor cursor(Memo->document());
    // Groups every replacement into one edit of the document.
    cursor.beginEditBlock();
    // Only indices present in both lists are compared; lines beyond the shorter list are left as
    // they are.
    for (qsizetype i = 0; i < After.size() && i < Before.size(); ++i) {
        if (After[i] == Before[i]) continue;
        const QTextBlock block = Memo->document()->findBlockByNumber(static_cast<int>(i));
        cursor.setPosition(block.position());
        // A block's length counts its separator, so minus one selects just the line's text; for
        // "abc" at position p that is p to p+3, and insertText replaces it.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(After[i]);
    }
    cursor.endEditBlock();
}

}  // namespace

THyphenationForm::THyphenationForm() : TDialogForm("HyphenationForm", QStringLiteral("Silbentrennung")) {
    // Chord and information lines stay whole, exactly as the edit mode will read them: a hyphen
    // would turn "Refrain:" into a lyric line and break chord names apart.
    KeepLineWhole = [](const QString& Line) {
        // Any positive result of IsExtChordLine counts as a chord line; without a main window no
        // line is kept whole.
        return MainForm && (MainForm->IsExtChordLine(Line) > 0 || MainForm->IsInfoLine(Line));
    };
    setFixedSize(240, 132);
    GB_Language = new QGroupBox(QStringLiteral(" Sprache "), this);
    GB_Language->setObjectName(QStringLiteral("GB_Language"));
    GB_Language->setGeometry(8, 2, 124, 126);
    RB_German = AddRadio(GB_Language, "RB_German", QStringLiteral("Deutsch"), 20);
    RB_English = AddRadio(GB_Language, "RB_English", QStringLiteral("Englisch"), 40);
    RB_French = AddRadio(GB_Language, "RB_French", QStringLiteral("Franzözisch"), 60);
    RB_Italien = AddRadio(GB_Language, "RB_Italien", QStringLiteral("Italienisch"), 80);
    RB_Spanish = AddRadio(GB_Language, "RB_Spanish", QStringLiteral("Spanisch"), 100);
    CB_RemoveUnderscores = new QCheckBox(QStringLiteral("'_' entfernen"), this);
    CB_RemoveUnderscores->setObjectName(QStringLiteral("CB_RemoveUnderscores"));
    CB_RemoveUnderscores->setGeometry(140, 12, 96, 20);
    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(140, 62, 92, 28);
    Btn_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(140, 96, 92, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &THyphenationForm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &THyphenationForm::Btn_CancelClick);
}

void THyphenationForm::FormCreate() {
    if (MainForm && !MainForm->GermanLang) {
        setWindowTitle(QStringLiteral("Hyphenate"));
        GB_Language->setTitle(QStringLiteral("Language"));
        RB_German->setText(QStringLiteral("german"));
        RB_English->setText(QStringLiteral("english"));
        RB_French->setText(QStringLiteral("french"));
        RB_Italien->setText(QStringLiteral("italian"));
        RB_Spanish->setText(QStringLiteral("spanish"));
        Btn_Cancel->setText(QStringLiteral("Cancel"));
        // In English the German and English buttons swap places, so English comes first at the
        // top.
        const QRect german = RB_German->geometry();
        RB_German->setGeometry(RB_English->geometry());
        RB_English->setGeometry(german);
    }
    // Leaving the edit mode makes the memo read-only again: the dialog, which only works on the
    // edit mode's text, closes with it.
    if (MainForm) MainForm->MyMemo->installEventFilter(this);
}

// The :: prefix calls the free function, not this member.
bool THyphenationForm::LineIsBlank(const QString& TextString) const { return ::LineIsBlank(TextString); }

// The radio buttons share one group box, so at most one is checked; the order of the tests does
// not matter.
QString THyphenationForm::ChosenPatternFile() const {
    if (RB_English->isChecked()) return QStringLiteral("Lang_eng.hyp");
    if (RB_French->isChecked()) return QStringLiteral("Lang_fre.hyp");
    if (RB_German->isChecked()) return QStringLiteral("Lang_ger.hyp");
    if (RB_Italien->isChecked()) return QStringLiteral("Lang_ita.hyp");
    if (RB_Spanish->isChecked()) return QStringLiteral("Lang_spa.hyp");
    return QString();
}

void THyphenationForm::Btn_OKClick() {
    try {
        // The memo holds the edit mode's syllable notation only in the plain-text edit mode in
        // syllable mode; anywhere else it is the display (or whole lines) and stays untouched.
        const QString file = ChosenPatternFile();
        // Each of these cases closes the dialog without touching the memo, including when no
        // language is chosen.
        if (!MainForm->EditingText || MainForm->LineMode || file.isEmpty()) {
            close();
            return;
        }
        // A bad pattern file only shows its message; the dialog stays open so another language can
        // be chosen.
        try {
            LoadHyphenPatterns(MainForm->ApplicationPath, file);
        } catch (const EHyphenPatternFileError& e) {
            Dialogs().ShowMessage(QString::fromStdString(e.what()), TMsgDlgType::Error);
            return;
        }
        // The old lines are kept so WriteBackLines can tell which lines changed.
        const QStringList before = MainForm->MyMemo->Lines();
        const QStringList after = HyphenateMemoLines(
            before, CB_RemoveUnderscores->isChecked(), [](const QByteArray& w) { return HyphenateWord(w); },
            KeepLineWhole);
        FreeHyphenPatterns();
        WriteBackLines(MainForm->MyMemo, before, after);
        close();
    } catch (const std::exception& e) {
        // Any other failure also frees the patterns and leaves the dialog open with a message.
        FreeHyphenPatterns();
        Dialogs().ShowMessage(QString::fromStdString(e.what()), TMsgDlgType::Error);
    } catch (...) {
        FreeHyphenPatterns();
        Dialogs().ShowMessage(QStringLiteral("Hyphenation failed."), TMsgDlgType::Error);
    }
}

void THyphenationForm::Btn_CancelClick() { close(); }

// Clearing Tag lets the next menu click open the dialog again.
void THyphenationForm::closeEvent(QCloseEvent* Event) {
    Tag = 0;
    Event->accept();
}

// Only a read-only change of the memo while the dialog is open closes it; every event still goes
// on to the base filter.
bool THyphenationForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::ReadOnlyChange && Tag != 0 && MainForm && Watched == MainForm->MyMemo &&
        MainForm->MyMemo->isReadOnly())
        close();
    return TDialogForm::eventFilter(Watched, Event);
}

void TMainForm::MMT_HyphenateClick() {
    // A second click while the dialog is open does nothing, not even raising it.
    if (HyphenationForm->Tag != 0) return;
    HyphenationForm->Tag = 1;
    // Puts the dialog's centre on the main window's frame centre.
    HyphenationForm->move(frameGeometry().center() - HyphenationForm->rect().center());
    HyphenationForm->show();
    HyphenationForm->raise();
    HyphenationForm->activateWindow();
}

// The main menu item and the popup item open the same dialog.
void TMainForm::ConnectHyphenationHandlers() {
    connect(MMT_Hyphenate, &QAction::triggered, this, &TMainForm::MMT_HyphenateClick);
    connect(PME_Hyphenate, &QAction::triggered, this, &TMainForm::MMT_HyphenateClick);
}
