#pragma once
// Nettle as an independent implementation that the lyric cipher's results must equal. Used by the
// tests only (and by the benchmark for its comparison figure); the program never links it.

#include <QByteArray>
#include <QList>

#include <nettle/base64.h>
#include <nettle/cfb.h>
#include <nettle/sha1.h>
#include <nettle/twofish.h>

#include <cstdint>
#include <random>

namespace oracle {

inline const uint8_t* U8(const QByteArray& b) {
    return reinterpret_cast<const uint8_t*>(b.constData());
}
inline uint8_t* U8(QByteArray& b) {
    return reinterpret_cast<uint8_t*>(b.data());
}

inline QByteArray RandomBytes(std::mt19937& rng, qsizetype n) {
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i) b[i] = char(rng() & 0xFF);
    return b;
}

inline QByteArray Sha1(const QByteArray& message) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, size_t(message.size()), U8(message));
    QByteArray digest(SHA1_DIGEST_SIZE, '\0');
    sha1_digest(&ctx, SHA1_DIGEST_SIZE, U8(digest));
    return digest;
}

inline QByteArray Base64(const QByteArray& data) {
    QByteArray out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), size_t(data.size()), U8(data));
    return out;
}

// Twofish with a key of 16 to 32 bytes (Nettle pads other lengths with zero bytes).
struct Twofish {
    twofish_ctx ctx;
    explicit Twofish(const QByteArray& key) { twofish_set_key(&ctx, size_t(key.size()), U8(key)); }
    QByteArray Encrypt(const QByteArray& blocks) const {
        QByteArray out(blocks.size(), '\0');
        twofish_encrypt(&ctx, size_t(blocks.size()), U8(out), U8(blocks));
        return out;
    }
    QByteArray Decrypt(const QByteArray& blocks) const {
        QByteArray out(blocks.size(), '\0');
        twofish_decrypt(&ctx, size_t(blocks.size()), U8(out), U8(blocks));
        return out;
    }
    // CFB with 8-bit segments (NIST SP 800-38A) from the given IV.
    QByteArray Cfb8Encrypt(QByteArray iv, const QByteArray& data) const {
        QByteArray out(data.size(), '\0');
        cfb8_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(&twofish_encrypt), TWOFISH_BLOCK_SIZE, U8(iv),
                     size_t(data.size()), U8(out), U8(data));
        return out;
    }
};

// The lyric cipher's key rule: the key is SHA-1 of the key string, the IV the encipherment of
// sixteen 0xFF bytes under that key.
struct LyricStream {
    Twofish Cipher;
    QByteArray IV;
    explicit LyricStream(const QByteArray& keyString)
        : Cipher(Sha1(keyString)), IV(Cipher.Encrypt(QByteArray(16, char(0xFF)))) {}
};

// A lyrics container made the independent way: sign, encipher all plaintexts as one CFB-8 stream,
// then cut the stream back into lines and Base64 each.
inline QByteArray Container(const QList<QByteArray>& lines, const QByteArray& keyString, const QByteArray& marker) {
    QByteArray block(marker.size() + lines.first().size(), char(0xFF));
    block.replace(0, SHA1_DIGEST_SIZE, Sha1(marker + lines.first()));
    QList<QByteArray> plain = {QByteArray("00:00.000 ") + block};
    plain += lines;
    QByteArray stream;
    for (const QByteArray& p : plain) stream += p;
    const LyricStream s(keyString);
    const QByteArray enciphered = s.Cipher.Cfb8Encrypt(s.IV, stream);
    QByteArray text;
    qsizetype at = 0;
    for (const QByteArray& p : plain) {
        if (!text.isEmpty()) text += "\r\n";
        text += Base64(enciphered.mid(at, p.size()));
        at += p.size();
    }
    return text;
}

}  // namespace oracle
