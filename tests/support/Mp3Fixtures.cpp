/*
 * Assembles MP3 test bytes: runs of frames with a pseudo-random body after zeroed side
 * information, and ID3v2 frames and tags with their sizes written in plain or synchsafe form.
 */
#include "support/Mp3Fixtures.h"

namespace {
QByteArray BigEndian(quint32 Value) {
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, Value >>= 8) b[i] = char(Value & 0xFF);
    return b;
}
// Seven bits per byte with the top bit clear: 200 becomes 00 00 01 48.
QByteArray Synchsafe(quint32 Value) {
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, Value >>= 7) b[i] = char(Value & 0x7F);
    return b;
}
}  // namespace

QByteArray MpegFrames(int Count, int Seed) {
    constexpr int FrameSize = 417;  // 144 * 128000 / 44100, no padding
    constexpr int SideInfo = 17;    // mono
    QByteArray out;
    out.reserve(Count * FrameSize);
    // The state carries over from frame to frame, so each frame's body differs, and the same Seed
    // always gives the same bytes.
    quint32 state = quint32(Seed) * 2654435761u + 1;
    for (int f = 0; f < Count; ++f) {
        QByteArray frame(FrameSize, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        frame[3] = char(0xC4);
        for (int i = 4 + SideInfo; i < FrameSize; ++i) {
            state = state * 1664525u + 1013904223u;
            frame[i] = char(state >> 24);
        }
        out += frame;
    }
    return out;
}

QByteArray Frame23(const QByteArray& ID, const QByteArray& Data, quint8 StatusFlags, quint8 FormatFlags) {
    return ID + BigEndian(quint32(Data.size())) + char(StatusFlags) + char(FormatFlags) + Data;
}

QByteArray Frame24(const QByteArray& ID, const QByteArray& Data, quint8 StatusFlags, quint8 FormatFlags) {
    return ID + Synchsafe(quint32(Data.size())) + char(StatusFlags) + char(FormatFlags) + Data;
}

QByteArray TagOf(int Version, const QByteArray& Frames, int Padding, quint8 Flags) {
    const QByteArray body = Frames + QByteArray(Padding, '\0');
    // The synchsafe size counts the frames and padding but not the ten header bytes; the byte
    // after the version is a zero revision.
    return QByteArray("ID3") + char(Version) + '\0' + char(Flags) + Synchsafe(quint32(body.size())) + body;
}
