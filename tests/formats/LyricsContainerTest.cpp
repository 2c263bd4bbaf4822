/*
 * Checks the container that holds lyrics lines in enciphered form. BuildLyricsContainer turns each
 * line into Windows-1252 bytes and enciphers them all as one CFB-8 stream under key-table entry 2.
 * It writes a signature line, then one base64 line per lyrics line, joined by CRLF.
 * AcceptLyricsContainer reverses this and returns an empty list for anything it does not accept.
 * oracle::Container builds the same text independently, and a text written out once pins the
 * format. The configuration tests parse a name=value text into the key table and marker texts, and
 * check that an invalid configuration stops both writing and reading.
 */
#include "formats/LyricsContainer.h"

#include <gtest/gtest.h>

#include "formats/cipher/LCbase64.h"
#include "formats/cipher/NettleOracle.h"
#include "platform/Windows1252.h"

namespace {

// A table of the tests' own, so that no test depends on the values the program ships with.
TLyricsContainerConfig TestConfig() {
    TLyricsContainerConfig c;
    // Each key is ABCDEF plus the two-digit index, four times over: entry 7 is
    // ABCDEF07ABCDEF07ABCDEF07ABCDEF07, 32 characters and different for every entry.
    for (int k = 0; k < 20; ++k) c.LyricKeyTable.append(("ABCDEF" + QByteArray::number(k).rightJustified(2, '0')).repeated(4));
    c.FileMarkerText = "Test container marker!";
    c.AltFileMarkerText = "Alt marker!";
    return c;
}

const QStringList Song = {
    QStringLiteral("00:12.000 Hel-"), QStringLiteral("00:12.300 lo "), QStringLiteral("00:12.800 world"),
    QStringLiteral("00:13.500 ***_NL_***"), QStringLiteral("00:14.000 N\u00E4chste"),
};

// The 8-bit form the oracle enciphers, so the independent construction sees the same bytes the
// builder does.
QList<QByteArray> EightBit(const QStringList& lines) {
    QList<QByteArray> out;
    for (const QString& l : lines) out.append(toWindows1252(l));
    return out;
}

QByteArray Build(const QStringList& lines, const TLyricsContainerConfig& config = TestConfig()) {
    // Any status but Built fails the calling test, yet the text is still returned so that the
    // caller's own expectations run.
    const TLyricsContainerResult r = BuildLyricsContainer(lines, config);
    EXPECT_EQ(r.Status, TLyricsContainerStatus::Built);
    return r.Text;
}

// Written out once from the independent construction below, so that the format cannot drift
// unnoticed: with a reset of the stream per line, lines 1 and later would differ.
const QByteArray FixedContainer =
    "8fNw49hy6sJX5UxNzVgA6PbGZWWYTTpeU90TZZ5YGaZSpG47zpIuIsODFb82+Q==\r\n"
    "Af0cQ+Od3rCF/Q9p/JE=\r\n"
    "qk8G2lBgSLbLmnAWMA==\r\n"
    "/xZUzZ6j2StezdUvaaUp\r\n"
    "hkr6YRaJ6mikhXbmXIcFl6dXWUc=\r\n"
    "t/a1V9WLh/pYTHVXZzY2v5o=";

TEST(LyricsContainerTest, IsOneSignedCfb8StreamOverAllLines) {
    const QByteArray text = Build(Song);
    const TLyricsContainerConfig config = TestConfig();
    // The oracle gets the writer's key, entry 2, and the main marker text.
    EXPECT_EQ(text, oracle::Container(EightBit(Song), config.LyricKeyTable[2], config.FileMarkerText));
    EXPECT_EQ(text, FixedContainer);

    // Random lines, Windows-1252 characters included, against the independent construction.
    std::mt19937 rng(12);
    for (int round = 0; round < 10; ++round) {
        QStringList lines;
        // Each round has 1 to 20 lines, each with its own time and 1 to 60 characters.
        const int n = 1 + int(rng() % 20);
        for (int i = 0; i < n; ++i) {
            QString line = QStringLiteral("00:%1.000 ").arg(10 + i);
            const int length = 1 + int(rng() % 60);
            // 0x20 plus a value below 0xE0 covers every byte from 0x20 to 0xFF.
            for (int j = 0; j < length; ++j) line += windows1252Char(static_cast<unsigned char>(0x20 + rng() % 0xE0));
            lines.append(line);
        }
        ASSERT_EQ(Build(lines), oracle::Container(EightBit(lines), config.LyricKeyTable[2], config.FileMarkerText));
    }
}

TEST(LyricsContainerTest, TextIsBase64LinesJoinedByCrLfAndReadsBack) {
    const QByteArray text = Build(Song);
    const QList<QByteArray> lines = text.split('\n');
    // One more line than the song, because the signature line comes first.
    ASSERT_EQ(lines.size(), Song.size() + 1);
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            ASSERT_TRUE(line.endsWith('\r'));
            line.chop(1);
        }
        // Each line uses only the base64 alphabet and padding, in whole groups of four characters.
        for (char ch : line) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '+' || ch == '/' || ch == '=');
        EXPECT_EQ(line.size() % 4, 0);
    }
    // The last line has no line break after it.
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(AcceptLyricsContainer(text, TestConfig()), Song);
}

