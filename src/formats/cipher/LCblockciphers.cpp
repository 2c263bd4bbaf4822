/*
 * Implements the chaining modes once, as templates over the block size. Callables that wrap the
 * virtual one-block EncryptECB and DecryptECB bind them to a concrete cipher.
 * TLC_blockcipher::Encrypt and Decrypt dispatch on the current mode to the per-mode virtuals,
 * which TLC_blockchaining overrides. Each override checks that a key was set up, then runs the
 * matching template on the object's CV, which the template updates in place. Init must run before
 * any of them.
 */
#include "formats/cipher/LCblockciphers.h"

#include <algorithm>
#include <cstring>

namespace {

// The chaining modes over a block cipher of N-byte blocks, shared by both block sizes. Cipher is
// a callable (const void* in, void* out) for one block; each mode reads an input block before it
// writes the output block, so that in-place work is correct.
template <std::size_t N>
struct Modes {
    using Block = unsigned char[N];

    static void Xor(const unsigned char* a, const unsigned char* b, unsigned char* out, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) out[k] = a[k] ^ b[k];
    }

    // The tail of CBC and CFB block: CV := E(CV); Out := In XOR CV over the remaining bytes.
    template <typename Cipher>
    static void Tail(unsigned char* cv, Cipher enc, const unsigned char* in, unsigned char* out, std::size_t n) {
        // The chaining value itself is enciphered as keystream, so a trailing partial block is
        // handled the same way in both directions and needs no padding. CV keeps the enciphered
        // value.
        enc(cv, cv);
        Xor(in, cv, out, n);
    }

    template <typename Cipher>
    static void EncryptCBC(unsigned char* cv, Cipher enc, const unsigned char* in, unsigned char* out, std::size_t size) {
        // Size is rounded down to whole blocks: Size 20 with N = 16 gives 16 full bytes and a
        // 4-byte tail.
        const std::size_t full = size / N * N;
        for (std::size_t i = 0; i < full; i += N) {
            Block t;
            Xor(in + i, cv, t, N);
            enc(t, out + i);
            // The ciphertext block just written becomes the next CV; it is read back from out
            // after enc has finished writing it.
            std::memcpy(cv, out + i, N);
        }
        if (size > full) Tail(cv, enc, in + full, out + full, size - full);
    }

    template <typename Cipher, typename Decipher>
    static void DecryptCBC(unsigned char* cv, Cipher enc, Decipher dec, const unsigned char* in, unsigned char* out,
                           std::size_t size) {
        const std::size_t full = size / N * N;
        for (std::size_t i = 0; i < full; i += N) {
            Block c, t;
            // The ciphertext block is copied first because out may be the same buffer as in, and
            // the block is still needed as the next CV after the plaintext overwrites it.
            std::memcpy(c, in + i, N);
            dec(c, t);
            Xor(t, cv, out + i, N);
            std::memcpy(cv, c, N);
        }
        // The tail uses the encipher callable, not the decipher one, mirroring the encrypting
        // tail.
        if (size > full) Tail(cv, enc, in + full, out + full, size - full);
    }

    template <typename Cipher>
    static void CFB8(unsigned char* cv, Cipher enc, const unsigned char* in, unsigned char* out, std::size_t size,
                     bool encrypting) {
        Block t;
        for (std::size_t i = 0; i < size; ++i) {
            enc(cv, t);
            const unsigned char inByte = in[i];
            const unsigned char outByte = inByte ^ t[0];
            // CV shifts left by one byte and takes the ciphertext byte at its end: the output byte
            // when enciphering, the input byte when deciphering.
            std::memmove(cv, cv + 1, N - 1);
            cv[N - 1] = encrypting ? outByte : inByte;
            out[i] = outByte;
        }
    }

    template <typename Cipher>
    static void CFBblock(unsigned char* cv, Cipher enc, const unsigned char* in, unsigned char* out, std::size_t size,
                         bool encrypting) {
        const std::size_t full = size / N * N;
        for (std::size_t i = 0; i < full; i += N) {
            Block c;
            std::memcpy(c, in + i, N);
            enc(cv, cv);
            Xor(c, cv, out + i, N);
            // The feedback is again the ciphertext, taken from the saved copy c when deciphering,
            // so that in-place work still sees it.
            std::memcpy(cv, encrypting ? out + i : c, N);
        }
        if (size > full) Tail(cv, enc, in + full, out + full, size - full);
    }

