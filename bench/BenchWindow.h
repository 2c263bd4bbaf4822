// The program's forms for a benchmark: settings in a folder of the benchmark's own (never the
// user's), every question answered No, every message printed and counted.
#pragma once

#include <QString>
#include <memory>

class IDesktopServices;
class IDialogs;

class TBenchWindow {
public:
    // Installs the benchmark's desktop and dialogs and creates the forms with the audio timer.
    explicit TBenchWindow(const QString& Folder);
    ~TBenchWindow();
    TBenchWindow(const TBenchWindow&) = delete;
    TBenchWindow& operator=(const TBenchWindow&) = delete;

    int Messages() const;
    void SetMessages(int Count);

private:
    class TDesktop;
    class TDialogs;
    std::unique_ptr<TDesktop> FDesktop;
    std::unique_ptr<TDialogs> FDialogs;
    IDesktopServices* FPreviousDesktop;
    IDialogs* FPreviousDialogs;
};
