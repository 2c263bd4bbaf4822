/*
 * Shows the program's modal message boxes and its file and folder dialogs with Qt, parented to the
 * active window. Message texts are shown as plain text, with their carriage-return line breaks
 * turned into newlines. File dialogs start at the request's folder joined with its file name, and
 * return an empty string when cancelled.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {
// May be null when no window of the program is active; the dialogs then have no parent.
QWidget* Parent() { return QApplication::activeWindow(); }

// The program's texts break lines with a carriage return, which a message box would not show as
// a line break.
QString BoxText(QString Text) {
    // CRLF pairs go first, so each pair becomes one newline; replacing lone CRs first would turn
    // "a\r\nb" into "a\n\nb".
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text;
}

// An empty file name gives the folder alone. An absolute name, or one without a folder, is used as
// given. Otherwise the two are joined, e.g. "/home/u" and "song.txt" give "/home/u/song.txt".
QString InitialPath(const TFileDialogRequest& r) {
    if (r.FileName.isEmpty()) return r.InitialDir;
    if (QFileInfo(r.FileName).isAbsolute() || r.InitialDir.isEmpty()) return r.FileName;
    return QDir(r.InitialDir).filePath(r.FileName);
}
}  // namespace

void QtDialogs::ShowMessage(const QString& Text, TMsgDlgType Kind) {
    QMessageBox box(Parent());
    switch (Kind) {
    case TMsgDlgType::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setTextFormat(Qt::PlainText);  // file names and lyrics are never markup
    box.setText(BoxText(Text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::AskYesNo(const QString& Text) {
    QMessageBox box(Parent());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setTextFormat(Qt::PlainText);  // file names and lyrics are never markup
    box.setText(BoxText(Text));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // When FGerman is set, the Yes and No labels are replaced whatever Qt's own translation says.
    if (FGerman) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    }
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::OpenFileName(const TFileDialogRequest& Request) {
    QFileDialog dlg(Parent(), Request.Title, InitialPath(Request));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!Request.Filters.isEmpty()) dlg.setNameFilters(Request.Filters);
    // A cancelled dialog, or one with no selection, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

QString QtDialogs::SaveFileName(const TFileDialogRequest& Request) {
    QFileDialog dlg(Parent(), Request.Title, InitialPath(Request));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!Request.Filters.isEmpty()) dlg.setNameFilters(Request.Filters);
    // The suffix is added when the user types a name without an extension.
    if (!Request.DefaultExt.isEmpty()) dlg.setDefaultSuffix(Request.DefaultExt);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

QString QtDialogs::SelectFolder(const QString& Title, const QString& InitialDir) {
    // Qt returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(Parent(), Title, InitialDir);
}
