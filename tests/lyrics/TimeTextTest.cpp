/*
 * Pins down how TimeToMTC writes a millisecond count as minutes, seconds and milliseconds, and how
 * MTCToTime reads that text back and sorts it into a time, no time or invalid input.
 */
#include <gtest/gtest.h>

#include "lyrics/TimeText.h"

// The minutes field has at least two digits and widens past 99: 6000000 ms is 100 minutes and
// comes out as 0100.
TEST(TimeText, TimeToMTCFormatsEveryRange) {
    const struct {
        int ms;
        const char* text;
    } cases[] = {
        {0, "00:00.000"},       {61001, "01:01.001"},   {59999, "00:59.999"},
        {3600000, "60:00.000"}, {5999999, "99:59.999"}, {6000000, "0100:00.000"},
        {-5, "00:00.0-5"},      {754321, "12:34.321"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeToMTC(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(TimeText, MTCToTimeReadsWhatTimeToMTCWrites) {
    // Every value here stays below 100 minutes, so the written text keeps the nine-character form
    // that MTCToTime reads.
    for (int ms : {0, 1, 999, 1000, 59999, 61001, 754321, 5999999}) {
        const TMTCValue v = MTCToTime(TimeToMTC(ms));
        ASSERT_TRUE(v.IsTime()) << ms;
        EXPECT_EQ(v.Milliseconds, ms);
    }
}

// A minute field of 99 with zero seconds reads as NoTime whatever the milliseconds or any text
// after them, while 99:01.000 is an ordinary time of 99 * 60000 + 1000 = 5941000 ms.
TEST(TimeText, MTCToTimeRules) {
    const struct {
        const char* text;
        TMTCValue::Kind kind;
        int ms;
    } cases[] = {
        {"99:00.000", TMTCValue::NoTime, 0},
        {"99:00.123 rest", TMTCValue::NoTime, 0},
        {"99:01.000", TMTCValue::Time, 99 * 60000 + 1000},
        {"01:02.003Hello", TMTCValue::Time, 62003},  // only the first nine characters count
        {"01x02y003", TMTCValue::Time, 62003},       // separators are checked elsewhere
        {"01:02.03", TMTCValue::Invalid, 0},         // too short
        {"ab:02.003", TMTCValue::Invalid, 0},
        {"01:02.0-3", TMTCValue::Invalid, 0},
        {" 1:02.003", TMTCValue::Invalid, 0},
        {"", TMTCValue::Invalid, 0},
    };
    for (const auto& c : cases) {
        const TMTCValue v = MTCToTime(QString::fromLatin1(c.text));
        EXPECT_EQ(v.Result, c.kind) << c.text;
        if (c.kind == TMTCValue::Time) {
            EXPECT_EQ(v.Milliseconds, c.ms) << c.text;
        }
    }
}
