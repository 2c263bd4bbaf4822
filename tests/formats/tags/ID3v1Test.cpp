/*
 * Tests the ID3v1 tag class on real temporary MP3 files: the 128-byte tag at the file's end, the
 * Lyrics3 v2 block that may stand just before it, saving and removal. Tag, Field and Block build
 * the expected bytes by hand, so saves are compared byte for byte after the MpegFrames audio. The
 * fixture writes each case to one song file in a temporary directory. Its TearDown clears any
 * injected rewrite fault so that a fault cannot leak into the next test. The last test injects
 * each fault stage and expects the file unchanged with no leftover copy.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>

#include "formats/tags/ID3v1.h"
#include "formats/tags/TagFileRewrite.h"
#include "support/Mp3Fixtures.h"
#include "support/TestFiles.h"

namespace {

// Cuts Text to Size bytes or pads it with NULs, the way the fixed-width fields are stored; true
// makes leftJustified truncate.
QByteArray Padded(const QByteArray& Text, int Size) { return Text.leftJustified(Size, '\0', true); }

// A 128-byte tag; Comment is the 30 bytes of the comment field as given.
QByteArray Tag(const QByteArray& Title, const QByteArray& Comment = {}, quint8 Genre = 17) {
    // 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, with the artist, album and year fixed.
    return "TAG" + Padded(Title, 30) + Padded("Artist", 30) + Padded("Album", 30) + "1999" + Padded(Comment, 30) +
           char(Genre);
}

QByteArray Field(const QByteArray& ID, const QByteArray& Value) {
    // Id, five-digit decimal length, value; Field("IND", "00") gives IND0000200.
    return ID + QByteArray::number(Value.size()).rightJustified(5, '0') + Value;
}

// A Lyrics3 v2 block around Fields, with its size field as given or as it should be.
QByteArray Block(const QByteArray& Fields, const QByteArray& SizeField = {}) {
    // The size field counts from LYRICSBEGIN through the last field, but not itself or LYRICS200;
    // for IND 00 alone that is 11 + 10 = 21, written 000021.
    const QByteArray body = "LYRICSBEGIN" + Fields;
    // A null SizeField means the correct size is computed; any given one, even an empty-looking
    // "000005", is written as it stands so tests can plant corrupt sizes.
    return body + (SizeField.isNull() ? QByteArray::number(body.size()).rightJustified(6, '0') : SizeField) + "LYRICS200";
}

class ID3v1 : public ::testing::Test {
protected:
    // Clears any fault a test injected so it cannot reach the next test.
    void TearDown() override { SetRewriteFaultForTesting(std::nullopt); }
    QString Write(const QByteArray& Bytes) {
        WriteFileBytes(Song, Bytes);
        return Song;
    }
    QTemporaryDir Dir;
    // Dir is declared before Song, so it exists when its path is taken.
    QString Song = Dir.filePath("song.mp3");
    // Four MPEG frames stand as audio that every save and removal must leave untouched.
    QByteArray Audio = MpegFrames(4);
};

TEST(ID3v1Genres, TableAndLookups) {
    // 148 names with indexes 0 to 147; the spellings at 92 and 144 are checked exactly as the
    // table holds them.
    EXPECT_EQ(GenreNames.size(), 148u);
    EXPECT_STREQ(GenreNames[0], "Blues");
    EXPECT_STREQ(GenreNames[79], "Hard Rock");
    EXPECT_STREQ(GenreNames[80], "Folk");
    EXPECT_STREQ(GenreNames[92], "Progessive Rock");
    EXPECT_STREQ(GenreNames[144], "Trash Metal");
    EXPECT_STREQ(GenreNames[147], "Synthpop");
    EXPECT_EQ(TID3v1::GetGenreID("Rock"), 17);
    // Lookup is case-sensitive; a miss, like an empty name, gives 255, the no-genre value.
    EXPECT_EQ(TID3v1::GetGenreID("rock"), 255);
    EXPECT_EQ(TID3v1::GetGenreID(""), 255);
    TID3v1 tag;
    EXPECT_EQ(tag.Genre(), QByteArray());
    tag.SetGenreID(17);
    EXPECT_EQ(tag.Genre(), QByteArray("Rock"));
    // 148 lies past the table, so Genre reads as empty.
    tag.SetGenreID(148);
    EXPECT_EQ(tag.Genre(), QByteArray());
}

TEST(ID3v1Setters, TrimAndCut) {
    TID3v1 tag;
    // Trailing blanks, tabs, line ends and NULs go while the leading blanks of the title stay;
    // Images is trimmed at both ends.
    tag.SetTitle(QByteArray("  Song \t\r\n\0", 11));
    EXPECT_EQ(tag.Title(), QByteArray("  Song"));
    tag.SetImages(" \tlink\n ");
    EXPECT_EQ(tag.Images(), QByteArray("link"));
    // Cut to the 30-byte field before the trailing trim, leaving 30 'c'.
    tag.SetComment(QByteArray(40, 'c') + "  ");
    EXPECT_EQ(tag.Comment(), QByteArray(30, 'c'));
    tag.SetYear("19999");
    EXPECT_EQ(tag.Year(), QByteArray("1999"));
    // Lyrics keep their blanks and line ends untouched.
    tag.SetLyrics(" [00:01]x \r\n");
    EXPECT_EQ(tag.Lyrics(), QByteArray(" [00:01]x \r\n"));
}

TEST(ID3v1Version, Rule) {
    const struct {
        char B28, B29;
        int Version;
    } cases[] = {{0, 7, 2}, {0, 0, 1}, {' ', 'x', 2}, {' ', ' ', 1}, {' ', 0, 2}, {'a', 'b', 1}, {'a', 0, 1}};
    for (const auto& c : cases) {
        TagRecord tag{};
        tag.Comment[28] = c.B28;
        tag.Comment[29] = c.B29;
        EXPECT_EQ(TagRecordVersionOf(tag), c.Version) << int(c.B28) << "," << int(c.B29);
    }
}

TEST_F(ID3v1, ReadsTheTagFields) {
    // 28 bytes of text, a NUL, then track 7, so VersionID is 2.
    QByteArray comment = Padded("A comment of 28 characters.!", 28) + '\0' + char(7);
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(Write(Audio + Tag("Title  ", comment, 17))));
    EXPECT_TRUE(tag.Exists());
    EXPECT_EQ(tag.VersionID(), 2);
    // The trailing blanks of "Title  " are dropped on read.
    EXPECT_EQ(tag.Title(), QByteArray("Title"));
    EXPECT_EQ(tag.Artist(), QByteArray("Artist"));
    EXPECT_EQ(tag.Album(), QByteArray("Album"));
    EXPECT_EQ(tag.Year(), QByteArray("1999"));
    EXPECT_EQ(tag.Comment(), QByteArray("A comment of 28 characters.!"));
    EXPECT_EQ(tag.Track(), 7);
    EXPECT_EQ(tag.GenreID(), 17);

    // A full 30-byte comment leaves no room for a track: version 1 and track 0.
    ASSERT_TRUE(tag.ReadFromFile(Write(Audio + Tag("T", Padded("Thirty characters of comment..", 30)))));
    EXPECT_EQ(tag.VersionID(), 1);
    EXPECT_EQ(tag.Comment(), QByteArray("Thirty characters of comment.."));
    EXPECT_EQ(tag.Track(), 0);
}

TEST_F(ID3v1, FileWithoutTag) {
    TID3v1 tag;
    tag.SetAppInfo("kept");
    ASSERT_TRUE(tag.ReadFromFile(Write(Audio)));
    EXPECT_FALSE(tag.Exists());
    // With no tag, reading resets the fields to version 1 and genre 255.
    EXPECT_EQ(tag.VersionID(), 1);
    EXPECT_EQ(tag.GenreID(), 255);
    EXPECT_EQ(tag.AppInfo(), QByteArray("kept"));  // not part of the reset
    // Removing from an untagged file succeeds and changes nothing.
    EXPECT_TRUE(tag.RemoveFromFile(Song));
    EXPECT_EQ(ReadFileBytes(Song), Audio);
}

TEST_F(ID3v1, FilesShorterThanTheTailAreLeftAlone) {
    // The file is the tag alone with no audio in front; read, remove and save all fail and leave
    // its bytes as they were.
    const QByteArray bare = Tag("Bare");
    TID3v1 tag;
    EXPECT_FALSE(tag.ReadFromFile(Write(bare)));
    EXPECT_FALSE(tag.RemoveFromFile(Song));
    tag.SetTitle("New");
    EXPECT_FALSE(tag.SaveToFile(Song));
    EXPECT_EQ(ReadFileBytes(Song), bare);
    EXPECT_FALSE(tag.ReadFromFile(Dir.filePath("missing.mp3")));
    EXPECT_FALSE(tag.SaveToFile(Dir.filePath("missing.mp3")));
    // A failed save to a missing path creates no file.
    EXPECT_FALSE(QFile::exists(Dir.filePath("missing.mp3")));
}

TEST_F(ID3v1, SavesByteExactTagsAndBlocks) {
    // Like Tag, but with artist "Art", an empty album, and the year, comment and genre given.
    auto record = [](const QByteArray& Title, const QByteArray& Year, const QByteArray& Comment, quint8 Genre) {
        return "TAG" + Padded(Title, 30) + Padded("Art", 30) + Padded("", 30) + Padded(Year, 4) + Padded(Comment, 30) +
               char(Genre);
    };
    const struct {
        const char* Name;
        QByteArray Title, Year, AppInfo;
        quint8 Track;
        QByteArray Expected;
    } cases[] = {
        {"plain tag only", "Song", "2001", "", 0, record("Song", "2001", "Hi", 17)},
        {"year of three characters stays zero", "Song", "201", "", 0, record("Song", "", "Hi", 17)},
        {"track in byte 126", "Song", "2001", "", 9, record("Song", "2001", Padded("Hi", 28) + '\0' + char(9), 17)},
        {"APP alone gives IND 00", "Song", "2001", "Cantiro", 0,
         Block(Field("IND", "00") + Field("APP", "Cantiro")) + record("Song", "2001", "Hi", 17)},
        {"long title goes to ETT", QByteArray(40, 't'), "2001", "", 0,
         Block(Field("IND", "00") + Field("ETT", QByteArray(40, 't'))) + record(QByteArray(30, 't'), "2001", "Hi", 17)},
    };
    for (const auto& c : cases) {
        // Each case starts again from bare audio.
        Write(Audio);
        TID3v1 tag;
        tag.SetTitle(c.Title);
        tag.SetArtist("Art");
        tag.SetYear(c.Year);
        tag.SetComment("Hi");
        tag.SetGenreID(17);
        tag.SetTrack(c.Track);
        tag.SetAppInfo(c.AppInfo);
        ASSERT_TRUE(tag.SaveToFile(Song)) << c.Name;
        // A year of three characters leaves the year field as four NULs; a track shortens the
        // comment to 28 bytes plus NUL and track byte; any Lyrics3 value adds a block that opens
        // with IND 00; a title over 30 bytes keeps 30 in the tag and goes whole into ETT.
        EXPECT_EQ(ReadFileBytes(Song), Audio + c.Expected) << c.Name;
    }
}

TEST_F(ID3v1, SaveCutsValuesToTheirLimitsAndRoundTrips) {
    Write(Audio);
    TID3v1 tag;
    // On save Author is cut to 250 bytes and Lyrics to 99999, the most a five-digit length states,
    // and the object keeps the cut values.
    tag.SetAuthor(QByteArray(300, 'a'));
    tag.SetLyrics(QByteArray(120000, 'l'));
    tag.SetAlbum(QByteArray(35, 'b'));
    tag.SetLyricsPresent(true);
    tag.SetLyricsSynchro(true);
    tag.SetImages("img");
    tag.SetAddInfo("info");
    tag.SetAppInfo("app");
    ASSERT_TRUE(tag.SaveToFile(Song));
    EXPECT_EQ(tag.Author().size(), 250);
    EXPECT_EQ(tag.Lyrics().size(), 99999);
    const QByteArray bytes = ReadFileBytes(Song);
    EXPECT_TRUE(bytes.startsWith(Audio));
    const QByteArray block = bytes.mid(Audio.size(), bytes.size() - Audio.size() - 128);
    // Fields come out in this fixed order, not the order the setters ran in; the 35-byte album
    // goes to EAL, and both lyrics flags make IND 11.
    EXPECT_EQ(block, Block(Field("IND", "11") + Field("AUT", QByteArray(250, 'a')) + Field("EAL", QByteArray(35, 'b')) +
                           Field("IMG", "img") + Field("INF", "info") + Field("LYR", QByteArray(99999, 'l')) +
                           Field("APP", "app")));

    TID3v1 back;
    ASSERT_TRUE(back.ReadFromFile(Song));
    EXPECT_EQ(back.Author(), tag.Author());
    EXPECT_EQ(back.Lyrics(), tag.Lyrics());
    // The album comes back whole from EAL, not as the 30 bytes in the tag.
    EXPECT_EQ(back.Album(), QByteArray(35, 'b'));
    EXPECT_EQ(back.Images(), QByteArray("img"));
    EXPECT_EQ(back.AddInfo(), QByteArray("info"));
    EXPECT_EQ(back.AppInfo(), QByteArray("app"));
    EXPECT_TRUE(back.LyricsPresent());
    EXPECT_TRUE(back.LyricsSynchro());

    // A second save replaces the block; an empty Lyrics leaves no LYR field behind.
    back.SetLyrics({});
    ASSERT_TRUE(back.SaveToFile(Song));
    TID3v1 again;
    ASSERT_TRUE(again.ReadFromFile(Song));
    EXPECT_TRUE(again.Lyrics().isEmpty());
    EXPECT_EQ(again.AppInfo(), QByteArray("app"));
    // The audio still leads the file, so the old block was cut rather than moved into it.
    EXPECT_TRUE(ReadFileBytes(Song).startsWith(Audio));
}

TEST_F(ID3v1, Lyrics3FieldRules) {
    const struct {
        const char* Name;
        QByteArray Block;
        bool Result;
        QByteArray Album, AddInfo, Lyrics;
        // The IND digits in order: lyrics present, synchro, inhibit; a shorter IND sets only the
        // flags it has digits for.
        bool Present, Synchro, Inhibit;
    } cases[] = {
        {"IND 101", Block(Field("IND", "101")), true, "Album", "", "", true, false, true},
        {"IND of one character", Block(Field("IND", "1")), true, "Album", "", "", true, false, false},
        {"INF after IND", Block(Field("IND", "11") + Field("INF", "info text")), true, "Album", "info text", "", true, true, false},
        {"EAL that continues the album", Block(Field("EAL", "Album of the year")), true, "Album of the year", "", "", false, false, false},
        {"EAL that does not", Block(Field("EAL", "Other album")), true, "Album", "", "", false, false, false},
        {"unknown field is passed over with its data", Block(Field("XYZ", "INF00003bad") + Field("LYR", "good")), true, "Album", "", "good", false, false, false},
        {"length past the block takes what is there", Block("LYR00050short"), true, "Album", "", "short", false, false, false},
        {"size 000000 is no block", Block(Field("LYR", "x"), "000000"), true, "Album", "", "", false, false, false},
        {"size that misses the start marker", Block(Field("LYR", "x"), "000010"), true, "Album", "", "", false, false, false},
        {"size larger than the file", Block(Field("LYR", "x"), "999999"), true, "Album", "", "", false, false, false},
        {"size that is not a number", Block(Field("LYR", "x"), "00x020"), false, "Album", "", "", false, false, false},
        {"length that is not a number", Block("LYR0000x" + Field("INF", "i")), false, "Album", "", "", false, false, false},
    };
    // EAL replaces the album only when it begins with the tag's album. An unknown field's data is
    // skipped whole, even when it looks like a field. A length past the block takes what remains.
    // A zero, short or oversized block size means no block but a successful read. Non-digits in a
    // size or length make ReadFromFile return false, while the tag fields are still read.
    for (const auto& c : cases) {
        TID3v1 tag;
        // Every case ends in the same tag, so Exists holds even where the block is refused.
        EXPECT_EQ(tag.ReadFromFile(Write(Audio + c.Block + Tag("Title"))), c.Result) << c.Name;
        EXPECT_TRUE(tag.Exists()) << c.Name;
        EXPECT_EQ(tag.Album(), c.Album) << c.Name;
        EXPECT_EQ(tag.AddInfo(), c.AddInfo) << c.Name;
        EXPECT_EQ(tag.Lyrics(), c.Lyrics) << c.Name;
        EXPECT_EQ(tag.LyricsPresent(), c.Present) << c.Name;
        EXPECT_EQ(tag.LyricsSynchro(), c.Synchro) << c.Name;
        EXPECT_EQ(tag.Inhibit(), c.Inhibit) << c.Name;
    }
}

TEST_F(ID3v1, RemovalCutsABlockOnlyWhereItReallyStands) {
    // A well-formed block, which removal cuts together with the tag.
    const QByteArray good = Block(Field("IND", "11") + Field("LYR", "[00:01]La\r\n"));
    const struct {
        const char* Name;
        QByteArray Tail;   // what stands after the audio
        QByteArray Left;   // what must stay after the audio
    } cases[] = {
        {"tag alone", Tag("T"), ""},
        {"block and tag", good + Tag("T"), ""},
        {"size 000000 cuts the tag only", Block(Field("LYR", "x"), "000000") + Tag("T"), Block(Field("LYR", "x"), "000000")},
        {"size under 11 cuts the tag only", Block("", "000005") + Tag("T"), Block("", "000005")},
        {"size beyond the file cuts the tag only", Block(Field("LYR", "x"), "999999") + Tag("T"), Block(Field("LYR", "x"), "999999")},
        {"size that misses the start marker cuts the tag only", Block(Field("LYR", "xy"), "000014") + Tag("T"),
         Block(Field("LYR", "xy"), "000014")},
        {"size that is not a number cuts the tag only", Block(Field("LYR", "x"), "0a0020") + Tag("T"), Block(Field("LYR", "x"), "0a0020")},
    };
    // A size under 11 cannot cover LYRICSBEGIN; 000014 misses it (the body is 21 bytes); 999999
    // runs past the file; "0a0020" is not digits. In each of these, removal keeps the block and
    // cuts only the 128-byte tag.
    for (const auto& c : cases) {
        TID3v1 tag;
        ASSERT_TRUE(tag.RemoveFromFile(Write(Audio + c.Tail))) << c.Name;
        EXPECT_EQ(ReadFileBytes(Song), Audio + c.Left) << c.Name;
    }
}

TEST_F(ID3v1, ACorruptBlockSizeNeverCostsAudio) {
    // The size field points into the audio, where no start marker stands.
    const QByteArray tail = Block(Field("LYR", "x"), "000400") + Tag("T");
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(Write(Audio + tail)));
    tag.SetTitle("New");
    ASSERT_TRUE(tag.SaveToFile(Song));
    // The unconfirmed block is treated as audio: it stays, and the new tag follows it.
    EXPECT_TRUE(ReadFileBytes(Song).startsWith(Audio + Block(Field("LYR", "x"), "000400")));
}

TEST_F(ID3v1, SaveReplacesTheOldTagAndBlockInOneStep) {
    Write(Audio + Block(Field("IND", "11") + Field("LYR", "old")) + Tag("Old"));
    TID3v1 tag;
    tag.SetTitle("New");
    tag.SetGenreID(255);
    ASSERT_TRUE(tag.SaveToFile(Song));
    const QByteArray bytes = ReadFileBytes(Song);
    // Exactly audio plus 128 bytes: the old block and tag are gone, and no new block is written
    // because no Lyrics3 value is set.
    EXPECT_EQ(bytes.size(), Audio.size() + 128);
    EXPECT_TRUE(bytes.startsWith(Audio + "TAGNew"));

    // A failure anywhere leaves the file as it was, old tag included.
    const QByteArray before = bytes;
    // Every fault stage of the rewrite in turn; both save and removal must report false.
    for (TRewriteFault fault : {TRewriteFault::CreateCopy, TRewriteFault::Write, TRewriteFault::Flush, TRewriteFault::Rename}) {
        SetRewriteFaultForTesting(fault);
        tag.SetTitle("Newer");
        EXPECT_FALSE(tag.SaveToFile(Song));
        EXPECT_FALSE(tag.RemoveFromFile(Song));
        EXPECT_EQ(ReadFileBytes(Song), before);
        // One file, counting hidden ones, so the rewrite's temporary copy is not left behind.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

}  // namespace
