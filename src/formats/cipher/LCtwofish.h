#pragma once
// Twofish (128-bit blocks, 16 rounds, keys up to 256 bits) with full key-dependent tables: every g
// function is four table look-ups. A key shorter than a defined Twofish length is zero-padded to
// the next one (128, 192 or 256 bits), so the 160-bit SHA-1 key of InitStr runs as a 192-bit key
// whose last four bytes are zero.

#include "formats/cipher/LCblockciphers.h"

#include <QtGlobal>

class TLC_twofish final : public TLC_blockcipher128 {
public:
    TLC_twofish();
    ~TLC_twofish() override;

    int GetId() const override { return 6; }
    QString GetAlgorithm() const override { return QStringLiteral("Twofish"); }
    int GetMaxKeySize() const override { return 256; }
    // The published iterated test (49 steps) for 128-, 192- and 256-bit keys.
    bool SelfTest() const override;

    void Burn() override;
    void EncryptECB(const void* Indata, void* Outdata) override;
    void DecryptECB(const void* Indata, void* Outdata) override;

protected:
    void SetupKey(const void* Key, int Size) override;

private:
    quint32 SubKeys[40];
    // The keyed S-boxes, already multiplied by the MDS matrix.
    quint32 sbox[4][256];
};
