/*
 * Tests how lyrics entries become a timed text for the ID3v1 lyrics block and a line container for
 * the ID3v2 tag. It also tests how WriteCantiroFile writes both tags into the chosen file while
 * keeping the audio bytes. The fixture builds songs that already carry both tags, and AudioOf
 * strips the tags so the audio can be compared before and after a save. Failures are injected with
 * SetRewriteFaultForTesting to check that every failed rewrite leaves the files and the folder
 * unchanged. TearDown clears the injected fault after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/CantiroMP3File.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "formats/tags/TagFileRewrite.h"
#include "support/Mp3Fixtures.h"
#include "support/TestFiles.h"

namespace {

const QString LB = QStringLiteral("\r");

// Appends the closing sentinel entry after the listed ones. Count gives the number without the
// sentinel, which is the count the writers take.
AHyphens Entries(std::initializer_list<std::pair<const char*, int>> List, int SentinelTime = 60000) {
    AHyphens a;
    for (const auto& [text, time] : List) {
        THyphens e;
        e.Text = QString::fromUtf8(text);
        e.TimePosition = time;
        a.append(e);
    }
    a.append(MakeSentinel(SentinelTime));
    return a;
}
int Count(const AHyphens& a) { return int(a.size()) - 1; }

// The audio of an MP3 file: what lies between the ID3v2 tag and the ID3v1 tag with its block.
QByteArray AudioOf(const QByteArray& File) {
    const TID3v2Header h = ParseID3v2Header(File, File.size());
    QByteArray rest = File.mid(h.Exists ? h.TagEnd : 0);
    // A lyrics block is looked for only directly before a trailing ID3v1 tag. Without the TAG
    // trailer, everything after the ID3v2 tag counts as audio.
    if (rest.size() >= 128 && rest.right(128).startsWith("TAG")) {
        rest.chop(128);
        // Keeps only the bytes before the last LYRICSBEGIN, so the whole lyrics block goes.
        if (rest.endsWith("LYRICS200")) rest.chop(rest.size() - rest.lastIndexOf("LYRICSBEGIN"));
    }
    return rest;
}

// Times round to whole seconds with halves going to the even second: 1500 gives 2, 2500 gives 2,
// 3500 gives 4, while 2501 gives 3. With the flag set, a time below one second becomes [00:01].
// Minutes past 99 are written in full, as in [100:00].
TEST(CantiroMP3, Lyrics3PrefixRoundsHalfToEvenAndKorgPaXStartsAtSecondOne) {
    const struct {
        int Ms;
        bool KorgPaX;
        const char* Prefix;
    } cases[] = {{400, true, "[00:01]"},    {400, false, "[00:00]"},   {999, true, "[00:01]"},   {0, true, "[00:01]"},
                 {1000, true, "[00:01]"},   {1499, true, "[00:01]"},   {1500, false, "[00:02]"}, {2500, false, "[00:02]"},
                 {3500, false, "[00:04]"},  {2501, false, "[00:03]"},  {62500, false, "[01:02]"}, {599999, false, "[10:00]"},
                 {6000000, false, "[100:00]"}, {-5, false, "[00:00]"}};
    for (const auto& c : cases)
        EXPECT_EQ(Lyrics3TimePrefix(c.Ms, c.KorgPaX), QByteArray(c.Prefix)) << c.Ms << " " << c.KorgPaX;
}

TEST(CantiroMP3, Lyrics3TextHasOneLinePerLyricLine) {
    // The prefix comes from the first entry with text, or from the line break of an empty line;
    // syllables join as they are; a last line without its line break is ended too.
    const AHyphens a = Entries({{"", 500},
                                {"Hel", 1600},
                                {"lo ", 2000},
                                {"Wörld", 2400},
                                {"\r", 3000},
                                {"\r", 4500},
                                {"Next ", 62500},
                                {"line", 63000}});
    // The empty entry at 500 is skipped, so "Hel" at 1600 gives 1.6 s, rounded to [00:02]. The
    // second break alone makes an empty line timed at 4500, where 4.5 s rounds to the even
    // [00:04]. "Next " at 62.5 s gives [01:02], and the unended last line still gets its CR LF.
    EXPECT_EQ(Lyrics3Text(a, Count(a), false), QByteArray("[00:02]Hello W\xF6rld\r\n[00:04]\r\n[01:02]Next line\r\n"));
    const AHyphens noBreak = Entries({{"One ", 1000}, {"line", 2000}});
    // Without any line break the text is empty, and an empty text keeps the existing ID3v1 tag.
    EXPECT_TRUE(Lyrics3Text(noBreak, Count(noBreak), false).isEmpty()) << "no line break: the ID3v1 tag stays";
}

TEST(CantiroMP3, ContainerLinesFollowTheJKTWriter) {
    const AHyphens a = Entries({{"Sing", 0}, {"-", 400}, {"\r", 800}, {"", 900}, {"ab", 1000}, {"\r", 1100}, {"end", 1200}});
    const TCantiroLyrics lyrics = MakeCantiroLyrics(a, Count(a), false);
    ASSERT_TRUE(lyrics.CanSave());
    // A syllable running into another text entry gets a trailing hyphen, so "Sing" becomes
    // "Sing-". A line break becomes ***_NL_***, and each line starts with its time as mm:ss.mmm.
    EXPECT_EQ(lyrics.JKTLines, (QStringList{"00:00.000 Sing-", "00:00.400 -", "00:00.800 ***_NL_***", "00:00.900 ",
                                            "00:01.000 ab", "00:01.100 ***_NL_***", "00:01.200 end"}));
    // The 10-character line is left out and the first time moves to 1 ms; the entries keep 0 ms.
    EXPECT_EQ(AcceptLyricsContainer(lyrics.Container),
              (QStringList{"00:00.001 Sing-", "00:00.400 -", "00:00.800 ***_NL_***", "00:01.000 ab",
                           "00:01.100 ***_NL_***", "00:01.200 end"}));
    // Building the container leaves the entries' own times unchanged.
    EXPECT_EQ(a[0].TimePosition, 0);
}

TEST(CantiroMP3, AFirstLineThatCannotBeSignedStopsTheSave) {
    // 213 characters on the first line still save. At 214, CanSave is false and the status is
    // FirstLineTooLong.
    const AHyphens fits = Entries({{std::string(213, 'x').c_str(), 1000}, {"\r", 2000}});
    EXPECT_TRUE(MakeCantiroLyrics(fits, Count(fits), false).CanSave());
    const AHyphens tooLong = Entries({{std::string(214, 'x').c_str(), 1000}, {"\r", 2000}});
    const TCantiroLyrics lyrics = MakeCantiroLyrics(tooLong, Count(tooLong), false);
    EXPECT_FALSE(lyrics.CanSave());
    EXPECT_EQ(lyrics.ContainerStatus, TLyricsContainerStatus::FirstLineTooLong);
    const AHyphens empty = Entries({{"", 1000}});
    EXPECT_TRUE(MakeCantiroLyrics(empty, Count(empty), false).CanSave()) << "no lines: no container, nothing lost";
}

// Files compare by identity: a ./ spelling, a symbolic link and a hard link all match the
// original. Two spellings of one path that does not exist still match, while two empty paths never
// do.
TEST(CantiroMP3, IsSameFileByIdentity) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.mp3"), b = dir.filePath("b.mp3");
    WriteFileBytes(a, "a");
    WriteFileBytes(b, "b");
    ASSERT_TRUE(QFile::link(a, dir.filePath("link.mp3")));
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(dir.filePath("hard.mp3")).constData()), 0);
    EXPECT_TRUE(IsSameFile(a, a));
    EXPECT_TRUE(IsSameFile(a, dir.path() + "/./a.mp3"));
    EXPECT_TRUE(IsSameFile(a, dir.filePath("link.mp3")));
    EXPECT_TRUE(IsSameFile(a, dir.filePath("hard.mp3")));
    EXPECT_FALSE(IsSameFile(a, b));
    EXPECT_FALSE(IsSameFile(a, dir.filePath("A.mp3"))) << "another spelling of the case is another file here";
    EXPECT_FALSE(IsSameFile(a, dir.filePath("new.mp3")));
    EXPECT_TRUE(IsSameFile(dir.filePath("new.mp3"), dir.path() + "/./new.mp3"));
    EXPECT_FALSE(IsSameFile(QString(), QString()));
}

class CantiroMP3File : public ::testing::Test {
protected:
    // Resets the injected fault so it cannot carry over into the next test, even after a failed
    // one.
    void TearDown() override { SetRewriteFaultForTesting(std::nullopt); }

    // A song as another program left it: both tags, an author and a track number of its own, and
    // a picture frame the program does not manage.
    QString MakeSong(const QString& Name, int Seed = 1) {
        const QString path = Dir.filePath(Name);
        // An ID3v2 tag with an old title, track 7 and a picture frame, then 12 MPEG frames that
        // vary with Seed, so a copy can be told from another song's audio.
        const QByteArray frames = Frame23("TIT2", QByteArray("\0Old title", 10)) + Frame23("TRCK", QByteArray("\0" "7", 2)) +
                                  Frame23("APIC", Picture);
        WriteFileBytes(path, TagOf(3, frames) + MpegFrames(12, Seed));
        TID3v1 v1;
        v1.SetTitle("Old title");
        v1.SetAuthor("Old author");
        v1.SetLyrics("[00:01]old\r\n");
        v1.SetLyricsPresent(true);
        // EXPECT_TRUE, because gtest allows ASSERT_* only in functions returning void.
        EXPECT_TRUE(v1.SaveToFile(path));
        return path;
    }

    static TCantiroFileContent Content(const AHyphens& a) {
        TCantiroFileContent c;
        c.Tags.Title = "Title \xE4";
        c.Tags.Artist = "Artist";
        c.Tags.Genre = "Rock";
        c.Tags.Composer = "Composer";
        c.Tags.Year = "2024";
        // Built with the flag set, so the lyrics' first line is timed at second 1 in the ID3v1
        // text.
        const TCantiroLyrics lyrics = MakeCantiroLyrics(a, Count(a), true);
        c.Lyrics3Text = lyrics.Lyrics3Text;
        c.Container = lyrics.Container;
        return c;
    }

    // Hidden and system entries are listed too, so a leftover temporary copy would show up.
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    const QByteArray Picture = QByteArray("\0image/png\0\x03\0PNG", 17);
    QTemporaryDir Dir;
    // Two lines, "Hello " and "world", which make five container lines.
    AHyphens Song = Entries({{"Hel", 400}, {"lo ", 900}, {"\r", 1500}, {"world", 2600}, {"\r", 3000}});
};

TEST_F(CantiroMP3File, SavingIntoTheFileItselfWritesBothTagsAndKeepsTheAudio) {
    const QString song = MakeSong("song.mp3");
    const QByteArray audio = AudioOf(ReadFileBytes(song));
    ASSERT_EQ(audio, MpegFrames(12));

    // Source and target are the same path, so the file is rewritten in place.
    const TCantiroFileResult r = WriteCantiroFile(song, song, Content(Song));
    ASSERT_TRUE(r.Saved) << r.Error.toStdString();
    EXPECT_FALSE(r.ID3v1Failed);
    EXPECT_FALSE(r.ID3v2Failed);
    EXPECT_EQ(AudioOf(ReadFileBytes(song)), audio);
    EXPECT_EQ(Files(), QStringList{"song.mp3"}) << "no copy is left behind";

    TID3v1 v1;
    ASSERT_TRUE(v1.ReadFromFile(song));
    EXPECT_EQ(v1.Title(), QByteArray("Title \xE4"));
    // The genre text "Rock" is stored in ID3v1 as its number, 17.
    EXPECT_EQ(v1.GenreID(), 17);
    EXPECT_EQ(v1.Lyrics(), QByteArray("[00:01]Hello \r\n[00:03]world\r\n")) << "KorgPaX: the first line at second 1";
    EXPECT_TRUE(v1.LyricsPresent());
    EXPECT_TRUE(v1.LyricsSynchro());
    EXPECT_EQ(v1.AppInfo(), CantiroCreditText);
    EXPECT_EQ(CantiroCreditText.size(), 37);
    EXPECT_EQ(v1.Author(), QByteArray("Old author")) << "values the save does not set stay";

    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(song));
    EXPECT_EQ(v2.Title(), QByteArray("Title \xE4"));
    EXPECT_EQ(v2.Composer(), QByteArray("Composer"));
    EXPECT_EQ(v2.Genre(), QByteArray("Rock"));
    // Content sets no track, so the 7 from the old ID3v2 tag is kept.
    EXPECT_EQ(v2.Track(), 7);
    ASSERT_EQ(v2.CarriedFrames().size(), 1);
    EXPECT_EQ(v2.CarriedFrames()[0].Data, Picture) << "a frame the program does not manage stays";
    EXPECT_EQ(AcceptLyricsContainer(v2.Lyrics()),
              (QStringList{"00:00.400 Hel-", "00:00.900 lo ", "00:01.500 ***_NL_***", "00:02.600 world",
                           "00:03.000 ***_NL_***"}));
}

TEST_F(CantiroMP3File, SavingUnderAnotherNameCopiesTheOpenFileFirst) {
    const QString song = MakeSong("song.mp3");
    const QByteArray before = ReadFileBytes(song);
    const QString other = MakeSong("other.mp3", 2);  // replaced: it becomes a copy of the song
    const QString fresh = Dir.filePath("fresh.mp3");
    for (const QString& target : {other, fresh}) {
        // The song's bytes, audio included, are copied into the target first, whether it exists or
        // not. The tags are then written into the copy.
        const TCantiroFileResult r = WriteCantiroFile(song, target, Content(Song));
        ASSERT_TRUE(r.Saved) << r.Error.toStdString();
        EXPECT_EQ(AudioOf(ReadFileBytes(target)), MpegFrames(12, 1)) << target.toStdString();
        TID3v2 v2;
        ASSERT_TRUE(v2.ReadFromFile(target));
        EXPECT_EQ(v2.Title(), QByteArray("Title \xE4"));
        EXPECT_EQ(AcceptLyricsContainer(v2.Lyrics()).size(), 5);
    }
    EXPECT_EQ(ReadFileBytes(song), before) << "the open file is not touched";
    EXPECT_EQ(Files(), (QStringList{"fresh.mp3", "other.mp3", "song.mp3"}));
}

TEST_F(CantiroMP3File, LyricsWithoutALineBreakLeaveTheID3v1TagAsItWas) {
    const QString song = MakeSong("song.mp3");
    // Takes the file's tail, which holds the old ID3v1 tag and its lyrics block.
    const QByteArray oldTail = ReadFileBytes(song).right(300);
    const AHyphens oneLine = Entries({{"Only ", 1000}, {"words", 1500}});
    ASSERT_TRUE(WriteCantiroFile(song, song, Content(oneLine)).Saved);
    EXPECT_EQ(ReadFileBytes(song).right(300), oldTail);
    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(song));
    // Even without a line break, the ID3v2 container still receives both entries.
    EXPECT_EQ(AcceptLyricsContainer(v2.Lyrics()), (QStringList{"00:01.000 Only ", "00:01.500 words"}));
}

TEST_F(CantiroMP3File, TagsAloneAreFreshTagsOrNone) {
    const QString song = MakeSong("song.mp3");
    TCantiroFileContent tags;
    tags.TagsOnly = true;
    tags.Tags.Year = "1999";
    tags.Tags.Encoder = "enc";
    // With TagsOnly, both tags are built from the given values alone, so the old title, track,
    // author and lyrics are dropped.
    ASSERT_TRUE(WriteCantiroFile(song, song, tags).Saved);
    TID3v1 v1;
    ASSERT_TRUE(v1.ReadFromFile(song));
    EXPECT_EQ(v1.Year(), QByteArray("1999"));
    EXPECT_TRUE(v1.Lyrics().isEmpty());
    EXPECT_FALSE(v1.LyricsPresent());
    EXPECT_TRUE(v1.Author().isEmpty()) << "nothing is taken from the old tag";
    EXPECT_EQ(v1.AppInfo(), CantiroCreditText);
    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(song));
    EXPECT_EQ(v2.Year(), QByteArray("1999"));
    EXPECT_EQ(v2.Encoder(), QByteArray("enc"));
    EXPECT_TRUE(v2.Lyrics().isEmpty());
    EXPECT_TRUE(v2.Title().isEmpty());
    EXPECT_EQ(v2.Track(), 0);

    // The nine texts of the dialog empty (the encoder does not count): no tags at all.
    ASSERT_TRUE(WriteCantiroFile(song, song, [] {
                    TCantiroFileContent c;
                    c.TagsOnly = true;
                    c.Tags.Encoder = "enc";
                    return c;
                }())
                    .Saved);
    // With every counted text empty, both tags are removed and only the audio remains.
    EXPECT_EQ(ReadFileBytes(song), MpegFrames(12));
}

TEST_F(CantiroMP3File, TagsAloneIntoAnotherExistingFileKeepItsAudio) {
    const QString other = MakeSong("other.mp3", 3);
    TCantiroFileContent tags;
    tags.TagsOnly = true;
    tags.Tags.Title = "New";
    ASSERT_TRUE(WriteCantiroFile(other, other, tags).Saved);
    // A tags-only save over a file keeps that file's own audio, here the one made with seed 3.
    EXPECT_EQ(AudioOf(ReadFileBytes(other)), MpegFrames(12, 3));
}

TEST_F(CantiroMP3File, ATagThatCannotBeWrittenIsReportedAndTheRestSaved) {
    // Too short for an ID3v1 tag (143 bytes with the block's end), long enough for an ID3v2 tag.
    const QString tiny = Dir.filePath("tiny.mp3");
    WriteFileBytes(tiny, MpegFrames(1).left(100));
    const TCantiroFileResult r = WriteCantiroFile(tiny, tiny, Content(Song));
    // One tag failing does not fail the save; ID3v1Failed reports which tag could not be written.
    EXPECT_TRUE(r.Saved);
    EXPECT_TRUE(r.ID3v1Failed);
    EXPECT_FALSE(r.ID3v2Failed);
    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(tiny));
    EXPECT_EQ(AcceptLyricsContainer(v2.Lyrics()).size(), 5);
    EXPECT_EQ(AudioOf(ReadFileBytes(tiny)), MpegFrames(1).left(100));
}

TEST_F(CantiroMP3File, EveryFailureLeavesTheTargetAsItWasAndNoCopy) {
    const QString song = MakeSong("song.mp3");
    const QString other = MakeSong("other.mp3", 2);
    const QByteArray songBytes = ReadFileBytes(song), otherBytes = ReadFileBytes(other);
    // Each step of the rewrite is made to fail in turn, both for an in-place save and for a save
    // over another file. The error must name the target, and afterwards both files are
    // byte-identical and no extra file is left in the folder.
    for (TRewriteFault fault : {TRewriteFault::CreateCopy, TRewriteFault::Write, TRewriteFault::Flush,
                                TRewriteFault::Rename, TRewriteFault::Commit}) {
        SetRewriteFaultForTesting(fault);
        for (const auto& [from, to] : {std::pair{song, song}, std::pair{song, other}}) {
            const TCantiroFileResult r = WriteCantiroFile(from, to, Content(Song));
            EXPECT_FALSE(r.Saved) << int(fault);
            EXPECT_TRUE(r.Error.contains(to)) << r.Error.toStdString();
            EXPECT_FALSE(r.Error.contains("_tmp")) << "the message names the user's file: " << r.Error.toStdString();
        }
        EXPECT_EQ(ReadFileBytes(song), songBytes) << int(fault);
        EXPECT_EQ(ReadFileBytes(other), otherBytes) << int(fault);
        EXPECT_EQ(Files(), (QStringList{"other.mp3", "song.mp3"})) << int(fault);
    }
}

TEST_F(CantiroMP3File, TargetsThatCannotBeWrittenAreRefused) {
    const QString song = MakeSong("song.mp3");
    const QByteArray songBytes = ReadFileBytes(song);
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.mp3"));
    // A folder, a path inside a missing folder and an empty path are each refused with a message.
    const QString cases[] = {Dir.filePath("folder.mp3"), Dir.filePath("missing/song.mp3"), QString()};
    for (const QString& target : cases) {
        const TCantiroFileResult r = WriteCantiroFile(song, target, Content(Song));
        EXPECT_FALSE(r.Saved) << target.toStdString();
        EXPECT_FALSE(r.Error.isEmpty());
    }
    // A missing source is refused with a message naming it, and no target is created.
    const TCantiroFileResult missingSource = WriteCantiroFile(Dir.filePath("gone.mp3"), Dir.filePath("new.mp3"), Content(Song));
    EXPECT_FALSE(missingSource.Saved);
    EXPECT_TRUE(missingSource.Error.contains("gone.mp3"));
    EXPECT_EQ(ReadFileBytes(song), songBytes);
    EXPECT_EQ(Files(), QStringList{"song.mp3"});
}

TEST_F(CantiroMP3File, AWriteProtectedTargetIsRefused) {
    const QString song = MakeSong("song.mp3");
    const QByteArray songBytes = ReadFileBytes(song);
    // The mode is changed first, so the skip for the super-user comes after the chmod.
    ASSERT_EQ(::chmod(QFile::encodeName(song).constData(), 0444), 0);
    if (::geteuid() == 0) GTEST_SKIP() << "the super-user may write any file";
    EXPECT_FALSE(WriteCantiroFile(song, song, Content(Song)).Saved);
    EXPECT_EQ(ReadFileBytes(song), songBytes);
}

TEST_F(CantiroMP3File, PermissionsAndLinksOfTheTargetStay) {
    const QString song = MakeSong("song.mp3");
    ASSERT_EQ(::chmod(QFile::encodeName(song).constData(), 0640), 0);
    const QString link = Dir.filePath("link.mp3");
    ASSERT_TRUE(QFile::link(song, link));
    // Saving through a symbolic link writes into the linked file. The link stays a link, and the
    // file keeps mode 0640.
    ASSERT_TRUE(WriteCantiroFile(link, link, Content(Song)).Saved);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(song));
    EXPECT_EQ(v2.Title(), QByteArray("Title \xE4"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(song).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets the open file's bits, less the umask.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteCantiroFile(song, Dir.filePath("new.mp3"), Content(Song)).Saved);
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(Dir.filePath("new.mp3")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
