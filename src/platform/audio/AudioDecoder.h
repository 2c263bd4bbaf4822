#pragma once
// Decoders for the audio layer: every file becomes 32-bit float stereo at its own sample rate,
// with an exact length in frames and exact seeking.
//
// Encoder delay: MP3 positions count the samples that libmpg123 delivers with its gapless mode,
// which drops the encoder delay and padding that a LAME/Info header declares; a file without such
// a header is played as decoded. Length, position and seeking all count in that one sequence, so
// a time stamp taken while playing points at the same sample after a seek.

#include <cstdint>
#include <memory>
#include <string>

class TAudioDecoder {
public:
    virtual ~TAudioDecoder() = default;

    int SampleRate() const { return FSampleRate; }
    std::int64_t Frames() const { return FFrames; }

    // Moves to Frame (0 .. Frames()); false when the decoder cannot get there.
    virtual bool Seek(std::int64_t Frame) = 0;
    // Decodes up to Count frames of interleaved stereo floats into Stereo; returns the number of
    // frames written, 0 at the end of the stream or on a decoding failure.
    virtual std::int64_t Read(float* Stereo, std::int64_t Count) = 0;

protected:
    int FSampleRate = 0;
    std::int64_t FFrames = 0;
};

// Why a file could not be opened, in the audio layer's error codes (see AudioLibrary.h).
struct TDecoderOpenResult {
    std::unique_ptr<TAudioDecoder> Decoder;
    int Error = 0;
    bool FrameWalk = false;  // an MP3 whose length and seek index came from our own frame walk
};

// How an MP3 is scanned at open. Both give the same length and seek index; the library's own
// scan is there for files the frame walk cannot vouch for, and for the tests that compare them.
enum class TMp3Scan { FrameWalk, LibraryOnly };

// Opens Path (UTF-8 on this platform): WAV, AIFF, OGG and the other container formats through
// libsndfile, MP3 through libmpg123 with a full scan of the file.
TDecoderOpenResult OpenAudioDecoder(const std::string& Path, TMp3Scan Scan = TMp3Scan::FrameWalk);
