/*
 * Gives a BASS-style C interface over TAudioChannel: a map from 32-bit handles to shared channels,
 * one started output device, and a per-thread last error code. Callers go through BASS_Init, then
 * BASS_StreamCreateFile, then the channel calls, and end with BASS_StreamFree or BASS_Free. Each
 * channel call copies the channel's shared_ptr under gChannelsMutex and then works without the
 * lock, so a stream freed on another thread stays alive until that call returns. Lengths and
 * positions cross the interface as bytes, which are frame counts times kBytesPerFrame.
 */
#include "platform/audio/AudioLibrary.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioOutput.h"

namespace {

// Frame 44100 is reported as byte 176400, and BASS_ChannelSetPosition divides back, dropping any
// remainder.
constexpr std::uint64_t kBytesPerFrame = 4;
// The all-ones value that the 64-bit getters return on failure; BASS_ErrorGetCode gives the
// reason.
constexpr std::uint64_t kFailed64 = ~std::uint64_t(0);

// Kept per thread, so BASS_ErrorGetCode reports the result of the calling thread's own last call.
thread_local int tLastError = BASS_OK;

std::atomic<int> gSilentOnlySetting{-1};  // -1: the environment decides
bool gScanned = false;
// An index into OutputDevices() counted from 1; BASS_Free resets it to 0.
int gStartedDevice = 0;  // 1-based; 0 while no device is started

std::mutex gChannelsMutex;
std::map<std::uint32_t, std::shared_ptr<TAudioChannel>> gChannels;
// The first handle handed out; the allocation loop skips 0 and every handle still in use.
std::uint32_t gNextHandle = 0x10001;

// An explicit setting from AudioLibrarySetSilentOutputOnly wins; otherwise the environment
// variable must be exactly "silent".
bool SilentOnly() {
    const int setting = gSilentOnlySetting.load();
    if (setting >= 0) return setting == 1;
    const char* env = std::getenv("CANTIRO_AUDIO_OUTPUT");
    return env && std::strcmp(env, "silent") == 0;
}

// Returns false so callers can write "return Fail(code)"; the integer-returning calls use the
// comma form to return 0 or kFailed64 instead.
bool Fail(int Code) {
    tLastError = Code;
    return false;
}

bool Succeed() {
    tLastError = BASS_OK;
    return true;
}

// Hands back a copy, so the channel outlives its removal from the map while the caller still uses
// it.
std::shared_ptr<TAudioChannel> Channel(std::uint32_t Handle) {
    const std::lock_guard<std::mutex> lock(gChannelsMutex);
    const auto it = gChannels.find(Handle);
    if (it == gChannels.end()) return nullptr;
    return it->second;
}

std::shared_ptr<TAudioChannel> ChannelOrFail(std::uint32_t Handle) {
    std::shared_ptr<TAudioChannel> c = Channel(Handle);
    if (!c) Fail(BASS_ERROR_HANDLE);
    return c;
}

// Scans only once; the next scan happens after BASS_GetDeviceInfo(1) on an idle library or after
// AudioLibrarySetSilentOutputOnly clears gScanned.
void EnsureScanned() {
    if (!gScanned) {
        ScanOutputDevices(SilentOnly());
        gScanned = true;
    }
}

}  // namespace

bool BASS_SetConfig(std::uint32_t, std::uint32_t) { return Succeed(); }

bool BASS_GetDeviceInfo(std::uint32_t Device, TBassDeviceInfo* Info) {
    // A scan that starts at the first device sees devices plugged in since the last one, as long
    // as nothing is playing on the current list.
    if (Device == 1 && gStartedDevice == 0) {
        bool idle = false;
        {
            const std::lock_guard<std::mutex> lock(gChannelsMutex);
            idle = gChannels.empty();
        }
        // Workers of freed streams can still be running after their map entries are gone, so the
        // live count must also reach zero.
        if (idle && TAudioChannel::LiveWorkers() == 0) gScanned = false;
    }
    EnsureScanned();
    const std::vector<TOutputDevice>& list = OutputDevices();
    // Device counts from 1: 0, any index past the list, and a null Info all fail with
    // BASS_ERROR_DEVICE.
    if (Device < 1 || Device > list.size() || !Info) return Fail(BASS_ERROR_DEVICE);
    const TOutputDevice& d = list[Device - 1];
    Info->name = d.Name.c_str();
    Info->driver = d.Driver.c_str();
    Info->flags = kBassDeviceEnabled | (d.Default ? kBassDeviceDefault : 0);
    return Succeed();
}

