#pragma once
// Block ciphers and their chaining modes, for 16-byte and 8-byte blocks.
//
// The chaining value CV is a byte string whose byte 0 is the first byte that goes into the block
// cipher. It stays in the object between calls, so a text enciphered in several calls gives the
// same bytes as one call over the whole text. Every mode works in place (Indata may equal Outdata).

#include "formats/cipher/LCcrypt.h"

class ELC_blockcipher : public ELC_cipher {
public:
    using ELC_cipher::ELC_cipher;
};

enum TLC_ciphermode { cmCBC, cmCFB8bit, cmCFBblock, cmOFB, cmCTR };

class TLC_blockcipher : public TLC_cipher {
public:
    TLC_blockcipher() = default;

    TLC_ciphermode CipherMode() const { return fCipherMode; }
    void SetCipherMode(TLC_ciphermode Mode) { fCipherMode = Mode; }

    // Block size in bits.
    virtual int GetBlockSize() const { return -1; }
    virtual void SetIV(const void* Value) { (void)Value; }
    // Copies the current chaining value (not the IV) to Value.
    virtual void GetIV(void* Value) { (void)Value; }
    virtual void EncryptECB(const void* Indata, void* Outdata) { (void)Indata, (void)Outdata; }
    virtual void DecryptECB(const void* Indata, void* Outdata) { (void)Indata, (void)Outdata; }
    virtual void EncryptCBC(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void DecryptCBC(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void EncryptCFB8bit(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void DecryptCFB8bit(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void EncryptCFBblock(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void DecryptCFBblock(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void EncryptOFB(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void DecryptOFB(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void EncryptCTR(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void DecryptCTR(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }

    // By the cipher mode; an unknown mode does nothing.
    void Encrypt(const void* Indata, void* Outdata, std::size_t Size) override;
    void Decrypt(const void* Indata, void* Outdata, std::size_t Size) override;
    // The string operations always use CFB-8, whatever the cipher mode says.
    QByteArray EncryptString(const QByteArray& Str) override;
    QByteArray DecryptString(const QByteArray& Str) override;
    QString EncryptString(const QString& Str) override;
    QString DecryptString(const QString& Str) override;

protected:
    // The key schedule of the concrete cipher (Size in bits).
    virtual void SetupKey(const void* Key, int Size) { (void)Key, (void)Size; }

    TLC_ciphermode fCipherMode = cmCBC;
};

// The chaining modes for blocks of BlockBytes bytes; the two families below differ only in that.
template <std::size_t BlockBytes>
class TLC_blockchaining : public TLC_blockcipher {
public:
    TLC_blockchaining();
    ~TLC_blockchaining() override;

    int GetBlockSize() const override { return int(BlockBytes * 8); }
    // After the common checks: the key schedule, then the IV: the given block, or without one the
    // encipherment of a block of 0xFF bytes under the new key; then CV := IV.
    void Init(const void* Key, int Size, const void* InitVector) override;
    void Burn() override;
    void Reset() override;
    void SetIV(const void* Value) override;
    void GetIV(void* Value) override;
    void EncryptCBC(const void* Indata, void* Outdata, std::size_t Size) override;
    void DecryptCBC(const void* Indata, void* Outdata, std::size_t Size) override;
    void EncryptCFB8bit(const void* Indata, void* Outdata, std::size_t Size) override;
    void DecryptCFB8bit(const void* Indata, void* Outdata, std::size_t Size) override;
    void EncryptCFBblock(const void* Indata, void* Outdata, std::size_t Size) override;
    void DecryptCFBblock(const void* Indata, void* Outdata, std::size_t Size) override;
    void EncryptOFB(const void* Indata, void* Outdata, std::size_t Size) override;
    void DecryptOFB(const void* Indata, void* Outdata, std::size_t Size) override;
    void EncryptCTR(const void* Indata, void* Outdata, std::size_t Size) override;
    void DecryptCTR(const void* Indata, void* Outdata, std::size_t Size) override;

protected:
    unsigned char IV[BlockBytes];
    unsigned char CV[BlockBytes];

private:
    void RequireKey() const;
};

extern template class TLC_blockchaining<16>;
extern template class TLC_blockchaining<8>;

// Chaining for 16-byte blocks (the CTR counter is 128 bits, big-endian).
class TLC_blockcipher128 : public TLC_blockchaining<16> {};

// Chaining for 8-byte blocks (the CTR counter is 64 bits). No cipher of the program uses it.
class TLC_blockcipher64 : public TLC_blockchaining<8> {};
