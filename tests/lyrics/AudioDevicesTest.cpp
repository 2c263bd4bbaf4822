// The audio player's rules: device names, their order, the choice of a device, the volume curve
// and the error texts.
#include <gtest/gtest.h>

#include <cmath>

#include "lyrics/AudioDevices.h"

namespace {

// Each In goes through NormaliseDeviceName. A name ending in ")" whose matching "(" sits at index
// 2 or later becomes "inside - outside", and a leading "n- " with n from 2 to 9 moves behind the
// inner part as "(n)". Some names get a fixed replacement text.
TEST(AudioDevices, NormalisesDeviceNames) {
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"Output (Device)", "Device - Output"},
        {"Speakers (2- USB Audio)", "USB Audio (2) - Speakers"},
        {"Lautsprecher (RME Babyface)", "RME Babyface - Analog (1+2)"},
        {"SPDIF/ADAT (1+2) (RME Babyface)", "RME Babyface - ADAT (1+2)"},
        {"Kopfhörer (RME Babyface)", "RME Babyface - Kopfhörer"},
        {"Built-in Output", "Built-in Output"},          // no bracket
        {"(Device)", "(Device)"},                        // its "(" is the first character
        {"A(Device)", "A(Device)"},                      // ... or the second
        {"AB(Device)", "Device - AB"},                   // the third counts
        {"Out (a (b) c)", "a (b) c - Out"},              // the partner of the last ")"
        {"Out (open", "Out (open"},                      // no partner
        {"X (9- Y)", "Y (9) - X"},
        {"X (1- Y)", "1- Y - X"},                        // only 2 to 9
        {"X (2- 3- Y)", "Y (2) (3) - X"},                // in the order 2, 3, ...
        {"Front (hw:0,0)", "hw:0,0 - Front"},
    };
    // The input string is streamed into a failing check so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseDeviceName(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

// Builds the devices in the given order, the driver of each being "drv" followed by its ID, e.g.
// {3, "x"} gets driver "drv3".
QVector<TDeviceList> Devices(std::initializer_list<std::pair<int, const char*>> List) {
    QVector<TDeviceList> v;
    for (const auto& [id, name] : List) v.append(TDeviceList{id, QStringLiteral("drv%1").arg(id), QString::fromUtf8(name)});
    return v;
}

// Each name is normalised and the list is sorted ignoring case, so "abc - Out" comes before "Bcd -
// In" although 'B' precedes 'a' in code order; the ID and driver move with their name.
TEST(AudioDevices, SortsNormalisedNamesWithoutRegardToCase) {
    const QVector<TDeviceList> list = ArrangeDeviceList(Devices({{1, "In (Bcd)"}, {2, "Out (abc)"}}));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Name, QStringLiteral("abc - Out"));
    EXPECT_EQ(list[0].DeviceID, 2);
    EXPECT_EQ(list[0].Driver, QStringLiteral("drv2"));
    EXPECT_EQ(list[1].Name, QStringLiteral("Bcd - In"));
    EXPECT_EQ(list[1].DeviceID, 1);
}

// With only one device the name is not normalised.
TEST(AudioDevices, ASingleDeviceKeepsTheLibrarysName) {
    const QVector<TDeviceList> list = ArrangeDeviceList(Devices({{3, "Output (Device)"}}));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Name, QStringLiteral("Output (Device)"));
}

// ChooseDevice returns the device whose name equals Stored exactly, the last one when names
// repeat; otherwise it returns the first device's ID and name. With an empty list the ID is -1 and
// the stored name is returned unchanged.
TEST(AudioDevices, ChoosesTheStoredDeviceElseTheFirst) {
    const QVector<TDeviceList> list = Devices({{4, "abc - Out"}, {2, "Bcd - In"}, {7, "Bcd - In"}});
    const struct {
        const char* Stored;
        int Id;
        const char* Name;
    } cases[] = {
        {"abc - Out", 4, "abc - Out"},
        {"Bcd - In", 7, "Bcd - In"},  // the later of equal names
        {"bcd - in", 4, "abc - Out"}, // exact match only
        {"", 4, "abc - Out"},
        {"Gone", 4, "abc - Out"},     // the first device's name replaces the stored one
    };
    for (const auto& c : cases) {
        const TDeviceChoice choice = ChooseDevice(list, QString::fromUtf8(c.Stored));
        EXPECT_EQ(choice.DeviceID, c.Id) << c.Stored;
        EXPECT_EQ(choice.Name, QString::fromUtf8(c.Name)) << c.Stored;
    }
    const TDeviceChoice none = ChooseDevice({}, QStringLiteral("Kept"));
    EXPECT_EQ(none.DeviceID, -1);
    EXPECT_EQ(none.Name, QStringLiteral("Kept"));
}

// The gain is 10 raised to an exponent: 0 or less gives 0, and from 25 to 100 the exponent is (v -
// 100) / 100, so 50 gives -0.5. Below 25 it falls by 0.04 per step from -0.75: 24 gives -0.79 and
// 1 gives -0.75 - 24 * 0.04 = -1.71.
TEST(AudioDevices, VolumeCurve) {
    EXPECT_EQ(VolumeGain(0), 0.0f);
    EXPECT_EQ(VolumeGain(-5), 0.0f);
    EXPECT_FLOAT_EQ(VolumeGain(1), std::pow(10.0f, -1.71f));
    EXPECT_FLOAT_EQ(VolumeGain(24), std::pow(10.0f, -0.79f));  // the steeper part below 25
    EXPECT_FLOAT_EQ(VolumeGain(25), std::pow(10.0f, -0.75f));
    EXPECT_FLOAT_EQ(VolumeGain(50), std::pow(10.0f, -0.5f));
    EXPECT_EQ(VolumeGain(100), 1.0f);
}

// Known codes map to their BASS constant names. Zero, negative numbers and the unlisted codes 10,
// 15, 36 and 43 all give the unknown text.
TEST(AudioDevices, ErrorTexts) {
    const struct {
        int Code;
        const char* Text;
    } cases[] = {{1, "Error BASS_ERROR_MEM"},        {2, "Error BASS_ERROR_FILEOPEN"},
                 {9, "Error BASS_ERROR_START"},      {14, "Error BASS_ERROR_ALREADY"},
                 {41, "Error BASS_ERROR_FILEFORM"},  {42, "Error BASS_ERROR_SPEAKER"},
                 {0, "Error BASS_ERROR_UNKNOWN"},    {-1, "Error BASS_ERROR_UNKNOWN"},
                 {10, "Error BASS_ERROR_UNKNOWN"},   {15, "Error BASS_ERROR_UNKNOWN"},
                 {36, "Error BASS_ERROR_UNKNOWN"},   {43, "Error BASS_ERROR_UNKNOWN"}};
    for (const auto& c : cases) EXPECT_EQ(BassErrorText(c.Code), QString::fromLatin1(c.Text)) << c.Code;
}

}  // namespace
