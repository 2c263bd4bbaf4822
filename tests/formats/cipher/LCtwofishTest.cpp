/*
 * Checks the Twofish class against its self-test and Nettle's Twofish through the oracle helpers.
 * It covers ECB both ways and in place for 16, 20, 24 and 32-byte keys, the 20-byte key as a
 * zero-padded 24-byte one, and the key and IV that InitStr derives from a key string. The
 * remaining tests pin which exception type and message each misuse raises. They also show that a
 * failed Init or a Burn leaves the object without a key, so later block calls raise.
 */
#include "formats/cipher/LCtwofish.h"

#include <gtest/gtest.h>

#include "formats/cipher/LCsha1.h"
#include "formats/cipher/NettleOracle.h"

namespace {

// Enciphers one 16-byte block into a fresh buffer under whatever key Init or InitStr last set on
// c.
QByteArray EncryptBlock(TLC_twofish& c, const QByteArray& block) {
    QByteArray out(16, '\0');
    c.EncryptECB(block.constData(), out.data());
    return out;
}

QByteArray DecryptBlock(TLC_twofish& c, const QByteArray& block) {
    QByteArray out(16, '\0');
    c.DecryptECB(block.constData(), out.data());
    return out;
}

TEST(LCtwofishTest, IteratedSelfTestMatchesThePublishedResults) {
    EXPECT_TRUE(TLC_twofish().SelfTest());
    TLC_twofish c;
    // The id, name and sizes in bits that the cipher reports about itself.
    EXPECT_EQ(c.GetId(), 6);
    EXPECT_EQ(c.GetAlgorithm(), QStringLiteral("Twofish"));
    EXPECT_EQ(c.GetMaxKeySize(), 256);
    EXPECT_EQ(c.GetBlockSize(), 128);
}

// Random keys of every length the program or the component uses must give Nettle's blocks both
// ways; this holds the byte order of key, block and subkeys.
TEST(LCtwofishTest, EcbEqualsNettleForRandomKeys) {
    std::mt19937 rng(5);
    // Init takes the key length in bits, hence keyBytes * 8 below; a fresh reference and cipher
    // are keyed for every round.
    for (int keyBytes : {16, 20, 24, 32}) {
        for (int round = 0; round < 20; ++round) {
            const QByteArray key = oracle::RandomBytes(rng, keyBytes);
            const QByteArray block = oracle::RandomBytes(rng, 16);
            const oracle::Twofish reference(key);
            TLC_twofish c;
            c.Init(key.constData(), keyBytes * 8, nullptr);
            const QByteArray enciphered = EncryptBlock(c, block);
            // ASSERT stops at the first differing key, whose hex goes into the failure message.
            ASSERT_EQ(enciphered.toHex(), reference.Encrypt(block).toHex()) << "key " << key.toHex().constData();
            EXPECT_EQ(DecryptBlock(c, enciphered).toHex(), block.toHex());
            // In place as well.
            QByteArray inPlace = block;
            // Input and output are the same buffer, so the whole block must be read before any of
            // it is overwritten.
            c.EncryptECB(inPlace.constData(), inPlace.data());
            EXPECT_EQ(inPlace, enciphered);
        }
    }
}

TEST(LCtwofishTest, A160BitKeyIsThe192BitKeyWithFourZeroBytes) {
    std::mt19937 rng(6);
    const QByteArray key20 = oracle::RandomBytes(rng, 20);
    // The four appended zero bytes make the 24-byte key match the zero padding the oracle notes
    // for other key lengths.
    const QByteArray key24 = key20 + QByteArray(4, '\0');
    const QByteArray block = oracle::RandomBytes(rng, 16);
    TLC_twofish a, b;
    a.Init(key20.constData(), 160, nullptr);
    b.Init(key24.constData(), 192, nullptr);
    EXPECT_EQ(EncryptBlock(a, block), EncryptBlock(b, block));
}

TEST(LCtwofishTest, InitStrKeysWithTheDigestAndEnciphersTheAllOnesBlockAsIV) {
    const QByteArray keyString = "0123456789ABCDEF0123456789ABCDEF";
    TLC_twofish c;
    // TLC_sha1::Class selects the hash that turns the key string into the key; the reference
    // derives key and IV independently.
    c.InitStr(keyString, TLC_sha1::Class);
    const oracle::LyricStream reference(keyString);
    QByteArray cv(16, '\0');
    c.GetIV(cv.data());
    EXPECT_EQ(cv.toHex(), reference.IV.toHex());
    EXPECT_EQ(EncryptBlock(c, QByteArray(16, 'x')).toHex(), reference.Cipher.Encrypt(QByteArray(16, 'x')).toHex());

    // The key string's characters themselves are hashed (not the bytes their digits spell), and a
    // second InitStr starts the same state again.
    c.EncryptCFB8bit("abc", cv.data(), 3);
    c.InitStr(keyString, TLC_sha1::Class);
    QByteArray again(16, '\0');
    c.GetIV(again.data());
    EXPECT_EQ(again, reference.IV);
}

TEST(LCtwofishTest, WrongUseRaisesTheComponentsMessages) {
    // Gives the what() text of any std::exception f raises, or "no exception", so each misuse can
    // be checked by its exact message.
    auto message = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no exception";
    };
    TLC_twofish c;
    unsigned char key[40] = {};
    unsigned char block[16] = {};
    EXPECT_EQ(message([&] { c.EncryptECB(block, block); }), "Cipher not initialized");
    EXPECT_EQ(message([&] { c.DecryptECB(block, block); }), "Cipher not initialized");
    EXPECT_EQ(message([&] { c.EncryptCFB8bit(block, block, 1); }), "Cipher not initialized");
    // Reset and the IV accessors also need a key first, not only the block calls.
    EXPECT_EQ(message([&] { c.Reset(); }), "Cipher not initialized");
    EXPECT_EQ(message([&] { c.SetIV(block); }), "Cipher not initialized");
    EXPECT_EQ(message([&] { c.GetIV(block); }), "Cipher not initialized");
    EXPECT_THROW(c.EncryptECB(block, block), ELC_blockcipher);
    // All four lengths are refused with the same text: 0, a negative length, 260 above the 256-bit
    // maximum, and 130, which lies inside that range.
    for (int bits : {0, 130, 260, -8}) EXPECT_EQ(message([&] { c.Init(key, bits, nullptr); }), "Invalid key size") << bits;
    // The key-size error is an ELC_cipher, while the not-initialized error is an ELC_blockcipher.
    EXPECT_THROW(c.Init(key, 260, nullptr), ELC_cipher);

    // A failed Init leaves no key behind, even on an object that had one.
    c.Init(key, 128, nullptr);
    EXPECT_TRUE(c.Initialized());
    EXPECT_THROW(c.Init(key, 260, nullptr), ELC_cipher);
    EXPECT_FALSE(c.Initialized());

    // Whatever fails inside InitStr reaches the caller as the one InitStr message.
    EXPECT_EQ(message([&] { c.InitStr(QByteArray("k"), nullptr); }), "Unable to allocate sufficient memory for hash digest");
    EXPECT_THROW(c.InitStr(QByteArray("k"), nullptr), ELC_cipher);
}

TEST(LCtwofishTest, BurnForgetsTheKey) {
    TLC_twofish c;
    c.InitStr(QByteArray("some key"), TLC_sha1::Class);
    // Burn drops the key, so the object is back in its not-initialized state.
    c.Burn();
    EXPECT_FALSE(c.Initialized());
    unsigned char block[16] = {};
    EXPECT_THROW(c.EncryptECB(block, block), ELC_blockcipher);
}

}  // namespace
