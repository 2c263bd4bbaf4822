/*
 * Wraps the audio library for the main window. The single-shot timer started by FormCreate probes
 * the output devices 100 ms later, picks one and starts the library on it, and only after that can
 * OpenFile create a stream. OpenFile replaces any open stream, records its length in bytes and
 * milliseconds, and resets the play state. Play, Pause and Stop act on that stream and report
 * library failures as an error message. FreeBASS clears FileLoaded, StreamHandle and Playing,
 * because ending the library ends its streams.
 */
#include "app/AudioPlayer.h"

#include "app/Forms.h"
#include "app/MainForm.h"
#include "lyrics/Transport.h"
#include "platform/Dialogs.h"
#include "platform/audio/AudioLibrary.h"

namespace {
constexpr int kMaxDevices = 64;
constexpr std::uint32_t kStreamFlags = kBassUnicode | kBassStreamPrescan;  // 0x80020000

// The main window stands in for the window handle the library's start call takes.
void* MainWindowHandle() { return MainForm; }
int MainVolume() { return MainForm ? MainForm->VolumeValue : 100; }
}  // namespace

TAudioPlayer::TAudioPlayer() {
    setObjectName(QStringLiteral("AudioPlayer"));
    SetupTimer = new QTimer(this);
    SetupTimer->setObjectName(QStringLiteral("SetupTimer"));
    SetupTimer->setInterval(100);
    // Single-shot at 100 ms, so the device setup runs once from the event loop after FormCreate
    // starts the timer.
    SetupTimer->setSingleShot(true);
    connect(SetupTimer, &QTimer::timeout, this, &TAudioPlayer::SetupTimerTimer);
}

TAudioPlayer::~TAudioPlayer() { FormDestroy(); }

void TAudioPlayer::FormCreate() {
    FileLoaded = false;
    Playing = false;
    StreamHandle = 0;
    SetupTimer->start();
}

void TAudioPlayer::FormDestroy() { FreeBASS(); }

void TAudioPlayer::SetupTimerTimer() {
    SetupTimer->stop();
    BASS_SetConfig(9, 1);
    BASS_SetConfig(36, 0);

    QVector<TDeviceList> found;
    found.reserve(kMaxDevices);
    TBassDeviceInfo info;
    // Devices are tried from 1 upward; the loop ends at the first index the library has no
    // information for, or after 64.
    for (int device = 1; device <= kMaxDevices && BASS_GetDeviceInfo(std::uint32_t(device), &info); ++device) {
        if (!(info.flags & kBassDeviceEnabled)) continue;
        // A device is listed only if the library starts on it, and it is freed again at once so
        // that only the chosen device stays started.
        if (BASS_Init(device, 44100, 0, MainWindowHandle(), nullptr)) {
            TDeviceList d;
            d.DeviceID = device;
            d.Driver = QString::fromLocal8Bit(info.driver);
            d.Name = QString::fromLocal8Bit(info.name);
            found.append(d);
        }
        BASS_Free();
    }
    AudioOutDevList = ArrangeDeviceList(found);
    AudioOutDevListElm = int(AudioOutDevList.size());
    // BASSIsOK stays false here, so OpenFile returns false and Play, Pause and Stop do nothing.
    if (AudioOutDevListElm == 0) return;  // no device: the program runs without audio

    const TDeviceChoice choice = ChooseDevice(AudioOutDevList, MainForm ? MainForm->AudioDeviceName : QString());
    AudioOutDevID = choice.DeviceID;
    if (MainForm) MainForm->AudioDeviceName = choice.Name;  // in memory only
    InitializeBASS();
}

void TAudioPlayer::InitializeBASS() { BASSIsOK = BASS_Init(AudioOutDevID, 44100, 0, MainWindowHandle(), nullptr); }

void TAudioPlayer::FreeBASS() {
    BASS_Free();
    // The library's streams are gone with it.
    if (FileLoaded || StreamHandle != 0) {
        FileLoaded = false;
        StreamHandle = 0;
        Playing = false;
    }
}

bool TAudioPlayer::OpenFile(const QString& Audio_FileName) {
    if (!BASSIsOK) {
        FileLoaded = false;
        StreamHandle = 0;
        return false;
    }
    // Any earlier stream is freed before the new handle replaces it.
    CloseFile();
    StreamHandle = BASS_StreamCreateFile(false, Audio_FileName.utf16(), 0, 0, kStreamFlags);
    if (StreamHandle == 0) {
        DisplayBassError();
        return false;
    }
    SongBytes = qint64(BASS_ChannelGetLength(StreamHandle, kBassPosByte));
    // The library turns the length in bytes into seconds, which are then turned into milliseconds.
    SongLength = SecondsToMilliseconds(BASS_ChannelBytes2Seconds(StreamHandle, std::uint64_t(SongBytes)));
    BASS_ChannelSetAttribute(StreamHandle, kBassAttribVolume, 0);
    BASS_ChannelSetAttribute(StreamHandle, kBassAttribVolume, VolumeGain(MainVolume()));
    FileLoaded = true;
    Playing = false;
    TimePosition = 0;
    return true;
}

void TAudioPlayer::CloseFile() {
    // The handle is freed only while the library is started; the fields are reset in either case.
    if (BASSIsOK) BASS_StreamFree(StreamHandle);
    FileLoaded = false;
    StreamHandle = 0;
}

void TAudioPlayer::Play() {
    if (!BASSIsOK || !FileLoaded) return;
    if (BASS_ChannelPlay(StreamHandle, false))
        Playing = true;
    else
        DisplayBassError();
}

void TAudioPlayer::Pause() {
    // Pause acts only on a stream that is playing; otherwise Playing is left as it is.
    if (!BASSIsOK || !FileLoaded || BASS_ChannelIsActive(StreamHandle) != kBassActivePlaying) return;
    if (BASS_ChannelPause(StreamHandle))
        Playing = false;
    else
        DisplayBassError();
}

void TAudioPlayer::Stop() {
    if (!BASSIsOK || !FileLoaded) return;
    if (BASS_ChannelStop(StreamHandle))
        Playing = false;
    else
        DisplayBassError();
}

void TAudioPlayer::DisplayBassError() {
    Dialogs().ShowMessage(BassErrorText(BASS_ErrorGetCode()), TMsgDlgType::Error);
}
