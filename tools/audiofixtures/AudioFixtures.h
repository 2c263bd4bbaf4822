#pragma once
// Test signals written as audio files, for the tests and the benchmarks.
//
// The signal is a sweep from 200 Hz to 4 kHz and back with a little deterministic noise: every
// stretch of it differs from its neighbours, so a read-back that is off by one frame shows.

#include <QString>
#include <vector>

enum class TFixtureFormat { Wav, Aiff, Ogg };

// Frame i of the signal, channel c (0 or 1), at the given rate.
float FixtureSample(long long Frame, int Channel, int SampleRate);

// Seconds of the signal as 16-bit PCM WAV / AIFF, or as Ogg Vorbis. True on success.
bool WriteSoundFileFixture(const QString& Path, TFixtureFormat Format, double Seconds, int SampleRate = 44100,
                           int Channels = 2);

struct TMp3FixtureOptions {
    int SampleRate = 44100;
    int Channels = 2;
    int Bitrate = 128;      // kbit/s for constant bit rate
    bool Vbr = false;       // variable bit rate (quality 4) instead
    bool InfoHeader = true; // the Xing/Info/LAME header frame at the start
};

bool WriteMp3Fixture(const QString& Path, double Seconds, const TMp3FixtureOptions& Options);
