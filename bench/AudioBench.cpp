// cantiro-bench audio: opening songs (with the full scan; and a song with its lyrics as the program
// opens it), the accuracy of the heard position against the wall clock, and the CPU share while
// playing with the display timer running.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "Bench.h"
#include "BenchWindow.h"
#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/MainForm.h"
#include "audiofixtures/AudioFixtures.h"
#include "formats/LyricsContainer.h"
#include "formats/tags/ID3v2.h"
#include "platform/audio/AudioLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reading the file once from the page cache, as `cat file > /dev/null` does.
void ReadWhole(const QString& Path) {
    // A file that cannot be opened is left unread and the call returns at once, so it costs almost
    // nothing.
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) return;
    // Being static, the 128 KiB buffer is allocated once and shared by every call, so the timed
    // reads include no allocation.
    static std::vector<char> buffer(128 * 1024);
    // The loop ends when read returns 0 at the end of the file or -1 on an error; the bytes
    // themselves are discarded.
    while (f.read(buffer.data(), qint64(buffer.size())) > 0) {
    }
}

// Initialises the first output device that BASS_Init accepts at 44.1 kHz and returns false if none
// does. Real=false restricts the library to silent output; Real=true skips silent devices.
// Example: device 1 silent, 2 plain, 3 default gives the candidates {3, 2} when Real is true.
bool StartDevice(bool Real) {
    AudioLibrarySetSilentOutputOnly(!Real);
    TBassDeviceInfo info;
    std::vector<int> candidates;
    // Device numbers start at 1, and the scan stops at the first number that BASS_GetDeviceInfo
    // rejects.
    for (std::uint32_t d = 1; BASS_GetDeviceInfo(d, &info); ++d) {
        if (Real && AudioLibraryIsSilentDevice(int(d))) continue;
        // The default device goes to the front, so it is tried before any other.
        if (info.flags & kBassDeviceDefault)
            candidates.insert(candidates.begin(), int(d));
        else
            candidates.push_back(int(d));
    }
    for (int d : candidates)
        if (BASS_Init(d, 44100, 0, nullptr, nullptr)) return true;
    return false;
}

// Writes three 300-second songs and reports, for each, the median of 31 prescanning opens divided
// by the median of 31 whole-file reads. For example, open 12 ms and read 4 ms print 3.00, so the
// figure does not depend on disk speed.
void OpenRatios(const QString& Folder) {
    struct Song {
        const char* Figure;
        QString Path;
        bool Ok;
    };
    TMp3FixtureOptions cbr;
    cbr.Bitrate = 320;
    TMp3FixtureOptions vbr;
    vbr.Vbr = true;
    vbr.InfoHeader = false;  // the hard case: only a full scan knows the length
    std::fprintf(stderr, "writing three 5-minute songs ...\n");
    Song songs[] = {
        {"open-mp3-cbr-ratio", Folder + QStringLiteral("/cbr320.mp3"), false},
        {"open-mp3-vbr-ratio", Folder + QStringLiteral("/vbr.mp3"), false},
        {"open-wav-ratio", Folder + QStringLiteral("/song.wav"), false},
    };
    songs[0].Ok = WriteMp3Fixture(songs[0].Path, 300, cbr);
    songs[1].Ok = WriteMp3Fixture(songs[1].Path, 300, vbr);
    songs[2].Ok = WriteSoundFileFixture(songs[2].Path, TFixtureFormat::Wav, 300);
    // The open timing needs an initialised library but no sound, so the silent device is enough
    // and the result is not checked.
    StartDevice(false);
    for (const Song& s : songs) {
        if (!s.Ok) {
            PrintFigureText(s.Figure, "n/a (the fixture could not be written)");
            continue;
        }
        // The first, untimed read puts the file in the page cache, so the 31 timed reads and opens
        // all come from memory.
        ReadWhole(s.Path);  // into the page cache
        const double read = MedianMs(31, [&] { ReadWhole(s.Path); });
        const double open = MedianMs(31, [&] {
            // kBassStreamPrescan makes the open scan the whole file; the stream is freed at once,
            // so only the open is timed.
            const std::uint32_t h = BASS_StreamCreateFile(false, s.Path.utf16(), 0, 0, kBassUnicode | kBassStreamPrescan);
            BASS_StreamFree(h);
        });
        std::fprintf(stderr, "%s: open %.2f ms, read %.2f ms\n", s.Figure, open, read);
        PrintFigure(s.Figure, open / read);
    }
    // The device is freed here because the later measurements call StartDevice again for their own
    // device.
    BASS_Free();
}

