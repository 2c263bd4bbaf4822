// The MP3 open's own frame walk against libmpg123's full scan: on every kind of file the two give
// the same length, decoding gives exactly that many frames, and seeks land on the same samples.
// The walk must be taken where the file is one clean run of frames, and left to the library's
// scan where it is not.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <vector>

#include "audiofixtures/AudioFixtures.h"
#include "platform/audio/AudioDecoder.h"
#include "support/Mp3Fixtures.h"
#include "support/DecoderTesting.h"

namespace {

QByteArray Mp3(double Seconds, int Rate, int Channels, bool Vbr, bool Info) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.mp3"));
    TMp3FixtureOptions o;
    o.SampleRate = Rate;
    o.Channels = Channels;
    o.Vbr = Vbr;
    o.InfoHeader = Info;
    if (!WriteMp3Fixture(path, Seconds, o)) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Vbr() { return Mp3(3.0, 44100, 2, true, false); }
QByteArray VbrInfo() { return Mp3(3.0, 44100, 2, true, true); }

// The offsets of the frames of an MPEG-1 layer III stream at 44.1 kHz from its first byte on.
std::vector<qsizetype> FrameStarts(const QByteArray& d) {
    static const int kBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    std::vector<qsizetype> starts;
    for (qsizetype at = 0; at + 4 <= d.size();) {
        const auto b = [&](qsizetype i) { return quint8(d[at + i]); };
        if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA || (b(2) >> 4) == 0 || (b(2) >> 4) == 15 || (b(2) & 0x0C) != 0) break;
        starts.push_back(at);
        at += 144000 * kBitrates[b(2) >> 4] / 44100 + ((b(2) >> 1) & 1);
    }
    return starts;
}

QByteArray Id3v1() {
    QByteArray tag = "TAG" + QByteArray("Song title").leftJustified(30, '\0') +
                     QByteArray("Singer").leftJustified(30, '\0') + QByteArray("Album").leftJustified(30, '\0') +
                     "2024" + QByteArray("A comment").leftJustified(30, '\0');
    return tag + char(12);
}

QByteArray LittleEndian(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i, v >>= 8) b[i] = char(v & 0xFF);
    return b;
}

// An APEv2 tag with a header and a footer around one item.
QByteArray Ape(const QByteArray& Key, const QByteArray& Value) {
    const QByteArray item = LittleEndian(quint32(Value.size())) + LittleEndian(0) + Key + '\0' + Value;
    const auto part = [&](quint32 Flags) {
        return "APETAGEX" + LittleEndian(2000) + LittleEndian(quint32(item.size() + 32)) + LittleEndian(1) +
               LittleEndian(Flags) + QByteArray(8, '\0');
    };
    return part(0xA0000000u) + item + part(0x80000000u);
}

QByteArray Lyrics3() {
    const QByteArray body = "LYRICSBEGIN" + QByteArray("IND00002") + "10" + "LYR00017[00:01]Hallo Welt";
    return body + QByteArray::number(body.size()).rightJustified(6, '0') + "LYRICS200";
}

struct TWalkCase {
    const char* Name;
    std::function<QByteArray()> Bytes;
    bool Walked;           // the frame walk stands in for the library's scan
    bool ExactReadBack;    // a seek reads what decoding from the start gives (the library's own seeks
                           // in MPEG-2 and 2.5 streams are not that exact; there the two scans must agree)
};

void PrintTo(const TWalkCase& c, std::ostream* os) { *os << c.Name; }

class Mp3FrameWalk : public ::testing::TestWithParam<TWalkCase> {};

