/*
 * Checks the Windows-1252 helpers: every byte must decode and encode back unchanged, the 0x80 to
 * 0x9F range must map to its letters, and characters without a byte must turn into question marks.
 */
#include <gtest/gtest.h>

#include "platform/Windows1252.h"

// Bytes that have no letter of their own, such as 0x81, must still decode to some character, or
// this round trip of all 256 bytes would lose them.
TEST(Windows1252, EveryByteSurvivesDecodeAndEncode) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
    EXPECT_TRUE(canEncodeWindows1252(text));
}

TEST(Windows1252, MapsTheHighControlRangeToItsLetters) {
    struct Case {
        unsigned char byte;
        char16_t ch;
    } cases[] = {{0x80, u'€'}, {0x8A, u'Š'}, {0x92, u'’'}, {0x96, u'–'}, {0x9C, u'œ'}, {0x9F, u'Ÿ'},
                 {0xE4, u'ä'}, {0xDF, u'ß'}, {0x41, u'A'}, {0x81, 0x0081}};
    for (const Case& c : cases) {
        EXPECT_EQ(windows1252Char(c.byte).unicode(), c.ch) << int(c.byte);
        EXPECT_EQ(windows1252Byte(QChar(c.ch)), c.byte) << int(c.byte);
    }
}

TEST(Windows1252, CharactersWithoutAByteBecomeQuestionMarks) {
    // U+0080 is a C1 control whose byte 0x80 means the euro sign, so it has no byte of its own.
    const QString text = QStringLiteral("a\u0107b") + QChar(0x0080) + QStringLiteral("\U0001F600");
    EXPECT_FALSE(canEncodeWindows1252(text));
    // The emoji is a surrogate pair in UTF-16, so it gives two question marks, making three in all
    // with the one for U+0080.
    EXPECT_EQ(toWindows1252(text), QByteArray("a?b???"));
    EXPECT_EQ(windows1252Byte(QChar(0x0107)), -1);
}
