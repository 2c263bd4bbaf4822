/*
 * Covers the settings file and the clamping of form bounds. WriteToIniFile rewrites one key in
 * place: it matches section and key without regard to case, and removes the old line. It appends
 * the key, spelled as the caller gave it, at the end of its section, and leaves every other byte
 * alone, including comments, blank lines, CRLF line ends and a byte order mark. It creates a
 * missing file and returns false when the folder does not exist. TIniFile reads integers (hex
 * accepted), booleans as numbers and text, falling back to the caller's default when a value is
 * missing or unusable. ClampFormBounds and ClampFormPosition pull a form back onto a desktop
 * rectangle, leaving -9999 as an unset marker.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>

#include "app/settings/FormBounds.h"
#include "app/settings/IniFile.h"
#include "support/TestFiles.h"

namespace {
// Section name shared by most tests.
const QString S = QStringLiteral("Settings");

struct IniFixture : ::testing::Test {
    QTemporaryDir dir;
    // A path in a fresh temporary folder; the file only exists once Write or a store creates it.
    QString file = dir.filePath(QStringLiteral("Settings.ini"));
    // Writes raw bytes, so a test controls the exact line endings and byte order mark.
    void Write(const char* text) { WriteFileBytes(file, QByteArray(text)); }
    QByteArray Read() { return ReadFileBytes(file); }
};
}  // namespace

// "SETTINGS" and "scaleindex" still match their lines. Both keys move below Unknown with the
// caller's spelling, while StyleIndex in [Other] and the spaces in "x = y " stay untouched.
TEST_F(IniFixture, WriteMovesTheKeyToTheEndOfItsSectionAndKeepsEverythingElse) {
    Write("; kept comment\n"
          "[Settings]\n"
          "StyleIndex=3\n"
          "Unknown=keep me\n"
          "scaleindex=2\n"
          "\n"
          "[Other]\n"
          "StyleIndex=99\n"
          "x = y \n");
    ASSERT_TRUE(WriteToIniFile(file, S, QStringLiteral("StyleIndex"), 17));
    ASSERT_TRUE(WriteToIniFile(file, QStringLiteral("SETTINGS"), QStringLiteral("ScaleIndex"), 0));
    EXPECT_EQ(Read(), QByteArray("; kept comment\n"
                                 "[Settings]\n"
                                 "Unknown=keep me\n"
                                 "StyleIndex=17\n"
                                 "ScaleIndex=0\n"
                                 "\n"
                                 "[Other]\n"
                                 "StyleIndex=99\n"
                                 "x = y \n"));
}

// Booleans are stored as 1 and 0, and the double 1.5 as "1.5".
TEST_F(IniFixture, WritesByKindAndCreatesAMissingFile) {
    ASSERT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(WriteToIniFile(file, S, QStringLiteral("LineMode"), true));
    ASSERT_TRUE(WriteToIniFile(file, S, QStringLiteral("KorgPaX"), false));
    ASSERT_TRUE(WriteToIniFile(file, S, QStringLiteral("VolumeValue"), 42));
    ASSERT_TRUE(WriteToIniFile(file, S, QStringLiteral("Ratio"), 1.5));
    ASSERT_TRUE(WriteToIniFile(file, S, QStringLiteral("LyricsFontName"), QStringLiteral("Courier New")));
    EXPECT_EQ(Read(), QByteArray("[Settings]\nLineMode=1\nKorgPaX=0\nVolumeValue=42\nRatio=1.5\n"
                                 "LyricsFontName=Courier New\n"));
    // Nothing but the settings file is left in the folder (the temporary copy was renamed over it).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Settings.ini")});
}

TEST_F(IniFixture, ReadsNumbersBooleansAndTextWithDefaults) {
    Write("[settings]\r\n"
          "Hex=0x10\r\n"
          "Neg=-7\r\n"
          "Word=yes\r\n"
          "Big=99999999999\r\n"
          "One=1\r\n"
          "Zero=0\r\n"
          "Two=2\r\n"
          "MainformWidth=900\r\n"
          "Text=Hello World\r\n");
    const TIniFile ini(file);
    // "0x10" is read as hex 16, and key lookup ignores case.
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("hex"), 5), 16);
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Neg"), 5), -7);
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Word"), 5), 5);
    // 99999999999 does not fit a 32-bit int, so the default 5 comes back.
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Big"), 5), 5);
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Missing"), 5), 5);
    EXPECT_FALSE(ini.ReadBool(S, QStringLiteral("Word"), false));  // "yes" is not a number: the default
    EXPECT_TRUE(ini.ReadBool(S, QStringLiteral("Word"), true));
    EXPECT_TRUE(ini.ReadBool(S, QStringLiteral("One"), false));
    EXPECT_FALSE(ini.ReadBool(S, QStringLiteral("Zero"), true));
    // Any non-zero number reads as true, 2 included.
    EXPECT_TRUE(ini.ReadBool(S, QStringLiteral("Two"), false));
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("MainFormWidth"), 740), 900);  // written as "MainformWidth"
    EXPECT_EQ(ini.ReadString(S, QStringLiteral("TEXT"), QString()), QStringLiteral("Hello World"));
    // The file has no [Other] section, so the default "d" is returned.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Text"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFixture, KeepsCrLfLineEndsAndTheByteOrderMark) {
    Write("\xEF\xBB\xBF[Settings]\r\nA=1\r\n");
    // The appended key follows the file's CRLF endings, and the byte order mark stays first.
    ASSERT_TRUE(WriteToIniFile(file, S, QStringLiteral("B"), 2));
    EXPECT_EQ(Read(), QByteArray("\xEF\xBB\xBF[Settings]\r\nA=1\r\nB=2\r\n"));
}

TEST_F(IniFixture, AStoreThatCannotBeWrittenReportsFailure) {
    const QString missing = dir.filePath(QStringLiteral("no such folder/Settings.ini"));
    // Fails when the folder is missing, and leaves no file behind.
    EXPECT_FALSE(WriteToIniFile(missing, S, QStringLiteral("A"), 2));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// On a 1440 × 900 desktop, a size larger than the desktop shrinks to fit it. A left of 1430 with
// width 740 moves to 1440 − 740 = 700, and a top of 890 with height 480 moves to 900 − 480 = 420.
// Negative positions become 0, except -9999, which is kept.
TEST(FormBounds, ClampToTheDesktop) {
    const QRectF desk(0, 0, 1440, 900);
    const struct {
        int h, l, t, w;
        int eh, el, et, ew;
    } cases[] = {
        {2000, 0, 0, 3000, 900, 0, 0, 1440},          // too large: the desktop's size
        {2000, 1430, 0, 3000, 900, 0, 0, 1440},       // left beyond the right edge: 1440 - 1440
        {480, 1430, 0, 740, 480, 700, 0, 740},
        {480, -50, -10, 740, 480, 0, 0, 740},
        {480, 10, 890, 740, 480, 10, 420, 740},       // top near the bottom
        {480, -9999, 0, 740, 480, -9999, 0, 740},     // unset: unchanged
        {80, -1, -1, 800, 80, 0, 0, 800},
    };
    for (const auto& c : cases) {
        int h = c.h, l = c.l, t = c.t, w = c.w;
        ClampFormBounds(h, l, t, w, desk);
        EXPECT_EQ((std::array<int, 4>{h, l, t, w}), (std::array<int, 4>{c.eh, c.el, c.et, c.ew}))
            << c.h << " " << c.l << " " << c.t << " " << c.w;
    }
    // With no size to go by, a left of 1430 or a top of 890 falls back to 0, while 5, 5 inside the
    // desktop is kept.
    const struct {
        int l, t, el, et;
    } positions[] = {{-1, -1, 0, 0}, {-9999, 50, -9999, 50}, {1430, 100, 0, 100}, {100, 890, 100, 0}, {5, 5, 5, 5}};
    for (const auto& c : positions) {
        int l = c.l, t = c.t;
        ClampFormPosition(l, t, desk);
        EXPECT_EQ(l, c.el);
        EXPECT_EQ(t, c.et);
    }
}
