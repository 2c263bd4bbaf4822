// Helpers for window tests that play a song: only the GUI test programs include this.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdint>
#include <thread>

#include "app/AudioPlayer.h"
#include "platform/audio/AudioLibrary.h"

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