// The writer uses entry 2; the reader tries entries 0 to 10, wherever the writer's key string is.
TEST(LyricsContainerTest, KeySearchCoversEntriesZeroToTen) {
    const TLyricsContainerConfig writer = TestConfig();
    const QByteArray text = Build(Song, writer);
    // -1 places the writer's key nowhere; 11 and 19 are inside the table but outside the entries
    // the reader tries.
    for (int at : {0, 2, 5, 10, 11, 19, -1}) {
        TLyricsContainerConfig reader = TestConfig();
        // Every entry first gets a key that differs from the writer's, so only the entry set next
        // can match.
        for (QByteArray& key : reader.LyricKeyTable) key = QByteArray("ABCDEF0123456789").repeated(2);
        if (at >= 0) reader.LyricKeyTable[at] = writer.LyricKeyTable[2];
        const bool found = at >= 0 && at <= 10;
        EXPECT_EQ(AcceptLyricsContainer(text, reader), found ? Song : QStringList()) << "writer key at entry " << at;
    }
}

TEST(LyricsContainerTest, FirstLineIsLimitedToWhatTheSignatureLineHolds) {
    const TLyricsContainerConfig config = TestConfig();
    // 223 bytes in 8-bit form: the euro sign counts one byte there.
    const QString line223 = QStringLiteral("00:01.000 ") + QString(212, QLatin1Char('a')) + QChar(0x20AC);
    // 10 + 212 + 1 = 223 characters, each one byte after conversion.
    ASSERT_EQ(toWindows1252(line223).size(), 223);
    const QStringList lines = {line223, QStringLiteral("00:02.000 b")};
    const QByteArray text = Build(lines);
    // A 223-byte first line gives a signature line that decodes to 255 bytes; one byte more is
    // refused below.
    EXPECT_EQ(B64DecodeAnsi(text.split('\r').first()).size(), 255);
    EXPECT_EQ(AcceptLyricsContainer(text, config), lines);

    const QStringList tooLong = {line223 + QLatin1Char('x'), QStringLiteral("00:02.000 b")};
    const TLyricsContainerResult r = BuildLyricsContainer(tooLong, config);
    EXPECT_EQ(r.Status, TLyricsContainerStatus::FirstLineTooLong);
    EXPECT_TRUE(r.Text.isEmpty());
    // Made anyway, such a container is never accepted: its block would exceed 245 bytes.
    const QByteArray forged = oracle::Container(EightBit(tooLong), config.LyricKeyTable[2], config.FileMarkerText);
    EXPECT_TRUE(AcceptLyricsContainer(forged, config).isEmpty());
}

TEST(LyricsContainerTest, SignatureCoversTheFirstLineOnly) {
    const QStringList lines = {QStringLiteral("00:01.000 first line"), QStringLiteral("00:02.000 second line"),
                               QStringLiteral("00:03.000 third line, a little longer"),
                               QStringLiteral("00:04.000 fourth line"), QStringLiteral("00:05.000 fifth line")};
    const QByteArray text = Build(lines);
    // Flips one base64 character of a '\n'-separated piece; piece 0 is the signature line and
    // piece 1 the first lyrics line. Swapping A and B always changes the character and keeps it
    // inside the alphabet.
    auto changeCharacter = [&](int line, int at) {
        QList<QByteArray> parts = text.split('\n');
        char& c = parts[line][at];
        c = c == 'A' ? 'B' : 'A';
        return parts.join('\n');
    };
    // A change in the first lyrics line or in the signature line makes the whole container fail.
    EXPECT_TRUE(AcceptLyricsContainer(changeCharacter(1, 2), TestConfig()).isEmpty());
    EXPECT_TRUE(AcceptLyricsContainer(changeCharacter(0, 30), TestConfig()).isEmpty());

    // A change in line 3 garbles its own byte and the 16 bytes of the stream after it, which run
    // into line 4 here; the bytes after that decipher correctly again.
    const QStringList read = AcceptLyricsContainer(changeCharacter(3, 40), TestConfig());
    ASSERT_EQ(read.size(), lines.size());
    EXPECT_EQ(read[0], lines[0]);
    EXPECT_EQ(read[1], lines[1]);
    // Base64 character 40 holds bits of byte 30.
    EXPECT_EQ(read[2].left(30), lines[2].left(30));
    EXPECT_NE(read[2].mid(30), lines[2].mid(30));
    // lines[2] has 37 characters, and the stream runs on from it into lines[3] with nothing
    // between. The garbled bytes 30 to 46 therefore reach 30 + 17 - 37 = 10 characters into
    // lines[3].
    const int garbledInLine4 = 30 + 17 - int(lines[2].size());
    EXPECT_NE(read[3].left(garbledInLine4), lines[3].left(garbledInLine4));
    EXPECT_EQ(read[3].mid(garbledInLine4), lines[3].mid(garbledInLine4));
    EXPECT_EQ(read[4], lines[4]);
}

