#include "app/MultiFileForm.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <exception>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/MainForm.h"
#include "formats/BatchScan.h"
#include "platform/Dialogs.h"

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kSourcePathKey = QStringLiteral("MultiSourcePath");

template <typename W>
W* Named(W* Widget, const char* Name) {
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Sets a file's modification time back, to the second, following a symbolic link; the access
// time stays as the save left it.
bool SetModificationTime(const QString& File, qint64 SecondsSinceEpoch) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(SecondsSinceEpoch);
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, QFile::encodeName(File).constData(), times, 0) == 0;
}
}  // namespace

TMultiFileForm::TMultiFileForm() : TDialogForm("MultiFileForm", QStringLiteral(" Automatisches Bearbeiten")) {
    // A fixed size and no close box: Btn_Close closes the dialog, or cancels a run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(570, 85);
    L_GetFolder = Named(new QLabel(QStringLiteral("Grundverzeichniss:"), this), "L_GetFolder");
    L_GetFolder->setGeometry(16, 8, 300, 17);
    E_Hauptverzeichniss = Named(new QLineEdit(this), "E_Hauptverzeichniss");
    E_Hauptverzeichniss->setGeometry(10, 25, 550, 22);
    E_HauptverzeichnissButton = E_Hauptverzeichniss->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                                              QLineEdit::TrailingPosition);
    E_HauptverzeichnissButton->setObjectName(QStringLiteral("E_HauptverzeichnissButton"));
    Btn_Update = Named(new QPushButton(QStringLiteral("Update"), this), "Btn_Update");
    Btn_Update->setGeometry(380, 56, 70, 22);
    Btn_Close = Named(new QPushButton(QStringLiteral("Schliessen"), this), "Btn_Close");
    Btn_Close->setGeometry(470, 56, 90, 22);
    setTabOrder(E_Hauptverzeichniss, Btn_Close);
    setTabOrder(Btn_Close, Btn_Update);
    connect(E_HauptverzeichnissButton, &QAction::triggered, this, &TMultiFileForm::E_HauptverzeichnissButtonClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TMultiFileForm::Btn_CloseClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TMultiFileForm::Btn_UpdateClick);
}

void TMultiFileForm::FormCreate() {
    Converting = false;
    E_Hauptverzeichniss->setText(MainForm->ReadStringFromIniFile(kSettings, kSourcePathKey, QStringLiteral("--")));
    if (!MainForm->GermanLang) {
        Btn_Close->setText(QStringLiteral("Close"));
        L_GetFolder->setText(QStringLiteral("Main directory"));
        setWindowTitle(QStringLiteral(" Multi mode"));
    }
}

void TMultiFileForm::showEvent(QShowEvent* Event) {
    // Centred on the main window each time it is shown.
    if (MainForm) move(MainForm->frameGeometry().center() - rect().center());
    TDialogForm::showEvent(Event);
}

void TMultiFileForm::closeEvent(QCloseEvent* Event) {
    if (!E_Hauptverzeichniss->text().isEmpty())
        MainForm->WriteToIniFile(kSettings, kSourcePathKey, E_Hauptverzeichniss->text());
    Event->accept();
}

void TMultiFileForm::E_HauptverzeichnissButtonClick() {
    const QString folder = Dialogs().SelectFolder(
        MainForm->GermanLang ? QStringLiteral("Wählen Sie das Verzeichniss wo die Aufnahme gespeichert werden soll")
                             : QStringLiteral("Select the folder where the recording is to be saved in"),
        QString());
    if (folder.isEmpty()) return;
    E_Hauptverzeichniss->setText(folder);
    MainForm->WriteToIniFile(kSettings, kSourcePathKey, folder);
}

void TMultiFileForm::Btn_CloseClick() {
    if (Converting)
        CancelOperation = true;  // the run stops before its next file
    else
        close();
}

void TMultiFileForm::Btn_UpdateClick() {
    if (AudioPlayer && AudioPlayer->FileLoaded) AudioPlayer->CloseFile();
    UpdateAllFiles();
}

void TMultiFileForm::UpdateAllFiles() {
    const QString root = E_Hauptverzeichniss->text();
    if (root.isEmpty()) return;
    const bool german = MainForm->GermanLang;
    if (!QFileInfo(root).isDir()) {
        // This message exists in German only.
        Dialogs().ShowMessage(QStringLiteral("Kann auf Verzeichniss ") + root + QStringLiteral(" nicht zugreifen!"),
                              TMsgDlgType::Error);
        return;
    }
    Btn_Close->setEnabled(false);
    Btn_Close->setText(german ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"));
    Btn_Update->setEnabled(false);

    const QStringList files = FindMp3FilesBreadthFirst(root);

    Btn_Close->setEnabled(true);
    CancelOperation = false;
    Converting = true;
    int failed = 0;
    for (const QString& file : files) {
        if (CancelOperation) break;
        try {
            const QFileInfo info(file);
            const qint64 modified = info.lastModified().toSecsSinceEpoch();
            MainForm->OpenAudioFile(file);
            // A file that could not be opened leaves the previous song's lyrics behind: they must
            // never be written into this file.
            const bool opened = AudioPlayer && AudioPlayer->FileLoaded && MainForm->AudioFileName == file;
            if (opened && MainForm->HyphenArrayElements >= 4) {
                // A save that cannot write its file at all raises, and the file counts as failed.
                MainForm->SaveToCantiro(file);
                SetModificationTime(file, modified);
            }
        } catch (...) {
            ++failed;
        }
    }

    Btn_Close->setText(german ? QStringLiteral("Schliessen") : QStringLiteral("Close"));
    Btn_Update->setEnabled(true);
    Converting = false;
    Dialogs().ShowMessage(BatchSummaryText(CancelOperation, int(files.size()), failed, german));
    E_Hauptverzeichniss->setFocus();
}

void TMainForm::MMF_MultiModeClick() {
    // Made visible; when it is visible already it is not brought to the front.
    if (MultiFileForm && !MultiFileForm->isVisible()) MultiFileForm->show();
}