    template <typename Cipher>
    static void OFB(unsigned char* cv, Cipher enc, const unsigned char* in, unsigned char* out, std::size_t size) {
        for (std::size_t i = 0; i < size; i += N) {
            // The keystream depends only on CV, so encrypting and decrypting are the same call. A
            // partial last block uses only the first bytes of the keystream.
            enc(cv, cv);
            Xor(in + i, cv, out + i, std::min(N, size - i));
        }
    }

    template <typename Cipher>
    static void CTR(unsigned char* cv, Cipher enc, const unsigned char* in, unsigned char* out, std::size_t size) {
        for (std::size_t i = 0; i < size; i += N) {
            Block t;
            // The keystream comes from the counter before it is advanced, so the first block uses
            // CV as Init or Reset left it. The increment then carries from the last byte: a CV
            // ending 00 FF becomes one ending 01 00.
            enc(cv, t);
            // CV + 1 as a big-endian counter over the whole block.
            for (std::size_t k = N; k-- > 0;)
                if (++cv[k] != 0) break;
            Xor(in + i, t, out + i, std::min(N, size - i));
        }
    }
};

const unsigned char* In(const void* p) {
    return static_cast<const unsigned char*>(p);
}
unsigned char* Out(void* p) {
    return static_cast<unsigned char*>(p);
}

}  // namespace

// ---- TLC_blockcipher

void TLC_blockcipher::Encrypt(const void* Indata, void* Outdata, std::size_t Size) {
    switch (fCipherMode) {
        case cmCBC: EncryptCBC(Indata, Outdata, Size); break;
        case cmCFB8bit: EncryptCFB8bit(Indata, Outdata, Size); break;
        case cmCFBblock: EncryptCFBblock(Indata, Outdata, Size); break;
        case cmOFB: EncryptOFB(Indata, Outdata, Size); break;
        case cmCTR: EncryptCTR(Indata, Outdata, Size); break;
    }
}

void TLC_blockcipher::Decrypt(const void* Indata, void* Outdata, std::size_t Size) {
    switch (fCipherMode) {
        case cmCBC: DecryptCBC(Indata, Outdata, Size); break;
        case cmCFB8bit: DecryptCFB8bit(Indata, Outdata, Size); break;
        case cmCFBblock: DecryptCFBblock(Indata, Outdata, Size); break;
        case cmOFB: DecryptOFB(Indata, Outdata, Size); break;
        case cmCTR: DecryptCTR(Indata, Outdata, Size); break;
    }
}

// The string operations of the base class go through Encrypt / Decrypt; here they use CFB-8 by
// switching the mode for the one call.
namespace {
struct ModeScope {
    // Saves the current mode and forces CFB-8. The destructor puts the saved mode back even when
    // the base call throws, for example from RequireKey.
    ModeScope(TLC_blockcipher& c) : Cipher(c), Saved(c.CipherMode()) { c.SetCipherMode(cmCFB8bit); }
    ~ModeScope() { Cipher.SetCipherMode(Saved); }
    TLC_blockcipher& Cipher;
    TLC_ciphermode Saved;
};
}  // namespace

QByteArray TLC_blockcipher::EncryptString(const QByteArray& Str) {
    ModeScope m(*this);
    return TLC_cipher::EncryptString(Str);
}

QByteArray TLC_blockcipher::DecryptString(const QByteArray& Str) {
    ModeScope m(*this);
    return TLC_cipher::DecryptString(Str);
}

QString TLC_blockcipher::EncryptString(const QString& Str) {
    ModeScope m(*this);
    return TLC_cipher::EncryptString(Str);
}

QString TLC_blockcipher::DecryptString(const QString& Str) {
    ModeScope m(*this);
    return TLC_cipher::DecryptString(Str);
}

// ---- TLC_blockchaining

// The block functions as callables for the mode templates; the virtual call reaches the concrete cipher.
#define LC_ENC [this](const void* i, void* o) { this->EncryptECB(i, o); }
#define LC_DEC [this](const void* i, void* o) { this->DecryptECB(i, o); }

