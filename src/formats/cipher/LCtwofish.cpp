/*
 * Implements the Twofish block cipher with key-dependent tables built once per key. The fixed
 * permutations Q0 and Q1 and a shared MDS table are computed at compile time or on first use.
 * SetupKey derives the 40 subkeys and four keyed S-box tables (already multiplied by the MDS
 * matrix) through H and HStage. EncryptECB and DecryptECB then reduce each g function to four
 * look-ups into sbox. Burn fills both key tables with 0xFF before the base class clears its own
 * state, and SelfTest runs an iterated known-answer test over all three key lengths.
 */
#include "formats/cipher/LCtwofish.h"

#include <array>
#include <cstring>

namespace {

using Nibbles = std::array<unsigned char, 16>;

// The fixed 8-bit permutations q0 and q1, each built from four 4-bit tables.
constexpr unsigned char QPermute(const Nibbles& t0, const Nibbles& t1, const Nibbles& t2, const Nibbles& t3,
                                 unsigned x) {
    // A 4-bit rotate right by one: 0b0001 becomes 0b1000.
    auto ror4 = [](unsigned v) { return ((v >> 1) | (v << 3)) & 15u; };
    const unsigned a0 = x >> 4, b0 = x & 15;
    // Mixes the two nibbles; the factor 8 keeps only the low bit of a0 in the top bit after the
    // mask with 15.
    const unsigned a1 = a0 ^ b0, b1 = (a0 ^ ror4(b0) ^ (8 * a0)) & 15;
    const unsigned a2 = t0[a1], b2 = t1[b1];
    const unsigned a3 = a2 ^ b2, b3 = (a2 ^ ror4(b2) ^ (8 * a2)) & 15;
    const unsigned a4 = t2[a3], b4 = t3[b3];
    // The result puts b4 in the high nibble and a4 in the low one.
    return static_cast<unsigned char>(16 * b4 + a4);
}

constexpr std::array<unsigned char, 256> MakeQ(const Nibbles& t0, const Nibbles& t1, const Nibbles& t2,
                                               const Nibbles& t3) {
    std::array<unsigned char, 256> q{};
    // Runs at compile time, so Q0 and Q1 are fixed 256-byte tables with no start-up cost.
    for (unsigned x = 0; x < 256; ++x) q[x] = QPermute(t0, t1, t2, t3, x);
    return q;
}

constexpr std::array<unsigned char, 256> Q0 =
    MakeQ({0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
          {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
          {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
          {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA});
constexpr std::array<unsigned char, 256> Q1 =
    MakeQ({0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
          {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
          {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
          {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA});

// Multiplication in GF(2^8) modulo the given polynomial.
constexpr unsigned char GfMul(unsigned a, unsigned b, unsigned poly) {
    // Shift-and-add multiplication: each set bit of b adds the current a, and a doubles with
    // reduction by poly whenever bit 8 appears. For example GfMul(0x80, 2, 0x169): bit 0 of b is
    // clear, a doubles to 0x100 and reduces to 0x69, then bit 1 adds it, giving 0x69.
    unsigned r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a <<= 1;
        if (a & 0x100) a ^= poly;
        b >>= 1;
    }
    return static_cast<unsigned char>(r);
}

// The MDS matrix uses one reducing polynomial and the Reed-Solomon key code another; passing the
// wrong one gives wrong tables with no error.
constexpr unsigned MdsPoly = 0x169;
constexpr unsigned RsPoly = 0x14D;

constexpr unsigned char Mds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B},
    {0x5B, 0xEF, 0xEF, 0x01},
    {0xEF, 0x5B, 0x01, 0xEF},
    {0xEF, 0x01, 0xEF, 0x5B},
};

constexpr unsigned char Rs[4][8] = {
    {0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03},
};

// The table shared by all Twofish objects: column j of the MDS matrix applied to the output of the
// permutation that ends input byte j of h (q1, q0, q1, q0). Filled by the first object made.
using MdsTable = std::array<std::array<quint32, 256>, 4>;

MdsTable BuildMdsTable() {
    MdsTable t{};
    for (unsigned x = 0; x < 256; ++x) {
        for (int j = 0; j < 4; ++j) {
            // Even columns take Q1 and odd columns Q0, the last permutation that HStage leaves out
            // for that byte.
            const unsigned y = (j % 2 == 0) ? Q1[x] : Q0[x];
            quint32 w = 0;
            // Byte i of the word is row i of the matrix times y, so XORing four entries gives the
            // full matrix product as a little-endian word.
            for (int i = 0; i < 4; ++i) w |= quint32(GfMul(Mds[i][j], y, MdsPoly)) << (8 * i);
            t[j][x] = w;
        }
    }
    return t;
}

const MdsTable& SharedMdsTable() {
    // A function-local static is built once, on first call, and C++ makes that first build safe
    // even when objects are created on several threads.
    static const MdsTable table = BuildMdsTable();
    return table;
}

inline quint32 Rol(quint32 x, int n) {
    return (x << n) | (x >> (32 - n));
}
inline quint32 Ror(quint32 x, int n) {
    return (x >> n) | (x << (32 - n));
}
inline unsigned char Byte(quint32 w, int i) {
    return static_cast<unsigned char>(w >> (8 * i));
}
inline quint32 GetLittleEndian(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline void PutLittleEndian(unsigned char* p, quint32 v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// The input byte j of h after the q stages and key-word XORs, before the last permutation (which
// the MDS table holds). L holds k words, L[0] the one applied last.
inline unsigned HStage(int j, unsigned y, const quint32* L, int k) {
    // Keys of 256 bits add a stage keyed by L[3], and keys of 192 bits or more a stage keyed by
    // L[2]; the stages run from the highest key word down to L[0].
    if (k == 4) {
        static constexpr bool q1First[4] = {true, false, false, true};
        y = (q1First[j] ? Q1[y] : Q0[y]) ^ Byte(L[3], j);
    }
    if (k >= 3) {
        static constexpr bool q1Second[4] = {true, true, false, false};
        y = (q1Second[j] ? Q1[y] : Q0[y]) ^ Byte(L[2], j);
    }
    // The two stages every key length has: byte 0: q0, q0; byte 1: q1, q0; byte 2: q0, q1; byte 3: q1, q1.
    static constexpr bool q1Third[4] = {false, true, false, true};
    static constexpr bool q1Fourth[4] = {false, false, true, true};
    y = (q1Third[j] ? Q1[y] : Q0[y]) ^ Byte(L[1], j);
    y = (q1Fourth[j] ? Q1[y] : Q0[y]) ^ Byte(L[0], j);
    return y;
}

quint32 H(quint32 X, const quint32* L, int k, const MdsTable& mds) {
    quint32 r = 0;
    // Each input byte goes through its own permutation chain, and the MDS product of the four
    // results is the XOR of their table entries.
    for (int j = 0; j < 4; ++j) r ^= mds[j][HStage(j, Byte(X, j), L, k)];
    return r;
}

}  // namespace

TLC_twofish::TLC_twofish() {
    (void)SharedMdsTable();
    // Both key tables start filled with 0xFF, as Burn leaves them, until a key is set.
    LC_BurnBytes(SubKeys, sizeof SubKeys, 0xFF);
    LC_BurnBytes(sbox, sizeof sbox, 0xFF);
}

TLC_twofish::~TLC_twofish() {
    // Called with qualification, so the destructor runs this class's Burn directly.
    TLC_twofish::Burn();
}

void TLC_twofish::Burn() {
    LC_BurnBytes(sbox, sizeof sbox, 0xFF);
    LC_BurnBytes(SubKeys, sizeof SubKeys, 0xFF);
    TLC_blockcipher128::Burn();
}

void TLC_twofish::SetupKey(const void* Key, int Size) {
    const MdsTable& mds = SharedMdsTable();
    unsigned char key[32] = {};
    // Only Size / 8 bytes are copied and the rest of the 32-byte buffer stays zero: a 160-bit key
    // fills bytes 0 to 19 and leaves 20 to 23 zero for the 192-bit schedule.
    std::memcpy(key, Key, std::size_t(Size / 8));
    // For example 160 bits give k = 3 and 256 bits give k = 4.
    const int k = Size <= 128 ? 2 : Size <= 192 ? 3 : 4;  // key length in 64-bit words

    quint32 me[4], mo[4], s[4];
    for (int i = 0; i < k; ++i) {
        // me takes the even 32-bit key words and mo the odd ones, both little-endian.
        me[i] = GetLittleEndian(key + 8 * i);
        mo[i] = GetLittleEndian(key + 8 * i + 4);
        // The Reed-Solomon code of key bytes 8i .. 8i+7 gives the S-box key word S_i; the S-box
        // list takes them in reverse order (S_{k-1} first).
        quint32 si = 0;
        // Row r of the Reed-Solomon matrix times the eight key bytes gives byte r of S_i.
        for (int r = 0; r < 4; ++r) {
            unsigned char b = 0;
            for (int c = 0; c < 8; ++c) b ^= GfMul(Rs[r][c], key[8 * i + c], RsPoly);
            si |= quint32(b) << (8 * r);
        }
        // S_i is stored at index k-1-i so that HStage, which applies L[k-1] first and L[0] last,
        // uses them in the order the schedule requires.
        s[k - 1 - i] = si;
    }

    constexpr quint32 rho = 0x01010101;
    for (int i = 0; i < 20; ++i) {
        // rho repeats a byte in all four positions: for i = 1 the inputs are 0x02020202 and
        // 0x03030303.
        const quint32 a = H(quint32(2 * i) * rho, me, k, mds);
        const quint32 b = Rol(H(quint32(2 * i + 1) * rho, mo, k, mds), 8);
        // Words 0 to 3 whiten the input, 4 to 7 the output, and 8 to 39 key the sixteen rounds,
        // two words per round.
        SubKeys[2 * i] = a + b;
        SubKeys[2 * i + 1] = Rol(a + 2 * b, 9);
    }

    for (int j = 0; j < 4; ++j)
        for (unsigned x = 0; x < 256; ++x) sbox[j][x] = mds[j][HStage(j, x, s, k)];

    // The copies of key material on the stack are cleared before return.
    LC_BurnBytes(key, sizeof key, 0);
    LC_BurnBytes(me, sizeof me, 0);
    LC_BurnBytes(mo, sizeof mo, 0);
    LC_BurnBytes(s, sizeof s, 0);
}

#define TF_G0(x) (sbox[0][Byte(x, 0)] ^ sbox[1][Byte(x, 1)] ^ sbox[2][Byte(x, 2)] ^ sbox[3][Byte(x, 3)])
#define TF_G1(x) (sbox[0][Byte(x, 3)] ^ sbox[1][Byte(x, 0)] ^ sbox[2][Byte(x, 1)] ^ sbox[3][Byte(x, 2)])

void TLC_twofish::EncryptECB(const void* Indata, void* Outdata) {
    if (!fInitialized) throw ELC_blockcipher("Cipher not initialized");
    const unsigned char* in = static_cast<const unsigned char*>(Indata);
    quint32 r0 = GetLittleEndian(in) ^ SubKeys[0];
    quint32 r1 = GetLittleEndian(in + 4) ^ SubKeys[1];
    quint32 r2 = GetLittleEndian(in + 8) ^ SubKeys[2];
    quint32 r3 = GetLittleEndian(in + 12) ^ SubKeys[3];
    // Two rounds per step, so that the halves swap back without moving words; TF_G1(x) is g(x <<< 8).
    for (int i = 8; i < 40; i += 4) {
        quint32 t0 = TF_G0(r0), t1 = TF_G1(r1);
        // One round: r2 and r3 take the F output from r0 and r1, with the rotations the round
        // needs.
        r2 = Ror(r2 ^ (t0 + t1 + SubKeys[i]), 1);
        r3 = Rol(r3, 1) ^ (t0 + 2 * t1 + SubKeys[i + 1]);
        t0 = TF_G0(r2);
        t1 = TF_G1(r3);
        // The second round of the step feeds the new r2 and r3 back into r0 and r1, so no words
        // are swapped between steps.
        r0 = Ror(r0 ^ (t0 + t1 + SubKeys[i + 2]), 1);
        r1 = Rol(r1, 1) ^ (t0 + 2 * t1 + SubKeys[i + 3]);
    }
    unsigned char* out = static_cast<unsigned char*>(Outdata);
    // The output whitening takes the halves in swapped order (r2, r3 first), undoing the swap the
    // last round would make.
    PutLittleEndian(out, r2 ^ SubKeys[4]);
    PutLittleEndian(out + 4, r3 ^ SubKeys[5]);
    PutLittleEndian(out + 8, r0 ^ SubKeys[6]);
    PutLittleEndian(out + 12, r1 ^ SubKeys[7]);
}

void TLC_twofish::DecryptECB(const void* Indata, void* Outdata) {
    if (!fInitialized) throw ELC_blockcipher("Cipher not initialized");
    const unsigned char* in = static_cast<const unsigned char*>(Indata);
    // The input is unwhitened into the same register layout that EncryptECB ends with, so the
    // rounds can run in reverse.
    quint32 r2 = GetLittleEndian(in) ^ SubKeys[4];
    quint32 r3 = GetLittleEndian(in + 4) ^ SubKeys[5];
    quint32 r0 = GetLittleEndian(in + 8) ^ SubKeys[6];
    quint32 r1 = GetLittleEndian(in + 12) ^ SubKeys[7];
    // The steps walk the round keys from 36 down to 8, and each one undoes a pair of encryption
    // rounds in reverse order, with each rotation swapped for its opposite.
    for (int i = 36; i >= 8; i -= 4) {
        quint32 t0 = TF_G0(r2), t1 = TF_G1(r3);
        r0 = Rol(r0, 1) ^ (t0 + t1 + SubKeys[i + 2]);
        r1 = Ror(r1 ^ (t0 + 2 * t1 + SubKeys[i + 3]), 1);
        t0 = TF_G0(r0);
        t1 = TF_G1(r1);
        r2 = Rol(r2, 1) ^ (t0 + t1 + SubKeys[i]);
        r3 = Ror(r3 ^ (t0 + 2 * t1 + SubKeys[i + 1]), 1);
    }
    unsigned char* out = static_cast<unsigned char*>(Outdata);
    PutLittleEndian(out, r0 ^ SubKeys[0]);
    PutLittleEndian(out + 4, r1 ^ SubKeys[1]);
    PutLittleEndian(out + 8, r2 ^ SubKeys[2]);
    PutLittleEndian(out + 12, r3 ^ SubKeys[3]);
}

#undef TF_G0
#undef TF_G1

bool TLC_twofish::SelfTest() const {
    static const unsigned char expected[3][16] = {
        {0x5D, 0x9D, 0x4E, 0xEF, 0xFA, 0x91, 0x51, 0x57, 0x55, 0x24, 0xF1, 0x15, 0x81, 0x5A, 0x12, 0xE0},
        {0xE7, 0x54, 0x49, 0x21, 0x2B, 0xEE, 0xF9, 0xF4, 0xA3, 0x90, 0xBD, 0x86, 0x0A, 0x64, 0x09, 0x41},
        {0x37, 0xFE, 0x26, 0xFF, 0x1C, 0xF6, 0x61, 0x75, 0xF5, 0xDD, 0xF4, 0xC3, 0x3B, 0x97, 0xA2, 0x05},
    };
    static const int keyBits[3] = {128, 192, 256};
    TLC_twofish cipher;
    bool ok = true;
    for (int n = 0; n < 3; ++n) {
        unsigned char key[32] = {};
        unsigned char block[16] = {};
        for (int step = 0; step < 49; ++step) {
            cipher.Init(key, keyBits[n], nullptr);
            // Before the key takes the previous plaintext, its older bytes move up, so each longer
            // key also carries bytes from the key before.
            if (keyBits[n] == 192)
                std::memcpy(key + 16, key, 8);
            else if (keyBits[n] == 256)
                std::memcpy(key + 16, key, 16);
            // The next key starts with this step's plaintext, and the ciphertext becomes the next
            // plaintext.
            std::memcpy(key, block, 16);
            cipher.EncryptECB(block, block);
            // Burning after each step makes the next Init a fresh keying.
            cipher.Burn();
        }
        // Only the block after the last of the 49 steps is compared for each key length.
        ok = ok && std::memcmp(block, expected[n], 16) == 0;
    }
    return ok;
}
