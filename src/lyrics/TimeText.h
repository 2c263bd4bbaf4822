#pragma once
// Time text: "mm:ss.zzz", minutes at least two digits.

#include <QString>
#include <QStringView>

// The marker that stands for a line-break entry in timed text.
inline QString LineBreakMarker() { return QStringLiteral("***_NL_***"); }

QString TimeToMTC(int TimeVal);

struct TMTCValue {
    enum Kind { Time, NoTime, Invalid };
    Kind Result = Invalid;
    int Milliseconds = 0;
    bool IsTime() const { return Result == Time; }
};

// Parses the first nine characters of Text: "99:00..." is no time; otherwise minutes (characters
// 1-2), seconds (4-5) and milliseconds (7-9), each of digits only. Characters 3 and 6 are not
// examined here. A text shorter than nine characters or with a non-digit in a field is invalid.
TMTCValue MTCToTime(QStringView Text);

// The time of the first nine characters "mm?ss?zzz" (separators not examined, fields of digits
// only), without the "99:00" rule; false when the text is shorter or a field is not all digits.
bool TimeFieldsToMilliseconds(QStringView Text, int& Milliseconds);