TEST(LyricsContainerTest, AcceptsOtherLineBreaksAndTheAlternativeMarker) {
    const QByteArray text = Build(Song);
    QByteArray lf = text;
    lf.replace("\r\n", "\n");
    QByteArray cr = text;
    cr.replace("\r\n", "\r");
    // LF-only, CR-only and trailing breaks all read back as the same song.
    for (const QByteArray& t : {lf, cr, text + "\r\n", lf + "\n"})
        EXPECT_EQ(AcceptLyricsContainer(t, TestConfig()), Song);

    const TLyricsContainerConfig config = TestConfig();
    const QByteArray alt = oracle::Container(EightBit(Song), config.LyricKeyTable[2], config.AltFileMarkerText);
    EXPECT_EQ(AcceptLyricsContainer(alt, config), Song);
    // A container under any marker but the two configured ones is refused.
    const QByteArray other = oracle::Container(EightBit(Song), config.LyricKeyTable[2], "Other marker");
    EXPECT_TRUE(AcceptLyricsContainer(other, config).isEmpty());
}

TEST(LyricsContainerTest, LinesAreFilteredAndTheFirstTimeMovedOffZero) {
    const QStringList written = {QStringLiteral("00:00.000 Intro"), QStringLiteral("00:01.000 "),
                                 QStringLiteral("00:02.000 x"), QStringLiteral("short")};
    // The line with empty text and the line "short" are dropped, and 00:00.000 becomes 00:00.001.
    // The reader returns what was stored, not what was written.
    const QStringList stored = {QStringLiteral("00:00.001 Intro"), QStringLiteral("00:02.000 x")};
    EXPECT_EQ(LyricsContainerLines(written), stored);
    EXPECT_EQ(AcceptLyricsContainer(Build(written), TestConfig()), stored);

    const QStringList empty = {QStringLiteral("00:01.000 "), QString()};
    // A list left empty by the filter and a list empty from the start both give NoLines and no
    // text.
    for (const QStringList& lines : {empty, QStringList()}) {
        const TLyricsContainerResult r = BuildLyricsContainer(lines, TestConfig());
        EXPECT_EQ(r.Status, TLyricsContainerStatus::NoLines);
        EXPECT_TRUE(r.Text.isEmpty());
    }

    // Characters that Windows-1252 cannot hold come back as "?".
    EXPECT_EQ(AcceptLyricsContainer(Build({QStringLiteral("00:01.000 \u0142\u00F3d\u017A")}), TestConfig()),
              QStringList{QStringLiteral("00:01.000 ?\u00F3d?")});
}

