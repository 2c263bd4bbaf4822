// cantiro-bench tags: reading both tags against TagLib, and saving a tag against a plain copy.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include "Bench.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"

namespace {

// MPEG-1 Layer III frames of 417 bytes, silent, with varying filler.
QByteArray Frames(int Count) {
    // Every frame gets the same four header bytes; only byte 30 changes below, so the frames
    // differ in their filler alone.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC4);
    QByteArray out;
    // Reserved once for Count frames of 417 bytes; for example, 20 frames make 8340 bytes.
    out.reserve(qsizetype(Count) * frame.size());
    for (int i = 0; i < Count; ++i) {
        // The index is truncated to a char, so the filler repeats every 256 frames.
        frame[30] = char(i);
        out += frame;
    }
    return out;
}

bool WriteFile(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    // True only when the file opened and every byte was written; a short write counts as a
    // failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

// A file as the program writes it: both tags with texts and lyrics around a little audio.
bool MakeTaggedFile(const QString& Path, int Index) {
    // Twenty frames, 8340 bytes of audio, are written first so both tag writers find an existing
    // file.
    if (!WriteFile(Path, Frames(20))) return false;
    TID3v2 v2;
    v2.SetTitle("Title " + QByteArray::number(Index));
    v2.SetArtist("Artist");
    v2.SetAlbum("Album");
    v2.SetTrack(quint8(Index % 20 + 1));
    v2.SetYear("2024");
    v2.SetGenre("Rock");
    v2.SetComment("Comment");
    // Lyrics of 1500 and 500 bytes around a CRLF, so the ID3v2 lyrics hold a line break.
    v2.SetLyrics(QByteArray(1500, 'Q') + "\r\n" + QByteArray(500, 'W'));
    TID3v1 v1;
    v1.SetTitle("Title " + QByteArray::number(Index));
    v1.SetArtist("Artist");
    v1.SetLyrics(QByteArray("[00:01]Line of the song\r\n").repeated(20));
    v1.SetLyricsPresent(true);
    v1.SetLyricsSynchro(true);
    v1.SetAppInfo("Cantiro Maker");
    // The ID3v2 tag is saved first; because of the short-circuit, the ID3v1 tag is not written
    // when that save fails.
    return v2.SaveToFile(Path) && v1.SaveToFile(Path);
}

// Gives zero instead of dividing by zero when the second time is not positive.
double Ratio(double A, double B) { return B > 0 ? A / B : 0; }

int RunTags(const QStringList&) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    {
        QStringList files;
        for (int i = 0; i < 1000; ++i) {
            files.append(dir.filePath(QStringLiteral("song%1.mp3").arg(i)));
            // Any file that cannot be made ends the benchmark with 1 before anything is timed.
            if (!MakeTaggedFile(files.last(), i)) return 1;
        }
        // Volatile, so the compiler keeps the reads whose results are added into it.
        volatile qsizetype sink = 0;
        auto ours = [&] {
            for (const QString& f : files) {
                TID3v2 v2;
                TID3v1 v1;
                v2.ReadFromFile(f);
                v1.ReadFromFile(f);
                sink = sink + v2.Title().size() + v1.Lyrics().size();
            }
        };
        std::vector<QByteArray> names;
        // Names are encoded once here, so the TagLib loop times no name conversion.
        for (const QString& f : files) names.push_back(QFile::encodeName(f));
        auto taglib = [&] {
            for (const QByteArray& f : names) {
                // The false argument makes TagLib skip the audio properties, so only tag reading
                // is compared.
                TagLib::MPEG::File file(f.constData(), false);
                const TagLib::ID3v2::Tag* v2 = file.ID3v2Tag();
                const TagLib::ID3v1::Tag* v1 = file.ID3v1Tag();
                sink = sink + (v2 ? v2->title().size() : 0) + (v1 ? v1->title().size() : 0);
            }
        };
        ours();
        taglib();  // warm the page cache for both
        std::vector<double> a, b;
        // Runs alternate between the two readers, so a slow moment of the disk hits both; with
        // seven runs the median is index 3.
        for (int run = 0; run < 7; ++run) {
            a.push_back(MeasureMs(ours));
            b.push_back(MeasureMs(taglib));
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        PrintFigure("read-1000-files-ms", a[a.size() / 2]);
        PrintFigure("read-1000-files-taglib-ms", b[b.size() / 2]);
        PrintFigure("read-vs-taglib-ratio", Ratio(a[a.size() / 2], b[b.size() / 2]));
        // The thousand files are removed before the save test writes its large file.
        for (const QString& f : files) QFile::remove(f);
    }

    {
        const QString song = dir.filePath("big.mp3");
        const QString copy = dir.filePath("copy.mp3");
        // 10485760 / 417 gives 25145 frames, which is 10485465 bytes of audio.
        const QByteArray audio = Frames(10 * 1024 * 1024 / 417);
        if (!WriteFile(song, audio)) return 1;
        int round = 0;
        auto save = [&] {
            TID3v2 tag;
            tag.ReadFromFile(song);
            // The round number changes the title on every call, so each save writes a different
            // tag.
            tag.SetTitle("Round " + QByteArray::number(++round));
            tag.SetLyrics(QByteArray(2000, 'L'));
            tag.SaveToFile(song);
        };
        auto cp = [&] {
            // Removed first, so every cp writes a new file.
            QFile::remove(copy);
            QProcess::execute("cp", {song, copy});
            // The copy is synced inside the timed call, so the measured time includes writing it
            // out to the disk.
            const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        };
        // One untimed save and copy first, so the timed runs start from a tagged file and a warm
        // cache.
        save();
        cp();
        std::vector<double> a, b;
        for (int run = 0; run < 9; ++run) {
            a.push_back(MeasureMs(save));
            b.push_back(MeasureMs(cp));
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        // Median of nine sorted runs, index 4.
        PrintFigure("save-10mb-ms", a[a.size() / 2]);
        PrintFigure("cp-fsync-10mb-ms", b[b.size() / 2]);
        PrintFigure("save-vs-cp-ratio", Ratio(a[a.size() / 2], b[b.size() / 2]));
    }
    return 0;
}

BenchRegistration reg("tags", "reading and saving the ID3v1/Lyrics3 and ID3v2 tags", RunTags);
}  // namespace
