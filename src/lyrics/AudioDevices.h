#pragma once
// The audio player's rules over plain values: the output-device list (names, order, choice), the
// volume curve and the texts of the audio library's errors.

#include <QString>
#include <QVector>

struct TDeviceList {
    int DeviceID = 0;  // the audio library's device number (from 1)
    QString Driver;
    QString Name;      // the display name, normalised when there is more than one device
};

// 'Output (Device)' becomes 'Device - Output', 'Speakers (2- USB Audio)' becomes
// 'USB Audio (2) - Speakers'; a name without a bracket pair from its third character on stays.
QString NormaliseDeviceName(const QString& Name);

// The list in display order: with more than one device every name is normalised and the entries
// are sorted by name (then number and driver) without regard to case; a single device stays as
// the library names it.
QVector<TDeviceList> ArrangeDeviceList(QVector<TDeviceList> Devices);

struct TDeviceChoice {
    int DeviceID = -1;
    QString Name;  // the name to keep in memory as the chosen device
};

// The device whose name equals StoredName exactly (the last of equal names), else the first of
// the list under its own name. An empty list chooses nothing (-1, StoredName).
TDeviceChoice ChooseDevice(const QVector<TDeviceList>& Devices, const QString& StoredName);

// The gain for a volume of 0..100: 0 is silent, 100 full, with a steeper fall below 25.
float VolumeGain(int VolumeValue);

// "Error BASS_ERROR_FILEOPEN" and the like; "Error BASS_ERROR_UNKNOWN" for a code without a name.
QString BassErrorText(int Code);
