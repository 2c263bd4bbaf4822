// The tags this program writes, read back by independent readers: TagLib, mutagen, id3v2 and
// id3info (the one that shows Lyrics3 v2), and the audio decoded by libmpg123 before and after.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

#include <mpg123.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/privateframe.h>
#include <taglib/urllinkframe.h>

#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "support/TestFiles.h"

namespace {

// Waits up to 60 seconds. A timeout, a crash or a non-zero exit code records a non-fatal failure
// and returns an empty string, so callers see empty output. For example, empty JSON parses to an
// empty object.
QString RunTool(const QString& Program, const QStringList& Args) {
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << Program.toStdString() << " failed (is it installed? scripts/install-deps.sh): "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A second of a 440 Hz tone, encoded by lame: real audio whose decoding can be compared.
QByteArray EncodedTone(const QTemporaryDir& Dir) {
    QByteArray pcm;
    for (int i = 0; i < 44100; ++i) {
        // An amplitude of 8000 out of 32767 keeps the sine well below clipping.
        const qint16 s = qint16(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
        // Each 16-bit sample is stored little-endian, low byte first.
        pcm.append(char(s & 0xFF)).append(char((s >> 8) & 0xFF));
    }
    // The canonical WAV header starts here: a zero placeholder for the RIFF size, then a 16-byte
    // fmt chunk with format 1 (PCM) and 1 channel.
    QByteArray wav = "RIFF" + QByteArray(4, 0) + "WAVEfmt " + QByteArray("\x10\0\0\0\x01\0\x01\0", 8);
    auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
    // The byte rate of 88200 is 44100 samples per second times 2 bytes, followed by a block align
    // of 2 and 16 bits per sample.
    wav += le32(44100) + le32(88200) + QByteArray("\x02\0\x10\0", 4) + "data" + le32(quint32(pcm.size())) + pcm;
    // The RIFF size counts everything after its own 8 bytes. It is patched in once the whole
    // buffer is known.
    qToLittleEndian(quint32(wav.size() - 8), wav.data() + 4);
    WriteFileBytes(Dir.filePath("tone.wav"), wav);
    // If lame is missing, its output file does not exist and the bytes read back are empty.
    // SetUp's size assertion then stops the test.
    RunTool("lame", {"--quiet", "-b", "128", Dir.filePath("tone.wav"), Dir.filePath("tone.mp3")});
    return ReadFileBytes(Dir.filePath("tone.mp3"));
}

// Decodes the whole file to raw PCM bytes, so that the audio can be compared before and after tag
// changes.
QByteArray DecodedAudio(const QString& Path) {
    mpg123_init();
    int error = 0;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    QByteArray pcm;
    if (!h || mpg123_open(h, QFile::encodeName(Path).constData()) != MPG123_OK) {
        ADD_FAILURE() << "libmpg123 cannot open " << Path.toStdString();
        if (h) mpg123_delete(h);
        return pcm;
    }
    unsigned char buffer[16384];
    size_t done = 0;
    int r;
    // The loop continues on OK and NEW_FORMAT, and on any other code that still returned bytes.
    // This way the final chunk delivered together with MPG123_DONE is appended before the loop
    // breaks. An error that returns no bytes ends the loop.
    while ((r = mpg123_read(h, buffer, sizeof buffer, &done)) == MPG123_OK || r == MPG123_NEW_FORMAT || done > 0) {
        pcm.append(reinterpret_cast<const char*>(buffer), qsizetype(done));
        if (r == MPG123_DONE) break;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return pcm;
}

// to8Bit(true) yields UTF-8, which fromStdString decodes.
QString Str(const TagLib::String& s) { return QString::fromStdString(s.to8Bit(true)); }

// These bytes are stored as the ID3v2 lyrics. The readers expect them in the PRIV frame's data,
// after PrivOwnerId and a zero byte.
const QByteArray Container = "QUJDREVGR0g=\r\nSUpLTE1OT1A=";

class TagReaders : public ::testing::Test {
protected:
    // The order matters here. The baseline decode is taken from the bare audio before any tag
    // exists, and the ID3v1 tag is saved before the ID3v2 tag.
    void SetUp() override {
        Audio = EncodedTone(Dir);
        ASSERT_GT(Audio.size(), 1000);
        // The encoded tone must not already begin with an ID3v2 header, because the later tests
        // compare offsets and bytes against the bare audio.
        ASSERT_FALSE(Audio.startsWith("ID3"));
        WriteFileBytes(Song, Audio);
        Decoded = DecodedAudio(Song);
        // One second of 16-bit mono at 44100 Hz is 88200 bytes, so 80000 is a lower bound with
        // some slack.
        ASSERT_GE(Decoded.size(), 80000);  // a second of 16-bit mono

        TID3v1 v1;
        // ID3v1 holds only 30 characters of this title. The readers expect "A title longer than
        // thirty cha" there, and id3info is expected to show the full title.
        v1.SetTitle("A title longer than thirty characters");
        // The byte 0xE4 is expected back as U+00E4, that is, read as Latin-1.
        v1.SetArtist("Art\xE4st");
        v1.SetAlbum("Album");
        v1.SetYear("1999");
        v1.SetComment("Comment");
        // Every reader is expected to show genre ID 17 as "Rock".
        v1.SetGenreID(17);
        v1.SetTrack(7);
        v1.SetAuthor("Someone");
        // id3info is expected to turn the [mm:ss] stamps into 1000 ms and 2000 ms.
        v1.SetLyrics("[00:01]Hello\r\n[00:02]World\r\n");
        v1.SetLyricsPresent(true);
        v1.SetLyricsSynchro(true);
        v1.SetAppInfo("Cantiro Maker");
        ASSERT_TRUE(v1.SaveToFile(Song));

        TID3v2 v2;
        v2.SetTitle("Title \xE4");
        v2.SetArtist("Artist");
        v2.SetAlbum("Album");
        v2.SetTrack(3);
        v2.SetYear("2024");
        v2.SetGenre("Rock");
        // The bytes 0x93 and 0x94 are expected back as U+201C and U+201D, the Windows-1252 curly
        // quotes.
        v2.SetComment("Say \x93hi\x94");
        v2.SetComposer("Composer");
        v2.SetLink("https://example.org/");
        v2.SetLyrics(Container);
        // The readers expect this value in a TEXT frame.
        v2.SetLyrAuthor("Writer");
        ASSERT_TRUE(v2.SaveToFile(Song));
    }

    QTemporaryDir Dir;
    QString Song = Dir.filePath("song.mp3");
    QByteArray Audio, Decoded;
};

TEST_F(TagReaders, TagLibReadsBothTags) {
    TagLib::MPEG::File file(QFile::encodeName(Song).constData(), false);
    ASSERT_TRUE(file.isValid());
    TagLib::ID3v2::Tag* v2 = file.ID3v2Tag();
    ASSERT_NE(v2, nullptr);
    // A major version of 3 means the tag is written as ID3v2.3.
    EXPECT_EQ(v2->header()->majorVersion(), 3u);
    EXPECT_EQ(Str(v2->title()), QStringLiteral("Title \u00E4"));
    EXPECT_EQ(Str(v2->artist()), QStringLiteral("Artist"));
    EXPECT_EQ(Str(v2->album()), QStringLiteral("Album"));
    EXPECT_EQ(v2->track(), 3u);
    EXPECT_EQ(v2->year(), 2024u);
    EXPECT_EQ(Str(v2->genre()), QStringLiteral("Rock"));
    EXPECT_EQ(Str(v2->comment()), QStringLiteral("Say \u201Chi\u201D"));
    const auto& frames = v2->frameListMap();
    ASSERT_FALSE(frames["WXXX"].isEmpty());
    EXPECT_EQ(Str(dynamic_cast<TagLib::ID3v2::UserUrlLinkFrame*>(frames["WXXX"].front())->url()),
              QStringLiteral("https://example.org/"));
    ASSERT_FALSE(frames["PRIV"].isEmpty());
    auto* priv = dynamic_cast<TagLib::ID3v2::PrivateFrame*>(frames["PRIV"].front());
    ASSERT_NE(priv, nullptr);
    // The encoding byte in front of the owner reads as an empty owner; the rest is the data.
    EXPECT_EQ(Str(priv->owner()), QString());
    const TagLib::ByteVector data = priv->data();
    // The frame's data is PrivOwnerId, then a zero byte, then the lyrics bytes.
    EXPECT_EQ(QByteArray(data.data(), int(data.size())), QByteArray(PrivOwnerId) + '\0' + Container);

    TagLib::ID3v1::Tag* v1 = file.ID3v1Tag();
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(Str(v1->title()), QStringLiteral("A title longer than thirty cha"));
    EXPECT_EQ(Str(v1->artist()), QStringLiteral("Art\u00E4st"));
    EXPECT_EQ(v1->year(), 1999u);
    EXPECT_EQ(Str(v1->comment()), QStringLiteral("Comment"));
    EXPECT_EQ(v1->track(), 7u);
    EXPECT_EQ(Str(v1->genre()), QStringLiteral("Rock"));
}

TEST_F(TagReaders, MutagenReadsBothTags) {
    // translate=False keeps the frames as they are stored instead of converting them to v2.4.
    // load_v1=False keeps ID3v1 values out of the v2 result. The ID3v1 tag is then parsed from the
    // last 128 bytes of the file.
    const QString script = QStringLiteral(R"(
import sys, json
from mutagen.id3 import ID3, ParseID3v1
path = sys.argv[1]
t = ID3(path, translate=False, load_v1=False)
out = {"version": list(t.version)}
for k in ["TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "TCOM", "TEXT"]:
    out[k] = str(t[k].text[0]) if k in t else None
out["COMM"] = [[c.lang, c.desc, c.text[0]] for c in t.getall("COMM")]
out["WXXX"] = [[w.desc, w.url] for w in t.getall("WXXX")]
out["PRIV"] = [[p.owner, p.data.hex()] for p in t.getall("PRIV")]
v1 = ParseID3v1(open(path, "rb").read()[-128:])
out["v1"] = {k: (v.genres[0] if k == "TCON" else str(v)) for k, v in v1.items()}
print(json.dumps(out))
)");
    // If Python or mutagen fails, RunTool returns empty output, the object is empty, and the
    // assertion on the next line stops the test.
    const QJsonObject o = QJsonDocument::fromJson(RunTool("/usr/bin/python3", {"-c", script, Song}).toUtf8()).object();
    ASSERT_FALSE(o.isEmpty());
    // The mutagen version is a tuple of (2, major, revision), so index 1 holds the major version.
    EXPECT_EQ(o["version"].toArray().at(1).toInt(), 3);
    EXPECT_EQ(o["TIT2"].toString(), QStringLiteral("Title \u00E4"));
    EXPECT_EQ(o["TPE1"].toString(), QStringLiteral("Artist"));
    EXPECT_EQ(o["TALB"].toString(), QStringLiteral("Album"));
    EXPECT_EQ(o["TRCK"].toString(), QStringLiteral("3"));
    EXPECT_EQ(o["TYER"].toString(), QStringLiteral("2024"));
    EXPECT_EQ(o["TCON"].toString(), QStringLiteral("Rock"));
    EXPECT_EQ(o["TCOM"].toString(), QStringLiteral("Composer"));
    EXPECT_EQ(o["TEXT"].toString(), QStringLiteral("Writer"));
    auto json = [&](const char* Key) { return QString::fromUtf8(QJsonDocument(o[Key].toArray()).toJson(QJsonDocument::Compact)); };
    EXPECT_EQ(json("COMM"), QStringLiteral("[[\"eng\",\"\",\"Say \u201Chi\u201D\"]]"));
    EXPECT_EQ(json("WXXX"), QStringLiteral("[[\"\",\"https://example.org/\"]]"));
    // As with TagLib, the owner reads as empty and the hex data holds PrivOwnerId, the zero byte
    // and the lyrics bytes.
    EXPECT_EQ(json("PRIV"), QStringLiteral("[[\"\",\"%1\"]]").arg(QString::fromLatin1((QByteArray(PrivOwnerId) + '\0' + Container).toHex())));
    const QJsonObject v1 = o["v1"].toObject();
    EXPECT_EQ(v1["TIT2"].toString(), QStringLiteral("A title longer than thirty cha"));
    EXPECT_EQ(v1["TPE1"].toString(), QStringLiteral("Art\u00E4st"));
    EXPECT_EQ(v1["TALB"].toString(), QStringLiteral("Album"));
    EXPECT_EQ(v1["TRCK"].toString(), QStringLiteral("7"));
    EXPECT_EQ(v1["TCON"].toString(), QStringLiteral("Rock"));
    EXPECT_EQ(v1["COMM"].toString(), QStringLiteral("Comment"));
}

TEST_F(TagReaders, Id3libToolsReadTheTagsAndTheLyrics3Block) {
    const QString listing = RunTool("id3v2", {"-l", Song});
    EXPECT_TRUE(listing.contains("id3v2 tag info for")) << listing.toStdString();
    // The title line is matched only up to "Title ", so how id3v2 prints the non-ASCII character
    // does not matter. For PRIV, only the frame's presence is checked.
    for (const char* line : {"TIT2 (Title/songname/content description): Title ", "TPE1 (Lead performer(s)/Soloist(s)): Artist",
                             "TALB (Album/Movie/Show title): Album", "TRCK (Track number/Position in set): 3",
                             "TCON (Content type): Rock (17)", "COMM (Comments): ()[eng]: Say \u201Chi\u201D",
                             "WXXX (User defined URL link): (): https://example.org/", "TEXT (Lyricist/Text writer): Writer",
                             "PRIV (Private frame): "})
        EXPECT_TRUE(listing.contains(QString::fromUtf8(line))) << line << "\n" << listing.toStdString();

    // id3info prefers the Lyrics3 fields: the whole title of ETT, AUT as the lyricist, LYR as lyrics.
    // Strip the ID3v2 tag first so that it shows only what the end of the file holds.
    const QString tail = Dir.filePath("tail.mp3");
    TID3v2 v2;
    QFile::copy(Song, tail);
    // Removing the ID3v2 tag from the copy leaves only the ID3v1 tag and the Lyrics3 block at the
    // end of the file.
    ASSERT_TRUE(v2.RemoveFromFile(tail));
    const QString info = RunTool("id3info", {tail});
    EXPECT_TRUE(info.contains("A title longer than thirty characters")) << info.toStdString();
    EXPECT_TRUE(info.contains("(Lyricist/Text writer): Someone")) << info.toStdString();
    EXPECT_TRUE(info.contains("Hello [1000 ms]")) << info.toStdString();
    EXPECT_TRUE(info.contains("World [2000 ms]")) << info.toStdString();
    // The track number 7 comes from the ID3v1 tag.
    EXPECT_TRUE(info.contains("(Track number/Position in set): 7")) << info.toStdString();
}

TEST_F(TagReaders, TheAudioDecodesAsBeforeAfterEverySave) {
    EXPECT_EQ(DecodedAudio(Song), Decoded);
    const QByteArray bytes = ReadFileBytes(Song);
    TID3v2 v2;
    ASSERT_TRUE(v2.ReadFromFile(Song));
    // The original audio must begin right after the first v2.Size() bytes, so the saved tag
    // occupies exactly that many bytes at the start of the file.
    EXPECT_EQ(bytes.mid(v2.Size()).left(Audio.size()), Audio);

    // Save again with other values, then remove both tags: the audio stays what it was.
    v2.SetTitle("Other");
    // Clearing the lyrics exercises a save that drops a field which was present before.
    v2.SetLyrics({});
    ASSERT_TRUE(v2.SaveToFile(Song));
    TID3v1 v1;
    // The ID3v1 tag is read back from the file before it is changed, so that this save rewrites
    // the tag that already exists.
    ASSERT_TRUE(v1.ReadFromFile(Song));
    v1.SetLyrics("[00:03]Again\r\n");
    ASSERT_TRUE(v1.SaveToFile(Song));
    EXPECT_EQ(DecodedAudio(Song), Decoded);
    ASSERT_TRUE(v1.RemoveFromFile(Song));
    ASSERT_TRUE(v2.RemoveFromFile(Song));
    // After both tags are removed, the file must equal the encoded tone byte for byte, with
    // nothing left at either end.
    EXPECT_EQ(ReadFileBytes(Song), Audio);
}

}  // namespace
