/*
 * Turns the audio library's raw device entries into the list the player shows, picks the device to
 * use, and maps volume values and error codes to what the player needs. NormaliseDeviceName
 * rewrites one name, and ArrangeDeviceList applies it to every entry and sorts the result.
 * ChooseDevice matches a stored name against a list.
 */
#include "lyrics/AudioDevices.h"

#include <QCollator>
#include <QStringList>
#include <algorithm>
#include <cmath>

QString NormaliseDeviceName(const QString& Name) {
    if (!Name.contains(QLatin1Char('('))) return Name;
    // The "(" that pairs with the last ")", searched from the end down to the third character
    // (index 2).
    int count = 0;
    int split = -1;
    // Scanning from the end, each ')' lowers count and each '(' raises it. The '(' that brings
    // count back to 0 opens the last group; in "Speakers (2- USB Audio)" that is index 9.
    for (int i = Name.size() - 1; i >= 2; --i) {
        if (Name[i] == QLatin1Char(')')) {
            --count;
        } else if (Name[i] == QLatin1Char('(')) {
            ++count;
            if (count == 0) {
                split = i;
                break;
            }
        }
    }
    if (split < 0) return Name;

    QString inner = Name.mid(split + 1);
    const int close = inner.lastIndexOf(QLatin1Char(')'));
    // The group's closing ')' is removed, so inner "2- USB Audio)" becomes "2- USB Audio".
    if (close >= 2) inner.remove(close, 1);
    QString outer = Name.left(split);
    if (outer.endsWith(QLatin1Char(' '))) outer.chop(1);

    // For this one device, two output names are replaced by labels of their own.
    if (inner == QLatin1String("RME Babyface")) {
        if (outer == QLatin1String("Lautsprecher"))
            outer = QStringLiteral("Analog (1+2)");
        else if (outer == QLatin1String("SPDIF/ADAT (1+2)"))
            outer = QStringLiteral("ADAT (1+2)");
    }
    // A leading "k- " with k from 2 to 9 becomes a trailing number. "2- USB Audio" turns into "USB
    // Audio (2)", and the result is "USB Audio (2) - Speakers".
    for (int k = 2; k <= 9; ++k) {
        const QString prefix = QString::number(k) + QStringLiteral("- ");
        if (inner.startsWith(prefix)) inner = inner.mid(3) + QStringLiteral(" (") + QString::number(k) + QLatin1Char(')');
    }
    return inner + QStringLiteral(" - ") + outer;
}

QVector<TDeviceList> ArrangeDeviceList(QVector<TDeviceList> Devices) {
    if (Devices.size() <= 1) return Devices;
    // Name, number and driver are joined with tabs so that one comparison orders by name first,
    // then by the number as text, then by driver.
    QStringList lines;
    for (TDeviceList& d : Devices)
        lines.append(NormaliseDeviceName(d.Name) + QLatin1Char('\t') + QString::number(d.DeviceID) +
                     QLatin1Char('\t') + d.Driver);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps entries with equal lines in their input order.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QVector<TDeviceList> result;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        TDeviceList d;
        d.Name = parts.value(0);
        d.DeviceID = parts.value(1).toInt();
        // Everything after the second tab is joined again, so a tab within the driver name
        // survives the round trip.
        d.Driver = parts.mid(2).join(QLatin1Char('\t'));
        result.append(d);
    }
    return result;
}

TDeviceChoice ChooseDevice(const QVector<TDeviceList>& Devices, const QString& StoredName) {
    TDeviceChoice choice;
    choice.Name = StoredName;
    // The loop does not stop at a match, so among equal names the last one wins.
    for (const TDeviceList& d : Devices)
        if (d.Name == StoredName) choice.DeviceID = d.DeviceID;
    if (choice.DeviceID == -1 && !Devices.isEmpty()) {
        choice.DeviceID = Devices.first().DeviceID;
        choice.Name = Devices.first().Name;
    }
    return choice;
}

float VolumeGain(int VolumeValue) {
    // The volume maps linearly to x, from -400 at volume 0 to 0 at volume 100, and the gain is
    // 10^(x/400). Volume 100 gives 1, and volume 50 gives about 0.32.
    float x = 4.0f * float(VolumeValue) - 400.0f;
    // Volume 0 gives x = -400, which is silent.
    if (x < -396.0f) return 0.0f;
    // Below volume 25 (x < -300) the slope is four times steeper, and the two parts meet at x =
    // -300. Volume 24 gives x = -304, mapped to -316, a gain of about 0.16; volume 1 gives x =
    // -396, mapped to -684, a gain of about 0.02.
    if (x < -300.0f) x = 4.0f * x + 900.0f;
    return std::pow(10.0f, x / 400.0f);
}

QString BassErrorText(int Code) {
    static const struct {
        int Code;
        const char* Name;
    } names[] = {{1, "MEM"},      {2, "FILEOPEN"}, {3, "DRIVER"},   {4, "BUFLOST"},  {5, "HANDLE"},
                 {6, "FORMAT"},   {7, "POSITION"}, {8, "INIT"},     {9, "START"},    {14, "ALREADY"},
                 {16, "NOPAUSE"}, {18, "NOCHAN"},  {19, "ILLTYPE"}, {20, "ILLPARAM"}, {21, "NO3D"},
                 {22, "NOEAX"},   {23, "DEVICE"},  {24, "NOPLAY"},  {25, "FREQ"},    {27, "NOTFILE"},
                 {29, "NOHW"},    {31, "EMPTY"},   {32, "NONET"},   {33, "CREATE"},  {34, "NOFX"},
                 {35, "PLAYING"}, {37, "NOTAVAIL"}, {38, "DECODE"}, {39, "DX"},      {40, "TIMEOUT"},
                 {41, "FILEFORM"}, {42, "SPEAKER"}};
    // A linear scan of the table. Codes that are missing from it give the UNKNOWN text.
    for (const auto& n : names)
        if (n.Code == Code) return QStringLiteral("Error BASS_ERROR_") + QLatin1String(n.Name);
    return QStringLiteral("Error BASS_ERROR_UNKNOWN");
}
