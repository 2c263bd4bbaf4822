#pragma once
// JKT files on disk: UTF-8 with a byte-order mark, one timed line per text line, each ended by LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes of a JKT file holding Lines.
QByteArray JKTFileBytes(const QStringList& Lines);

struct TDecodedText {
    bool Ok = false;   // false: a byte-order mark names an encoding that the bytes do not follow
    QString Text;
};

// A UTF-8, UTF-16 LE or UTF-16 BE byte-order mark chooses the encoding and is dropped. Without
// one the bytes are UTF-8, and when they are not valid UTF-8 they are Windows-1252 (files of
// older programs), so no character is ever replaced silently.
TDecodedText DecodeLyricsFileBytes(const QByteArray& Bytes);

// The lines of a decoded JKT file: trailing blanks, line ends and control characters of the whole
// text removed, then split at CR, LF and CR LF. An empty text has no lines.
QStringList JKTFileLines(const QString& Text);

// The lines of a text as a string list loads it: split at CR, LF and CR LF, nothing trimmed; a
// line break at the very end adds no empty line, and an empty text has no lines.
QStringList StringListLines(const QString& Text);
