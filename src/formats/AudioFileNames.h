#pragma once
// Names around an audio file: its extension as the menus test it, which files the open routes
// take, the JKT file that may lie beside it, and the folder a file dialog starts in next time.

#include <QString>

// The lower-cased extension of the file name (not of its folders), from its last "." on, the
// point included; empty when the name has no point. "/Music/Song.MP3" gives ".mp3".
QString AudioFileExtension(const QString& FileName);

// ".aif", ".mp3", ".ogg" or ".wav", in any letter case: the files that the open dialog, a drop
// and the command line accept.
bool IsOpenableAudioFile(const QString& FileName);

// The companion JKT file: the audio file's path with its extension replaced by ".jkt"
// ("/Music/Song.mp3" gives "/Music/Song.jkt"); a name without an extension gets ".jkt" appended.
QString CompanionJKTFileName(const QString& AudioFileName);

// The folder of FileName with a trailing "/", as the file dialogs start in it.
QString FolderOfFile(const QString& FileName);

// True when a path can stand in the settings file's one-line lists (no TAB, CR or LF in it).
bool IsStorablePath(const QString& Path);
