#pragma once
// The hash and cipher base classes of the lyric cipher and their exceptions.
//
// The classes keep the shape of a small crypto component: a hash and a cipher base class with
// class-level queries (id, algorithm name, sizes, self-test) as virtual functions, and ordinary
// C++ ownership in place of an owner that frees its children. Sizes of keys are counted in bits,
// sizes of data in bytes. An 8-bit string is a QByteArray; a UTF-16 string is a QString, whose code
// units are processed as two bytes each, low byte first, whatever the machine's byte order.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <stdexcept>

class QBuffer;
class QIODevice;

class ELC_hash : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ELC_cipher : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills Size bytes with Value in a way the compiler may not drop, so that key material does not
// outlive the object that held it.
void LC_BurnBytes(void* Data, std::size_t Size, unsigned char Value);

class TLC_hash {
public:
    TLC_hash() = default;
    TLC_hash(const TLC_hash&) = delete;
    TLC_hash& operator=(const TLC_hash&) = delete;
    // Burns an initialized object (derived classes burn their own state in their destructors,
    // since a base destructor cannot reach an override).
    virtual ~TLC_hash();

    virtual int GetId() const { return -1; }
    virtual QString GetAlgorithm() const { return QString(); }
    // Digest size in bits.
    virtual int GetHashSize() const { return -1; }
    virtual bool SelfTest() const { return false; }

    virtual void Init() {}
    // Writes GetHashSize() / 8 bytes to Digest and ends the message.
    virtual void Final(void* Digest) { (void)Digest; }
    virtual void Burn() {}
    virtual void Update(const void* Buffer, std::size_t Size) { (void)Buffer, (void)Size; }

    // Reads Size bytes from Stream in chunks; a short read raises std::runtime_error.
    void UpdateStream(QIODevice& Stream, qint64 Size);
    void UpdateStr(const QByteArray& Str);
    void UpdateStr(const QString& Str);

    bool Initialized() const { return fInitialized; }

protected:
    bool fInitialized = false;
};

// The class of a hash, as a cipher is told which hash turns its key string into a key: a function
// that makes a new, uninitialized object of that class (for example TLC_sha1::Class).
using TLC_hashclass = std::unique_ptr<TLC_hash> (*)();

class TLC_cipher {
public:
    TLC_cipher() = default;
    TLC_cipher(const TLC_cipher&) = delete;
    TLC_cipher& operator=(const TLC_cipher&) = delete;
    virtual ~TLC_cipher();

    virtual int GetId() const { return -1; }
    virtual QString GetAlgorithm() const { return QString(); }
    // Largest key in bits.
    virtual int GetMaxKeySize() const { return -1; }
    virtual bool SelfTest() const { return false; }

    // Sets the key (Size in bits: non-zero, a multiple of 4, at most GetMaxKeySize()); an
    // initialized object is burnt first. InitVector may be null.
    virtual void Init(const void* Key, int Size, const void* InitVector);
    virtual void Burn();
    virtual void Reset() {}
    virtual void Encrypt(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    virtual void Decrypt(const void* Indata, void* Outdata, std::size_t Size) { (void)Indata, (void)Outdata, (void)Size; }
    // Enciphers the bytes and returns them as Base64 text; the reverse for Decrypt.
    virtual QByteArray EncryptString(const QByteArray& Str);
    virtual QByteArray DecryptString(const QByteArray& Str);
    virtual QString EncryptString(const QString& Str);
    virtual QString DecryptString(const QString& Str);

    // The key is the digest of the key string under HashType, cut to GetMaxKeySize() bits; the IV
    // is left to the cipher's default. Any failure becomes ELC_cipher.
    void InitStr(const QByteArray& Key, TLC_hashclass HashType);
    void InitStr(const QString& Key, TLC_hashclass HashType);

    // Processes Size bytes from Source into Dest in chunks of at most 8 MiB; returns the count.
    qint64 EncryptStream(QIODevice& Source, QIODevice& Dest, qint64 Size);
    qint64 DecryptStream(QIODevice& Source, QIODevice& Dest, qint64 Size);
    // Processes in place the first min(Size, 16384) bytes of the memory stream's buffer (never
    // more than the buffer holds); returns the count.
    qint64 PartialEncryptStream(QBuffer& Stream, qint64 Size);
    qint64 PartialDecryptStream(QBuffer& Stream, qint64 Size);

    bool Initialized() const { return fInitialized; }

protected:
    bool fInitialized = false;

private:
    void InitStrFromBytes(const void* Key, std::size_t Size, TLC_hashclass HashType);
    qint64 ProcessStream(QIODevice& Source, QIODevice& Dest, qint64 Size, bool Encrypting);
    qint64 ProcessBuffer(QBuffer& Stream, qint64 Size, bool Encrypting);
};
