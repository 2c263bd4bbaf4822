#pragma once
// The transport's rules over plain values: seeking, winding, the position label and the keys.

#include <QChar>
#include <QString>
#include <QtGlobal>

// The byte position for a seek to Bytes: down to a whole 16-bit stereo frame (a multiple of 4),
// and at most the last frame of the song. Never below 0.
qint64 SeekBytePosition(qint64 Bytes, qint64 SongBytes);

// Milliseconds of a time in seconds, to the nearest integer, halves to even.
int SecondsToMilliseconds(double Seconds);

// One winding step from Value: 300 ms, or 1500 ms when Fast, in Direction (-1 or +1), kept
// within 0 .. Maximum.
int WindStepValue(int Value, int Direction, bool Fast, int Maximum);

// The position label for a time in ms: minutes, a colon and two-digit seconds ("3:07").
QString PositionLabelText(int TimePosition);
// The seconds within the minute that the label shows; the label changes only when they do.
int PositionLabelSeconds(int TimePosition);

// What a key does in the transport. The codes are the virtual-key codes of the keyboard map
// (13 Return, 33 Page Up, 107 keypad plus, ...); keys without one act by their character.
enum class TTransportKey { None, Play, Record, Stop, WindForward, WindBack, Shift, Control };

namespace VirtualKey {
constexpr int Return = 13, Shift = 16, Control = 17, Space = 32, PageUp = 33, PageDown = 34, Print = 42,
              Zero = 48, Add = 107, Subtract = 109, F1 = 112, F3 = 114, F4 = 115;
}

// A key press. While recording only Shift, Control and the two rewind keys act.
TTransportKey TransportKeyDown(int VirtualKeyCode, QChar KeyChar, bool Recording);
// True for the four wind keys, whose release ends winding.
bool IsWindKey(int VirtualKeyCode);

// The virtual-key code of a Qt key (Qt::Key values; Keypad for the number block), 0 for a key
// that acts by its character.
int VirtualKeyOfQtKey(int QtKey, bool Keypad);
