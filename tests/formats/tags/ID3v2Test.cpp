/*
 * Tests the ID3v2 tag class on temporary MP3 files. It covers the exact bytes a save writes, with
 * a 2.3 header and frames in slot order, and how 2.2, 2.3 and 2.4 tags, text encodings and frame
 * flags are read. Other tests decide which frames survive a save and how bad sizes or injected
 * faults leave the file. Expected tags are built with Frame23, Frame24 and TagOf, and the saved
 * bytes are parsed back with ParseID3v2Header and ParseID3v2Frames. The fixture writes each input
 * to one song file and clears rewrite faults in TearDown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "formats/tags/ID3v2.h"
#include "support/Mp3Fixtures.h"
#include "support/TestFiles.h"

namespace {

// UTF-16 code units in the byte order asked for, with no byte-order mark or terminator; "9" gives
// 39 00 little-endian.
QByteArray Utf16(const QString& Text, bool BigEndian) {
    QByteArray b;
    for (QChar c : Text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        b.append(BigEndian ? hi : lo).append(BigEndian ? lo : hi);
    }
    return b;
}
// Encoding byte 0 (8-bit text) in front of Text.
QByteArray Latin(const QByteArray& Text) { return '\0' + Text; }
// The PRIV body that lyrics are written as: a NUL, PrivOwnerId, a NUL, then the lyrics.
QByteArray Own(const QByteArray& Lyrics) { return '\0' + QByteArray(PrivOwnerId) + '\0' + Lyrics; }

// The frames of the tag at the start of Bytes, as this program reads them.
TID3v2Frames FramesOf(const QByteArray& Bytes) {
    const TID3v2Header h = ParseID3v2Header(Bytes, Bytes.size());
    // The frames start after the 10-byte header and end at TagEnd, the offset just past the tag.
    return ParseID3v2Frames(h, Bytes.mid(10, h.TagEnd - 10));
}
QList<QByteArray> IDsOf(const TID3v2Frames& Frames) {
    QList<QByteArray> ids;
    for (const TID3v2Frame& f : Frames) ids.append(f.ID);
    return ids;
}
QByteArray DataOf(const TID3v2Frames& Frames, const QByteArray& ID) {
    for (const TID3v2Frame& f : Frames)
        if (f.ID == ID) return f.Data;
    return "<none>";
}

class ID3v2 : public ::testing::Test {
protected:
    void TearDown() override { SetRewriteFaultForTesting(std::nullopt); }
    QString Write(const QByteArray& Bytes) {
        WriteFileBytes(Song, Bytes);
        return Song;
    }
    TID3v2 Read(const QByteArray& Bytes) {
        TID3v2 tag;
        // EXPECT rather than ASSERT, since ASSERT cannot stand in a function that returns a value;
        // a failed read still returns the tag.
        EXPECT_TRUE(tag.ReadFromFile(Write(Bytes)));
        return tag;
    }
    // Hidden files are counted too, so a leftover temporary copy would show.
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir Dir;
    QString Song = Dir.filePath("song.mp3");
    QByteArray Audio = MpegFrames(6);
};

TEST_F(ID3v2, WritesByteExactTags) {
    const struct {
        const char* Name;
        QByteArray Title, Comment;
        QByteArray Expected;
    } cases[] = {
        {"nothing", "", "", QByteArray("ID3\x03\0\0\0\0\0\0", 10)},
        {"title of five", "Hello", "", QByteArray("ID3\x03\0\0\0\0\0\x10", 10) + Frame23("TIT2", Latin("Hello"))},
        {"title of two and comment of one", "Hi", "C",
         QByteArray("ID3\x03\0\0\0\0\0\x1D", 10) + Frame23("TIT2", Latin("Hi")) + Frame23("COMM", Latin(QByteArray("eng\0C", 5)))},
        {"umlaut as one byte", "M\xE4" "dchen", "", QByteArray("ID3\x03\0\0\0\0\0\x12", 10) + Frame23("TIT2", Latin("M\xE4" "dchen"))},
    };
    // The last header byte is the size: "Hello" gives 10 + 1 + 5 = 16 = 0x10, and "Hi" with "C"
    // gives 13 + 16 = 29 = 0x1D. An empty value writes no frame, so an empty tag is a bare header.
    for (const auto& c : cases) {
        Write(Audio);
        TID3v2 tag;
        tag.SetTitle(c.Title);
        tag.SetComment(c.Comment);
        ASSERT_TRUE(tag.SaveToFile(Song)) << c.Name;
        // The tag goes in front of the audio.
        EXPECT_EQ(ReadFileBytes(Song), c.Expected + Audio) << c.Name;
    }
}

TEST_F(ID3v2, WritesEverySlotInOrderAndReadsItBack) {
    Write(Audio);
    TID3v2 tag;
    tag.SetTitle("Title");
    tag.SetArtist("Artist");
    tag.SetAlbum("Album");
    tag.SetTrack(12);
    tag.SetYear("2024");
    tag.SetGenre("Rock");
    tag.SetComment("Comment");
    tag.SetComposer("Composer");
    tag.SetEncoder("Encoder");
    tag.SetCopyright("Copyright");
    tag.SetLanguage("deu");
    tag.SetLink("https://example.org/");
    tag.SetLyrics("QUJD\r\nREVG");
    tag.SetSYLT("sync");
    tag.SetLyrAuthor("Writer");
    ASSERT_TRUE(tag.SaveToFile(Song));
    const QByteArray bytes = ReadFileBytes(Song);
    const TID3v2Frames frames = FramesOf(bytes);
    EXPECT_EQ(IDsOf(frames), QList<QByteArray>({"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM", "TCOM", "TENC",
                                                "TCOP", "TLAN", "WXXX", "PRIV", "SYLT", "TEXT"}));
    EXPECT_EQ(DataOf(frames, "TRCK"), Latin("12"));
    // Encoding 0, an empty description ended by a NUL, then the URL.
    EXPECT_EQ(DataOf(frames, "WXXX"), QByteArray("\0\0https://example.org/", 22));
    EXPECT_EQ(DataOf(frames, "PRIV"), Own("QUJD\r\nREVG"));
    // Encoding 0, language "eng", timestamp format 2, content type 1, a NUL-ended descriptor, then
    // the stored text.
    EXPECT_EQ(DataOf(frames, "SYLT"), QByteArray("\0eng\x02\x01" "CantiroMaker\0sync", 23));
    EXPECT_TRUE(bytes.endsWith(Audio));

    TID3v2 back;
    ASSERT_TRUE(back.ReadFromFile(Song));
    EXPECT_TRUE(back.Exists());
    EXPECT_EQ(back.VersionID(), 3);
    // Size is the whole tag with its header: the file minus the audio.
    EXPECT_EQ(back.Size(), bytes.size() - Audio.size());
    EXPECT_EQ(back.Title(), QByteArray("Title"));
    EXPECT_EQ(back.Artist(), QByteArray("Artist"));
    EXPECT_EQ(back.Album(), QByteArray("Album"));
    EXPECT_EQ(back.Track(), 12);
    EXPECT_EQ(back.Year(), QByteArray("2024"));
    EXPECT_EQ(back.Genre(), QByteArray("Rock"));
    EXPECT_EQ(back.Comment(), QByteArray("Comment"));
    EXPECT_EQ(back.Composer(), QByteArray("Composer"));
    EXPECT_EQ(back.Encoder(), QByteArray("Encoder"));
    EXPECT_EQ(back.Copyright(), QByteArray("Copyright"));
    EXPECT_EQ(back.Language(), QByteArray("deu"));
    EXPECT_EQ(back.Link(), QByteArray("https://example.org/"));
    EXPECT_EQ(back.Lyrics(), QByteArray("QUJD\r\nREVG"));
    EXPECT_EQ(back.SYLT(), QByteArray("sync"));
    EXPECT_EQ(back.LyrAuthor(), QByteArray("Writer"));
}

TEST_F(ID3v2, SettersTrimBothEnds) {
    TID3v2 tag;
    tag.SetTitle("  word  ");
    EXPECT_EQ(tag.Title(), QByteArray("word"));
    tag.SetArtist("\tword\r\n");
    EXPECT_EQ(tag.Artist(), QByteArray("word"));
    tag.SetTrack(0);
    EXPECT_EQ(tag.Track(), 0);
}

TEST_F(ID3v2, ShortMissingAndUntaggedFiles) {
    TID3v2 tag;
    tag.SetTitle("x");
    // Seven bytes cannot hold a 10-byte header, so the read fails and clears the value set before
    // it.
    EXPECT_FALSE(tag.ReadFromFile(Write("ID3\x03\0\0\0")));
    EXPECT_TRUE(tag.Title().isEmpty());
    tag.SetTitle("x");
    // Save and removal refuse the same short file and leave its bytes alone.
    EXPECT_FALSE(tag.SaveToFile(Song));
    EXPECT_FALSE(tag.RemoveFromFile(Song));
    EXPECT_EQ(ReadFileBytes(Song), QByteArray("ID3\x03\0\0\0"));
    EXPECT_FALSE(tag.ReadFromFile(Dir.filePath("missing.mp3")));
    EXPECT_FALSE(tag.SaveToFile(Dir.filePath("missing.mp3")));
    EXPECT_FALSE(tag.RemoveFromFile(Dir.filePath("missing.mp3")));
    // Nothing was created for the missing path.
    EXPECT_EQ(Files(), QStringList{"song.mp3"});

    ASSERT_TRUE(tag.ReadFromFile(Write(Audio)));
    EXPECT_FALSE(tag.Exists());
    // No tag gives VersionID 0, and removal reports false because there is nothing to cut.
    EXPECT_EQ(tag.VersionID(), 0);
    EXPECT_FALSE(tag.RemoveFromFile(Song));
    EXPECT_EQ(ReadFileBytes(Song), Audio);
}

TEST_F(ID3v2, FrameWalk) {
    const QByteArray p100 = Own(QByteArray(80, 'a')), p300 = Own(QByteArray(280, 'b'));
    // p300 and p300b have equal lengths and differ only in their letters.
    const QByteArray p300b = Own(QByteArray(280, 'c'));
    const struct {
        const char* Name;
        QByteArray Tag;
        QByteArray Title, Artist, Lyrics;
    } cases[] = {
        {"padding ends the walk", TagOf(3, Frame23("TIT2", Latin("A")), 20), "A", "", ""},
        {"lower-case ID ends the walk", TagOf(3, Frame23("TIT2", Latin("A")) + Frame23("tpe1", Latin("x")) + Frame23("TPE1", Latin("B"))), "A", "", ""},
        {"the later frame wins", TagOf(3, Frame23("TIT2", Latin("A")) + Frame23("TIT2", Latin("B"))), "B", "", ""},
        {"longest PRIV wins, short first", TagOf(3, Frame23("PRIV", p100) + Frame23("PRIV", p300)), "", "", QByteArray(280, 'b')},
        {"longest PRIV wins, long first", TagOf(3, Frame23("PRIV", p300) + Frame23("PRIV", p100)), "", "", QByteArray(280, 'b')},
        {"of equal PRIV frames the first", TagOf(3, Frame23("PRIV", p300) + Frame23("PRIV", p300b)), "", "", QByteArray(280, 'b')},
        {"a frame longer than the tag ends the walk", TagOf(3, Frame23("TIT2", Latin("A")) + QByteArray("TPE1\0\0\0\x20\0\0\0B", 12)), "A", "", ""},
        {"a size that is enormous ends the walk", TagOf(3, Frame23("TIT2", Latin("A")) + QByteArray("TPE1\xFF\xFF\xFF\xF0\0\0B", 11)), "A", "", ""},
        {"unknown frames are passed over", TagOf(3, Frame23("XYZ1", "data") + Frame23("TPE1", Latin("B"))), "", "B", ""},
    };
    // The walk stops at padding, at a lower-case ID, or at a size past the tag, keeping the frames
    // before the stop. A later text frame replaces an earlier one, but among PRIV frames the
    // longest wins and a tie keeps the first.
    for (const auto& c : cases) {
        const TID3v2 tag = Read(c.Tag + Audio);
        EXPECT_TRUE(tag.Exists()) << c.Name;
        EXPECT_EQ(tag.Title(), c.Title) << c.Name;
        EXPECT_EQ(tag.Artist(), c.Artist) << c.Name;
        EXPECT_EQ(tag.Lyrics(), c.Lyrics) << c.Name;
    }
}

TEST_F(ID3v2, SlotTexts) {
    const struct {
        const char* Name;
        QByteArray Frames;
        QByteArray Genre, Comment, Link;
        quint8 Track;
    } cases[] = {
        {"genre with refinement", Frame23("TCON", Latin("(17)Rock")), "Rock", "", "", 0},
        {"genre reference alone names the genre", Frame23("TCON", Latin("(17)")), "Rock", "", "", 0},
        {"genre reference and blank", Frame23("TCON", Latin("(17) Rock")), "Rock", "", "", 0},
        {"brackets inside a name stay", Frame23("TCON", Latin("Rock (live)")), "Rock (live)", "", "", 0},
        {"bare number", Frame23("TCON", Latin("17")), "Rock", "", "", 0},
        {"doubled bracket", Frame23("TCON", Latin("((Not a reference)")), "(Not a reference)", "", "", 0},
        {"comment with description", Frame23("COMM", Latin(QByteArray("eng" "Desc\0Text", 12))), "", "Text", "", 0},
        {"comment without description wins over a later one with",
         Frame23("COMM", Latin(QByteArray("eng\0Mine", 8))) + Frame23("COMM", Latin(QByteArray("engiTunNORM\0 00000A", 19))), "", "Mine", "", 0},
        {"link with description", Frame23("WXXX", Latin(QByteArray("Home\0http://x.y/", 16))), "", "", "http://x.y/", 0},
        {"track", Frame23("TRCK", Latin("7")), "", "", "", 7},
        {"track with total", Frame23("TRCK", Latin(" 7/12")), "", "", "", 7},
        {"track above 255", Frame23("TRCK", Latin("300")), "", "", "", 0},
        {"track that is no number", Frame23("TRCK", Latin("A")), "", "", "", 0},
        {"track in UTF-16", Frame23("TRCK", "\x01\xFF\xFE" + Utf16("9", false)), "", "", "", 9},
    };
    // "(17)", "(17)Rock", "(17) Rock" and "17" all read as Rock, genre 17, while brackets later in
    // a name stay and "((" stands for one literal bracket. COMM skips its language and
    // description, and one with an empty description beats a described one even when it comes
    // first. TRCK takes the number before "/" after a leading blank, and gives 0 above 255 or for
    // a non-number.
    for (const auto& c : cases) {
        const TID3v2 tag = Read(TagOf(3, c.Frames) + Audio);
        EXPECT_EQ(tag.Genre(), c.Genre) << c.Name;
        EXPECT_EQ(tag.Comment(), c.Comment) << c.Name;
        EXPECT_EQ(tag.Link(), c.Link) << c.Name;
        EXPECT_EQ(tag.Track(), c.Track) << c.Name;
    }
}

TEST_F(ID3v2, DecodesTextEncodings) {
    const QString text = QStringLiteral("T\u00EFtle \u20AC");  // ï and the euro sign
    // The expected bytes are in an 8-bit code page where ï is 0xEF and the euro sign 0x80.
    const QByteArray expected("T\xEFtle \x80");
    const struct {
        const char* Name;
        int Version;
        QByteArray Data;
        QByteArray Title;
    } cases[] = {
        {"8-bit", 3, Latin(expected), expected},
        {"UTF-16 little-endian", 3, "\x01\xFF\xFE" + Utf16(text, false) + QByteArray(2, '\0'), expected},
        {"UTF-16 big-endian with mark", 3, "\x01\xFE\xFF" + Utf16(text, true), expected},
        {"UTF-16 big-endian (2.4)", 4, "\x02" + Utf16(text, true), expected},
        {"UTF-8 (2.4)", 4, "\x03" + text.toUtf8(), expected},
        {"a character without a byte", 3, "\x01\xFF\xFE" + Utf16(QStringLiteral("\u65E5"), false), "?"},
    };
    // Encoding 1 is UTF-16 with a byte-order mark (FF FE little-endian, FE FF big-endian), and 2.4
    // adds 2, big-endian without a mark, and 3, UTF-8. A trailing NUL pair is dropped, and a
    // character the code page lacks becomes "?".
    for (const auto& c : cases) {
        const QByteArray frame = c.Version == 4 ? Frame24("TIT2", c.Data) : Frame23("TIT2", c.Data);
        EXPECT_EQ(Read(TagOf(c.Version, frame) + Audio).Title(), c.Title) << c.Name;
    }
}

TEST_F(ID3v2, UnchangedValuesKeepTheirFramesAndChangedOnesAreRewritten) {
    const QByteArray title = Frame23("TIT2", "\x01\xFF\xFE" + Utf16(QStringLiteral("\u65E5\u672C"), false));
    const QByteArray track = Frame23("TRCK", Latin("7/12"));
    TID3v2 tag = Read(TagOf(3, title + track + Frame23("TPE1", Latin("Old"))) + Audio);
    EXPECT_EQ(tag.Title(), QByteArray("??"));
    tag.SetArtist("New");
    ASSERT_TRUE(tag.SaveToFile(Song));
    QByteArray bytes = ReadFileBytes(Song);
    // Only the changed artist is rewritten as 8-bit text, and the untouched TRCK keeps "7/12" but
    // moves after TPE1 into slot order.
    EXPECT_EQ(bytes, TagOf(3, title + Frame23("TPE1", Latin("New")) + track) + Audio);

    // A changed track rewrites TRCK, and the total is dropped.
    tag.SetTrack(9);
    ASSERT_TRUE(tag.SaveToFile(Song));
    EXPECT_EQ(DataOf(FramesOf(ReadFileBytes(Song)), "TRCK"), Latin("9"));
}

TEST_F(ID3v2, TheTrackNumberSurvivesASave) {
    TID3v2 tag = Read(TagOf(3, Frame23("TRCK", Latin("5")) + Frame23("TIT2", Latin("A"))) + Audio);
    EXPECT_EQ(tag.Track(), 5);
    // The values read stay on the object after removal, so the save writes the track back although
    // the file then had no tag.
    ASSERT_TRUE(tag.RemoveFromFile(Song));
    tag.SetTitle("B");
    ASSERT_TRUE(tag.SaveToFile(Song));
    TID3v2 back;
    ASSERT_TRUE(back.ReadFromFile(Song));
    EXPECT_EQ(back.Track(), 5);
    EXPECT_EQ(back.Title(), QByteArray("B"));
}

TEST_F(ID3v2, CodePageLettersOutsideLatin1AreWrittenAsUtf16) {
    Write(Audio);
    TID3v2 tag;
    // 0x92 stands for U+2019, which Latin-1 lacks, so the title is written as UTF-16 with a
    // little-endian mark and reads back as the same byte.
    tag.SetTitle("Don\x92t");  // a typographic apostrophe
    tag.SetComment("5 \x80");
    ASSERT_TRUE(tag.SaveToFile(Song));
    const TID3v2Frames frames = FramesOf(ReadFileBytes(Song));
    EXPECT_EQ(DataOf(frames, "TIT2"), "\x01\xFF\xFE" + Utf16(QStringLiteral("Don\u2019t"), false));
    // With encoding 1 the empty description gets its own mark and a NUL pair before the text's
    // mark.
    EXPECT_TRUE(DataOf(frames, "COMM").startsWith(QByteArray("\x01" "eng\xFF\xFE\0\0\xFF\xFE", 10)));
    TID3v2 back;
    ASSERT_TRUE(back.ReadFromFile(Song));
    EXPECT_EQ(back.Title(), QByteArray("Don\x92t"));
    EXPECT_EQ(back.Comment(), QByteArray("5 \x80"));
}

TEST_F(ID3v2, FramesTheProgramDoesNotManageSurviveASave) {
    const QByteArray picture = Frame23("APIC", QByteArray("\0image/png\0\x03" "cover\0", 18) + MpegFrames(1, 7));
    const QByteArray userText = Frame23("TXXX", Latin(QByteArray("MOOD\0calm", 9)));
    const QByteArray unknown = Frame23("XYZ1", "\x01\x02\x03");
    const QByteArray foreignPriv = Frame23("PRIV", QByteArray("WM/MediaClassPrimaryID\0\xBC\x7D\x60\xD1", 27));
    const QByteArray itunes = Frame23("COMM", Latin(QByteArray("engiTunNORM\0 0000", 17)));
    const QByteArray foreignSylt = Frame23("SYLT", QByteArray("\0eng\x02\x01Other\0la\0\0\0\x01\0", 19));
    const QByteArray unsynced = Frame23("USLT", Latin(QByteArray("eng\0words", 9)));
    // This frame is flagged 0x80 and is left out of carried, so a save drops it.
    const QByteArray discard = Frame23("XYZ2", "gone", 0x80);
    const QByteArray old = TagOf(3, Frame23("TIT2", Latin("Old")) + picture + userText + unknown + foreignPriv + itunes +
                                        Frame23("COMM", Latin(QByteArray("eng\0old", 7))) + foreignSylt + unsynced + discard +
                                        Frame23("PRIV", Own("QUJD\r\nold")));
    // The frames no slot manages, in their old order, which a save places after the slot frames;
    // the old title, the plain comment and the own PRIV are replaced instead.
    const QByteArray carried = picture + userText + unknown + foreignPriv + itunes + foreignSylt + unsynced;

    // The way the Cantiro save goes: read, remove, set the values, save.
    TID3v2 tag = Read(old + Audio);
    EXPECT_EQ(tag.Comment(), QByteArray("old"));
    EXPECT_EQ(tag.Lyrics(), QByteArray("QUJD\r\nold"));
    EXPECT_EQ(tag.SYLT(), QByteArray());  // another program's synchronised lyrics are only carried
    // Removal cuts the whole tag, but the object keeps the carried frames for the next save.
    ASSERT_TRUE(tag.RemoveFromFile(Song));
    EXPECT_EQ(ReadFileBytes(Song), Audio);
    tag.SetTitle("New");
    tag.SetComment("new");
    tag.SetLyrics("QUJD\r\nnew");
    // An empty SYLT writes no SYLT of its own, while the other program's frame is still carried.
    tag.SetSYLT({});
    ASSERT_TRUE(tag.SaveToFile(Song));
    const QByteArray expected = TagOf(3, Frame23("TIT2", Latin("New")) + Frame23("COMM", Latin(QByteArray("eng\0new", 7))) +
                                             Frame23("PRIV", Own("QUJD\r\nnew")) + carried);
    EXPECT_EQ(ReadFileBytes(Song), expected + Audio);

    // The tags-only save: a fresh object keeps what the file holds.
    Write(old + Audio);
    TID3v2 fresh;
    fresh.SetTitle("New");
    fresh.SetComment("new");
    ASSERT_TRUE(fresh.SaveToFile(Song));
    // Without a read, the save takes the unmanaged frames from the file and drops the old title,
    // comment and own PRIV, whose slots are written new or left empty.
    EXPECT_EQ(ReadFileBytes(Song),
              TagOf(3, Frame23("TIT2", Latin("New")) + Frame23("COMM", Latin(QByteArray("eng\0new", 7))) + carried) + Audio);
}

TEST_F(ID3v2, AClearedCommentStaysClearedBesideADescribedOne) {
    const QByteArray itunes = Frame23("COMM", Latin(QByteArray("engiTunNORM\0 0000", 17)));
    TID3v2 tag = Read(TagOf(3, Frame23("COMM", Latin(QByteArray("eng\0Mine", 8))) + itunes) + Audio);
    EXPECT_EQ(tag.Comment(), QByteArray("Mine"));
    tag.SetComment({});
    ASSERT_TRUE(tag.SaveToFile(Song));
    // A cleared comment still writes a COMM with no text, so the described one cannot take its
    // place on the next read.
    EXPECT_EQ(ReadFileBytes(Song), TagOf(3, Frame23("COMM", Latin(QByteArray("eng\0", 4))) + itunes) + Audio);
    TID3v2 back;
    ASSERT_TRUE(back.ReadFromFile(Song));
    EXPECT_EQ(back.Comment(), QByteArray());
}

TEST_F(ID3v2, LyricsUnderAnotherOwnerAreReadAndReplaced) {
    const QByteArray other = Frame23("PRIV", QByteArray("old@example.com\0QUJD\r\nREVG", 26));
    TID3v2 tag = Read(TagOf(3, other + Frame23("PRIV", Own("QQ\r\n"))) + Audio);
    EXPECT_EQ(tag.Lyrics(), QByteArray("QQ"));  // the own frame wins although it is shorter
    tag = Read(TagOf(3, other) + Audio);
    EXPECT_EQ(tag.Lyrics(), QByteArray("QUJD\r\nREVG"));
    tag.SetLyrics("TkVX\r\nTkVX");
    ASSERT_TRUE(tag.SaveToFile(Song));
    // The save writes the lyrics under the own owner and drops the other owner's frame.
    EXPECT_EQ(ReadFileBytes(Song), TagOf(3, Frame23("PRIV", Own("TkVX\r\nTkVX"))) + Audio);
}

TEST_F(ID3v2, ReadsAndCarriesVersion24Tags) {
    const QByteArray image = MpegFrames(1, 3);  // any bytes, larger than 127
    const QByteArray frames =
        Frame24("TIT2", "\x03" + QStringLiteral("\u00DCber").toUtf8()) + Frame24("TPE1", QByteArray("\x03" "A\0B", 4)) +
        Frame24("TDRC", Latin("2021-03-04T05:06")) + Frame24("TCON", Latin("17")) +
        Frame24("APIC", QByteArray("\x03image/jpeg\0\x03", 13) + QStringLiteral("Cover \u00FC").toUtf8() + '\0' + image) +
        Frame24("TSOP", Latin("Sort")) + Frame24("RVA2", QByteArray("track\0\x01\x02\x03\x04", 10)) +
        Frame24("TIPL", Latin(QByteArray("mix\0Sam\0", 8)));
    // Thirty bytes of padding follow the frames.
    TID3v2 tag = Read(TagOf(4, frames, 30) + Audio);
    EXPECT_EQ(tag.VersionID(), 4);
    // UTF-8 Ü becomes byte 0xDC, and the NUL separating two 2.4 values reads as "/".
    EXPECT_EQ(tag.Title(), QByteArray("\xDC" "ber"));
    EXPECT_EQ(tag.Artist(), QByteArray("A/B"));
    EXPECT_EQ(tag.Year(), QByteArray("2021"));
    EXPECT_EQ(tag.Genre(), QByteArray("Rock"));

    tag.SetTitle("New");
    ASSERT_TRUE(tag.SaveToFile(Song));
    const QByteArray bytes = ReadFileBytes(Song);
    ASSERT_TRUE(bytes.startsWith("ID3\x03"));
    EXPECT_TRUE(bytes.endsWith(Audio));
    const TID3v2Frames saved = FramesOf(bytes);
    // The 2.4 tag is saved as 2.3: TDRC splits into TYER, TDAT (DDMM, 0403) and TIME (HHMM, 0506),
    // the bare "17" becomes "(17)", TIPL becomes IPLS, and the UTF-8 picture description becomes
    // 8-bit. TSOP and RVA2 are carried as they are.
    EXPECT_EQ(IDsOf(saved), QList<QByteArray>({"TIT2", "TPE1", "TYER", "TCON", "TDAT", "TIME", "APIC", "TSOP", "RVA2", "IPLS"}));
    EXPECT_EQ(DataOf(saved, "TIT2"), Latin("New"));
    EXPECT_EQ(DataOf(saved, "TPE1"), Latin("A/B"));
    EXPECT_EQ(DataOf(saved, "TCON"), Latin("(17)"));
    EXPECT_EQ(DataOf(saved, "TDAT"), Latin("0403"));
    EXPECT_EQ(DataOf(saved, "TIME"), Latin("0506"));
    EXPECT_EQ(DataOf(saved, "APIC"), QByteArray("\0image/jpeg\0\x03" "Cover \xFC\0", 21) + image);
    EXPECT_EQ(DataOf(saved, "IPLS"), Latin(QByteArray("mix\0Sam\0", 8)));
    TID3v2 back;
    ASSERT_TRUE(back.ReadFromFile(Song));
    EXPECT_EQ(back.Artist(), QByteArray("A/B"));
    EXPECT_EQ(back.Year(), QByteArray("2021"));
    EXPECT_EQ(back.Genre(), QByteArray("Rock"));
}

TEST_F(ID3v2, Version24FrameForms) {
    const QByteArray big(300, 'x');
    // qCompress puts a 4-byte big-endian length before the zlib data; mid(4) leaves the zlib data
    // alone.
    const QByteArray compressed = qCompress(Latin("Packed")).mid(4);
    const struct {
        const char* Name;
        QByteArray Frames;
        QByteArray Title, Artist;
    } cases[] = {
        {"synchsafe size above 127", Frame24("TXXX", Latin(big)) + Frame24("TIT2", Latin("A")), "A", ""},
        {"plain size from a faulty writer",
         QByteArray("TXXX\0\0\x01\x2D\0\0", 10) + Latin(big) + Frame24("TIT2", Latin("A")), "A", ""},
        {"unsynchronised frame with data length",
         Frame24("TIT2", QByteArray("\0\0\0\x04" "\0\xFF\0\xE0", 8) + "", 0, 0x03) + Frame24("TPE1", Latin("B")),
         "\xFF\xE0", "B"},
        {"compressed frame", Frame24("TIT2", QByteArray("\0\0\0\x07", 4) + compressed, 0, 0x09), "Packed", ""},
        {"extended header", QByteArray("\0\0\0\x06\x01\0", 6) + Frame24("TIT2", Latin("A")), "A", ""},
    };
    // Frame24's last argument is the frame's format flags, 0x03 for unsynchronisation with a data
    // length and 0x09 for compression with a data length. The size 00 00 01 2D, read as plain
    // binary, is 301, the true data length.
    for (const auto& c : cases) {
        // Tag header flag 0x40 announces the extended header, which only that case carries.
        const quint8 flags = QByteArray(c.Name) == "extended header" ? 0x40 : 0;
        const TID3v2 tag = Read(TagOf(4, c.Frames, 0, flags) + Audio);
        EXPECT_EQ(tag.Title(), c.Title) << c.Name;
        EXPECT_EQ(tag.Artist(), c.Artist) << c.Name;
    }
}

TEST_F(ID3v2, Version23HeaderForms) {
    // Extended header, then an unsynchronised tag.
    EXPECT_EQ(Read(TagOf(3, QByteArray("\0\0\0\x06\0\0\0\0\0\0", 10) + Frame23("TIT2", Latin("A")), 0, 0x40) + Audio).Title(),
              QByteArray("A"));
    const QByteArray unsynced = QByteArray("TIT2\0\0\0\x03\0\0\0\xFF\0\xE0", 14);
    EXPECT_EQ(Read(TagOf(3, unsynced, 0, 0x80) + Audio).Title(), QByteArray("\xFF\xE0"));
}

TEST_F(ID3v2, ReadsAndConvertsVersion22Tags) {
    const QByteArray image = MpegFrames(1, 5);
    // 2.2 frames have a three-letter ID and a 3-byte big-endian size, with no flags.
    auto frame22 = [](const QByteArray& ID, const QByteArray& Data) {
        return ID + char(Data.size() >> 16) + char((Data.size() >> 8) & 0xFF) + char(Data.size() & 0xFF) + Data;
    };
    TID3v2 tag = Read(TagOf(2, frame22("TT2", Latin("Old")) + frame22("TP1", Latin("Artist")) +
                                   frame22("PIC", QByteArray("\0JPG\x03\0", 6) + image) + frame22("CRM", "secret")) +
                      Audio);
    EXPECT_EQ(tag.VersionID(), 2);
    EXPECT_EQ(tag.Title(), QByteArray("Old"));
    EXPECT_EQ(tag.Artist(), QByteArray("Artist"));
    tag.SetTitle("New");
    ASSERT_TRUE(tag.SaveToFile(Song));
    const TID3v2Frames saved = FramesOf(ReadFileBytes(Song));
    // PIC becomes APIC with "JPG" mapped to "image/jpeg", and CRM is not kept.
    EXPECT_EQ(IDsOf(saved), QList<QByteArray>({"TIT2", "TPE1", "APIC"}));
    EXPECT_EQ(DataOf(saved, "APIC"), QByteArray("\0image/jpeg\0\x03\0", 14) + image);
}

TEST_F(ID3v2, ASaveKeepsTheAudioByteForByte) {
    const QByteArray picture = Frame24("APIC", QByteArray("\0image/png\0\x03\0", 13) + MpegFrames(2, 9));
    const QByteArray oversized = QByteArray("ID3\x03\0\0\0\x7F\x7F\x7F", 10) + Frame23("TIT2", Latin("A"));
    const QByteArray badSize = QByteArray("ID3\x03\0\0\x80\0\0\x10", 10) + Frame23("TIT2", Latin("A"));
    const struct {
        const char* Name;
        QByteArray Before;
        QByteArray Tail;  // what must follow the new tag
    } cases[] = {
        {"no tag", Audio, Audio},
        {"version 2.3 tag", TagOf(3, Frame23("TIT2", Latin("Old")), 100) + Audio, Audio},
        {"version 2.4 tag with a picture and a footer",
         TagOf(4, Frame24("TIT2", Latin("Old")) + picture, 0, 0x10) + QByteArray("3DI\x04\0\x10\0\0\x04\x0C", 10) + Audio, Audio},
        {"declared size larger than the file", oversized + Audio, oversized + Audio},
        {"size that is not synchsafe", badSize + Audio, badSize + Audio},
    };
    // The 2.4 case sets header flag 0x10 and a 10-byte "3DI" footer, which the save cuts along
    // with the tag.
    for (const auto& c : cases) {
        TID3v2 tag = Read(c.Before);
        // The two broken headers are not taken as a tag (Size 0, no title), so the new tag goes in
        // front of the old bytes without cutting any of them.
        if (QByteArray(c.Name).startsWith("declared") || QByteArray(c.Name).startsWith("size")) {
            EXPECT_EQ(tag.Size(), 0) << c.Name;
            EXPECT_TRUE(tag.Title().isEmpty()) << c.Name;
        }
        tag.SetTitle("New");
        ASSERT_TRUE(tag.SaveToFile(Song)) << c.Name;
        const QByteArray after = ReadFileBytes(Song);
        const TID3v2Header h = ParseID3v2Header(after, after.size());
        // Whatever follows the new tag must equal the expected tail byte for byte.
        EXPECT_EQ(after.mid(h.TagEnd), c.Tail) << c.Name;
        TID3v2 back;
        ASSERT_TRUE(back.ReadFromFile(Song));
        EXPECT_EQ(back.Title(), QByteArray("New")) << c.Name;
    }
}

TEST_F(ID3v2, RemovalCutsTheWholeTag) {
    TID3v2 tag;
    Write(TagOf(3, Frame23("TIT2", Latin("A")), 50) + Audio);
    ASSERT_TRUE(tag.RemoveFromFile(Song));
    EXPECT_EQ(ReadFileBytes(Song), Audio);
    // The second removal finds no tag and reports false.
    EXPECT_FALSE(tag.RemoveFromFile(Song));
}

TEST_F(ID3v2, ATagOf2To28BytesIsRefused) {
    Write(Audio);
    TID3v2 tag;
    // With its header and PRIV wrapping, a tag holding MaxTagSize bytes of lyrics exceeds the
    // limit, so the save is refused and the file is unchanged.
    tag.SetLyrics(QByteArray(int(TID3v2::MaxTagSize), 'L'));
    EXPECT_FALSE(tag.SaveToFile(Song));
    EXPECT_EQ(ReadFileBytes(Song), Audio);
}

TEST_F(ID3v2, FailuresRaiseAndLeaveTheFileAsItWas) {
    const QByteArray before = TagOf(3, Frame23("TIT2", Latin("Old"))) + Audio;
    for (TRewriteFault fault : {TRewriteFault::CreateCopy, TRewriteFault::Write, TRewriteFault::Flush, TRewriteFault::Rename}) {
        TID3v2 tag = Read(before);
        tag.SetTitle("New");
        // The fault is set after the read, so only the save and removal meet it, and here both
        // throw ETagFileError instead of returning false.
        SetRewriteFaultForTesting(fault);
        EXPECT_THROW(tag.SaveToFile(Song), ETagFileError) << int(fault);
        EXPECT_THROW(tag.RemoveFromFile(Song), ETagFileError) << int(fault);
        // The fault is cleared before the file and directory are checked.
        SetRewriteFaultForTesting(std::nullopt);
        EXPECT_EQ(ReadFileBytes(Song), before) << int(fault);
        EXPECT_EQ(Files(), QStringList{"song.mp3"}) << int(fault);
    }
}

}  // namespace
