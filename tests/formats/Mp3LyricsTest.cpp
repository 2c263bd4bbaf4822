/*
 * Checks two parts of MP3 lyrics reading. ReadLyrics3Lines turns lines of a Lyrics3 tag, with or
 * without [mm:ss] stamps, into timed entries that end with two line-break entries after the song's
 * length S. Lyrics3Questions asks about German chord names from those entries. TakeID3v1Mirrors
 * and TakeID3v2Mirrors copy tag values into TMp3TagMirrors, and tags that cannot be read leave it
 * at its defaults.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "formats/Mp3Lyrics.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "support/Mp3Fixtures.h"
#include "support/TestFiles.h"

namespace {

constexpr int S = 180000;  // the song's length

// The entries' texts and times, sentinel included, as "text@time" with CR written as "\n".
QStringList Summary(const TLyrics3Result& r) {
    QStringList s;
    // Elements is the sentinel's index, so the loop runs one past the last real entry and includes
    // the sentinel.
    for (int i = 0; i <= r.Elements; ++i) {
        QString t = r.Entries[i].Text;
        t.replace(QLatin1Char('\r'), QLatin1String("\\n"));
        s.append(t + QLatin1Char('@') + QString::number(r.Entries[i].TimePosition));
    }
    return s;
}

QString At(int ms) { return QString::number(ms); }

}  // namespace

TEST(Lyrics3Lines, TimedAndUntimedLines) {
    struct Case {
        const char* what;
        QStringList lines;
        bool synchro;
        QStringList entries;  // sentinel last
    } cases[] = {
        {"an untimed line goes just before the next timed one",
         {"[00:10]A", "B", "[00:20]C"}, true,
         {"A@10000", "\\n@10004", "B@19992", "\\n@19996", "C@20000", "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"leading blanks before the time", {"  [00:12]Hello"}, true,
         {"Hello@12000", "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"a time without text gives only its line break", {"[00:12]", "[00:15]X"}, true,
         {"\\n@12004", "X@15000", "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"a fraction counts whole milliseconds", {"[01:02.5]x", "[1:02.345]y"}, true,
         {"x@62005", "\\n@62009", "y@62345", "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"unsynchronised lines stand at the song's end", {"x", "y"}, false,
         {"x@" + At(S), "\\n@" + At(S + 4), "y@" + At(S + 8), "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        // The first line moves up to its successor's time, and the spacing then pushes on.
        {"a time that is no number leaves the line untimed, its text kept", {"[aa:10]x", "[00:30]y"}, true,
         {"x@29996", "\\n@30000", "y@30004", "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"99:00 is no time", {"[99:00]x"}, true, {"x@" + At(S), "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"the first ']' ends the time; one too far out makes the whole line text", {"[00:10]]x", "[00:00:00:10]y"}, true,
         {"]x@10000", "\\n@10004", "[00:00:00:10]y@" + At(S), "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"a huge minute count is no time", {"[999999:0]z"}, true,
         {"z@" + At(S), "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
        {"same times are spread 4 ms apart, the credit line is spelled", {"[00:05]sono vale", "[00:05]b "}, true,
         {"Sonovale@5000", "\\n@5004", "b@5008", "\\n@" + At(S + 4996), "\\n@" + At(S + 5000)}},
    };
    // Each text gets a line-break entry 4 ms after it, and in every case here the last two entries
    // sit at S + 4996 and S + 5000. In the first case B has no time and goes before C at 20000: B
    // at 19992, its break at 19996. A fraction's digits count as milliseconds, so .5 adds 5 ms,
    // not 500.
    for (const Case& c : cases) EXPECT_EQ(Summary(ReadLyrics3Lines(c.lines, c.synchro, S)), c.entries) << c.what;
    // With no lines only the sentinel stands, at index 0.
    EXPECT_EQ(ReadLyrics3Lines({}, true, S).Elements, 0);
    // MTC holds the entry's time as mm:ss.mmm.
    EXPECT_EQ(ReadLyrics3Lines({"[00:01]a"}, true, S).Entries[0].MTC, QStringLiteral("00:01.000"));
}

TEST(Lyrics3Lines, ListFromTheTagAndQuestions) {
    // The tag bytes are read as Windows-1252, so 0xFC 0xDF come out as üß; the leading empty lines
    // are dropped.
    EXPECT_EQ(Lyrics3LyricList("\r\n\r\n[00:01]Gr\xFC\xDF\r\n[00:02]b\r\n"), (QStringList{"[00:01]Grüß", "[00:02]b"}));
    const TLyrics3Result r = ReadLyrics3Lines({"[00:01]OH yes", "[00:02]Bb chord"}, true, S);
    // These lines make the reader ask to turn German chord names on, or off when they are already
    // on; the plain lyrics below raise no question.
    EXPECT_EQ(Lyrics3Questions(false, r.Entries, r.Elements), QList<TReaderQuestion>{TReaderQuestion::EnableGermanChords});
    EXPECT_EQ(Lyrics3Questions(true, r.Entries, r.Elements), QList<TReaderQuestion>{TReaderQuestion::DisableGermanChords});
    const TLyrics3Result plain = ReadLyrics3Lines({"[00:01]la la"}, true, S);
    EXPECT_TRUE(Lyrics3Questions(false, plain.Entries, plain.Elements).isEmpty());
}

TEST(Mp3TagMirrors, ID3v1CompletesOrReplacesTheID3v2Values) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("song.mp3"));
    WriteFileBytes(file, MpegFrames(4));
    TID3v1 w1;
    w1.SetTitle("V1 Title");
    w1.SetArtist("V1 Artist");
    w1.SetAlbum("V1 Album");
    w1.SetYear("1999");
    w1.SetComment("V1 Comment");
    // Genre ID 17 is Rock in the ID3v1 genre list, as the expectation below shows.
    w1.SetGenreID(17);
    w1.SetAppInfo("Writer 1.0");
    ASSERT_TRUE(w1.SaveToFile(file));
    TID3v1 v1;
    ASSERT_TRUE(ReadID3v1Tag(file, v1));

    TMp3TagMirrors fromV2;
    fromV2.Title = "V2 Title";
    fromV2.Artist = "\xFFwhatever";
    fromV2.Composer = "Composer";

    TMp3TagMirrors completed = fromV2;
    // true fills only the fields that are empty. Composer has no ID3v1 counterpart, and AppInfo is
    // not taken in this mode.
    TakeID3v1Mirrors(completed, v1, true);
    EXPECT_EQ(completed.Title, "V2 Title");
    EXPECT_EQ(completed.Artist, "V1 Artist");  // a value beginning with 0xFF counts as empty
    EXPECT_EQ(completed.Album, "V1 Album");
    EXPECT_EQ(completed.Genre, "Rock");
    EXPECT_EQ(completed.Composer, "Composer");
    EXPECT_TRUE(completed.AppInfo.isEmpty());

    TMp3TagMirrors replaced = fromV2;
    // false puts the ID3v1 values in place of the ID3v2 ones, AppInfo included, and still leaves
    // Composer alone.
    TakeID3v1Mirrors(replaced, v1, false);
    EXPECT_EQ(replaced.Title, "V1 Title");
    EXPECT_EQ(replaced.Year, "1999");
    EXPECT_EQ(replaced.Comment, "V1 Comment");
    EXPECT_EQ(replaced.AppInfo, "Writer 1.0");
    EXPECT_EQ(replaced.Composer, "Composer");
}

TEST(Mp3TagMirrors, TagsThatCannotBeReadCountAsNone) {
    QTemporaryDir dir;
    TID3v2 v2;
    TID3v1 v1;
    EXPECT_FALSE(ReadID3v2Tag(dir.filePath(QStringLiteral("missing.mp3")), v2));
    EXPECT_FALSE(ReadID3v1Tag(dir.filePath(QStringLiteral("missing.mp3")), v1));
    EXPECT_FALSE(ReadID3v2Tag(dir.path(), v2));  // a folder
    const QString garbage = dir.filePath(QStringLiteral("garbage.mp3"));
    // The header and its single frame claim sizes far beyond the 20 bytes written; the explicit
    // length keeps the NUL bytes.
    WriteFileBytes(garbage, QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F" "TIT2\xFF\xFF\xFF\xFF\x00\x00", 20));
    // Reading still succeeds but yields no title, and the mirrors taken from it equal a
    // default-made value.
    EXPECT_TRUE(v2.ReadFromFile(garbage));
    EXPECT_TRUE(v2.Title().isEmpty());
    TMp3TagMirrors m;
    TakeID3v2Mirrors(m, v2);
    EXPECT_EQ(m, TMp3TagMirrors());
}
