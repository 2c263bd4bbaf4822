// Exact length and seek read-back of every format the player opens, on fixtures written by our
// own writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "audiofixtures/AudioFixtures.h"
#include "platform/audio/AudioDecoder.h"
#include "support/DecoderTesting.h"

namespace {

struct TFormatCase {
    const char* Name;
    const char* FileName;
    std::function<bool(const QString&)> Write;
    int Rate;
    long long WrittenFrames;  // what went into the encoder
    bool ExactLength;         // the decoder must give back exactly that many
    float Tolerance;          // read-back after a seek against decoding straight through
};

class AudioDecoderFormats : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(AudioDecoderFormats, LengthIsExactAndSeeksReadBackTheSameFrames) {
    const TFormatCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.FileName));
    ASSERT_TRUE(c.Write(path));

    TDecoderOpenResult opened = OpenAudioDecoder(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(opened.Decoder) << "error " << opened.Error;
    TAudioDecoder& d = *opened.Decoder;
    EXPECT_EQ(d.SampleRate(), c.Rate);
    if (c.ExactLength) {
        EXPECT_EQ(d.Frames(), c.WrittenFrames);
    } else {  // no header that declares the encoder's delay and padding: at most a few frames more
        EXPECT_NEAR(double(d.Frames()), double(c.WrittenFrames), 2 * 1152 + 529 + 1152);
    }

    const std::vector<float> all = DecodeAll(d);
    ASSERT_EQ(std::int64_t(all.size() / 2), d.Frames()) << "the scanned length is what decoding gives";

    const std::int64_t n = 2000;
    for (const std::int64_t at : {std::int64_t(0), std::int64_t(1), std::int64_t(12345), d.Frames() / 2 + 7,
                                  d.Frames() - n}) {
        ASSERT_TRUE(d.Seek(at)) << at;
        std::vector<float> back(2 * n);
        ASSERT_EQ(d.Read(back.data(), n), n) << at;
        EXPECT_LE(MaxDifference(back.data(), all.data() + 2 * at, size_t(2 * n)), c.Tolerance) << "at " << at;
        // One frame off must show: the check above is not satisfied by any stretch of the signal.
        if (at + 1 + n <= d.Frames()) {
            EXPECT_GT(MaxDifference(back.data(), all.data() + 2 * (at + 1), size_t(2 * n)), 0.01f) << at;
        }
    }
    ASSERT_TRUE(d.Seek(d.Frames()));
    std::vector<float> none(2 * 10);
    EXPECT_EQ(d.Read(none.data(), 10), 0);
    EXPECT_FALSE(d.Seek(d.Frames() + 1));
}

TMp3FixtureOptions Mp3(int Rate, int Channels, bool Vbr, bool Info, int Bitrate = 128) {
    TMp3FixtureOptions o;
    o.SampleRate = Rate;
    o.Channels = Channels;
    o.Vbr = Vbr;
    o.InfoHeader = Info;
    o.Bitrate = Bitrate;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    AllFormats, AudioDecoderFormats,
    ::testing::Values(
        TFormatCase{"Wav", "a.wav", [](const QString& p) { return WriteSoundFileFixture(p, TFixtureFormat::Wav, 3.0); },
                    44100, 132300, true, 0.0f},
        TFormatCase{"WavMono48k", "m.wav",
                    [](const QString& p) { return WriteSoundFileFixture(p, TFixtureFormat::Wav, 2.5, 48000, 1); },
                    48000, 120000, true, 0.0f},
        TFormatCase{"Aiff", "a.aif", [](const QString& p) { return WriteSoundFileFixture(p, TFixtureFormat::Aiff, 3.0); },
                    44100, 132300, true, 0.0f},
        TFormatCase{"Ogg", "a.ogg", [](const QString& p) { return WriteSoundFileFixture(p, TFixtureFormat::Ogg, 3.0); },
                    44100, 132300, true, 1e-4f},
        TFormatCase{"Mp3Cbr", "c.mp3", [](const QString& p) { return WriteMp3Fixture(p, 3.0, Mp3(44100, 2, false, true)); },
                    44100, 132300, true, 1e-4f},
        TFormatCase{"Mp3Vbr", "v.mp3", [](const QString& p) { return WriteMp3Fixture(p, 3.0, Mp3(44100, 2, true, true)); },
                    44100, 132300, true, 1e-4f},
        TFormatCase{"Mp3VbrWithoutInfoHeader", "vn.mp3",
                    [](const QString& p) { return WriteMp3Fixture(p, 3.0, Mp3(44100, 2, true, false)); }, 44100,
                    132300, false, 1e-4f},
        TFormatCase{"Mp3Mono32k", "m.mp3",
                    [](const QString& p) { return WriteMp3Fixture(p, 3.0, Mp3(32000, 1, false, true, 64)); }, 32000,
                    96000, true, 1e-4f}),
    [](const ::testing::TestParamInfo<TFormatCase>& i) { return std::string(i.param.Name); });

// A VBR file without an info header, long enough that an estimate from its first frames would
// be far off: the full scan gives its real length.
TEST(AudioDecoder, VbrWithoutInfoHeaderHasItsScannedLength) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.mp3"));
    ASSERT_TRUE(WriteMp3Fixture(path, 40.0, Mp3(44100, 2, true, false)));
    TDecoderOpenResult opened = OpenAudioDecoder(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(opened.Decoder);
    EXPECT_NEAR(double(opened.Decoder->Frames()) / 44100, 40.0, 0.1);
}

}  // namespace
