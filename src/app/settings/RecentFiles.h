#pragma once
// The recent-files list: audio files, newest first, at most nine, kept in the settings file under
// "LastMP3filesList" as one value with the paths joined by TAB.

#include <QString>
#include <QStringList>

inline constexpr int MaxRecentFiles = 9;

// The list after FileName was opened: FileName becomes entry 0, an older entry naming the same
// file goes (Case tells how file names compare on this system), and the list keeps at most nine
// entries. A path that the one-line setting cannot hold (TAB, CR or LF in it) is not added.
QStringList UpdateRecentFiles(QStringList List, const QString& FileName, Qt::CaseSensitivity Case);

// The setting's value: the entries joined by TAB.
QString RecentFilesSettingValue(const QStringList& List);

// The entries of a stored value: TABs and line breaks separate them, as the settings file and
// older versions wrote them; a final separator adds no entry.
QStringList RecentFilesFromSettingValue(const QString& Value);

// How this system's file names compare: case-sensitive, except on macOS and Windows.
Qt::CaseSensitivity FileNameCase();