TEST(LyricsContainerTest, ForeignOrDamagedBytesGiveNoLyrics) {
    const QByteArray valid = Build(Song);
    const QByteArray line0 = valid.left(valid.indexOf('\r'));
    // Empty or blank text, the signature line alone, foreign base64, text outside the alphabet,
    // lines that decode to nothing, raw bytes, huge lines and random bytes must each give an empty
    // list.
    const QList<QByteArray> cases = {
        "",
        "\r\n\r\n\r\n",
        line0,                                       // only the signature line
        line0 + "\r\n",
        "QUJD\r\nQUJD",
        "!!!!\r\n####\r\n$$$$",                      // nothing of the alphabet
        "A\r\nAB\r\nABC",                            // lines that decode to nothing
        "====\r\n====",
        QByteArray(3, '\0') + "\r\n" + QByteArray(5, '\xFF'),
        QByteArray(1000000, 'A') + "\r\n" + QByteArray(1000000, '/'),
        line0 + "\r\n" + QByteArray(1000000, 'x'),
        QByteArray("\n").repeated(1000),
        oracle::RandomBytes(*std::make_unique<std::mt19937>(13), 5000),
    };
    for (const QByteArray& text : cases) EXPECT_TRUE(AcceptLyricsContainer(text, TestConfig()).isEmpty()) << text.left(40).toHex().constData();

    // A valid container with an empty line among the others still reads: the empty line is an
    // empty stretch of the stream.
    QByteArray withEmpty = valid;
    // An extra CRLF before the last lyrics line adds one empty line, read back at index
    // Song.size() - 1 = 4, between the fourth and fifth song lines.
    withEmpty.replace(withEmpty.lastIndexOf("\r\n"), 2, "\r\n\r\n");
    const QStringList read = AcceptLyricsContainer(withEmpty, TestConfig());
    ASSERT_EQ(read.size(), Song.size() + 1);
    EXPECT_TRUE(read[Song.size() - 1].isEmpty());

    // Damage at random places, and truncation: never a crash, and never a first line that the
    // signature does not cover.
    std::mt19937 rng(14);
    for (int round = 0; round < 200; ++round) {
        QByteArray damaged = valid;
        // Odd rounds cut the text at a random length; even rounds overwrite three random bytes.
        if (round % 2) {
            damaged.truncate(qsizetype(rng() % valid.size()));
        } else {
            for (int k = 0; k < 3; ++k) damaged[qsizetype(rng() % valid.size())] = char(rng() & 0xFF);
        }
        const QStringList r = AcceptLyricsContainer(damaged, TestConfig());
        if (!r.isEmpty()) {
            // Whatever is read must begin with the song's true first line, the one the signature
            // covers.
            EXPECT_EQ(r.first(), Song.first());
        }
    }
}

TEST(LyricsContainerTest, ConfigurationIsCheckedAndTheShippedOneIsValid) {
    QString error;
    // The configuration the program ships with must pass its own check.
    EXPECT_TRUE(IsValidLyricsContainerConfig(LyricsContainerConfig(), &error)) << error.toStdString();

    const TLyricsContainerConfig config = TestConfig();
    // The parse below succeeds, so the comment line and the empty line are passed over.
    QList<QByteArray> lines = {"# comment", "", "FileMarkerText=" + config.FileMarkerText,
                               "AltFileMarkerText=" + config.AltFileMarkerText};
    for (int k = 0; k < 20; ++k) lines.append("Key" + QByteArray::number(k).rightJustified(2, '0') + "=" + config.LyricKeyTable[k]);
    const std::optional<TLyricsContainerConfig> parsed = ParseLyricsContainerConfig(lines.join("\r\n"), &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->LyricKeyTable, config.LyricKeyTable);
    EXPECT_EQ(parsed->FileMarkerText, config.FileMarkerText);
    EXPECT_EQ(parsed->AltFileMarkerText, config.AltFileMarkerText);

    // Each case replaces the line of one name (an empty replacement removes it) or adds a line.
    const std::pair<QByteArray, QByteArray> broken[] = {
        {"", "Key07=" + config.LyricKeyTable[7]},                // given twice
        {"Key19=", ""},                                          // missing
        {"", "Key20=" + config.LyricKeyTable[0]},                // unknown name
        {"Key03=", "Key03=" + config.LyricKeyTable[3].toLower()},
        {"Key03=", "Key03=" + config.LyricKeyTable[3].left(31)},
        {"FileMarkerText=", "FileMarkerText=" + config.FileMarkerText + " "},  // 23 characters
        {"AltFileMarkerText=", "AltFileMarkerText=Alt marker"},               // 10 characters
        {"", "no equals sign"},
    };
    // The rejected values include a key in lower case, a key of 31 characters, the main marker at
    // 23 characters and the alternative one at 10, against 22 and 11 in the valid text.
    for (const auto& [name, line] : broken) {
        QList<QByteArray> changed = lines;
        if (name.isEmpty()) {
            changed.append(line);
        } else {
            // The loop runs backwards so that a removal does not shift lines still to be visited.
            // startsWith keeps FileMarkerText= from touching the AltFileMarkerText= line.
            for (qsizetype i = changed.size() - 1; i >= 0; --i)
                if (changed[i].startsWith(name)) line.isEmpty() ? void(changed.removeAt(i)) : void(changed[i] = line);
        }
        EXPECT_FALSE(ParseLyricsContainerConfig(changed.join('\n'), &error)) << name.constData() << line.constData();
    }

    // Nothing is written or accepted under a configuration that is not valid.
    TLyricsContainerConfig bad = config;
    // Removing one key leaves 19. The builder then answers NoConfiguration, and the reader, given
    // a valid container, returns nothing.
    bad.LyricKeyTable.removeLast();
    EXPECT_EQ(BuildLyricsContainer(Song, bad).Status, TLyricsContainerStatus::NoConfiguration);
    EXPECT_TRUE(AcceptLyricsContainer(Build(Song), bad).isEmpty());
}

}  // namespace
