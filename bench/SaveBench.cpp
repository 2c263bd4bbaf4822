// cantiro-bench save: saving a four-minute song with its lyrics into the open MP3 file (stream
// closed, file rewritten through its work copy, reopened at the slider), and writing an LRC file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "Bench.h"
#include "BenchWindow.h"
#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/MainForm.h"
#include "app/MultiFileForm.h"
#include "audiofixtures/AudioFixtures.h"
#include "platform/audio/AudioLibrary.h"

namespace {

// Count syllable-mode entries: lines of six syllables, 150 ms apart, each line with its break.
void SetSong(TMainForm& Form, int Count, int SongLength) {
    const QStringList syllables = {QStringLiteral("Hel"), QStringLiteral("lo "), QStringLiteral("my "),
                                   QStringLiteral("dar"), QStringLiteral("ling "), QStringLiteral("friend")};
    AHyphens a;
    int t = 1000;
    while (a.size() < Count) {
        for (int i = 0; i < syllables.size() && a.size() < Count; ++i) {
            THyphens e;
            e.Text = syllables[i];
            e.TimePosition = t += 80;
            a.append(e);
        }
        if (a.size() < Count) {
            THyphens br;
            br.Text = LineBreakText();
            br.TimePosition = t += 80;
            a.append(br);
        }
    }
    Form.HyphenArrayElements = Count;
    a.append(MakeSentinel(SongLength));
    Form.HyphenArray = a;
    Form.MP3TitleTag = "Benchmark song";
    Form.MP3ArtistTag = "The Benchmarks";
    Form.MP3AlbumTag = "Figures";
}

int RunSave(const QStringList&) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    AudioLibrarySetSilentOutputOnly(true);
    // Every message would be a failed save: it is reported, and the figures do not count.
    TBenchWindow window(dir.path());

    const QString song = dir.filePath(QStringLiteral("song.mp3"));
    std::fprintf(stderr, "writing a 4-minute song ...\n");
    if (!WriteMp3Fixture(song, 240, {}) || !AudioPlayer->OpenFile(song)) {
        PrintFigureText("save-mp3-open-file-ms", "n/a (the song could not be written or opened)");
    } else {
        TMainForm& f = *MainForm;
        f.AudioFileName = song;
        f.AudioFileExt = QStringLiteral(".mp3");
        f.PosSlider->setMaximum(AudioPlayer->SongLength);
        f.PosSlider->setValue(60000);
        SetSong(f, 600, AudioPlayer->SongLength);
        f.SaveToCantiro(song);  // warm-up: the tags exist from now on, as after every first save
        PrintFigure("save-mp3-open-file-ms", MedianMs(9, [&] { f.SaveToCantiro(song); }));

        // The batch mode over twenty copies of the saved song: open, read the lyrics, save, keep
        // the date. Its one summary message is not a failure.
        const QString folder = dir.filePath(QStringLiteral("batch"));
        QDir().mkpath(folder);
        for (int i = 0; i < 20; ++i) QFile::copy(song, folder + QStringLiteral("/song%1.mp3").arg(i));
        MultiFileForm->E_Hauptverzeichniss->setText(folder);
        const int messages = window.Messages();
        const double ms = MeasureMs([] { MultiFileForm->UpdateAllFiles(); });
        window.SetMessages(messages + (window.Messages() - messages == 1 ? 0 : 1));
        PrintFigure("batch-20-files-ms", ms);
        PrintFigure("batch-per-file-ms", ms / 20);
    }

    SetSong(*MainForm, 2000, 600000);
    const QString lrc = dir.filePath(QStringLiteral("song.lrc"));
    MainForm->SaveToLRC(lrc);
    PrintFigure("save-lrc-2000-ms", MedianMs(9, [&] { MainForm->SaveToLRC(lrc); }));

    if (window.Messages() > 0) {
        std::fprintf(stderr, "%d save(s) failed; the figures above do not count\n", window.Messages());
        return 1;
    }
    return 0;
}

BenchRegistration reg("save", "saving lyrics into the open MP3 file, the batch mode, and LRC files", RunSave);
}  // namespace
