// libFuzzer target: any file handed to TID3v1::ReadFromFile, then saved and read back.
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "TagFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // A folder in memory where there is one: every input is written, saved and renamed.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm/cantiro-fuzz-XXXXXX" : QDir::tempPath() + "/cantiro-fuzz-XXXXXX");
    static const QString path = dir.filePath("song.mp3");
    const std::string failure =
        TagFuzz::CheckID3v1(path, QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
    if (!failure.empty()) {
        std::fprintf(stderr, "ID3v1 check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
