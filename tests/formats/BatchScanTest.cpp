/*
 * Tests the MP3 search and its summary text. FindMp3FilesBreadthFirst returns paths under the
 * start folder for files ending in .mp3 in any letter case, level by level, without entering
 * linked folders. BatchSummaryText builds the closing message in English or German from the cancel
 * flag and the counts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formats/BatchScan.h"
#include "support/TestFiles.h"

TEST(BatchScan, FindsMp3FilesInAnyCaseBreadthFirstWithoutFollowingFolderLinks) {
    QTemporaryDir root;
    // Creates any missing folders for the file first, then writes one byte into it.
    const auto file = [&](const QString& rel) {
        QDir().mkpath(QFileInfo(root.filePath(rel)).path());
        WriteFileBytes(root.filePath(rel), "x");
    };
    file("a.mp3");
    file("b.MP3");
    file("c.mp3.bak");
    file("notes.txt");
    file("sub/d.Mp3");
    file("sub/deeper/e.mp3");
    file("sub2/f.mp3");
    file("outside/g.mp3");
    // sub/link points at outside, so g.mp3 must be found once, through its real folder only.
    ASSERT_TRUE(QFile::link(root.filePath("outside"), root.filePath("sub/link")));
    const QStringList found = FindMp3FilesBreadthFirst(root.path());
    QStringList relative;
    for (const QString& f : found) relative.append(QDir(root.path()).relativeFilePath(f));

    // The start folder's own files come first, then the first level, then the second.
    ASSERT_EQ(relative.size(), 6) << relative.join(' ').toStdString();
    // The order within one level is not fixed, so the two top-level files are sorted before
    // comparing.
    QStringList firstTwo = relative.mid(0, 2);
    firstTwo.sort();
    EXPECT_EQ(firstTwo, (QStringList{"a.mp3", "b.MP3"}));
    EXPECT_TRUE(relative.contains("sub/d.Mp3"));
    EXPECT_TRUE(relative.contains("outside/g.mp3"));
    EXPECT_FALSE(relative.contains("sub/link/g.mp3")) << "a linked folder is not entered";
    // The only second-level file must come after every first-level file.
    EXPECT_EQ(relative.last(), QStringLiteral("sub/deeper/e.mp3"));
    EXPECT_FALSE(relative.contains("c.mp3.bak"));
    EXPECT_TRUE(found.first().startsWith(root.path() + '/'));
}

TEST(BatchScan, AMissingFolderGivesNothing) {
    EXPECT_TRUE(FindMp3FilesBreadthFirst(QStringLiteral("/no/such/folder/anywhere")).isEmpty());
}

// Cancelling overrides any counts, and zero files found gives the "no files" text. Otherwise the
// text depends on whether any file failed, and its two lines are joined by CR LF.
TEST(BatchScan, SummaryTexts) {
    const struct {
        bool cancelled;
        int found, failed;
        bool german;
        const char* text;
    } cases[] = {
        {true, 5, 1, false, "Operation cancelled!"},
        {false, 0, 0, true, "Keine MP3-Dateien gefunden!"},
        {false, 3, 1, false, "Operation terminated!\r\n1 out of 3 files were NOT processed!"},
        {false, 3, 1, true, "Vorgang abgeschloßen!\r\n1 Dateien aus 3 wurden NICHT bearbeitet!"},
        {false, 4, 0, false, "Operation terminated successfully!\r\n4 files processed!"},
        {false, 4, 0, true, "Vorgang erfolgreich abgeschloßen!\r\n4 Dateien wurden bearbeitet!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchSummaryText(c.cancelled, c.found, c.failed, c.german), QString::fromUtf8(c.text));
}
