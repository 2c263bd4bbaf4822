#pragma once
// The output side of the audio layer: the list of output devices, and one output stream (a
// "sink") per playing channel, either a PortAudio stream or the silent device.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Seconds of the monotonic clock; the one time base of positions and output reports.
double MonotonicSeconds();

struct TOutputDevice {
    std::string Name;
    std::string Driver;
    bool Silent = false;
    bool Default = false;
    int PortAudioIndex = -1;
};

// Scans the output devices again. With SilentOnly the list holds the silent device alone and the
// sound system is not touched; otherwise it holds every PortAudio output device, and the silent
// device too when none of them can play.
void ScanOutputDevices(bool SilentOnly);
const std::vector<TOutputDevice>& OutputDevices();

// True when the device can open an output stream (it is opened and closed again).
bool ProbeOutputDevice(const TOutputDevice& Device);

// Renders Frames interleaved stereo frames into Out; HeardTime is when Out[0] will be heard.
using TRenderFunction = std::function<void(float* Out, unsigned long Frames, double HeardTime)>;

class TAudioSink {
public:
    virtual ~TAudioSink() = default;
    // Prepares the device for the stream's rate; called on the GUI thread before the first start.
    // Error is an audio-layer error code.
    virtual bool Open(int& Error) = 0;
    // Start and stop run on the channel's worker thread. Stop discards what the device still
    // holds, so that the sound ends at once.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // The output latency the device reports, in seconds.
    virtual double Latency() const = 0;
};

std::unique_ptr<TAudioSink> MakeAudioSink(const TOutputDevice& Device, int SampleRate, TRenderFunction Render);
