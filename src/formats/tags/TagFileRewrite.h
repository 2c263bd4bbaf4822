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
enum class TRewriteFault { CreateCopy, Write, Flush, Rename };
void SetRewriteFaultForTesting(std::optional<TRewriteFault> Fault);