// Samples the heard position every 10 ms for 10 s of playback on a real device. It reports the
// median of wall time minus position, the largest deviation from that median, the standard
// deviation, and how often the position went backwards.
void PositionAccuracy(const QString& Folder) {
    if (!StartDevice(true)) {
        PrintFigureText("position-drift-ms", "n/a (no real output device can play: no PulseAudio server running)");
        PrintFigureText("position-backward-steps", "n/a");
        return;
    }
    const QString path = Folder + QStringLiteral("/accuracy.wav");
    WriteSoundFileFixture(path, TFixtureFormat::Wav, 15);
    const std::uint32_t h = BASS_StreamCreateFile(false, path.utf16(), 0, 0, kBassUnicode);
    BASS_ChannelPlay(h, false);
    const auto t0 = Clock::now();
    std::vector<double> offsets;
    double prev = 0;
    int backwards = 0;
    // The deadline advances from t0 in fixed 10 ms steps, so a late wake-up does not delay the
    // samples after it; this gives about 1,000 samples.
    for (auto next = t0; next - t0 < std::chrono::seconds(10); next += std::chrono::milliseconds(10)) {
        std::this_thread::sleep_until(next);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double pos = BASS_ChannelBytes2Seconds(h, BASS_ChannelGetPosition(h, kBassPosByte));
        if (pos < prev) ++backwards;
        prev = pos;
        // Samples from the first half second of audio are left out, so start-up delay does not
        // enter the median.
        if (pos > 0.5) offsets.push_back(wall - pos);  // once the start-up is well behind
    }
    // The latency is read before the stream is stopped and the device freed; it is only printed
    // for comparison.
    const double latency = AudioLibraryOutputLatency(h);
    BASS_ChannelStop(h);
    BASS_Free();
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this picks the upper middle value; with no samples the offset is 0.
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    double drift = 0, sum = 0, sum2 = 0;
    for (double o : offsets) {
        // Drift is the largest absolute deviation from the median. Example: offsets 0.080, 0.082
        // and 0.079 s give a median of 0.080 and a drift of 0.002 s, printed as 2 ms.
        drift = std::max(drift, std::abs(o - median));
        sum += o;
        sum2 += o * o;
    }
    const double n = std::max<double>(1, double(offsets.size()));
    // Population standard deviation computed as the mean of the squares minus the squared mean. It
    // is clamped at 0 because rounding can make the difference slightly negative, and n is at
    // least 1 to avoid dividing by zero.
    const double jitter = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
    PrintFigure("position-offset-ms", median * 1000);
    std::fprintf(stderr, "wall clock less position: median %.2f ms (device latency %.2f ms)\n", median * 1000,
                 latency * 1000);
    PrintFigure("position-drift-ms", drift * 1000);
    PrintFigure("position-jitter-ms", jitter * 1000, 3);
    PrintFigure("position-backward-steps", backwards, 0);
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are summed separately; a microsecond total above one million is
    // still correct after the division.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Reports CPU time as a percentage of wall time over 10 s of playback with the window's timers
// running. Example: 0.3 CPU seconds in 10.0 wall seconds prints 3.00.
void PlayCpu(const QString& Folder) {
    const QString path = Folder + QStringLiteral("/cpu.mp3");
    TMp3FixtureOptions o;
    o.Bitrate = 192;
    WriteMp3Fixture(path, 20, o);
    const bool real = StartDevice(true);
    // The probe's device is released and only its outcome is kept: silent output only, when no
    // real device could start.
    BASS_Free();
    AudioLibrarySetSilentOutputOnly(!real);
    // The window lives until the function returns, so the forms are destroyed after Btn_StopClick.
    const TBenchWindow window(Folder);
    if (!AudioPlayer->OpenFile(path)) {
        PrintFigureText("play-cpu-percent", "n/a (the song could not be opened)");
        return;
    }
    MainForm->PosSlider->setMaximum(AudioPlayer->SongLength);
    MainForm->Btn_PlayClick();
    QElapsedTimer wall;
    const double cpu0 = CpuSeconds();
    wall.start();
    QEventLoop loop;
    // exec() runs the event loop, including the display timer, until the single-shot timer quits
    // it after 10,000 ms.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // RUSAGE_SELF counts every thread of the process, so the audio threads' time is included.
    const double cpu = CpuSeconds() - cpu0;
    std::fprintf(stderr, "played through %s\n", real ? "the real device" : "the silent device");
    PrintFigure("play-cpu-percent", 100.0 * cpu / (double(wall.elapsed()) / 1000.0));
    MainForm->Btn_StopClick();
}

// A 5-minute MP3 whose ID3v2 tag holds a lyrics container of 2,000 lines, opened the way the
// desktop's open-file event opens it (stream, tags, container, entries, display, recent files).
void OpenWithLyrics(const QString& Folder) {
    const QString path = Folder + QStringLiteral("/lyrics.mp3");
    std::fprintf(stderr, "writing a 5-minute song with 2000 lines of lyrics ...\n");
    if (!WriteMp3Fixture(path, 300, TMp3FixtureOptions())) {
        PrintFigureText("open-mp3-with-lyrics-ms", "n/a (the fixture could not be written)");
        return;
    }
    QStringList lines;
    const QStringList syllables = {QStringLiteral("Hal"), QStringLiteral("lo "), QStringLiteral("schö"),
                                   QStringLiteral("ne "), QStringLiteral("Welt "), QStringLiteral("heu"),
                                   QStringLiteral("te ")};
    for (int i = 0; i < 2000; ++i) {
        // Lines are 140 ms apart, so the last line, i = 1999, lands at 280,860 ms and is written
        // as "04:40.860", inside the 300-second song.
        const int ms = 1000 + i * 140;
        // Every eighth line is the line-break marker; the other lines cycle through the syllables,
        // each followed by a hyphen.
        const QString text = i % 8 == 7 ? QStringLiteral("***_NL_***") : syllables[i % syllables.size()] + u'-';
        lines.append(QStringLiteral("%1:%2.%3 ")
                         .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                         .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                         .arg(ms % 1000, 3, 10, QLatin1Char('0')) +
                     text);
    }
    TID3v2 tag;
    tag.SetTitle("Benchmark");
    tag.SetLyrics(BuildLyricsContainer(lines).Text);
    if (!tag.SaveToFile(path)) {
        PrintFigureText("open-mp3-with-lyrics-ms", "n/a (the tag could not be written)");
        return;
    }
    AudioLibrarySetSilentOutputOnly(true);
    const TBenchWindow window(Folder);
    ReadWhole(path);  // into the page cache
    // The untimed first open warms the caches and gives the entry count that is checked below.
    MainForm->DoOpenAudioFile(path);
    const int entries = MainForm->HyphenArrayElements;
    const double open = MedianMs(11, [&] { MainForm->DoOpenAudioFile(path); });
    // Closing and reopening only the stream gives a comparison value, which is printed only on
    // stderr.
    const double stream = MedianMs(11, [&] {
        AudioPlayer->CloseFile();
        AudioPlayer->OpenFile(path);
    });
    std::fprintf(stderr, "%d entries; the stream alone %.2f ms\n", entries, stream);
    // Fewer than 1,500 entries from 2,000 written lines means the container was not read, so the
    // timing would not include it and the figure is reported as n/a.
    if (entries < 1500)
        PrintFigureText("open-mp3-with-lyrics-ms", "n/a (the container was not read)");
    else
        PrintFigure("open-mp3-with-lyrics-ms", open);
}

// Command-line arguments are ignored. The temporary folder, with every fixture in it, is removed
// when dir goes out of scope at the return.
int RunAudio(const QStringList&) {
    QTemporaryDir dir;
    OpenRatios(dir.path());
    OpenWithLyrics(dir.path());
    PositionAccuracy(dir.path());
    PlayCpu(dir.path());
    return 0;
}

// The constructor runs during static initialisation and enters "audio" into the area table before
// main() runs.
BenchRegistration reg("audio", "opening songs (also with 2,000 lines of lyrics), the heard position against the wall clock, CPU while playing", RunAudio);
}  // namespace
