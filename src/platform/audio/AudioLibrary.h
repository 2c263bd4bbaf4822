#pragma once
// The program's audio library: the operations the player, the transport and the lyric readers
// call, with handles, byte positions and error codes. Written for this program on top of
// libmpg123 (MP3), libsndfile (WAV, AIFF, OGG) and PortAudio (output).
//
// Conventions the callers rely on:
// - Calls come from the GUI thread. None of them waits on an audio thread longer than a lock
//   held for a copy; starting and stopping an output stream happen on the channel's own worker.
// - Device numbers start at 1. Stream handles are non-zero 32-bit numbers; 0 means none.
// - Positions and lengths are byte counts of 16-bit stereo frames (4 bytes per frame) at the
//   file's own sample rate, whatever the file's channel count; set positions are taken down to a
//   whole frame.
// - BASS_ChannelGetPosition reports the position that is being heard now: decoded audio still
//   waiting in the output buffers does not count. While playing it advances smoothly and never
//   goes back; after BASS_ChannelStop or BASS_ChannelPause it stays where playback was heard last,
//   and the next BASS_ChannelPlay resumes exactly there.
// - A failed call returns false / 0 / -1 and leaves its reason for BASS_ErrorGetCode.
//
// Output devices: the real output devices that PortAudio lists, and a silent device driven by
// the monotonic clock that behaves like a real one (position in real time, end of stream). The
// silent device is listed when no real device can play. Setting the environment variable
// CANTIRO_AUDIO_OUTPUT=silent (or calling AudioLibrarySetSilentOutputOnly) lists only the silent
// device and leaves the sound system untouched, which is what the tests use.

#include <cstdint>

enum TBassErrorCode : int {
    BASS_OK = 0,
    BASS_ERROR_MEM = 1,
    BASS_ERROR_FILEOPEN = 2,
    BASS_ERROR_DRIVER = 3,
    BASS_ERROR_BUFLOST = 4,
    BASS_ERROR_HANDLE = 5,
    BASS_ERROR_FORMAT = 6,
    BASS_ERROR_POSITION = 7,
    BASS_ERROR_INIT = 8,
    BASS_ERROR_START = 9,
    BASS_ERROR_ALREADY = 14,
    BASS_ERROR_NOPAUSE = 16,
    BASS_ERROR_NOCHAN = 18,
    BASS_ERROR_ILLTYPE = 19,
    BASS_ERROR_ILLPARAM = 20,
    BASS_ERROR_NO3D = 21,
    BASS_ERROR_NOEAX = 22,
    BASS_ERROR_DEVICE = 23,
    BASS_ERROR_NOPLAY = 24,
    BASS_ERROR_FREQ = 25,
    BASS_ERROR_NOTFILE = 27,
    BASS_ERROR_NOHW = 29,
    BASS_ERROR_EMPTY = 31,
    BASS_ERROR_NONET = 32,
    BASS_ERROR_CREATE = 33,
    BASS_ERROR_NOFX = 34,
    BASS_ERROR_PLAYING = 35,
    BASS_ERROR_NOTAVAIL = 37,
    BASS_ERROR_DECODE = 38,
    BASS_ERROR_DX = 39,
    BASS_ERROR_TIMEOUT = 40,
    BASS_ERROR_FILEFORM = 41,
    BASS_ERROR_SPEAKER = 42,
    BASS_ERROR_UNKNOWN = -1,
};

// One entry of the device list. The texts are UTF-8 and stay valid until the list is scanned
// again (BASS_GetDeviceInfo for device 1 while no device is started).
struct TBassDeviceInfo {
    const char* name = nullptr;
    const char* driver = nullptr;
    std::uint32_t flags = 0;
};

