/*
 * Compares the block cipher component's chaining modes with Nettle's CBC, CFB-8, block CFB and CTR
 * on 16-byte Twofish and on an 8-byte Blowfish wrapper. Fixture keeps Nettle contexts keyed like
 * the component's ciphers, and Make returns a Pair that joins them with a shared IV. NettleEncrypt
 * and OurEncrypt/OurDecrypt dispatch on Mode. Other cases cover OFB and CBC tails against the
 * chaining value, the key-string stream set up by InitStr, dispatch through Encrypt, string
 * encryption that always uses CFB-8, and chunked stream processing. Each comparison calls Reset
 * first so that chaining starts again from the IV.
 */
#include "formats/cipher/LCblockciphers.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/ctr.h>

#include "formats/cipher/LCbase64.h"
#include "formats/cipher/LCsha1.h"
#include "formats/cipher/LCtwofish.h"
#include "formats/cipher/NettleOracle.h"

namespace {

using oracle::U8;

// An 8-byte block cipher for the 64-bit chaining family, which no cipher of the program uses:
// Nettle's Blowfish behind the component's block interface.
class TestBlowfish final : public TLC_blockcipher64 {
public:
    ~TestBlowfish() override { TestBlowfish::Burn(); }
    // 448 bits is Blowfish's largest key size.
    int GetMaxKeySize() const override { return 448; }
    void EncryptECB(const void* in, void* out) override {
        // A length of 8 makes Nettle encipher exactly one Blowfish block.
        blowfish_encrypt(&Ctx, 8, static_cast<uint8_t*>(out), static_cast<const uint8_t*>(in));
    }
    void DecryptECB(const void* in, void* out) override {
        blowfish_decrypt(&Ctx, 8, static_cast<uint8_t*>(out), static_cast<const uint8_t*>(in));
    }
    // Holds the Blowfish key schedule that SetupKey fills from the key passed to Init.
    blowfish_ctx Ctx;

protected:
    void SetupKey(const void* key, int bits) override {
        // Init receives the key length in bits, so it is divided by 8: Make passes 16 bytes as 128
        // bits, giving 16 again.
        blowfish_set_key(&Ctx, std::size_t(bits / 8), static_cast<const uint8_t*>(key));
    }
};

// One cipher of the component with the same key and IV in Nettle.
struct Pair {
    // Owns the component's cipher; the Nettle context beside it is only borrowed.
    std::unique_ptr<TLC_blockcipher> Ours;
    // Points into the Fixture, so the Fixture must outlive every Pair it makes.
    const void* NettleCtx;
    nettle_cipher_func* NettleEncrypt;
    std::size_t Block;
    QByteArray IV;
};

// Holds the Nettle reference contexts so that each Pair's NettleCtx pointer stays valid while the
// Fixture lives.
struct Fixture {
    QByteArray Key;
    oracle::Twofish TwofishRef;
    blowfish_ctx BlowfishRef;
    explicit Fixture(const QByteArray& key) : Key(key), TwofishRef(key) {
        blowfish_set_key(&BlowfishRef, std::size_t(key.size()), U8(key));
    }
    Pair Make(int blockBytes, const QByteArray& iv) {
        // 16 selects Twofish; any other value selects the Blowfish wrapper.
        if (blockBytes == 16) {
            auto c = std::make_unique<TLC_twofish>();
            c->Init(Key.constData(), int(Key.size() * 8), iv.constData());
            // twofish_encrypt takes a typed context, so it is cast to the generic function type
            // Nettle's mode functions call with the untyped context.
            return {std::move(c), &TwofishRef.ctx, reinterpret_cast<nettle_cipher_func*>(&twofish_encrypt), 16, iv};
        }
        auto c = std::make_unique<TestBlowfish>();
        c->Init(Key.constData(), int(Key.size() * 8), iv.constData());
        return {std::move(c), &BlowfishRef, reinterpret_cast<nettle_cipher_func*>(&blowfish_encrypt), 8, iv};
    }
};

// OFB is not listed because Nettle has no OFB mode; it is checked separately against an IV chain.
enum class Mode { CBC, CFB8, CFBblock, CTR };

QByteArray NettleEncrypt(const Pair& p, Mode mode, const QByteArray& data) {
    // Nettle's mode functions update the IV buffer in place, so a copy keeps p.IV unchanged.
    QByteArray iv = p.IV;
    QByteArray out(data.size(), '\0');
    const std::size_t n = std::size_t(data.size());
    switch (mode) {
        case Mode::CBC: cbc_encrypt(p.NettleCtx, p.NettleEncrypt, p.Block, U8(iv), n, U8(out), U8(data)); break;
        case Mode::CFB8: cfb8_encrypt(p.NettleCtx, p.NettleEncrypt, p.Block, U8(iv), n, U8(out), U8(data)); break;
        case Mode::CFBblock: cfb_encrypt(p.NettleCtx, p.NettleEncrypt, p.Block, U8(iv), n, U8(out), U8(data)); break;
        case Mode::CTR: ctr_crypt(p.NettleCtx, p.NettleEncrypt, p.Block, U8(iv), n, U8(out), U8(data)); break;
    }
    return out;
}

void OurEncrypt(TLC_blockcipher& c, Mode mode, const void* in, void* out, std::size_t n) {
    switch (mode) {
        case Mode::CBC: c.EncryptCBC(in, out, n); break;
        case Mode::CFB8: c.EncryptCFB8bit(in, out, n); break;
        case Mode::CFBblock: c.EncryptCFBblock(in, out, n); break;
        case Mode::CTR: c.EncryptCTR(in, out, n); break;
    }
}

void OurDecrypt(TLC_blockcipher& c, Mode mode, const void* in, void* out, std::size_t n) {
    switch (mode) {
        case Mode::CBC: c.DecryptCBC(in, out, n); break;
        case Mode::CFB8: c.DecryptCFB8bit(in, out, n); break;
        case Mode::CFBblock: c.DecryptCFBblock(in, out, n); break;
        case Mode::CTR: c.DecryptCTR(in, out, n); break;
    }
}

// Every mode that Nettle also has, on both block sizes: our bytes equal Nettle's, in one call and
// in chunks, and deciphering in place from a reset gives the data back. CBC has no standard form
// for a tail, so it is compared over whole blocks.
TEST(LCblockciphersTest, ModesEqualNettleInOneCallAndInChunks) {
    // The fixed seed makes keys, IVs and data the same on every run.
    std::mt19937 rng(7);
    for (int blockBytes : {16, 8}) {
        for (Mode mode : {Mode::CBC, Mode::CFB8, Mode::CFBblock, Mode::CTR}) {
            // A new key for each block size and mode, so no combination starts from another's
            // chaining state.
            Fixture f(oracle::RandomBytes(rng, 16));
            Pair p = f.Make(blockBytes, oracle::RandomBytes(rng, blockBytes));
            // CBC gets whole blocks only; the other modes get 5 extra bytes to cover a tail, e.g.
            // 165 bytes for 16-byte blocks.
            const qsizetype size = mode == Mode::CBC ? 10 * blockBytes : 10 * blockBytes + 5;
            const QByteArray data = oracle::RandomBytes(rng, size);
            const QByteArray expected = NettleEncrypt(p, mode, data);
            const std::string what = "block " + std::to_string(blockBytes) + ", mode " + std::to_string(int(mode));

            QByteArray once(size, '\0');
            OurEncrypt(*p.Ours, mode, data.constData(), once.data(), std::size_t(size));
            EXPECT_EQ(once.toHex(), expected.toHex()) << what;

            // Chunks of whole blocks (CFB-8 in chunks of any size), in place.
            p.Ours->Reset();
            QByteArray chunks = data;
            // CFB-8 is fed 7-byte chunks because it accepts any length; the other modes get two
            // blocks per call.
            const qsizetype step = mode == Mode::CFB8 ? 7 : 2 * blockBytes;
            for (qsizetype at = 0; at < size; at += step) {
                // The last chunk is whatever remains: 165 bytes in 32-byte steps give five full
                // chunks and one of 5.
                const std::size_t n = std::size_t(std::min(step, size - at));
                OurEncrypt(*p.Ours, mode, chunks.constData() + at, chunks.data() + at, n);
            }
            EXPECT_EQ(chunks.toHex(), expected.toHex()) << what;

            // Reset returns the chaining value to the IV so that decryption starts where the
            // encryption did.
            p.Ours->Reset();
            QByteArray back = expected;
            OurDecrypt(*p.Ours, mode, back.constData(), back.data(), std::size_t(size));
            EXPECT_EQ(back.toHex(), data.toHex()) << what;
        }
    }
}

// The lyric stream: CFB-8 from the IV rule of InitStr, against Nettle for random key strings.
TEST(LCblockciphersTest, LyricStreamEqualsNettleCfb8) {
    std::mt19937 rng(8);
    for (int round = 0; round < 20; ++round) {
        // Thirty-two uppercase hex characters taken from the hex form of 32 random bytes.
        const QByteArray keyString = oracle::RandomBytes(rng, 32).toHex().toUpper().left(32);
        // Text lengths run from 0 to 299 bytes, so empty text is covered too.
        const QByteArray text = oracle::RandomBytes(rng, qsizetype(rng() % 300));
        const oracle::LyricStream reference(keyString);
        TLC_twofish c;
        c.InitStr(keyString, TLC_sha1::Class);
        QByteArray ours = text;
        c.EncryptCFB8bit(ours.constData(), ours.data(), std::size_t(ours.size()));
        // ASSERT ends the whole loop at the first round that differs.
        ASSERT_EQ(ours.toHex(), reference.Cipher.Cfb8Encrypt(reference.IV, text).toHex()) << keyString.constData();

        // Another key string deciphers to other bytes, without an error.
        c.InitStr(keyString + "0", TLC_sha1::Class);
        QByteArray wrong = ours;
        c.DecryptCFB8bit(wrong.constData(), wrong.data(), std::size_t(wrong.size()));
        // An empty text deciphers to an empty text whatever the key, so inequality is only checked
        // for texts longer than 8 bytes.
        if (text.size() > 8) {
            EXPECT_NE(wrong, text);
        }
    }
}

TEST(LCblockciphersTest, OfbAndTailsFollowTheChainingValue) {
    std::mt19937 rng(9);
    const QByteArray key = oracle::RandomBytes(rng, 16);
    const QByteArray iv = oracle::RandomBytes(rng, 16);
    const oracle::Twofish reference(key);
    TLC_twofish c;
    c.Init(key.constData(), 128, iv.constData());

    // OFB: the key stream is the IV enciphered again and again.
    const QByteArray data = oracle::RandomBytes(rng, 40);
    QByteArray stream;
    // Each pass enciphers the previous block and appends it; three 16-byte blocks give 48 bytes,
    // enough for the 40 data bytes.
    for (QByteArray block = iv; stream.size() < 48;) stream += (block = reference.Encrypt(block));
    QByteArray out(40, '\0');
    c.EncryptOFB(data.constData(), out.data(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(char(data[i] ^ stream[i]), out[i]) << i;
    // Reset brings back the IV, so decryption uses the same key stream.
    c.Reset();
    c.DecryptOFB(out.constData(), out.data(), 40);
    EXPECT_EQ(out, data);

    // CBC tail: CV := E(CV), then the tail is XORed with it; CV stays that block.
    c.Reset();
    // Five bytes are less than one block, so this is a tail only.
    QByteArray tail = data.left(5);
    c.EncryptCBC(tail.constData(), tail.data(), 5);
    const QByteArray e = reference.Encrypt(iv);
    // The tail is XORed with E(IV), and E(IV) is left as the chaining value.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(char(data[i] ^ e[i]), tail[i]);
    QByteArray cv(16, '\0');
    c.GetIV(cv.data());
    EXPECT_EQ(cv, e);

    // SetIV replaces IV and CV; an empty buffer changes nothing.
    const QByteArray other = oracle::RandomBytes(rng, 16);
    c.SetIV(other.constData());
    // A zero length with null pointers must leave the IV just set.
    c.EncryptCFB8bit(nullptr, nullptr, 0);
    c.GetIV(cv.data());
    EXPECT_EQ(cv, other);
}

TEST(LCblockciphersTest, EncryptFollowsTheModeAndStringsAlwaysUseCfb8) {
    std::mt19937 rng(10);
    const QByteArray keyString = "00112233445566778899AABBCCDDEEFF";
    const QByteArray data = oracle::RandomBytes(rng, 64);
    TLC_twofish c;
    c.InitStr(keyString, TLC_sha1::Class);
    // InitStr leaves CBC as the mode.
    EXPECT_EQ(c.CipherMode(), cmCBC);

    auto viaEncrypt = [&](TLC_ciphermode mode) {
        c.SetCipherMode(mode);
        c.Reset();
        QByteArray out(data.size(), '\0');
        c.Encrypt(data.constData(), out.data(), std::size_t(data.size()));
        return out;
    };
    // Takes a pointer to a base-class member, so each mode's own function is called directly for
    // comparison.
    auto direct = [&](void (TLC_blockcipher::*op)(const void*, void*, std::size_t)) {
        c.Reset();
        QByteArray out(data.size(), '\0');
        (c.*op)(data.constData(), out.data(), std::size_t(data.size()));
        return out;
    };
    EXPECT_EQ(viaEncrypt(cmCBC), direct(&TLC_blockcipher::EncryptCBC));
    EXPECT_EQ(viaEncrypt(cmCFB8bit), direct(&TLC_blockcipher::EncryptCFB8bit));
    EXPECT_EQ(viaEncrypt(cmCFBblock), direct(&TLC_blockcipher::EncryptCFBblock));
    EXPECT_EQ(viaEncrypt(cmOFB), direct(&TLC_blockcipher::EncryptOFB));
    EXPECT_EQ(viaEncrypt(cmCTR), direct(&TLC_blockcipher::EncryptCTR));

    // EncryptString must give the Base64 of the CFB-8 bytes even though CBC is selected, and it
    // leaves the mode as CBC.
    const QByteArray text = "00:12.300 lo ";
    c.Reset();
    QByteArray expected = text;
    c.EncryptCFB8bit(expected.constData(), expected.data(), std::size_t(expected.size()));
    c.SetCipherMode(cmCBC);
    c.Reset();
    const QByteArray b64 = c.EncryptString(text);
    EXPECT_EQ(b64, B64EncodeAnsi(expected));
    c.Reset();
    EXPECT_EQ(c.DecryptString(b64), text);
    EXPECT_EQ(c.CipherMode(), cmCBC);

    // The QString overload must also decrypt back to characters beyond Latin-1.
    const QString wide = QStringLiteral("Gr\u00FC\u00DFe \u20AC");
    c.Reset();
    const QString wideB64 = c.EncryptString(wide);
    c.Reset();
    EXPECT_EQ(c.DecryptString(wideB64), wide);
}

TEST(LCblockciphersTest, StreamsAreProcessedInChunksAndPartiallyInPlace) {
    std::mt19937 rng(11);
    QByteArray data = oracle::RandomBytes(rng, 20000);
    TLC_twofish c;
    c.InitStr(QByteArray("stream key"), TLC_sha1::Class);
    c.SetCipherMode(cmCFB8bit);

    QBuffer source(&data);
    source.open(QIODevice::ReadOnly);
    QByteArray enciphered;
    QBuffer dest(&enciphered);
    dest.open(QIODevice::WriteOnly);
    // The return value is the count of bytes processed: all 20000 requested.
    EXPECT_EQ(c.EncryptStream(source, dest, 20000), 20000);

    c.Reset();
    QByteArray whole = data;
    c.EncryptCFB8bit(whole.constData(), whole.data(), std::size_t(whole.size()));
    EXPECT_EQ(enciphered, whole);

    // At most 16384 bytes, in place, and never beyond the buffer.
    c.Reset();
    QBuffer memory;
    memory.setData(enciphered);
    // Asking for 100000 bytes processes only 16384; everything after that stays enciphered.
    EXPECT_EQ(c.PartialDecryptStream(memory, 100000), 16384);
    EXPECT_EQ(memory.data().left(16384), data.left(16384));
    EXPECT_EQ(memory.data().mid(16384), enciphered.mid(16384));
    QBuffer small;
    small.setData("abc");
    // The count is capped at the buffer's 3 bytes.
    EXPECT_EQ(c.PartialEncryptStream(small, 100), 3);

    QBuffer shortSource;
    shortSource.setData("abc");
    shortSource.open(QIODevice::ReadOnly);
    // The source holds 3 bytes but 10 are requested, so EncryptStream throws std::runtime_error.
    EXPECT_THROW(c.EncryptStream(shortSource, dest, 10), std::runtime_error);
}

}  // namespace