template <std::size_t N>
TLC_blockchaining<N>::TLC_blockchaining() {
    // The qualified call runs this class's Burn, wiping IV and CV at construction and at
    // destruction. A virtual call here would not reach a derived override anyway.
    TLC_blockchaining::Burn();
}

template <std::size_t N>
TLC_blockchaining<N>::~TLC_blockchaining() {
    TLC_blockchaining::Burn();
}

template <std::size_t N>
void TLC_blockchaining<N>::RequireKey() const {
    // Every IV and mode operation of this class throws ELC_blockcipher until fInitialized is set.
    if (!fInitialized) throw ELC_blockcipher("Cipher not initialized");
}

template <std::size_t N>
void TLC_blockchaining<N>::Init(const void* Key, int Size, const void* InitVector) {
    TLC_cipher::Init(Key, Size, InitVector);
    // SetupKey must come before the IV step, because without an InitVector, EncryptECB already
    // needs the new key schedule.
    SetupKey(Key, Size);
    if (InitVector) {
        std::memcpy(IV, InitVector, N);
    } else {
        std::memset(IV, 0xFF, N);
        EncryptECB(IV, IV);
    }
    Reset();
}

template <std::size_t N>
void TLC_blockchaining<N>::Burn() {
    LC_BurnBytes(IV, N, 0xFF);
    LC_BurnBytes(CV, N, 0xFF);
    TLC_blockcipher::Burn();
}

template <std::size_t N>
void TLC_blockchaining<N>::Reset() {
    RequireKey();
    std::memcpy(CV, IV, N);
}

template <std::size_t N>
void TLC_blockchaining<N>::SetIV(const void* Value) {
    RequireKey();
    // Copies N bytes from Value, so the caller must supply a whole block. Reset then restarts
    // chaining from it.
    std::memcpy(IV, Value, N);
    Reset();
}

template <std::size_t N>
void TLC_blockchaining<N>::GetIV(void* Value) {
    RequireKey();
    // After any call this holds the state that a continuing call would chain from.
    std::memcpy(Value, CV, N);
}

template <std::size_t N>
void TLC_blockchaining<N>::EncryptCBC(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::EncryptCBC(CV, LC_ENC, In(Indata), Out(Outdata), Size);
}

template <std::size_t N>
void TLC_blockchaining<N>::DecryptCBC(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    // DecryptCBC takes both callables: decipher for whole blocks, encipher for the tail.
    Modes<N>::DecryptCBC(CV, LC_ENC, LC_DEC, In(Indata), Out(Outdata), Size);
}

template <std::size_t N>
void TLC_blockchaining<N>::EncryptCFB8bit(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::CFB8(CV, LC_ENC, In(Indata), Out(Outdata), Size, true);
}

template <std::size_t N>
void TLC_blockchaining<N>::DecryptCFB8bit(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::CFB8(CV, LC_ENC, In(Indata), Out(Outdata), Size, false);
}

template <std::size_t N>
void TLC_blockchaining<N>::EncryptCFBblock(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::CFBblock(CV, LC_ENC, In(Indata), Out(Outdata), Size, true);
}

template <std::size_t N>
void TLC_blockchaining<N>::DecryptCFBblock(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::CFBblock(CV, LC_ENC, In(Indata), Out(Outdata), Size, false);
}

template <std::size_t N>
void TLC_blockchaining<N>::EncryptOFB(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::OFB(CV, LC_ENC, In(Indata), Out(Outdata), Size);
}

template <std::size_t N>
void TLC_blockchaining<N>::DecryptOFB(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::OFB(CV, LC_ENC, In(Indata), Out(Outdata), Size);
}

template <std::size_t N>
void TLC_blockchaining<N>::EncryptCTR(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::CTR(CV, LC_ENC, In(Indata), Out(Outdata), Size);
}

template <std::size_t N>
void TLC_blockchaining<N>::DecryptCTR(const void* Indata, void* Outdata, std::size_t Size) {
    RequireKey();
    Modes<N>::CTR(CV, LC_ENC, In(Indata), Out(Outdata), Size);
}

#undef LC_ENC
#undef LC_DEC

// The template bodies live in this file, so both block sizes are instantiated here to match the
// extern declarations in the header.
template class TLC_blockchaining<16>;
template class TLC_blockchaining<8>;
