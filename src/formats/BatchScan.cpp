/*
 * Lists the MP3 files below a folder for the batch mode and builds the bilingual message that ends
 * a run; the search walks folders through a list it appends to as it goes.
 */
#include "formats/BatchScan.h"

#include <QDir>
#include <QFileInfo>

QStringList FindMp3FilesBreadthFirst(const QString& Root) {
    QStringList folders{Root};
    QStringList files;
    // The folders list grows during the loop while i only moves forward, so the list serves as a
    // queue.
    for (int i = 0; i < folders.size(); ++i) {
        const QString folder = folders[i];
        const QDir dir(folder);
        if (!dir.exists()) continue;
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QFileInfo& e : entries) {
            // The path joins the folder string with the bare name, so results keep Root's own
            // spelling.
            const QString path = folder + QLatin1Char('/') + e.fileName();
            if (e.isDir() && !e.isSymLink()) {
                folders.append(path);
                continue;
            }
            const QString name = e.fileName();
            // Taken from the last point of the name: "a.b.MP3" matches, "song.mp3.bak" does not.
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0 && name.mid(dot).toLower() == QLatin1String(".mp3")) files.append(path);
        }
    }
    return files;
}

// Cancelled comes first, then no files, then failures; Found 10 and Failed 3 give "Operation
// terminated!" and "3 out of 10 files were NOT processed!" joined by CR LF.
QString BatchSummaryText(bool Cancelled, int Found, int Failed, bool GermanLang) {
    const QString crlf = QStringLiteral("\r\n");
    if (Cancelled) return GermanLang ? QStringLiteral("Vorgang abgebrochen!") : QStringLiteral("Operation cancelled!");
    if (Found == 0) return GermanLang ? QStringLiteral("Keine MP3-Dateien gefunden!") : QStringLiteral("No MP3 files found!");
    if (Failed > 0)
        return GermanLang ? QStringLiteral("Vorgang abgeschloßen!") + crlf + QString::number(Failed) +
                                QStringLiteral(" Dateien aus ") + QString::number(Found) +
                                QStringLiteral(" wurden NICHT bearbeitet!")
                          : QStringLiteral("Operation terminated!") + crlf + QString::number(Failed) +
                                QStringLiteral(" out of ") + QString::number(Found) +
                                QStringLiteral(" files were NOT processed!");
    return GermanLang ? QStringLiteral("Vorgang erfolgreich abgeschloßen!") + crlf + QString::number(Found) +
                            QStringLiteral(" Dateien wurden bearbeitet!")
                      : QStringLiteral("Operation terminated successfully!") + crlf + QString::number(Found) +
                            QStringLiteral(" files processed!");
}
