#pragma once
// MP3 files for the tag tests, made here: MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, mono)
// whose side information is zero, so that they decode to silence, and whose remaining bytes are a
// pattern that differs from frame to frame, so that a changed or shifted byte is noticed.

#include <QByteArray>
#include <QString>

// Count frames of 417 bytes each.
QByteArray MpegFrames(int Count, int Seed = 1);

// An ID3v2 frame (version 2.3 header: plain size) or a version 2.4 frame (synchsafe size).
QByteArray Frame23(const QByteArray& ID, const QByteArray& Data, quint8 StatusFlags = 0, quint8 FormatFlags = 0);
QByteArray Frame24(const QByteArray& ID, const QByteArray& Data, quint8 StatusFlags = 0, quint8 FormatFlags = 0);
// A tag header of the given version around Frames, with Padding zero bytes after them.
QByteArray TagOf(int Version, const QByteArray& Frames, int Padding = 0, quint8 Flags = 0);