bool BASS_Init(int Device, std::uint32_t, std::uint32_t, void*, const void*) {
    if (gStartedDevice != 0) return Fail(BASS_ERROR_ALREADY);
    EnsureScanned();
    const std::vector<TOutputDevice>& list = OutputDevices();
    if (Device < 1 || Device > int(list.size())) return Fail(BASS_ERROR_DEVICE);
    // The probe runs before gStartedDevice is set, so a failed probe leaves no device started.
    if (!ProbeOutputDevice(list[size_t(Device - 1)])) return Fail(BASS_ERROR_DRIVER);
    gStartedDevice = Device;
    return Succeed();
}

bool BASS_Free() {
    if (gStartedDevice == 0) return Fail(BASS_ERROR_INIT);
    std::map<std::uint32_t, std::shared_ptr<TAudioChannel>> channels;
    {
        const std::lock_guard<std::mutex> lock(gChannelsMutex);
        // The swap empties the map under the lock; Shutdown then runs without holding it.
        channels.swap(gChannels);
    }
    for (auto& [handle, channel] : channels) channel->Shutdown();
    channels.clear();
    gStartedDevice = 0;
    // The device is free only when every stream's output has stopped.
    TAudioChannel::WaitForWorkers(5.0);
    return Succeed();
}

std::uint32_t BASS_StreamCreateFile(bool Mem, const void* File, std::uint64_t Offset, std::uint64_t Length,
                                    std::uint32_t Flags) {
    if (gStartedDevice == 0) return Fail(BASS_ERROR_INIT), 0;
    // Only whole files named by path are accepted: memory streams and offset or length ranges are
    // rejected.
    if (Mem || Offset != 0 || Length != 0 || !File) return Fail(BASS_ERROR_ILLPARAM), 0;
    // With kBassUnicode the name is read as UTF-16, otherwise as UTF-8; QFile::encodeName then
    // turns it into the local file-system encoding.
    const QString name = (Flags & kBassUnicode) ? QString::fromUtf16(static_cast<const char16_t*>(File))
                                                : QString::fromUtf8(static_cast<const char*>(File));
    if (name.isEmpty()) return Fail(BASS_ERROR_FILEOPEN), 0;
    TDecoderOpenResult opened = OpenAudioDecoder(QFile::encodeName(name).toStdString());
    if (!opened.Decoder) return Fail(opened.Error ? opened.Error : BASS_ERROR_FILEFORM), 0;

    auto channel = std::make_shared<TAudioChannel>(std::move(opened.Decoder),
                                                   OutputDevices()[size_t(gStartedDevice - 1)]);
    // The worker is running before the handle becomes visible to other calls.
    channel->StartWorker();
    std::uint32_t handle = 0;
    {
        const std::lock_guard<std::mutex> lock(gChannelsMutex);
        while (gNextHandle == 0 || gChannels.count(gNextHandle)) ++gNextHandle;
        handle = gNextHandle++;
        gChannels[handle] = channel;
    }
    Succeed();
    return handle;
}

bool BASS_StreamFree(std::uint32_t Handle) {
    std::shared_ptr<TAudioChannel> channel;
    {
        const std::lock_guard<std::mutex> lock(gChannelsMutex);
        const auto it = gChannels.find(Handle);
        if (it == gChannels.end()) return Fail(BASS_ERROR_HANDLE);
        channel = it->second;
        gChannels.erase(it);
    }
    // The worker stops the output and releases everything on its own thread.
    channel->Shutdown();
    return Succeed();
}

bool BASS_ChannelPlay(std::uint32_t Handle, bool) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return false;
    int error = BASS_OK;
    if (!c->Play(error)) return Fail(error);
    return Succeed();
}

bool BASS_ChannelPause(std::uint32_t Handle) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return false;
    int error = BASS_OK;
    if (!c->Pause(error)) return Fail(error);
    return Succeed();
}

