/*
 * Turns a text file into the starting lines of plain-text editing. ImportTextFile opens the file
 * and checks its size, reads it whole and passes the bytes to ImportTextBytes. That function
 * decodes them, splits them into lines, trims them and normalises them. The message functions turn
 * each status into the text shown to the user.
 */
#include "formats/TextImport.h"

#include <QFile>

#include "formats/JKTFile.h"
#include "lyrics/EditModeText.h"
#include "lyrics/LineClassifiers.h"
#include "lyrics/PlainTextEdit.h"

namespace {
constexpr int kImportTabWidth = 8;

QString Quoted(const QString& s) { return u'"' + s + u'"'; }
}  // namespace

TTextImportResult ImportTextBytes(const QByteArray& Bytes) {
    TTextImportResult r;
    // Checked here as well, for bytes that do not come through ImportTextFile.
    if (Bytes.size() > MaxImportedTextBytes) {
        r.Status = TTextImportResult::TooLarge;
        return r;
    }
    const TDecodedText decoded = DecodeLyricsFileBytes(Bytes);
    // Ok is false only when a byte-order mark names an encoding that the bytes break. A NUL
    // character anywhere also counts as no text.
    if (!decoded.Ok || decoded.Text.contains(QChar(0))) {
        r.Status = TTextImportResult::NotText;
        return r;
    }
    QStringList lines = ShrinkBlankLineRuns(RemoveBlankLinesAtEnds(StringListLines(WithoutTrailingControls(decoded.Text))));
    // No lines are left, so the status stays Empty, its default.
    if (lines.isEmpty()) return r;
    for (QString& line : lines)
        if (!line.isEmpty() && LineNeedsNormalising(line)) line = NormaliseTextLine(line, kImportTabWidth);
    r.Status = TTextImportResult::Imported;
    r.Lines = std::move(lines);
    return r;
}

TTextImportResult ImportTextFile(const QString& FileName) {
    QFile file(FileName);
    TTextImportResult r;
    if (!file.open(QIODevice::ReadOnly)) {
        r.Status = TTextImportResult::Unreadable;
        r.Error = file.errorString();
        return r;
    }
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > MaxImportedTextBytes) {
        r.Status = TTextImportResult::TooLarge;
        return r;
    }
    const QByteArray bytes = file.readAll();
    // A failure while reading also counts as unreadable and carries the device's error text.
    if (file.error() != QFileDevice::NoError) {
        r.Status = TTextImportResult::Unreadable;
        r.Error = file.errorString();
        return r;
    }
    return ImportTextBytes(bytes);
}

QString TextImportEmptyMessage(const QString& FileName, bool GermanLang) {
    return GermanLang ? QStringLiteral("Die Datei ") + Quoted(FileName) + QStringLiteral("\rist leer - Vorgang wird abgebrochen!")
                      : QStringLiteral("The file ") + Quoted(FileName) + QStringLiteral("\ris empty - converting aborted!");
}

// Imported gives an empty message. For Unreadable the error text, when there is one, follows on a
// line of its own.
QString TextImportFailureMessage(const TTextImportResult& Result, const QString& FileName, bool GermanLang) {
    switch (Result.Status) {
    case TTextImportResult::Imported: return {};
    case TTextImportResult::Empty: return TextImportEmptyMessage(FileName, GermanLang);
    case TTextImportResult::NotText:
        return GermanLang ? QStringLiteral("Die Datei ") + Quoted(FileName) + QStringLiteral("\rist keine Textdatei - Vorgang wird abgebrochen!")
                          : QStringLiteral("The file ") + Quoted(FileName) + QStringLiteral("\ris not a text file - converting aborted!");
    case TTextImportResult::TooLarge:
        return GermanLang ? QStringLiteral("Die Datei ") + Quoted(FileName) + QStringLiteral("\rist zu groß für einen Liedtext - Vorgang wird abgebrochen!")
                          : QStringLiteral("The file ") + Quoted(FileName) + QStringLiteral("\ris too large for lyrics - converting aborted!");
    case TTextImportResult::Unreadable:
        return (GermanLang ? QStringLiteral("Die Datei ") + Quoted(FileName) + QStringLiteral("\rkonnte nicht gelesen werden - Vorgang wird abgebrochen!")
                           : QStringLiteral("The file ") + Quoted(FileName) + QStringLiteral("\rcould not be read - converting aborted!")) +
               (Result.Error.isEmpty() ? QString() : u'\r' + Result.Error);
    }
    return {};
}
