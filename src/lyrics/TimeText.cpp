#include "lyrics/TimeText.h"

QString TimeToMTC(int TimeVal) {
    // C++ division truncates toward zero and the remainder keeps the dividend's sign, which gives
    // negative times their minus signs inside the fields.
    const int z = TimeVal % 1000;
    const int s = (TimeVal / 1000) % 60;
    const int m = (TimeVal / 1000) / 60;
    QString t = QString::number(z);
    while (t.size() < 3) t.prepend(QLatin1Char('0'));
    t = QString::number(s) + QLatin1Char('.') + t;
    if (t.size() != 6) t.prepend(QLatin1Char('0'));
    t = QString::number(m) + QLatin1Char(':') + t;
    if (t.size() != 9) t.prepend(QLatin1Char('0'));
    return t;
}

namespace {
// Value of Text[from .. from+count-1] as decimal digits; -1 when a character is not a digit.
int Digits(QStringView text, int from, int count) {
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}
}  // namespace

bool TimeFieldsToMilliseconds(QStringView Text, int& Milliseconds) {
    if (Text.size() < 9) return false;
    const int m = Digits(Text, 0, 2), s = Digits(Text, 3, 2), z = Digits(Text, 6, 3);
    if (m < 0 || s < 0 || z < 0) return false;
    Milliseconds = m * 60000 + s * 1000 + z;
    return true;
}

TMTCValue MTCToTime(QStringView Text) {
    if (Text.size() < 9) return {};
    if (Text.startsWith(u"99:00")) return {TMTCValue::NoTime, 0};
    int ms = 0;
    if (!TimeFieldsToMilliseconds(Text, ms)) return {};
    return {TMTCValue::Time, ms};
}
