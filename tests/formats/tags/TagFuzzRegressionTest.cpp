// The inputs that once broke a tag reader under the fuzzer (tests/fuzz/regressions), and a few
// small edge files, under the same checks as the fuzz targets.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include "../../fuzz/TagFuzzChecks.h"
#include "support/Mp3Fixtures.h"
#include "support/TestFiles.h"

namespace {

QList<QByteArray> Inputs(const char* Kind) {
    QList<QByteArray> inputs = {QByteArray(), QByteArray("ID3"), QByteArray("ID3\x04\0\0\0\0\0\0", 10),
                                QByteArray(142, 'T'), QByteArray(143, '\0'), MpegFrames(1)};
    QDirIterator it(QStringLiteral(CANTIRO_FUZZ_DIR "/regressions/") + Kind, QDir::Files);
    while (it.hasNext()) inputs.append(ReadFileBytes(it.next()));
    return inputs;
}

TEST(TagFuzzRegressions, ID3v1) {
    QTemporaryDir dir;
    for (const QByteArray& input : Inputs("id3v1"))
        EXPECT_EQ(TagFuzz::CheckID3v1(dir.filePath("song.mp3"), input), "") << input.toHex().left(200).toStdString();
}

TEST(TagFuzzRegressions, ID3v2) {
    QTemporaryDir dir;
    for (const QByteArray& input : Inputs("id3v2"))
        EXPECT_EQ(TagFuzz::CheckID3v2(dir.filePath("song.mp3"), input), "") << input.toHex().left(200).toStdString();
}

}  // namespace
