/*
 * Provides the shared hash and cipher behaviour: it chunks streams and strings into a hash's
 * Update, turns a key string into a cipher key by hashing it, and runs a cipher's Encrypt or
 * Decrypt over byte strings, device streams and a memory buffer. Derived classes supply Init,
 * Update, Final, Encrypt and Decrypt; these methods only size, route and convert the data. UTF-16
 * text passes through WideBytes and FromWideBytes, so each code unit becomes two bytes, low byte
 * first. A cipher is keyed through Init or InitStr before the processing methods reach its Encrypt
 * or Decrypt; Twofish's block functions throw when it is not keyed.
 */
#include "formats/cipher/LCcrypt.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <vector>

#include "formats/cipher/LCbase64.h"

namespace {

// Each hash chunk is 8 KiB and each cipher chunk 8 MiB, which caps the memory a large stream
// takes.
constexpr qint64 HashStreamChunk = 8192;
constexpr qint64 CipherStreamChunk = 8 * 1024 * 1024;
// The most bytes a partial buffer pass touches, whatever Size asks for.
constexpr qint64 PartialStreamLimit = 16384;

// UTF-16 code units as bytes, low byte first.
QByteArray WideBytes(const QString& s) {
    QByteArray b;
    // Two bytes per code unit; for example "A" (0x0041) becomes 0x41, 0x00.
    b.resize(s.size() * 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        b[2 * i] = char(u & 0xFF);
        b[2 * i + 1] = char(u >> 8);
    }
    return b;
}

QString FromWideBytes(const QByteArray& b) {
    QString s;
    // An odd trailing byte has no partner and is dropped: 5 bytes give 2 characters.
    s.resize(b.size() / 2);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(char16_t((unsigned char)b[2 * i] | ((unsigned char)b[2 * i + 1] << 8)));
    return s;
}

void ReadExactly(QIODevice& Stream, char* Data, qint64 Size) {
    qint64 done = 0;
    // QIODevice::read may return fewer bytes than asked, so the loop repeats until Size bytes have
    // arrived; a return of 0 (no more data) or -1 (error) throws.
    while (done < Size) {
        const qint64 n = Stream.read(Data + done, Size - done);
        if (n <= 0) throw std::runtime_error("Stream read error");
        done += n;
    }
}

}  // namespace

void LC_BurnBytes(void* Data, std::size_t Size, unsigned char Value) {
    // The volatile writes keep the compiler from dropping a fill of memory that is about to be
    // freed.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(Data);
    for (std::size_t i = 0; i < Size; ++i) p[i] = Value;
}

// ---- TLC_hash

TLC_hash::~TLC_hash() = default;

void TLC_hash::UpdateStream(QIODevice& Stream, qint64 Size) {
    if (Size <= 0) return;
    // The buffer is only as large as the first chunk, so a 100-byte read allocates 100 bytes
    // rather than 8192.
    std::vector<char> chunk(std::size_t(std::min(Size, HashStreamChunk)));
    while (Size > 0) {
        const qint64 n = std::min(Size, HashStreamChunk);
        ReadExactly(Stream, chunk.data(), n);
        Update(chunk.data(), std::size_t(n));
        Size -= n;
    }
}

void TLC_hash::UpdateStr(const QByteArray& Str) {
    Update(Str.constData(), std::size_t(Str.size()));
}

void TLC_hash::UpdateStr(const QString& Str) {
    const QByteArray b = WideBytes(Str);
    Update(b.constData(), std::size_t(b.size()));
}

// ---- TLC_cipher

TLC_cipher::~TLC_cipher() = default;

void TLC_cipher::Init(const void* Key, int Size, const void* InitVector) {
    (void)Key, (void)InitVector;
    // Re-keying an object burns the previous key state first.
    if (fInitialized) Burn();
    // Size is in bits: 160 passes (a multiple of 4, not above 256 for Twofish), while 0, 161 or
    // anything above GetMaxKeySize() throws.
    if (Size <= 0 || Size % 4 != 0 || Size > GetMaxKeySize()) throw ELC_cipher("Invalid key size");
    fInitialized = true;
}

void TLC_cipher::Burn() {
    fInitialized = false;
}

void TLC_cipher::InitStr(const QByteArray& Key, TLC_hashclass HashType) {
    InitStrFromBytes(Key.constData(), std::size_t(Key.size()), HashType);
}

void TLC_cipher::InitStr(const QString& Key, TLC_hashclass HashType) {
    // The code units as bytes, exactly what the wide UpdateStr hashes.
    const QByteArray b = WideBytes(Key);
    InitStrFromBytes(b.constData(), std::size_t(b.size()), HashType);
}

