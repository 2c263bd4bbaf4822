/*
 * Tests the name helpers for audio files. The extension is taken only from the last path component
 * and lower-cased. Only an exact list of extensions counts as openable. The companion .jkt name
 * replaces that extension, or is appended when the name has none.
 */
#include <gtest/gtest.h>

#include "formats/AudioFileNames.h"

// ".aif" opens but ".aiff" does not, so openable extensions are matched exactly, not by prefix. A
// name that is only an extension keeps its folder in the companion name.
TEST(AudioFileNames, ExtensionOpenableAndCompanion) {
    struct Case {
        const char* file;
        const char* extension;
        bool openable;
        const char* companion;
    } cases[] = {
        {"/Music/Song.mp3", ".mp3", true, "/Music/Song.jkt"},
        {"/Music/Song.MP3", ".mp3", true, "/Music/Song.jkt"},
        {"/Music/song.Wav", ".wav", true, "/Music/song.jkt"},
        {"/Music/a.b.ogg", ".ogg", true, "/Music/a.b.jkt"},
        {"/Music/take.aif", ".aif", true, "/Music/take.jkt"},
        {"/Music/take.aiff", ".aiff", false, "/Music/take.jkt"},
        {"/Music/song.mp3.txt", ".txt", false, "/Music/song.mp3.jkt"},
        {"/Music/song.mid", ".mid", false, "/Music/song.jkt"},
        // A point in a folder name is no extension; a name without one gets ".jkt" appended, and
        // a short name never loses characters of its folder.
        {"/Mu.sic/Song", "", false, "/Mu.sic/Song.jkt"},
        {"/a/b", "", false, "/a/b.jkt"},
        {"/a/.mp3", ".mp3", true, "/a/.jkt"},
    };
    for (const Case& c : cases) {
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(AudioFileExtension(file), QString::fromUtf8(c.extension)) << c.file;
        EXPECT_EQ(IsOpenableAudioFile(file), c.openable) << c.file;
        EXPECT_EQ(CompanionJKTFileName(file), QString::fromUtf8(c.companion)) << c.file;
    }
}

// FolderOfFile keeps the trailing slash. A path containing a tab or a newline cannot be stored,
// and neither can an empty one.
TEST(AudioFileNames, FolderAndStorablePaths) {
    EXPECT_EQ(FolderOfFile(QStringLiteral("/Music/Rock/Song.mp3")), QStringLiteral("/Music/Rock/"));
    EXPECT_TRUE(IsStorablePath(QStringLiteral("/Music/Song.mp3")));
    EXPECT_FALSE(IsStorablePath(QStringLiteral("/Music/So\tng.mp3")));
    EXPECT_FALSE(IsStorablePath(QStringLiteral("/Music/So\nng.mp3")));
    EXPECT_FALSE(IsStorablePath(QString()));
}
