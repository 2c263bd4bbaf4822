/*
 * Pure functions behind the transport: byte offsets for seeking, millisecond rounding and wind
 * steps, the minute:second label, and the mapping from Qt keys to virtual-key codes and from those
 * codes or typed characters to transport actions. A Qt key goes through VirtualKeyOfQtKey first,
 * and a result of 0 leaves the decision in TransportKeyDown to the typed character.
 */
#include "lyrics/Transport.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cmath>

qint64 SeekBytePosition(qint64 Bytes, qint64 SongBytes) {
    // Example with SongBytes 4000: Bytes 1003 gives 1000 and Bytes 5000 gives 3996; a song shorter
    // than one frame gives a negative value, which the max turns into 0.
    const qint64 position = Bytes < SongBytes ? Bytes - Bytes % 4 : SongBytes - 4;
    return std::max<qint64>(0, position);
}

int SecondsToMilliseconds(double Seconds) { return int(std::nearbyint(Seconds * 1000.0)); }

int WindStepValue(int Value, int Direction, bool Fast, int Maximum) {
    const int step = Fast ? 1500 : 300;
    // The upper bound is raised to at least 0 because std::clamp needs low <= high; winding back
    // fast from 1000 gives 0.
    return std::clamp(Value + Direction * step, 0, std::max(0, Maximum));
}

int PositionLabelSeconds(int TimePosition) { return (TimePosition % 60000) / 1000; }

QString PositionLabelText(int TimePosition) {
    const int s = PositionLabelSeconds(TimePosition);
    // Example: 65432 ms gives 5 seconds and 1 minute, so the label reads "1:05".
    const int m = TimePosition / 60000;
    return QString::number(m) + (s >= 10 ? QStringLiteral(":") : QStringLiteral(":0")) + QString::number(s);
}

TTransportKey TransportKeyDown(int Code, QChar KeyChar, bool Recording) {
    using namespace VirtualKey;
    // While recording, the play, record, stop and forward keys do nothing, and the typed character
    // is never consulted.
    if (Recording) {
        switch (Code) {
            case Shift: return TTransportKey::Shift;
            case Control: return TTransportKey::Control;
            case PageDown:
            case Subtract: return TTransportKey::WindBack;
            default: return TTransportKey::None;
        }
    }
    switch (Code) {
        case Return:
        case F1: return TTransportKey::Play;
        case Print:
        case F3: return TTransportKey::Record;
        case Zero:
        case F4: return TTransportKey::Stop;
        case PageUp:
        case Add: return TTransportKey::WindForward;
        case PageDown:
        case Subtract: return TTransportKey::WindBack;
        case Shift: return TTransportKey::Shift;
        case Control: return TTransportKey::Control;
        // Code 0 means no virtual key, and only then does the character decide.
        case 0: break;
        default: return TTransportKey::None;
    }
    switch (KeyChar.unicode()) {
        case '*':
        case 'R':
        case 'r': return TTransportKey::Record;
        case 'P':
        case 'p': return TTransportKey::Play;
        case 'S':
        case 's': return TTransportKey::Stop;
        default: return TTransportKey::None;
    }
}

bool IsWindKey(int Code) {
    using namespace VirtualKey;
    return Code == PageUp || Code == PageDown || Code == Add || Code == Subtract;
}

int VirtualKeyOfQtKey(int QtKey, bool Keypad) {
    using namespace VirtualKey;
    switch (QtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return Return;
        case Qt::Key_Shift: return Shift;
        case Qt::Key_Control: return Control;
        case Qt::Key_Space: return Space;
        case Qt::Key_PageUp: return PageUp;
        case Qt::Key_PageDown: return PageDown;
        case Qt::Key_Print: return Print;
        case Qt::Key_F1: return F1;
        case Qt::Key_F3: return F3;
        case Qt::Key_F4: return F4;
        case Qt::Key_0: return Keypad ? 0 : Zero;
        case Qt::Key_Plus: return Keypad ? Add : 0;
        case Qt::Key_Minus: return Keypad ? Subtract : 0;
        default: return 0;
    }
}
