/*
 * Tests RewriteFileSafely, which replaces a file's content with a prefix, a byte range of its
 * current content and a suffix, and must leave the original untouched whenever any step fails.
 * Each test works in its own temporary folder. Entries lists every file in that folder, so a copy
 * left behind by a rewrite shows up as an extra name. SetRewriteFaultForTesting makes one chosen
 * step fail, and TearDown clears it so that no fault carries over into the next test. The cases
 * cover plain success, a failure at each step, invalid paths and ranges, files that already use
 * the copy's likely names, permissions, symbolic links and write protection.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/tags/TagFileRewrite.h"
#include "support/TestFiles.h"

namespace {

class TagFileRewrite : public ::testing::Test {
protected:
    void TearDown() override { SetRewriteFaultForTesting(std::nullopt); }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    // Hidden and System are included so that a leftover copy with a dot name or an unusual file
    // type is still counted.
    QStringList Entries() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QTemporaryDir Dir;
};

TEST_F(TagFileRewrite, WritesPrefixKeptRangeAndSuffix) {
    const QString song = Path("song.mp3");
    WriteFileBytes(song, "0123456789");
    // The end is exclusive: from "0123456789", the range 2 to 5 keeps "234", so the result is "AB"
    // + "234" + "yz".
    ASSERT_TRUE(RewriteFileSafely(song, "AB", 2, 5, "yz").Ok());
    EXPECT_EQ(ReadFileBytes(song), QByteArray("AB234yz"));
    // An end of -1 means up to the end of the file: from "AB234yz", offset 2 keeps "234yz", with
    // nothing added around it.
    ASSERT_TRUE(RewriteFileSafely(song, "", 2, -1, "").Ok());
    EXPECT_EQ(ReadFileBytes(song), QByteArray("234yz"));
    EXPECT_EQ(Entries(), QStringList{"song.mp3"});
}

TEST_F(TagFileRewrite, EveryFailedStepLeavesTheOriginalAndNoCopy) {
    const QString song = Path("song.mp3");
    // 3 << 20 is 3 MiB.
    const QByteArray original(3 << 20, 'x');  // more than one copy block
    WriteFileBytes(song, original);
    const struct {
        TRewriteFault Fault;
        TRewriteStatus Status;
    } cases[] = {{TRewriteFault::CreateCopy, TRewriteStatus::CannotCreateCopy},
                 {TRewriteFault::Write, TRewriteStatus::WriteFailed},
                 {TRewriteFault::Flush, TRewriteStatus::WriteFailed},
                 {TRewriteFault::Rename, TRewriteStatus::RenameFailed}};
    // Each case makes exactly one step fail. A failed flush reports the same status as a failed
    // write.
    for (const auto& c : cases) {
        SetRewriteFaultForTesting(c.Fault);
        const TRewriteResult r = RewriteFileSafely(song, "new", 0, -1, "end");
        EXPECT_EQ(r.Status, c.Status) << int(c.Fault);
        // The error message has to name the file being rewritten.
        EXPECT_TRUE(r.Message.contains(song)) << r.Message.toStdString();
        EXPECT_EQ(ReadFileBytes(song), original) << int(c.Fault);
        EXPECT_EQ(Entries(), QStringList{"song.mp3"}) << int(c.Fault);
    }
}

TEST_F(TagFileRewrite, RefusesMissingFilesFoldersAndRangesOutsideTheFile) {
    EXPECT_EQ(RewriteFileSafely(Path("missing.mp3"), "x", 0, -1, "").Status, TRewriteStatus::CannotOpen);
    EXPECT_EQ(RewriteFileSafely(Dir.path(), "x", 0, -1, "").Status, TRewriteStatus::CannotOpen);
    const QString song = Path("song.mp3");
    WriteFileBytes(song, "0123");
    // On the 4-byte file, an end of 5 runs past the last byte and a start of 3 lies after an end
    // of 2. Both are rejected with CannotOpen before anything is written.
    EXPECT_EQ(RewriteFileSafely(song, "", 0, 5, "").Status, TRewriteStatus::CannotOpen);
    EXPECT_EQ(RewriteFileSafely(song, "", 3, 2, "").Status, TRewriteStatus::CannotOpen);
    EXPECT_EQ(ReadFileBytes(song), QByteArray("0123"));
}

TEST_F(TagFileRewrite, NeverTouchesAnUnrelatedFileWithTheCopysName) {
    const QString song = Path("song.mp3");
    WriteFileBytes(song, "audio");
    // Files named like a likely copy must survive unchanged. The rewrite has to pick another name
    // for its copy and remove it afterwards, which is why the test expects exactly three entries.
    WriteFileBytes(song + "_tmp", "someone else's file");
    WriteFileBytes(song + "_tmp1", "and another one");
    ASSERT_TRUE(RewriteFileSafely(song, "tag", 0, -1, "").Ok());
    EXPECT_EQ(ReadFileBytes(song), QByteArray("tagaudio"));
    EXPECT_EQ(ReadFileBytes(song + "_tmp"), QByteArray("someone else's file"));
    EXPECT_EQ(ReadFileBytes(song + "_tmp1"), QByteArray("and another one"));
    EXPECT_EQ(Entries().size(), 3);
}

TEST_F(TagFileRewrite, KeepsPermissionsAndRewritesTheTargetOfALink) {
    const QString song = Path("song.mp3");
    WriteFileBytes(song, "audio");
    ASSERT_EQ(::chmod(QFile::encodeName(song).constData(), 0640), 0);
    const QString link = Path("link.mp3");
    ASSERT_TRUE(QFile::link(song, link));
    // Rewriting through a symbolic link changes the target's content and keeps the link as a link.
    // The target's mode of 0640 must stay as it was.
    ASSERT_TRUE(RewriteFileSafely(link, "tag", 0, -1, "").Ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(song), QByteArray("tagaudio"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(song).constData(), &st), 0);
    // The 07777 mask keeps the permission bits together with the setuid, setgid and sticky bits,
    // and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TagFileRewrite, LeavesAWriteProtectedFileAlone) {
    const QString song = Path("song.mp3");
    WriteFileBytes(song, "audio");
    ASSERT_EQ(::chmod(QFile::encodeName(song).constData(), 0444), 0);
    // The super-user bypasses permission checks, so a read-only mode cannot make the open fail
    // here.
    if (::geteuid() == 0) GTEST_SKIP() << "the super-user may write any file";
    EXPECT_EQ(RewriteFileSafely(song, "tag", 0, -1, "").Status, TRewriteStatus::CannotOpen);
    EXPECT_EQ(ReadFileBytes(song), QByteArray("audio"));
}

TEST_F(TagFileRewrite, AnUnwritableFolderLeavesTheOriginal) {
    if (::geteuid() == 0) GTEST_SKIP() << "the super-user may write any folder; the injected fault covers this";
    const QString sub = Path("locked");
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString song = sub + "/song.mp3";
    WriteFileBytes(song, "audio");
    // A folder with mode 0555 cannot receive new entries, so creating the copy beside the song
    // fails.
    ASSERT_EQ(::chmod(QFile::encodeName(sub).constData(), 0555), 0);
    // After this check the folder's write permission is restored, because deleting its entries,
    // including during cleanup of the temporary folder, needs write access to the folder.
    EXPECT_EQ(RewriteFileSafely(song, "tag", 0, -1, "").Status, TRewriteStatus::CannotCreateCopy);
    ::chmod(QFile::encodeName(sub).constData(), 0755);
    EXPECT_EQ(ReadFileBytes(song), QByteArray("audio"));
}

}  // namespace
