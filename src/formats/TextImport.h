#pragma once
// Text import: a plain text file becomes the lines that the plain-text edit mode starts with.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TTextImportResult {
    enum TStatus {
        Imported,    // Lines holds the text
        Empty,       // no text, or blank lines only
        NotText,     // bytes that are no text: NUL characters, or not the encoding the byte-order mark names
        TooLarge,    // far more than any song's lyrics
        Unreadable,  // the file could not be opened or read; Error tells why
    };
    TStatus Status = Empty;
    QStringList Lines;
    QString Error;
};

// Files above this size are not taken as lyrics.
inline constexpr qint64 MaxImportedTextBytes = 8 * 1024 * 1024;

// The bytes decoded (a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark chooses the encoding and is
// dropped; without one UTF-8, else Windows-1252), trailing blanks, line ends and control
// characters removed, then split into lines: blank lines at the start and the end go, runs of
// blank lines shrink to two, and every line is normalised with tab stops every eight columns.
TTextImportResult ImportTextBytes(const QByteArray& Bytes);

// The same for a file, read whole (read-only).
TTextImportResult ImportTextFile(const QString& FileName);

// The message for an empty file, and for the other failures.
QString TextImportEmptyMessage(const QString& FileName, bool GermanLang);
QString TextImportFailureMessage(const TTextImportResult& Result, const QString& FileName, bool GermanLang);
