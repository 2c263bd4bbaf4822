// JKT files for cantiro-bench lyrics: loading a file into the main window, display included.
#include <QFile>
#include <QTemporaryDir>

#include "Bench.h"
#include "app/MainForm.h"
#include "formats/JKTFile.h"
#include "formats/TimedLines.h"
#include "lyrics/TimeText.h"

namespace {

// Answers every question with No, so the load runs as it would for a user who keeps the options.
class SilentDialogs final : public IDialogs {
public:
    SilentDialogs() { FPrevious = SetDialogs(this); }
    ~SilentDialogs() override { SetDialogs(FPrevious); }
    void ShowMessage(const QString&, TMsgDlgType) override {}
    bool AskYesNo(const QString&) override { return false; }
    QString OpenFileName(const TFileDialogRequest&) override { return {}; }
    QString SaveFileName(const TFileDialogRequest&) override { return {}; }
    QString SelectFolder(const QString&, const QString&) override { return {}; }

private:
    IDialogs* FPrevious = nullptr;
};

// A syllable-mode song of Count entries: lines of six syllables, every fourth line a chord line.
AHyphens MakeSong(int Count) {
    const QStringList syllables = {QStringLiteral("Hel"), QStringLiteral("lo "), QStringLiteral("my "),
                                   QStringLiteral("dar"), QStringLiteral("ling "), QStringLiteral("friend")};
    AHyphens a;
    int t = 1000, line = 0;
    while (a.size() < Count) {
        THyphens e;
        e.TimePosition = t;
        if (line % 4 == 0) {
            e.Text = QStringLiteral("C G/B Am7 F");
            a.append(e);
        } else {
            for (int i = 0; i < syllables.size() && a.size() < Count; ++i) {
                e.Text = syllables[i];
                e.TimePosition = t += 150;
                a.append(e);
            }
        }
        if (a.size() < Count) {
            THyphens br;
            br.Text = LineBreakText();
            br.TimePosition = t += 150;
            a.append(br);
        }
        ++line;
        t += 300;
    }
    a.append(MakeSentinel(t + 1000));
    return a;
}

void MeasureLoad(const char* Figure, int Lines, const QTemporaryDir& Dir) {
    const AHyphens song = MakeSong(Lines);
    const QString path = Dir.filePath(QStringLiteral("%1.jkt").arg(Lines));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(JKTFileBytes(WriteTimedLines(song, Lines)));
    }
    TMainForm form;
    form.resize(700, 400);
    form.LoadJKT(path);  // warm-up
    if (form.HyphenArrayElements != Lines) std::fprintf(stderr, "%s: loaded %d entries\n", Figure, form.HyphenArrayElements);
    PrintFigure(Figure, MedianMs(9, [&] { form.LoadJKT(path); }));
}

}  // namespace

void RunLyricsFilesBench() {
    SilentDialogs dialogs;
    QTemporaryDir dir;
    MeasureLoad("jkt-load-5000-ms", 5000, dir);
    MeasureLoad("jkt-load-20000-ms", 20000, dir);
}
