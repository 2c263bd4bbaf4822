/*
 * Checks that ImportTextBytes detects the encoding of lyric text with or without a BOM, trims and
 * normalises lines, and classifies non-text input as Empty, NotText or TooLarge. ImportTextFile
 * adds file reading with an Unreadable status and an error text. The message builders give English
 * or German wording, selected by their bool argument.
 */
#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QTemporaryDir>

#include "formats/TextImport.h"
#include "platform/Windows1252.h"
#include "support/TestFiles.h"

namespace {
// The umlaut and sharp s make each encoding produce different bytes, and the CRLF endings must
// give two lines with no CR left.
const QString kSong = QStringLiteral("Grüß dich\r\nWelt\r\n");

// WriteBom makes the encoder put a byte order mark first; Default writes none, which the BOM-less
// cases need.
QByteArray Encoded(QStringConverter::Encoding Encoding, const QString& Text, bool Bom) {
    QStringEncoder e(Encoding, Bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return e.encode(Text);
}
}  // namespace

TEST(TextImport, EveryEncodingGivesTheSameLines) {
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with BOM", Encoded(QStringConverter::Utf8, kSong, true)},
        {"UTF-8 without BOM", Encoded(QStringConverter::Utf8, kSong, false)},
        {"UTF-16 LE with BOM", Encoded(QStringConverter::Utf16LE, kSong, true)},
        {"UTF-16 BE with BOM", Encoded(QStringConverter::Utf16BE, kSong, true)},
        {"Windows-1252", toWindows1252(kSong)},
    };
    // All five encodings must import with the same two lines, so detection has to work without a
    // BOM, as in the UTF-8 and Windows-1252 cases.
    for (const Case& c : cases) {
        const TTextImportResult r = ImportTextBytes(c.bytes);
        EXPECT_EQ(r.Status, TTextImportResult::Imported) << c.what;
        EXPECT_EQ(r.Lines, (QStringList{"Grüß dich", "Welt"})) << c.what;
    }
}

TEST(TextImport, BlankLinesAndCharacterNormalisation) {
    struct Case {
        const char* what;
        QString text;
        QStringList lines;
    } cases[] = {
        {"blank lines at both ends go", "\n  \nA\nB\n\n \n", {"A", "B"}},
        {"four blank lines become two", "A\n\n\n\n\nB", {"A", "", "", "B"}},
        {"a TAB at position 1 becomes eight blanks", "\tx", {"        x"}},
        {"a TAB at position 8 becomes one blank", "1234567\tx", {"1234567 x"}},
        {"a TAB at position 3 reaches column 9", "ab\tx", {"ab      x"}},
        {"no-break space and grave accent, no TAB", QStringLiteral("a\u00A0b it`s"), {"a b it's"}},
        {"acute accent", QStringLiteral("don\u00B4t"), {"don't"}},
        {"typographic quote stays", QStringLiteral("don\u2019t"), {QStringLiteral("don\u2019t")}},
        {"CR-only line ends", "A\rB\r", {"A", "B"}},
    };
    for (const Case& c : cases) {
        // The cases are fed as BOM-less UTF-8, which relies on the detection checked above.
        const TTextImportResult r = ImportTextBytes(c.text.toUtf8());
        EXPECT_EQ(r.Status, TTextImportResult::Imported) << c.what;
        EXPECT_EQ(r.Lines, c.lines) << c.what;
    }
}

TEST(TextImport, WhatIsNotTextIsNamed) {
    struct Case {
        const char* what;
        QByteArray bytes;
        TTextImportResult::TStatus status;
    } cases[] = {
        {"empty file", QByteArray(), TTextImportResult::Empty},
        {"only a BOM", QByteArray("\xEF\xBB\xBF"), TTextImportResult::Empty},
        {"blank lines only", QByteArray(" \r\n\t\r\n  \n"), TTextImportResult::Empty},
        {"UTF-16 without BOM (NULs)", Encoded(QStringConverter::Utf16LE, kSong, false), TTextImportResult::NotText},
        {"binary", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x10", 10), TTextImportResult::NotText},
        {"UTF-16 BOM, odd byte count", QByteArray("\xFF\xFE" "A\x00" "B", 5), TTextImportResult::NotText},
        {"too large", QByteArray(MaxImportedTextBytes + 1, 'a'), TTextImportResult::TooLarge},
    };
    for (const Case& c : cases) EXPECT_EQ(ImportTextBytes(c.bytes).Status, c.status) << c.what;
}

TEST(TextImport, FilesAndMessages) {
    // QTemporaryDir deletes the directory and lyrics.txt when it goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lyrics.txt"));
    WriteFileBytes(file, "A\nB\n");
    EXPECT_EQ(ImportTextFile(file).Lines, (QStringList{"A", "B"}));
    // A missing file gives Unreadable with a non-empty Error, which TextImportFailureMessage then
    // turns into text.
    const TTextImportResult missing = ImportTextFile(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(missing.Status, TTextImportResult::Unreadable);
    EXPECT_FALSE(missing.Error.isEmpty());
    // "\r" separates the quoted path from the rest of the message; the bool chooses German.
    EXPECT_EQ(TextImportEmptyMessage(QStringLiteral("/t/a.txt"), false),
              QStringLiteral("The file \"/t/a.txt\"\ris empty - converting aborted!"));
    EXPECT_EQ(TextImportEmptyMessage(QStringLiteral("/t/a.txt"), true),
              QStringLiteral("Die Datei \"/t/a.txt\"\rist leer - Vorgang wird abgebrochen!"));
    EXPECT_TRUE(TextImportFailureMessage(missing, file, false).startsWith(QStringLiteral("The file \"")));
}
