// The transport's rules: seek positions, winding steps, the position label and the key map.
#include <gtest/gtest.h>

#include "lyrics/Transport.h"

namespace {

// Byte positions are taken down to a multiple of four and kept below the song's length: 10 gives
// 8, and 4000 or more in a 4000-byte song gives 3996, its last whole frame; a 2-byte song holds no
// whole frame and gives 0.
TEST(Transport, SeekPositionsAreWholeFramesWithinTheSong) {
    const struct {
        qint64 Bytes, SongBytes, Expected;
    } cases[] = {{0, 4000, 0}, {10, 4000, 8}, {3999, 4000, 3996}, {4000, 4000, 3996}, {9999, 4000, 3996}, {2, 2, 0}};
    for (const auto& c : cases) EXPECT_EQ(SeekBytePosition(c.Bytes, c.SongBytes), c.Expected) << c.Bytes;
}

// A half millisecond goes to the even neighbour, so 2.5 ms gives 2 while 3.5 ms gives 4.
TEST(Transport, MillisecondsRoundHalvesToEven) {
    EXPECT_EQ(SecondsToMilliseconds(1.0004), 1000);
    EXPECT_EQ(SecondsToMilliseconds(0.0025), 2);  // 2.5 ms
    EXPECT_EQ(SecondsToMilliseconds(0.0035), 4);
    EXPECT_EQ(SecondsToMilliseconds(12.3456), 12346);
}

// A normal step is 300 and a fast one 1500, added in the given direction and clamped to 0 and the
// maximum: 1000 fast forward gives 2500, 200 back gives 0, and 4900 forward gives 5000.
TEST(Transport, WindingStepsStayWithinTheSlider) {
    const struct {
        int Value, Direction;
        bool Fast;
        int Maximum, Expected;
    } cases[] = {{1000, +1, false, 5000, 1300}, {1000, -1, false, 5000, 700}, {1000, +1, true, 5000, 2500},
                 {200, -1, false, 5000, 0},     {4900, +1, false, 5000, 5000}, {3000, -1, true, 5000, 1500}};
    for (const auto& c : cases)
        EXPECT_EQ(WindStepValue(c.Value, c.Direction, c.Fast, c.Maximum), c.Expected) << c.Value << " " << c.Direction;
}

// Seconds are truncated, not rounded, so 59999 ms still reads 0:59, and minutes widen to as many
// digits as needed, as in 10:00.
TEST(Transport, PositionLabel) {
    EXPECT_EQ(PositionLabelText(0), QStringLiteral("0:00"));
    EXPECT_EQ(PositionLabelText(187000), QStringLiteral("3:07"));
    EXPECT_EQ(PositionLabelText(59999), QStringLiteral("0:59"));
    EXPECT_EQ(PositionLabelText(600000), QStringLiteral("10:00"));
    // A jump of exactly one minute keeps the seconds, so the label is not redrawn.
    EXPECT_EQ(PositionLabelSeconds(7500), PositionLabelSeconds(67500));
}

// Keys with a code map by that code, so Return and Add act even with their characters given; the
// characters '*', R, P and S act in either case when the code is 0.
TEST(Transport, KeyMapOutsideRecording) {
    using namespace VirtualKey;
    const struct {
        int Code;
        char Char;
        TTransportKey Key;
    } cases[] = {
        {Return, '\r', TTransportKey::Play}, {F1, 0, TTransportKey::Play},       {Print, 0, TTransportKey::Record},
        {F3, 0, TTransportKey::Record},      {Zero, '0', TTransportKey::Stop},   {F4, 0, TTransportKey::Stop},
        {PageUp, 0, TTransportKey::WindForward}, {Add, '+', TTransportKey::WindForward},
        {PageDown, 0, TTransportKey::WindBack},  {Subtract, '-', TTransportKey::WindBack},
        {Shift, 0, TTransportKey::Shift},    {Control, 0, TTransportKey::Control},
        {0, '*', TTransportKey::Record},     {0, 'R', TTransportKey::Record},    {0, 'r', TTransportKey::Record},
        {0, 'P', TTransportKey::Play},       {0, 'p', TTransportKey::Play},      {0, 'S', TTransportKey::Stop},
        {0, 's', TTransportKey::Stop},       {0, 'x', TTransportKey::None},      {Space, ' ', TTransportKey::None},
        {F4 + 1, 'p', TTransportKey::None},  // a key with its own code does not act by its character
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransportKeyDown(c.Code, QChar::fromLatin1(c.Char), false), c.Key) << c.Code << " " << c.Char;
}

// During recording every play, stop, record and forward key is ignored, whether given by code or
// by character, while winding back and the modifier keys still reach the transport.
TEST(Transport, WhileRecordingOnlyShiftControlAndRewindAct) {
    using namespace VirtualKey;
    EXPECT_EQ(TransportKeyDown(Shift, QChar(), true), TTransportKey::Shift);
    EXPECT_EQ(TransportKeyDown(Control, QChar(), true), TTransportKey::Control);
    EXPECT_EQ(TransportKeyDown(PageDown, QChar(), true), TTransportKey::WindBack);
    EXPECT_EQ(TransportKeyDown(Subtract, QChar('-'), true), TTransportKey::WindBack);
    for (int code : {int(Return), int(F1), int(F4), int(Zero), int(PageUp), int(Add), int(F3)})
        EXPECT_EQ(TransportKeyDown(code, QChar(), true), TTransportKey::None) << code;
    EXPECT_EQ(TransportKeyDown(0, QChar('s'), true), TTransportKey::None);
}

// The second argument marks the keypad: keypad plus gives Add while the main-block plus gives 0,
// and 0 gives Zero only from the main block.
TEST(Transport, QtKeysMapToTheirVirtualKeys) {
    using namespace VirtualKey;
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Return, false), Return);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Enter, true), Return);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Plus, true), Add);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Plus, false), 0);   // the "+" of the letter block
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Minus, true), Subtract);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_0, false), Zero);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_0, true), 0);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_P, false), 0);       // letters act by their character
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_PageDown, false), PageDown);
}

}  // namespace