void TLC_cipher::InitStrFromBytes(const void* Key, std::size_t Size, TLC_hashclass HashType) {
    if (fInitialized) Burn();
    std::vector<unsigned char> digest;
    try {
        if (!HashType) throw ELC_hash("no hash class");
        std::unique_ptr<TLC_hash> hash = HashType();
        const int hashBits = hash->GetHashSize();
        if (hashBits <= 0) throw ELC_hash("no digest");
        // The digest is hashBits / 8 bytes; SHA-1 gives 160 / 8 = 20.
        digest.resize(std::size_t(hashBits / 8));
        hash->Init();
        hash->Update(Key, Size);
        hash->Final(digest.data());
        hash.reset();
        // With SHA-1 and Twofish this is min(256, 160) = 160 bits, the whole digest; a cipher
        // whose maximum key is shorter uses only the leading bytes. The digest is burnt once the
        // key has been set.
        Init(digest.data(), std::min(GetMaxKeySize(), hashBits), nullptr);
        LC_BurnBytes(digest.data(), digest.size(), 0xFF);
    } catch (...) {
        // Any failure, whether a missing hash class, a hash error or a rejected key size, is
        // reported as ELC_cipher after the partial digest has been burnt.
        if (!digest.empty()) LC_BurnBytes(digest.data(), digest.size(), 0xFF);
        throw ELC_cipher("Unable to allocate sufficient memory for hash digest");
    }
}

QByteArray TLC_cipher::EncryptString(const QByteArray& Str) {
    QByteArray data = Str;
    // The copy is enciphered in place at the same length, and Base64 turns the binary result into
    // text.
    Encrypt(data.constData(), data.data(), std::size_t(data.size()));
    return B64EncodeAnsi(data);
}

QByteArray TLC_cipher::DecryptString(const QByteArray& Str) {
    QByteArray data = B64DecodeAnsi(Str);
    Decrypt(data.constData(), data.data(), std::size_t(data.size()));
    return data;
}

QString TLC_cipher::EncryptString(const QString& Str) {
    QByteArray data = WideBytes(Str);
    Encrypt(data.constData(), data.data(), std::size_t(data.size()));
    // The enciphered bytes are read back as UTF-16 code units, two bytes each, before the wide
    // Base64 encoder sees them; DecryptString undoes this in reverse order.
    return B64EncodeWide(FromWideBytes(data));
}

QString TLC_cipher::DecryptString(const QString& Str) {
    QByteArray data = WideBytes(B64DecodeWide(Str));
    Decrypt(data.constData(), data.data(), std::size_t(data.size()));
    return FromWideBytes(data);
}

qint64 TLC_cipher::ProcessStream(QIODevice& Source, QIODevice& Dest, qint64 Size, bool Encrypting) {
    if (Size <= 0) return 0;
    std::vector<char> chunk(std::size_t(std::min(Size, CipherStreamChunk)));
    qint64 done = 0;
    while (done < Size) {
        // The final chunk is whatever remains: Size 20 MiB gives chunks of 8, 8 and 4 MiB.
        const qint64 n = std::min(Size - done, CipherStreamChunk);
        ReadExactly(Source, chunk.data(), n);
        if (Encrypting)
            Encrypt(chunk.data(), chunk.data(), std::size_t(n));
        else
            Decrypt(chunk.data(), chunk.data(), std::size_t(n));
        // A short write throws, and chunks already written stay in Dest.
        if (Dest.write(chunk.data(), n) != n) throw std::runtime_error("Stream write error");
        done += n;
    }
    return done;
}

qint64 TLC_cipher::EncryptStream(QIODevice& Source, QIODevice& Dest, qint64 Size) {
    return ProcessStream(Source, Dest, Size, true);
}

qint64 TLC_cipher::DecryptStream(QIODevice& Source, QIODevice& Dest, qint64 Size) {
    return ProcessStream(Source, Dest, Size, false);
}

qint64 TLC_cipher::ProcessBuffer(QBuffer& Stream, qint64 Size, bool Encrypting) {
    QByteArray& data = Stream.buffer();
    // Size is clamped by the limit and by the buffer's length: Size 20000 on a 10000-byte buffer
    // gives 10000, on a 30000-byte buffer 16384, and a negative Size gives 0.
    const qint64 n = std::max<qint64>(0, std::min({Size, PartialStreamLimit, qint64(data.size())}));
    if (n == 0) return 0;
    // The QBuffer's own array is changed directly, starting at byte 0 whatever the device position
    // is; data() detaches it first if the array is shared.
    char* p = data.data();
    if (Encrypting)
        Encrypt(p, p, std::size_t(n));
    else
        Decrypt(p, p, std::size_t(n));
    return n;
}

qint64 TLC_cipher::PartialEncryptStream(QBuffer& Stream, qint64 Size) {
    return ProcessBuffer(Stream, Size, true);
}

qint64 TLC_cipher::PartialDecryptStream(QBuffer& Stream, qint64 Size) {
    return ProcessBuffer(Stream, Size, false);
}
