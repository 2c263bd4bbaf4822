/*
 * Replaces files by writing a complete new file beside them and renaming it over them, and reads
 * files through raw descriptors, retrying short reads and writes. RewriteFileSafely does
 * everything in one call: it resolves the target, creates the copy with CreateCopy, fills it with
 * WriteAll and CopyRange, checks its length, flushes it, renames it and then flushes the folder
 * with SyncFolderOf. TFileWorkCopy splits the same steps in two: Create must succeed before the
 * caller edits the file at Path() and calls Commit. Every step that tests can force to fail asks
 * Faulty, which reads the single RewriteFault shared by all calls.
 */
#include "formats/tags/TagFileRewrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty in normal use. While it holds a step, Faulty makes that step fail in every rewrite and
// work copy until it is reset.
std::optional<TRewriteFault> RewriteFault;

// True when Step is the forced fault. errno is set to EIO so that callers which report errno show
// a real error text, not a stale or zero one.
bool Faulty(TRewriteFault Step) {
    if (RewriteFault == Step) {
        errno = EIO;
        return true;
    }
    return false;
}

QString SystemError(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

TRewriteResult Failure(TRewriteStatus Status, const QString& What, const QString& FileName, int Error) {
    return {Status, QStringLiteral("%1 \"%2\": %3").arg(What, FileName, SystemError(Error))};
}

bool WriteAll(int Fd, const char* Data, qint64 Length) {
    while (Length > 0) {
        if (Faulty(TRewriteFault::Write)) return false;
        // Each call asks for at most 1 GiB (1 << 30), so a 3 GiB buffer takes at least three
        // calls. A short write just loops for the rest.
        const ssize_t n = ::write(Fd, Data, size_t(std::min<qint64>(Length, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write of zero bytes would loop forever, so it is reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        Data += n;
        Length -= n;
    }
    return true;
}

// Copies Length bytes from Source at Offset to the current end of Target.
bool CopyRange(int Source, qint64 Offset, qint64 Length, int Target) {
#ifdef __linux__
    // The kernel copies without a round trip through our memory (and may share the blocks on
    // file systems that can). Any refusal falls back to the plain loop below for the rest.
    while (Length > 0 && !RewriteFault) {
        // The kernel path is skipped whenever any fault is set, so forced write faults reach
        // WriteAll. copy_file_range reads at its own copy of the offset and, with a null output
        // offset, appends at the target's current position, just after what WriteAll already
        // wrote. Offset is advanced by hand for the next round and for the fallback.
        off_t in = off_t(Offset);
        const ssize_t n = ::copy_file_range(Source, &in, Target, nullptr, size_t(std::min<qint64>(Length, 1 << 30)), 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes or any error other than EINTR ends the kernel path. Whatever is left goes
        // through the loop below, starting from the advanced Offset.
        if (n <= 0) break;
        Offset += n;
        Length -= n;
    }
#endif
    constexpr qint64 Block = 1 << 20;
    // Grown once to at most 1 MiB and then reused. A 2.5 MiB range is copied in chunks of 1, 1 and
    // 0.5 MiB.
    QByteArray buffer;
    while (Length > 0) {
        const qint64 chunk = std::min(Length, Block);
        if (buffer.size() < chunk) buffer.resize(chunk);
        if (!ReadExactly(Source, Offset, buffer.data(), chunk)) return false;
        if (!WriteAll(Target, buffer.constData(), chunk)) return false;
        Offset += chunk;
        Length -= chunk;
    }
    return true;
}

// Creates the copy beside Target under the first free "_tmp" name. Returns the descriptor and
// sets CopyName, or -1 with errno set.
int CreateCopy(const QByteArray& Target, QByteArray& CopyName) {
    if (Faulty(TRewriteFault::CreateCopy)) return -1;
    // Tries _tmp, then _tmp1 up to _tmp9. O_EXCL makes the open fail with EEXIST on a name that
    // exists instead of opening it. Mode 0600 keeps the half-written copy private until its
    // permissions are set.
    for (int i = 0; i < 10; ++i) {
        CopyName = Target + "_tmp" + (i == 0 ? QByteArray() : QByteArray::number(i));
        const int fd = ::open(CopyName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        // Any other error ends the search at once. A name too long for the system makes every
        // longer suffix too long as well, so the loop stops.
        if (errno != EEXIST && errno != ENAMETOOLONG) return -1;
        if (errno == ENAMETOOLONG) break;
    }
    // Names too long or all taken: a short unique name in the same folder.
    const int slash = Target.lastIndexOf('/');
    // The short name stays in the target's folder because rename only moves a file within one file
    // system.
    QByteArray pattern = (slash >= 0 ? Target.left(slash + 1) : QByteArray()) + ".cantiro-tmp-XXXXXX";
    // mkstemp opens without close-on-exec, so that flag is added right after.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    CopyName = pattern;
    return fd;
}

void SyncFolderOf(const QByteArray& Path) {
    const int slash = Path.lastIndexOf('/');
    // /music/a.mp3 gives /music, /a.mp3 gives /, and a bare a.mp3 gives the current folder.
    const QByteArray folder = slash > 0 ? Path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    // Flushing the folder makes the renamed entry itself durable, not only the file's data.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename has happened; a folder that cannot be flushed changes nothing now
    ::close(fd);
}

}  // namespace

bool IsSameFile(const QString& A, const QString& B) {
    if (A.isEmpty() || B.isEmpty()) return false;
    struct stat a {}, b {};
    const bool aExists = ::stat(QFile::encodeName(A).constData(), &a) == 0;
    const bool bExists = ::stat(QFile::encodeName(B).constData(), &b) == 0;
    // When both exist, the same device and inode mean one file. This covers links, hard links and
    // other spellings of a path.
    if (aExists && bExists) return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (aExists || bExists) return false;
    // When neither exists, only the spelled paths can be compared. They are made absolute, but no
    // link is resolved.
    return QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

void SetRewriteFaultForTesting(std::optional<TRewriteFault> Fault) { RewriteFault = Fault; }

bool ReadExactly(int Fd, qint64 Offset, char* Buffer, qint64 Length) {
    while (Length > 0) {
        // pread leaves the descriptor's position alone, so one descriptor can serve reads at any
        // offsets. Each call asks for at most 1 GiB.
        const ssize_t n = ::pread(Fd, Buffer, size_t(std::min<qint64>(Length, 1 << 30)), off_t(Offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // If the file ends before Length bytes, the result is false and errno is not set. This is
        // why callers clear errno first and fall back to EIO.
        if (n == 0) return false;
        Buffer += n;
        Offset += n;
        Length -= n;
    }
    return true;
}

TReadOnlyFile::TReadOnlyFile(const QString& FileName) {
    if (FileName.isEmpty()) {
        FError = ENOENT;
        return;
    }
    FFd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0) {
        FError = errno;
        return;
    }
    struct stat st {};
    // Only regular files are accepted. A folder or device is closed again, and IsOpen stays false.
    if (::fstat(FFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        FError = S_ISREG(st.st_mode) ? errno : EISDIR;
        ::close(FFd);
        FFd = -1;
        return;
    }
    // The size is taken once, at open. Read checks its ranges against this value, not against the
    // file's current length.
    FSize = st.st_size;
}

TReadOnlyFile::~TReadOnlyFile() {
    if (FFd >= 0) ::close(FFd);
}

std::optional<QByteArray> TReadOnlyFile::Read(qint64 Offset, qint64 Length) const {
    // The test is written as Length > FSize - Offset so that no sum can overflow. With FSize 100,
    // Offset 90 and Length 20, 20 > 10 refuses the read, while Offset 100 with Length 0 yields an
    // empty array.
    if (FFd < 0 || Offset < 0 || Length < 0 || Offset > FSize || Length > FSize - Offset) return std::nullopt;
    QByteArray bytes(Length, Qt::Uninitialized);
    if (!ReadExactly(FFd, Offset, bytes.data(), Length)) return std::nullopt;
    return bytes;
}

TRewriteResult RewriteFileSafely(const QString& FileName, const QByteArray& Prefix, qint64 KeepFrom,
                                 qint64 KeepTo, const QByteArray& Suffix) {
    // The file that a link points to is the one to replace; the link itself stays.
    char resolved[PATH_MAX];
    // realpath follows every link, so the copy is made beside the real file and the rename
    // replaces that file, not the link.
    if (FileName.isEmpty() || !::realpath(QFile::encodeName(FileName).constData(), resolved))
        return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot open"), FileName, errno ? errno : ENOENT);
    const QByteArray target(resolved);

    const int source = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot open"), FileName, errno);
    struct stat st {};
    if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno ? errno : EINVAL;
        ::close(source);
        return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot open"), FileName, S_ISREG(st.st_mode) ? error : EINVAL);
    }
    // A write-protected file stays as it is, although a rename could replace it.
    if (::access(target.constData(), W_OK) != 0) {
        const int error = errno;
        ::close(source);
        return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot write"), FileName, error);
    }
    // With a 1000-byte file, KeepFrom 10 and KeepTo -1, KeepTo becomes 1000 and bytes 10 to 999
    // (990 bytes) are kept.
    if (KeepTo < 0) KeepTo = st.st_size;
    // A range beyond the file would make CopyRange read past its end, so it fails before any copy
    // exists.
    if (KeepFrom < 0 || KeepFrom > KeepTo || KeepTo > st.st_size) {
        ::close(source);
        return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Unexpected size of"), FileName, EINVAL);
    }

    QByteArray copyName;
    const int copy = CreateCopy(target, copyName);
    if (copy < 0) {
        const int error = errno;
        ::close(source);
        return Failure(TRewriteStatus::CannotCreateCopy, QStringLiteral("Cannot create a copy of"), FileName, error);
    }
    // Every failure after the copy exists goes through here. The copy's descriptor is closed and
    // its name removed, so no _tmp file remains and the original is never touched.
    auto abandon = [&](TRewriteStatus Status, const QString& What, int Error) {
        ::close(copy);
        ::unlink(copyName.constData());
        ::close(source);
        return Failure(Status, What, FileName, Error);
    };

    // Keep who may read and write the song. Another owner can only be kept by a privileged user.
    if (::fchown(copy, st.st_uid, st.st_gid) != 0) (void)::fchown(copy, uid_t(-1), st.st_gid);
    // The owner change above may fail for an unprivileged user; then only the group is tried, and
    // any failure is ignored. A failed fchmod, by contrast, abandons the copy, because the new
    // file would otherwise keep mode 0600.
    if (::fchmod(copy, st.st_mode & 07777) != 0)
        return abandon(TRewriteStatus::CannotCreateCopy, QStringLiteral("Cannot set the permissions of the copy of"), errno);

    // Cleared so that a failure that sets no errno, such as ReadExactly meeting the file's end, is
    // reported as EIO and not as an old error.
    errno = 0;
    // For example, a 200-byte Prefix, bytes 10 to 1000 kept and a 128-byte Suffix must yield 200 +
    // 990 + 128 = 1318 bytes.
    const qint64 expected = Prefix.size() + (KeepTo - KeepFrom) + Suffix.size();
    if (!WriteAll(copy, Prefix.constData(), Prefix.size()) || !CopyRange(source, KeepFrom, KeepTo - KeepFrom, copy) ||
        !WriteAll(copy, Suffix.constData(), Suffix.size()))
        return abandon(TRewriteStatus::WriteFailed, QStringLiteral("Cannot write the copy of"), errno ? errno : EIO);
    struct stat written {};
    // The length is checked on the written file itself, so a copy that came out short or long
    // never takes the original's place.
    if (::fstat(copy, &written) != 0 || written.st_size != expected)
        return abandon(TRewriteStatus::WriteFailed, QStringLiteral("Incomplete copy of"), errno ? errno : EIO);
    // The data must reach the disk before the rename publishes it. Otherwise a crash could leave
    // the new name over an empty or partial file.
    if (Faulty(TRewriteFault::Flush) || ::fsync(copy) != 0)
        return abandon(TRewriteStatus::WriteFailed, QStringLiteral("Cannot flush the copy of"), errno);
    // A close can still report a deferred write error. The copy is then removed by hand, because
    // abandon would close it a second time.
    const int closeResult = ::close(copy);
    if (closeResult != 0) {
        const int error = errno;
        ::unlink(copyName.constData());
        ::close(source);
        return Failure(TRewriteStatus::WriteFailed, QStringLiteral("Cannot write the copy of"), FileName, error);
    }
    ::close(source);
    // rename replaces the target in one step. If it fails, the original is still in place and only
    // the copy is removed.
    if (Faulty(TRewriteFault::Rename) || ::rename(copyName.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(copyName.constData());
        return Failure(TRewriteStatus::RenameFailed, QStringLiteral("Cannot replace"), FileName, error);
    }
    // A successful result is Done with an empty message.
    SyncFolderOf(target);
    return {};
}

// --- work copies --------------------------------------------------------------------------

TFileWorkCopy::~TFileWorkCopy() { Discard(); }

void TFileWorkCopy::Discard() {
    if (!FCopy.isEmpty()) ::unlink(FCopy.constData());
    FCopy.clear();
}

QString TFileWorkCopy::Path() const { return FCopy.isEmpty() ? QString() : QFile::decodeName(FCopy); }

TRewriteResult TFileWorkCopy::Create(const QString& Source, const QString& Target) {
    // A second Create removes the copy made by the first before doing anything else.
    Discard();
    FTargetName = Target;
    if (Target.isEmpty()) return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot write"), Target, ENOENT);

    // The target: an existing file (the one a link points to), or a new name in an existing folder.
    const QByteArray named = QFile::encodeName(Target);
    char resolved[PATH_MAX];
    bool exists = false;
    struct stat targetStat {};
    // An existing target is resolved through its links and must be a writable regular file.
    if (::realpath(named.constData(), resolved)) {
        exists = true;
        FTarget = resolved;
        if (::stat(resolved, &targetStat) != 0 || !S_ISREG(targetStat.st_mode))
            return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot write"), Target, EISDIR);
        if (::access(resolved, W_OK) != 0)
            return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot write"), Target, errno);
    } else {
        // Only a missing target may be created. Its folder must exist and is resolved, while the
        // last part of the name is kept as given.
        if (errno != ENOENT) return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot write"), Target, errno);
        const int slash = named.lastIndexOf('/');
        const QByteArray folder = slash > 0 ? named.left(slash) : QByteArray(slash == 0 ? "/" : ".");
        const QByteArray name = named.mid(slash + 1);
        if (name.isEmpty() || !::realpath(folder.constData(), resolved))
            return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot write"), Target, name.isEmpty() ? EISDIR : errno);
        // The root needs no extra slash: folder / and name x give /x, while folder /music gives
        // /music/x.
        FTarget = QByteArray(resolved) + (QByteArray(resolved) == "/" ? "" : "/") + name;
    }

    const int source = Source.isEmpty() ? -1 : ::open(QFile::encodeName(Source).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot open"), Source, Source.isEmpty() ? ENOENT : errno);
    struct stat sourceStat {};
    if (::fstat(source, &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode)) {
        ::close(source);
        return Failure(TRewriteStatus::CannotOpen, QStringLiteral("Cannot open"), Source, EINVAL);
    }

    QByteArray copyName;
    const int copy = CreateCopy(FTarget, copyName);
    if (copy < 0) {
        const int error = errno;
        ::close(source);
        return Failure(TRewriteStatus::CannotCreateCopy, QStringLiteral("Cannot create a copy beside"), Target, error);
    }
    auto abandon = [&](TRewriteStatus Status, const QString& What, int Error) {
        ::close(copy);
        ::unlink(copyName.constData());
        ::close(source);
        return Failure(Status, What, Target, Error);
    };

    // An existing target passes its permission bits and owner to the copy that will replace it. A
    // new file takes the source's permission bits less the umask.
    mode_t mode = 0;
    if (exists) {
        if (::fchown(copy, targetStat.st_uid, targetStat.st_gid) != 0) (void)::fchown(copy, uid_t(-1), targetStat.st_gid);
        mode = targetStat.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once. With umask
        // 022 and a source of mode 0666, the copy gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = sourceStat.st_mode & 0777 & ~mask;
    }
    if (::fchmod(copy, mode) != 0)
        return abandon(TRewriteStatus::CannotCreateCopy, QStringLiteral("Cannot set the permissions of the copy beside"), errno);

    errno = 0;
    // The whole source is copied from offset 0. Unlike RewriteFileSafely, nothing is flushed here,
    // because Commit flushes whatever the copy holds by then.
    if (!CopyRange(source, 0, sourceStat.st_size, copy))
        return abandon(TRewriteStatus::WriteFailed, QStringLiteral("Cannot write the copy beside"), errno ? errno : EIO);
    struct stat written {};
    if (::fstat(copy, &written) != 0 || written.st_size != sourceStat.st_size)
        return abandon(TRewriteStatus::WriteFailed, QStringLiteral("Incomplete copy beside"), errno ? errno : EIO);
    ::close(source);
    if (::close(copy) != 0) {
        const int error = errno;
        ::unlink(copyName.constData());
        return Failure(TRewriteStatus::WriteFailed, QStringLiteral("Cannot write the copy beside"), Target, error);
    }
    // FCopy is set only now, so the destructor and Discard only ever remove a complete copy. Each
    // failure above removed its own partial copy.
    FCopy = copyName;
    return {};
}

TRewriteResult TFileWorkCopy::Commit() {
    if (FCopy.isEmpty()) return Failure(TRewriteStatus::CannotOpen, QStringLiteral("No copy to replace"), FTargetName, ENOENT);
    // The copy may have been rewritten since it was made; what the rename publishes must be on
    // the disk first.
    const int fd = ::open(FCopy.constData(), O_RDONLY | O_CLOEXEC);
    // The copy is reopened read-only just to fsync it, because the descriptor it was written
    // through is not kept.
    if (fd < 0 || Faulty(TRewriteFault::Flush) || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        Discard();
        return Failure(TRewriteStatus::WriteFailed, QStringLiteral("Cannot flush the copy beside"), FTargetName, error);
    }
    ::close(fd);
    // On a failed rename the target is left as it was and the copy is removed, so the object goes
    // back to having no copy.
    if (Faulty(TRewriteFault::Commit) || ::rename(FCopy.constData(), FTarget.constData()) != 0) {
        const int error = errno;
        Discard();
        return Failure(TRewriteStatus::RenameFailed, QStringLiteral("Cannot replace"), FTargetName, error);
    }
    // Cleared so that the destructor does not unlink the copy's old name, which no longer belongs
    // to this copy.
    FCopy.clear();
    SyncFolderOf(FTarget);
    return {};
}
