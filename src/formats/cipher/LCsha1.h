#pragma once
// SHA-1 (FIPS 180): the signature of the lyrics container and the key of the lyric cipher.

#include "formats/cipher/LCcrypt.h"

#include <QtGlobal>

class TLC_sha1 final : public TLC_hash {
public:
    TLC_sha1() = default;
    ~TLC_sha1() override;

    // The class reference that InitStr takes.
    static std::unique_ptr<TLC_hash> Class();
    // The 20-byte digest of one message, in one call.
    static QByteArray Digest(const QByteArray& Message);

    int GetId() const override { return 2; }
    QString GetAlgorithm() const override { return QStringLiteral("SHA1"); }
    int GetHashSize() const override { return 160; }
    bool SelfTest() const override;

    void Init() override;
    void Final(void* Digest) override;
    void Burn() override;
    void Update(const void* Buffer, std::size_t Size) override;

private:
    void Sha1Compress();

    // Message length in bits: LenLo holds its low 32 bits, LenHi the bits above.
    quint64 LenHi = 0;
    quint64 LenLo = 0;
    quint32 Index = 0;
    quint32 CurrentHash[5] = {};
    unsigned char HashBuffer[64] = {};
};