constexpr std::uint32_t kBassDeviceEnabled = 1;    // TBassDeviceInfo::flags
constexpr std::uint32_t kBassDeviceDefault = 2;
constexpr std::uint32_t kBassStreamPrescan = 0x20000;  // accepted; every file is scanned anyway
constexpr std::uint32_t kBassUnicode = 0x80000000u;    // the file name is UTF-16 (char16_t)
constexpr std::uint32_t kBassPosByte = 0;              // the only position mode
constexpr std::uint32_t BASS_POS_BYTE = kBassPosByte;  // its name in the lyric readers
constexpr std::uint32_t kBassAttribVolume = 2;
constexpr std::uint32_t kBassActiveStopped = 0;        // BASS_ChannelIsActive
constexpr std::uint32_t kBassActivePlaying = 1;
constexpr std::uint32_t kBassActivePaused = 3;

// Options are remembered and otherwise ignored; always true.
bool BASS_SetConfig(std::uint32_t Option, std::uint32_t Value);
// Device is 1-based. False past the last device (BASS_ERROR_DEVICE).
bool BASS_GetDeviceInfo(std::uint32_t Device, TBassDeviceInfo* Info);
// Starts the library on Device; Freq, Flags, Window and ClassId are accepted and not needed (each
// stream plays at its own rate). Fails with BASS_ERROR_ALREADY when a device is started already,
// BASS_ERROR_DEVICE for an unknown or disabled device, BASS_ERROR_DRIVER when it cannot play.
bool BASS_Init(int Device, std::uint32_t Freq, std::uint32_t Flags, void* Window, const void* ClassId);
// Frees every stream and releases the device. Waits until the streams' output has stopped.
bool BASS_Free();
// Opens a file stream, paused at 0. File is a NUL-terminated char16_t text with kBassUnicode, else
// UTF-8. Mem, Offset and Length must be false / 0 / 0.
std::uint32_t BASS_StreamCreateFile(bool Mem, const void* File, std::uint64_t Offset, std::uint64_t Length,
                                    std::uint32_t Flags);
bool BASS_StreamFree(std::uint32_t Handle);
bool BASS_ChannelPlay(std::uint32_t Handle, bool Restart);
bool BASS_ChannelPause(std::uint32_t Handle);
bool BASS_ChannelStop(std::uint32_t Handle);
std::uint32_t BASS_ChannelIsActive(std::uint32_t Handle);
// Byte counts; (uint64)-1 on failure.
std::uint64_t BASS_ChannelGetLength(std::uint32_t Handle, std::uint32_t Mode);
std::uint64_t BASS_ChannelGetPosition(std::uint32_t Handle, std::uint32_t Mode);
bool BASS_ChannelSetPosition(std::uint32_t Handle, std::uint64_t Position, std::uint32_t Mode);
// -1 on failure (unknown handle).
double BASS_ChannelBytes2Seconds(std::uint32_t Handle, std::uint64_t Bytes);
// Whole frames, rounded down; (uint64)-1 on failure.
std::uint64_t BASS_ChannelSeconds2Bytes(std::uint32_t Handle, double Seconds);
// Only kBassAttribVolume: a gain of 0 (silent) .. 1 (full), applied at once.
bool BASS_ChannelSetAttribute(std::uint32_t Handle, std::uint32_t Attribute, float Value);
// The code of the last failure on the calling thread; BASS_OK after a success.
int BASS_ErrorGetCode();

// ---- Beyond the calls above: for tests, benchmarks and diagnostics ----

// From the next device scan on: true lists only the silent device, false lists the real devices
// whatever CANTIRO_AUDIO_OUTPUT says. Without a call, CANTIRO_AUDIO_OUTPUT=silent decides.
void AudioLibrarySetSilentOutputOnly(bool SilentOnly);
// True when Device (1-based) is the silent device.
bool AudioLibraryIsSilentDevice(int Device);
// The sample rate of a stream, 0 for an unknown handle.
int AudioLibraryStreamSampleRate(std::uint32_t Handle);
// The gain of a stream (kBassAttribVolume), -1 for an unknown handle.
float AudioLibraryStreamVolume(std::uint32_t Handle);
// The output latency of a playing stream's device in seconds, as the device reports it; 0 when
// not playing.
double AudioLibraryOutputLatency(std::uint32_t Handle);
