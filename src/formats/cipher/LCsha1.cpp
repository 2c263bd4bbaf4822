/*
 * Computes SHA-1 incrementally: Init loads the starting state, Update packs bytes into a 64-byte
 * block that Sha1Compress folds into the five-word state each time it fills, and Final pads the
 * message, appends its bit length and writes the 20-byte big-endian digest. LenHi, LenLo, Index
 * and HashBuffer are shared by these steps, and Burn clears all of them. Final burns the state, so
 * each message needs a fresh Init. Digest wraps the whole sequence for one message, and SelfTest
 * checks it against two known messages.
 */
#include "formats/cipher/LCsha1.h"

#include <algorithm>
#include <cstring>

namespace {

inline quint32 Rol(quint32 x, int n) {
    // Shift counts here are 1, 5 and 30, so neither shift reaches 32.
    return (x << n) | (x >> (32 - n));
}

inline void PutBigEndian(unsigned char* p, quint32 v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

}  // namespace

TLC_sha1::~TLC_sha1() {
    // Clears the state of a hash still in use when it is destroyed.
    if (fInitialized) Burn();
}

std::unique_ptr<TLC_hash> TLC_sha1::Class() {
    return std::make_unique<TLC_sha1>();
}

QByteArray TLC_sha1::Digest(const QByteArray& Message) {
    TLC_sha1 hash;
    hash.Init();
    hash.UpdateStr(Message);
    QByteArray digest(20, '\0');
    hash.Final(digest.data());
    return digest;
}

void TLC_sha1::Init() {
    // Burning first drops any length and partial block left by an unfinished message.
    Burn();
    CurrentHash[0] = 0x67452301;
    CurrentHash[1] = 0xEFCDAB89;
    CurrentHash[2] = 0x98BADCFE;
    CurrentHash[3] = 0x10325476;
    CurrentHash[4] = 0xC3D2E1F0;
    fInitialized = true;
}

void TLC_sha1::Burn() {
    LenHi = 0;
    LenLo = 0;
    Index = 0;
    LC_BurnBytes(HashBuffer, sizeof HashBuffer, 0);
    LC_BurnBytes(CurrentHash, sizeof CurrentHash, 0);
    fInitialized = false;
}

// Reads the block as sixteen big-endian words, expands them to eighty and runs the four 20-round
// stages. Clearing HashBuffer and Index afterwards keeps every byte past Index at zero, which
// Final's padding relies on.
void TLC_sha1::Sha1Compress() {
    quint32 w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = (quint32(HashBuffer[4 * i]) << 24) | (quint32(HashBuffer[4 * i + 1]) << 16) |
               (quint32(HashBuffer[4 * i + 2]) << 8) | quint32(HashBuffer[4 * i + 3]);
    for (int i = 16; i < 80; ++i) w[i] = Rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    quint32 a = CurrentHash[0], b = CurrentHash[1], c = CurrentHash[2], d = CurrentHash[3], e = CurrentHash[4];
    for (int i = 0; i < 80; ++i) {
        quint32 f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const quint32 t = Rol(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rol(b, 30);
        b = a;
        a = t;
    }
    CurrentHash[0] += a;
    CurrentHash[1] += b;
    CurrentHash[2] += c;
    CurrentHash[3] += d;
    CurrentHash[4] += e;

    LC_BurnBytes(w, sizeof w, 0);
    LC_BurnBytes(HashBuffer, sizeof HashBuffer, 0);
    Index = 0;
}

void TLC_sha1::Update(const void* Buffer, std::size_t Size) {
    if (!fInitialized) throw ELC_hash("Hash not initialized");
    // A 64-bit bit count with the carry out of its low 32 bits, so that long messages stay exact.
    const quint64 bits = quint64(Size) * 8 + LenLo;
    LenLo = bits & 0xFFFFFFFFu;
    LenHi += bits >> 32;

    const unsigned char* p = static_cast<const unsigned char*>(Buffer);
    while (Size > 0) {
        // The block is filled only up to its free space: with Index 60 and Size 10, the first pass
        // copies 4 bytes and compresses, and the second copies 6 into the fresh block.
        const std::size_t n = std::min<std::size_t>(Size, sizeof HashBuffer - Index);
        std::memcpy(HashBuffer + Index, p, n);
        Index += quint32(n);
        p += n;
        Size -= n;
        if (Index == sizeof HashBuffer) Sha1Compress();
    }
}

void TLC_sha1::Final(void* Digest) {
    if (!fInitialized) throw ELC_hash("Hash not initialized");
    // Index is always below 64 here, because Update compresses as soon as the block fills. For
    // "abc", 0x80 goes to byte 3 and the length 24 goes to bytes 60 to 63.
    HashBuffer[Index] = 0x80;
    // The 8 length bytes need bytes 56 to 63 free; when the 0x80 lands at 56 or later, this block
    // is compressed and the length goes into a new, zeroed one.
    if (Index >= 56) Sha1Compress();
    PutBigEndian(HashBuffer + 56, quint32(LenHi));
    PutBigEndian(HashBuffer + 60, quint32(LenLo));
    Sha1Compress();
    unsigned char* out = static_cast<unsigned char*>(Digest);
    for (int i = 0; i < 5; ++i) PutBigEndian(out + 4 * i, CurrentHash[i]);
    // The state is burnt after the digest, so Update or Final without a new Init throws.
    Burn();
}

bool TLC_sha1::SelfTest() const {
    static const unsigned char expected1[20] = {0xA9, 0x99, 0x3E, 0x36, 0x47, 0x06, 0x81, 0x6A, 0xBA, 0x3E,
                                                0x25, 0x71, 0x78, 0x50, 0xC2, 0x6C, 0x9C, 0xD0, 0xD8, 0x9D};
    static const unsigned char expected2[20] = {0x84, 0x98, 0x3E, 0x44, 0x1C, 0x3B, 0xD2, 0x6E, 0xBA, 0xAE,
                                                0x4A, 0xA1, 0xF9, 0x51, 0x29, 0xE5, 0xE5, 0x46, 0x70, 0xF1};
    // The digest of "abc" and the digest of a 56-byte message that needs a second padding block
    // are both compared with known values.
    const QByteArray d1 = Digest(QByteArrayLiteral("abc"));
    const QByteArray d2 = Digest(QByteArrayLiteral("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    return std::memcmp(d1.constData(), expected1, 20) == 0 && std::memcmp(d2.constData(), expected2, 20) == 0;
}