bool BASS_ChannelStop(std::uint32_t Handle) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return false;
    c->Stop();
    return Succeed();
}

std::uint32_t BASS_ChannelIsActive(std::uint32_t Handle) {
    const auto c = ChannelOrFail(Handle);
    // An unknown handle reads as stopped, with BASS_ERROR_HANDLE left as the error code.
    if (!c) return kBassActiveStopped;
    Succeed();
    return c->Activity();
}

std::uint64_t BASS_ChannelGetLength(std::uint32_t Handle, std::uint32_t Mode) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return kFailed64;
    if (Mode != kBassPosByte) return Fail(BASS_ERROR_NOTAVAIL), kFailed64;
    Succeed();
    return std::uint64_t(c->Length()) * kBytesPerFrame;
}

std::uint64_t BASS_ChannelGetPosition(std::uint32_t Handle, std::uint32_t Mode) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return kFailed64;
    if (Mode != kBassPosByte) return Fail(BASS_ERROR_NOTAVAIL), kFailed64;
    Succeed();
    return std::uint64_t(c->Position()) * kBytesPerFrame;
}

bool BASS_ChannelSetPosition(std::uint32_t Handle, std::uint64_t Position, std::uint32_t Mode) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return false;
    if (Mode != kBassPosByte) return Fail(BASS_ERROR_NOTAVAIL);
    // 176402 bytes becomes frame 44100. A frame equal to Length() is allowed and means the end.
    const std::uint64_t frame = Position / kBytesPerFrame;
    if (frame > std::uint64_t(c->Length()) || !c->SetPosition(std::int64_t(frame))) return Fail(BASS_ERROR_POSITION);
    return Succeed();
}

double BASS_ChannelBytes2Seconds(std::uint32_t Handle, std::uint64_t Bytes) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return -1;
    Succeed();
    // The integer division drops any partial frame first: 176403 bytes at 44100 Hz gives 1.0
    // second.
    return double(Bytes / kBytesPerFrame) / c->SampleRate();
}

std::uint64_t BASS_ChannelSeconds2Bytes(std::uint32_t Handle, double Seconds) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return kFailed64;
    Succeed();
    // Zero, negative and NaN seconds all give byte 0.
    if (!(Seconds > 0)) return 0;
    // A tiny allowance keeps a whole number of frames from losing one to the floating point.
    return std::uint64_t(std::floor(Seconds * c->SampleRate() + 1e-7)) * kBytesPerFrame;
}

bool BASS_ChannelSetAttribute(std::uint32_t Handle, std::uint32_t Attribute, float Value) {
    const auto c = ChannelOrFail(Handle);
    if (!c) return false;
    if (Attribute != kBassAttribVolume) return Fail(BASS_ERROR_ILLTYPE);
    // Together with the min below, this clamps the volume to 0..1.
    if (!(Value >= 0)) Value = 0;  // also NaN
    c->SetVolume(std::min(Value, 1.0f));
    return Succeed();
}

int BASS_ErrorGetCode() { return tLastError; }

void AudioLibrarySetSilentOutputOnly(bool SilentOnly) {
    gSilentOnlySetting.store(SilentOnly ? 1 : 0);
    // Forces a fresh device scan on the next EnsureScanned, so the list follows the new setting.
    gScanned = false;
}

bool AudioLibraryIsSilentDevice(int Device) {
    EnsureScanned();
    const std::vector<TOutputDevice>& list = OutputDevices();
    return Device >= 1 && Device <= int(list.size()) && list[size_t(Device - 1)].Silent;
}

int AudioLibraryStreamSampleRate(std::uint32_t Handle) {
    const auto c = Channel(Handle);
    // These helpers leave tLastError untouched; an unknown handle gives 0, 0.0 or -1 instead.
    return c ? c->SampleRate() : 0;
}

double AudioLibraryOutputLatency(std::uint32_t Handle) {
    const auto c = Channel(Handle);
    return c ? c->Latency() : 0.0;
}

float AudioLibraryStreamVolume(std::uint32_t Handle) {
    const auto c = Channel(Handle);
    return c ? c->Volume() : -1.0f;
}
