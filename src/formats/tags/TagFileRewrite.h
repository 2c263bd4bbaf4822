#pragma once
// File helpers shared by the two tag classes.
//
// A tag is changed by writing a whole new file beside the original and renaming it over the
// original in one step, so that the song exists at every moment either as it was or as it is
// meant to be, never half written and never only in a copy:
// - the new file is created with an exclusive open under the first free name of
//   "<name>_tmp", "<name>_tmp1" ... (an unrelated file of that name is never touched);
// - every write is checked, the final length is compared with the expected one, and the data is
//   flushed to the disk before the rename;
// - the new file gets the original's permission bits (and, where the system allows it, its owner);
// - a symbolic link is followed: the file it points to is rewritten, the link stays a link;
// - on any failure the copy is removed and the original is left byte for byte as it was.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

// A file error of the tag classes: the file could not be read, the copy could not be made or
// written, or it could not take the file's place.
class ETagFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TRewriteStatus {
    Done,
    CannotOpen,        // the file is missing, not a regular file, unreadable or write-protected
    CannotCreateCopy,  // no copy could be created beside the file
    WriteFailed,       // a write, the length check or the flush to disk failed
    RenameFailed,      // the copy could not take the file's name
};

struct TRewriteResult {
    TRewriteStatus Status = TRewriteStatus::Done;
    QString Message;  // the reason, for the user (names the file and the system's error text)
    bool Ok() const { return Status == TRewriteStatus::Done; }
};

// Rewrites FileName as Prefix, then the original's bytes [KeepFrom, KeepTo), then Suffix.
// KeepTo < 0 means the original's end. A range outside the file fails with CannotOpen.
TRewriteResult RewriteFileSafely(const QString& FileName, const QByteArray& Prefix, qint64 KeepFrom,
                                 qint64 KeepTo, const QByteArray& Suffix);

// A whole copy of one file, made beside a target file whose place it takes in one step when
// committed: the way to change a file (or to make a new one from another) through several
// rewrites and still leave it either as it was or as it is meant to be. The copy is made as a
// rewrite makes its copy (exclusive "_tmp" name, checked writes, flushed before the rename). An
// existing target keeps its permission bits (and, where the system allows it, its owner); a new
// one gets the source's bits less the process's umask. A link as target is followed. A copy that
// was not committed is removed by the destructor.
class TFileWorkCopy {
public:
    TFileWorkCopy() = default;
    ~TFileWorkCopy();
    TFileWorkCopy(const TFileWorkCopy&) = delete;
    TFileWorkCopy& operator=(const TFileWorkCopy&) = delete;

    // Copies Source beside Target. Fails with CannotOpen when Source cannot be read, or Target
    // is no regular file, is write-protected or lies in a folder that does not exist.
    TRewriteResult Create(const QString& Source, const QString& Target);
    // The copy, to be changed like any file (empty before Create succeeded).
    QString Path() const;
    // Puts the copy in Target's place. On failure the copy is removed and Target left as it was.
    TRewriteResult Commit();

private:
    void Discard();
    QByteArray FCopy;    // the copy's path, while it exists
    QByteArray FTarget;  // the resolved target
    QString FTargetName;  // the target as named by the caller, for messages
};

// True when A and B name the same file: both exist and are one file (links followed, a hard link
// or another spelling included), or neither exists and their absolute paths are equal. File
// names that differ only in letter case are different files where the file system says so.
bool IsSameFile(const QString& A, const QString& B);

// Reads Length bytes at Offset of an open file descriptor, retrying short reads. False on an
// error or when the file ends first.
bool ReadExactly(int Fd, qint64 Offset, char* Buffer, qint64 Length);

// An open file for reading, closed by the destructor.
class TReadOnlyFile {
public:
    explicit TReadOnlyFile(const QString& FileName);
    ~TReadOnlyFile();
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    bool IsOpen() const { return FFd >= 0; }
    // The system's error number of a failed open.
    int Error() const { return FError; }
    qint64 Size() const { return FSize; }
    // Length bytes at Offset; nullopt on a read error or when the file ends first.
    std::optional<QByteArray> Read(qint64 Offset, qint64 Length) const;

private:
    int FFd = -1;
    int FError = 0;
    qint64 FSize = 0;
};

// Tests only: makes one step of every following rewrite fail as if the system refused it, until
// it is reset with std::nullopt.
// Commit fails only the step that puts a work copy in its target's place.
enum class TRewriteFault { CreateCopy, Write, Flush, Rename, Commit };
void SetRewriteFaultForTesting(std::optional<TRewriteFault> Fault);
