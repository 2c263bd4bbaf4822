/*
 * Checks the first steps of reading a lyrics file. DecodeLyricsFileBytes picks the encoding from a
 * byte-order mark; without a mark it takes UTF-8 when the bytes are valid UTF-8 and Windows-1252
 * otherwise. JKTFileLines then cuts the decoded text into lines.
 */
#include <gtest/gtest.h>

#include "formats/JKTFile.h"

TEST(JKTFile, ByteOrderMarksChooseTheEncoding) {
    const QString text = QStringLiteral("00:01.000 Grüße ♪");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Each character of the text is a single UTF-16 code unit, so its low and high byte, in either
    // order, give the little- and big-endian forms after their marks.
    for (QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    const Case cases[] = {
        {"utf-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf-8 without BOM", text.toUtf8()},
        {"utf-16 LE", le},
        {"utf-16 BE", be},
    };
    for (const Case& c : cases) {
        const TDecodedText d = DecodeLyricsFileBytes(c.bytes);
        EXPECT_TRUE(d.Ok) << c.name;
        EXPECT_EQ(d.Text, text) << c.name;
    }
}

TEST(JKTFile, BytesThatAreNotUtf8AreWindows1252) {
    const TDecodedText d = DecodeLyricsFileBytes(QByteArray("00:01.000 Gr\xFC\xDF" "e \x80"));
    EXPECT_TRUE(d.Ok);
    EXPECT_EQ(d.Text, QStringLiteral("00:01.000 Grüße €"));
    EXPECT_FALSE(d.Text.contains(QChar::ReplacementCharacter));
    // A byte-order mark that the bytes do not follow is an error, not a guess.
    EXPECT_FALSE(DecodeLyricsFileBytes(QByteArray("\xEF\xBB\xBF" "Gr\xFC\xDF" "e")).Ok);
    // The explicit length 5 keeps the embedded NUL: the mark, the unit for 'a', then a lone 'b'.
    EXPECT_FALSE(DecodeLyricsFileBytes(QByteArray("\xFF\xFE" "a\0b", 5)).Ok);  // half a character at the end
}

TEST(JKTFile, LinesEndAtCrLfOrBothAndTrailingControlsGo) {
    // CRLF counts as one break, not two; the empty line after d and the blank, tab and 0x01 that
    // follow are all dropped.
    EXPECT_EQ(JKTFileLines(QStringLiteral("a\r\nb\rc\nd\r\n\r\n \t\x01")), (QStringList{"a", "b", "c", "d"}));
    // An empty line between others stays, while the final break adds no line of its own.
    EXPECT_EQ(JKTFileLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(JKTFileLines(QStringLiteral("  \r\n\t ")), QStringList{});
    EXPECT_EQ(JKTFileLines(QString()), QStringList{});
    EXPECT_EQ(JKTFileLines(QStringLiteral("00:01.000 x   ")), QStringList{"00:01.000 x"});
}
