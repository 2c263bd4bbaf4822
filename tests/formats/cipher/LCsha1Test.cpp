/*
 * Checks the SHA-1 class against published digests, its own self-test and Nettle's SHA-1 as an
 * independent reference, covering the padding boundary, chunked input, wide strings and stream
 * input. Every test starts from a fresh object or calls Init before hashing. The last test shows
 * that Update and Final raise ELC_hash until Init is called, and that Final leaves the object
 * uninitialized again, so each message needs its own Init.
 */
#include "formats/cipher/LCsha1.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "formats/cipher/NettleOracle.h"

namespace {

// Shorthand for the one-shot static digest; every check compares its 20 bytes as hex.
QByteArray Digest(const QByteArray& message) {
    return TLC_sha1::Digest(message);
}

TEST(LCsha1Test, PublishedVectorsAndSelfTest) {
    struct Case {
        QByteArray Message;
        const char* Hex;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {QByteArray(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    // Only the first 60 characters go into a failure message, so the million-byte case stays
    // readable.
    for (const Case& c : cases) EXPECT_EQ(Digest(c.Message).toHex(), QByteArray(c.Hex)) << c.Message.left(60).constData();
    EXPECT_TRUE(TLC_sha1().SelfTest());
}

// The lengths around the padding boundary (55 fits the length field in the same block, 56 needs
// another one) and a spread of others must give Nettle's digest.
TEST(LCsha1Test, EqualsNettleAtEveryLengthAroundTheBlockBoundaries) {
    std::mt19937 rng(1);
    // Padding adds at least 9 bytes (the 0x80 marker and the 64-bit length) to 64-byte blocks: 55
    // + 9 = 64 fills one block, 56 + 9 = 65 needs two; 119/120 and 127 to 129 repeat those edges
    // one block further on.
    for (int n : {0, 1, 54, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000}) {
        const QByteArray m = oracle::RandomBytes(rng, n);
        EXPECT_EQ(Digest(m).toHex(), oracle::Sha1(m).toHex()) << "length " << n;
    }
}

TEST(LCsha1Test, ChunksGiveTheDigestOfTheWhole) {
    std::mt19937 rng(2);
    const QByteArray m = oracle::RandomBytes(rng, 300);
    TLC_sha1 hash;
    hash.Init();
    // Steps run 1, 3, 7, 15, 31, 63, 30, 61, 26, 53 (each doubled mod 97, plus one), ending at
    // 290; the min then cuts the next step of 10 to the 10 bytes left, so the pieces straddle
    // block edges and sum to exactly 300.
    for (int at = 0, step = 1; at < m.size(); at += step, step = step * 2 % 97 + 1)
        hash.Update(m.constData() + at, std::size_t(std::min<qsizetype>(step, m.size() - at)));
    QByteArray digest(20, '\0');
    hash.Final(digest.data());
    EXPECT_EQ(digest.toHex(), oracle::Sha1(m).toHex());
}

TEST(LCsha1Test, WideTextsAndStreamsHashTheirBytes) {
    TLC_sha1 hash;
    QByteArray digest(20, '\0');

    // UTF-16 code units, low byte first.
    hash.Init();
    // 'a' is code unit 0x0061 and U+20AC is 0x20AC, so low byte first they give 61 00 AC 20.
    hash.UpdateStr(QStringLiteral("a\u20AC"));
    hash.Final(digest.data());
    EXPECT_EQ(digest.toHex(), oracle::Sha1(QByteArray("a\0\xAC\x20", 4)).toHex());

    std::mt19937 rng(3);
    QByteArray data = oracle::RandomBytes(rng, 20000);
    QBuffer stream(&data);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    hash.Init();
    // Only the first 17000 of the 20000 bytes are asked for, so the stream holds more than is
    // hashed.
    hash.UpdateStream(stream, 17000);
    hash.Final(digest.data());
    EXPECT_EQ(digest.toHex(), oracle::Sha1(data.left(17000)).toHex());

    // From 19990 only 10 bytes remain, so asking for 100 raises std::runtime_error instead of
    // hashing a short read.
    stream.seek(19990);
    hash.Init();
    EXPECT_THROW(hash.UpdateStream(stream, 100), std::runtime_error);
}

TEST(LCsha1Test, FinalEndsTheMessageAndUseWithoutInitRaises) {
    TLC_sha1 hash;
    QByteArray digest(20, '\0');
    // The unary plus turns each captureless lambda into a plain function pointer, giving both one
    // type for the initializer list.
    for (auto use : {+[](TLC_sha1& h, QByteArray& d) { h.Update("x", 1); (void)d; },
                     +[](TLC_sha1& h, QByteArray& d) { h.Final(d.data()); }}) {
        try {
            use(hash, digest);
            FAIL() << "no exception";
        } catch (const ELC_hash& e) {
            EXPECT_STREQ(e.what(), "Hash not initialized");
        }
    }
    hash.Init();
    hash.UpdateStr(QByteArray("abc"));
    hash.Final(digest.data());
    EXPECT_FALSE(hash.Initialized());
    EXPECT_THROW(hash.UpdateStr(QByteArray("more")), ELC_hash);

    EXPECT_EQ(hash.GetId(), 2);
    EXPECT_EQ(hash.GetAlgorithm(), QStringLiteral("SHA1"));
    EXPECT_EQ(hash.GetHashSize(), 160);
}

}  // namespace
