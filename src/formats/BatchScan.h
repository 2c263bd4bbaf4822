#pragma once
// The batch mode's side that needs no window: finding the MP3 files below a folder and the
// summary at the end of a run.

#include <QString>
#include <QStringList>

// Every file below Root (Root's own files first, then its folders' files, breadth first, each
// folder in the order the file system lists it) whose extension is ".mp3" in any letter case.
// Folders that are symbolic links are not entered; folders that cannot be listed are passed over.
QStringList FindMp3FilesBreadthFirst(const QString& Root);

// The message at the end of a run over Found files of which Failed failed.
QString BatchSummaryText(bool Cancelled, int Found, int Failed, bool GermanLang);