TEST_P(Mp3FrameWalk, GivesTheLibraryScansLengthAndSeeks) {
    const TWalkCase& c = GetParam();
    const QByteArray bytes = c.Bytes();
    ASSERT_GT(bytes.size(), 1000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    const std::string name = QFile::encodeName(path).toStdString();

    TDecoderOpenResult walk = OpenAudioDecoder(name, TMp3Scan::FrameWalk);
    TDecoderOpenResult library = OpenAudioDecoder(name, TMp3Scan::LibraryOnly);
    ASSERT_TRUE(library.Decoder) << "error " << library.Error;
    ASSERT_TRUE(walk.Decoder) << "error " << walk.Error;
    EXPECT_EQ(walk.FrameWalk, c.Walked);
    EXPECT_FALSE(library.FrameWalk);
    TAudioDecoder& w = *walk.Decoder;
    TAudioDecoder& l = *library.Decoder;
    EXPECT_EQ(w.SampleRate(), l.SampleRate());
    ASSERT_EQ(w.Frames(), l.Frames());

    // Decoding to the end gives the length, and the same samples as after the library's scan.
    const std::vector<float> all = DecodeAll(w);
    ASSERT_EQ(std::int64_t(all.size() / 2), w.Frames());
    const std::vector<float> reference = DecodeAll(l);
    ASSERT_EQ(reference.size(), all.size());
    EXPECT_LE(MaxDifference(all.data(), reference.data(), all.size()), 1e-6f);

    const std::int64_t n = 1500;
    for (const std::int64_t at : {std::int64_t(0), std::int64_t(1), std::int64_t(12345), w.Frames() / 2 + 7,
                                  w.Frames() - n}) {
        ASSERT_TRUE(w.Seek(at)) << at;
        ASSERT_TRUE(l.Seek(at)) << at;
        std::vector<float> back(2 * n), libraryBack(2 * n);
        ASSERT_EQ(w.Read(back.data(), n), n) << at;
        ASSERT_EQ(l.Read(libraryBack.data(), n), n) << at;
        EXPECT_LE(MaxDifference(back.data(), libraryBack.data(), size_t(2 * n)), 1e-6f) << "at " << at;
        if (c.ExactReadBack) {
            EXPECT_LE(MaxDifference(back.data(), all.data() + 2 * at, size_t(2 * n)), 1e-4f) << "at " << at;
        }
    }
    ASSERT_TRUE(w.Seek(w.Frames()));
    std::vector<float> none(2 * 10);
    EXPECT_EQ(w.Read(none.data(), 10), 0);
    EXPECT_FALSE(w.Seek(w.Frames() + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Mp3FrameWalk,
    ::testing::Values(
        TWalkCase{"CbrWithInfoHeader", [] { return Mp3(3.0, 44100, 2, false, true); }, true, true},
        TWalkCase{"CbrWithoutInfoHeader", [] { return Mp3(3.0, 44100, 2, false, false); }, true, true},
        TWalkCase{"VbrWithInfoHeader", VbrInfo, true, true},
        TWalkCase{"VbrWithoutInfoHeader", Vbr, true, true},
        TWalkCase{"Mpeg2MonoWithoutInfoHeader", [] { return Mp3(3.0, 22050, 1, true, false); }, true, false},
        TWalkCase{"Mpeg25WithInfoHeader", [] { return Mp3(3.0, 11025, 1, true, true); }, true, false},
        TWalkCase{"Id3v2InFront", [] { return TagOf(3, Frame23("TIT2", QByteArray("\0Title", 6)), 300) + Vbr(); },
                  true, true},
        TWalkCase{"Id3v2LargerThanAReadChunk",
                  [] { return TagOf(3, Frame23("TIT2", QByteArray("\0Title", 6)), 600 * 1024) + Vbr(); }, true, true},
        TWalkCase{"Id3v2InFrontOfAnInfoHeader",
                  [] { return TagOf(4, Frame24("TIT2", QByteArray("\3Title", 6)), 40) + VbrInfo(); }, true, true},
        TWalkCase{"ZerosAfterTheId3v2Tag",
                  [] { return TagOf(3, Frame23("TIT2", QByteArray("\0Title", 6))) + QByteArray(700, '\0') + Vbr(); },
                  true, true},
        TWalkCase{"Id3v1AtTheEnd", [] { return Vbr() + Id3v1(); }, true, true},
        TWalkCase{"ApeAndId3v1AtTheEnd", [] { return VbrInfo() + Ape("Title", "A song") + Id3v1(); }, true, true},
        TWalkCase{"Lyrics3AndId3v1AtTheEnd", [] { return Vbr() + Lyrics3() + Id3v1(); }, true, true},
        TWalkCase{"TextAfterTheFrames", [] { return Vbr() + QByteArray("no more frames here. ").repeated(40); },
                  true, true},
        // What the walk leaves to the library's scan.
        TWalkCase{"JunkBetweenFrames",
                  [] {
                      QByteArray d = Vbr();
                      const std::vector<qsizetype> starts = FrameStarts(d);
                      return starts.size() < 10 ? QByteArray()
                                                 : d.insert(starts[starts.size() / 2], QByteArray("junk!").repeated(60));
                  },
                  false, true},
        TWalkCase{"CutLastFrame", [] { return Vbr().chopped(100); }, false, true},
        // (Cut by less than the tag's 128 bytes, the tag would complete the frame for both.)
        TWalkCase{"CutLastFrameThenId3v1", [] { return Vbr().chopped(300) + Id3v1(); }, false, true},
        TWalkCase{"SomethingLikeAFrameHeaderAfterTheFrames",
                  [] { return Vbr() + Ape("Cover", QByteArray("\x01\x02\xFF\xFB\x90\x64\x00\x00", 8).repeated(20)); },
                  false, true},
        TWalkCase{"InfoHeaderCountingMoreFramesThanThereAre",
                  [] {
                      const QByteArray d = VbrInfo();
                      const std::vector<qsizetype> starts = FrameStarts(d);
                      return starts.size() < 10 ? QByteArray() : d.left(starts[starts.size() - 5]);
                  },
                  false, true}),
    [](const ::testing::TestParamInfo<TWalkCase>& i) { return std::string(i.param.Name); });

// What is no MP3 fails the same way with and without the walk.
TEST(Mp3FrameWalkBadInput, FailsLikeTheLibraryScan) {
    QByteArray noise(64 * 1024, '\0');
    std::uint32_t x = 777;
    for (char& c : noise) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    const QByteArray frames = MpegFrames(3);
    const QByteArray cases[] = {
        QByteArray("These are the lyrics, not a song.\n").repeated(200),
        noise,
        frames.left(300),                                // one cut frame
        frames + QByteArray("x").repeated(5000),         // three frames and a lot of something else
        TagOf(3, Frame23("TIT2", QByteArray("\0T", 2))), // a tag and no audio
    };
    QTemporaryDir dir;
    int i = 0;
    for (const QByteArray& bytes : cases) {
        const QString path = dir.filePath(QStringLiteral("bad%1.mp3").arg(i++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const std::string name = QFile::encodeName(path).toStdString();
        TDecoderOpenResult walk = OpenAudioDecoder(name, TMp3Scan::FrameWalk);
        TDecoderOpenResult library = OpenAudioDecoder(name, TMp3Scan::LibraryOnly);
        EXPECT_EQ(bool(walk.Decoder), bool(library.Decoder)) << i;
        EXPECT_EQ(walk.Error, library.Error) << i;
        if (walk.Decoder && library.Decoder) {
            EXPECT_EQ(walk.Decoder->Frames(), library.Decoder->Frames()) << i;
        }
    }
}

}  // namespace
