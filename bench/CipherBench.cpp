// cantiro-bench cipher: the lyrics container of a long song, and our CFB-8 against Nettle's.
#include <nettle/cfb.h>
#include <nettle/sha1.h>
#include <nettle/twofish.h>

#include <QStringList>

#include <cstring>

#include "Bench.h"
#include "formats/LyricsContainer.h"
#include "formats/cipher/LCsha1.h"
#include "formats/cipher/LCtwofish.h"

namespace {

// A song of Count JKT lines in syllable mode: syllables, word ends and line breaks.
QStringList MakeSong(int Count) {
    // Seven texts cycle through the lines, so every seventh line is the line-break marker.
    const QStringList texts = {QStringLiteral("Hel-"), QStringLiteral("lo "), QStringLiteral("my "),
                               QStringLiteral("dar-"), QStringLiteral("ling "), QStringLiteral("friend"),
                               QStringLiteral("***_NL_***")};
    QStringList lines;
    for (int i = 0; i < Count; ++i) {
        const int ms = 1000 + i * 250;
        lines.append(QStringLiteral("%1:%2.%3 %4")
                         .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                         .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                         .arg(ms % 1000, 3, 10, QLatin1Char('0'))
                         .arg(texts[i % texts.size()]));
    }
    return lines;
}

int RunCipher(const QStringList&) {
    const QStringList song = MakeSong(2000);
    QByteArray container;
    PrintFigure("container-build-ms", MedianMs(15, [&] { container = BuildLyricsContainer(song).Text; }));
    QStringList read;
    PrintFigure("container-accept-ms", MedianMs(15, [&] { read = AcceptLyricsContainer(container); }));
    // Timing is pointless if the container does not return the same lines, so the area fails with
    // exit code 1.
    if (read != song) {
        std::fprintf(stderr, "the container did not read back\n");
        return 1;
    }

    // The same CFB-8 work on both sides: the lyric key rule, 4 MiB in place.
    const QByteArray keyString = "0123456789ABCDEF0123456789ABCDEF";
    QByteArray data(4 * 1024 * 1024, '\0');
    // The data is encrypted in place, so each timed run encrypts the previous run's output; the
    // amount of work stays the same.
    for (qsizetype i = 0; i < data.size(); ++i) data[i] = char(i * 131 + 7);

    TLC_twofish ours;
    ours.InitStr(keyString, TLC_sha1::Class);
    unsigned char iv[16];
    // The IV from our cipher is copied before timing, so that Nettle starts each run from the same
    // register.
    ours.GetIV(iv);
    const double oursMs = MedianMs(5, [&] {
        // Each timed run calls Reset before encrypting the 4 MiB.
        ours.Reset();
        ours.EncryptCFB8bit(data.constData(), data.data(), std::size_t(data.size()));
    });

    // On the Nettle side the 20-byte SHA-1 digest of the key string is the Twofish key.
    unsigned char key[SHA1_DIGEST_SIZE];
    sha1_ctx hash;
    sha1_init(&hash);
    sha1_update(&hash, std::size_t(keyString.size()), reinterpret_cast<const uint8_t*>(keyString.constData()));
    sha1_digest(&hash, sizeof key, key);
    twofish_ctx theirs;
    twofish_set_key(&theirs, sizeof key, key);
    const double nettleMs = MedianMs(5, [&] {
        unsigned char register_[16];
        // The shift register is refilled from the IV on each run, since cfb8_encrypt updates it as
        // it works.
        std::memcpy(register_, iv, 16);
        uint8_t* p = reinterpret_cast<uint8_t*>(data.data());
        // The cast is needed because twofish_encrypt takes a twofish_ctx, while cfb8_encrypt
        // expects the generic cipher function type.
        cfb8_encrypt(&theirs, reinterpret_cast<nettle_cipher_func*>(&twofish_encrypt), TWOFISH_BLOCK_SIZE, register_,
                     std::size_t(data.size()), p, p);
    });
    // MiB per second is 4 MiB divided by the median seconds; for example, 40 ms gives 100.
    PrintFigure("cfb8-ours-mib-per-s", 4.0 / (oursMs / 1000.0));
    PrintFigure("cfb8-nettle-mib-per-s", 4.0 / (nettleMs / 1000.0));
    // A ratio above 1 means our CFB-8 took longer than Nettle's on the same data.
    PrintFigure("cfb8-vs-nettle-ratio", oursMs / nettleMs);
    return 0;
}

BenchRegistration reg("cipher", "the lyric cipher and the lyrics container of a 2,000-line song", RunCipher);
}  // namespace
