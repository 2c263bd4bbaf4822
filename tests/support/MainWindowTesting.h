// Helpers for window tests: only the GUI test programs include this.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <thread>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/MainForm.h"
#include "lyrics/ChordTransposition.h"
#include "platform/audio/AudioLibrary.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"

// The program's forms over a scripted desktop and scripted dialogs, with the documents folder in
// a temporary home. Every scripted answer must have been used by the end of the test.
struct TMainWindowTest : ::testing::Test {
    QTemporaryDir home;
    FakeDialogs dialogs;
    FakeDesktopServices desktop;
    TMainForm* f = nullptr;

    void CreateForms() {
        if (desktop.Documents.isEmpty()) desktop.Documents = home.filePath(QStringLiteral("Documents"));
        CreateApplicationForms();
        f = MainForm;
    }
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        if (f) DestroyApplicationForms();
    }
};

// Lyrics as a load leaves them: the entries with their sentinel, the untransposed backup and the
// display. With IdleMenus also the chord check and the menus of the idle state.
inline void ShowLoadedLyrics(TMainForm& f, const AHyphens& Entries, bool IdleMenus) {
    const int n = int(Entries.size()) - 1;
    f.HyphenArray = Entries;
    f.HyphenArrayElements = n;
    f.HyphenArrayBackup = UntransposedBackup(Entries, n);
    if (!IdleMenus) {
        f.RebuildLyricsDisplay();
        return;
    }
    f.CheckForChords();
    f.MM_Text->setEnabled(true);
    f.EditingText = true;
    f.MMT_EditCancelClick();  // the display and the menus of the idle state
}

// Lets the event loop run (timers, the display) for the given wall-clock time.
inline void RunEventsFor(std::chrono::milliseconds Time) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Time.count()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What the listener hears now of the open stream, in seconds.
inline double HeardSeconds() {
    const std::uint32_t h = AudioPlayer->StreamHandle;
    return BASS_ChannelBytes2Seconds(h, BASS_ChannelGetPosition(h, kBassPosByte));
}
