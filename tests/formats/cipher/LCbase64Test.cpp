#include "formats/cipher/LCbase64.h"

#include <gtest/gtest.h>

#include "formats/cipher/NettleOracle.h"

namespace {

TEST(LCbase64Test, EncodingPadsTheLastGroup) {
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", ""},         {"A", "QQ=="},         {"AB", "QUI="},
        {"ABC", "QUJD"},  {"ABCD", "QUJDRA=="},  {QByteArray("\xFF\xFE\x00", 3), "//4A"},
    };
    for (const auto& [data, text] : cases) EXPECT_EQ(B64EncodeAnsi(data), text) << text.constData();
}

TEST(LCbase64Test, EncodingEqualsNettle) {
    std::mt19937 rng(4);
    for (int n = 0; n <= 100; ++n) {
        const QByteArray data = oracle::RandomBytes(rng, n);
        EXPECT_EQ(B64EncodeAnsi(data), oracle::Base64(data)) << "length " << n;
        EXPECT_EQ(B64DecodeAnsi(B64EncodeAnsi(data)), data) << "length " << n;
    }
}

TEST(LCbase64Test, DecodingTakesWholeGroupsAndTheirPadding) {
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", ""},
        {"QUJ", ""},            // no whole group
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDR", "ABC"},       // 1 to 3 trailing characters are ignored
        {"QUJDRA", "ABC"},
        {"QUJDRA=", "ABC"},
        {"QQ==QUI=", "AAB"},    // padding inside the text ends only its own group
        {"QU=D", "A"},          // a third "=" gives one byte, whatever the fourth is
        {"Q!==", "@"},          // a character outside the alphabet counts as 0
        {"==QQ", QByteArray("\0\x04\x10", 3)},  // and so does "=" in the first two places
    };
    for (const auto& [text, data] : cases) EXPECT_EQ(B64DecodeAnsi(text), data) << text.constData();
}

TEST(LCbase64Test, WideStringsUseTheirCodeUnitsLowByteFirst) {
    EXPECT_EQ(B64EncodeWide(QStringLiteral("A")), QStringLiteral("QQA="));
    EXPECT_EQ(B64EncodeWide(QString(QChar(0x20AC))), QString::fromLatin1(B64EncodeAnsi(QByteArray("\xAC\x20", 2))));
    const QString text = QStringLiteral("Gr\u00FC\u00DFe \u20AC \u0142");
    EXPECT_EQ(B64DecodeWide(B64EncodeWide(text)), text);
    // Three bytes give one character; the odd byte is dropped.
    EXPECT_EQ(B64DecodeWide(QStringLiteral("QUJD")), QString(QChar(0x4241)));
    // Characters beyond Latin-1 are outside the alphabet too.
    EXPECT_EQ(B64DecodeWide(QStringLiteral("\u20ACQA=")).size(), 1);
}

}  // namespace
