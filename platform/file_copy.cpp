/*
 * Copies, compares, writes and moves files with direct system calls, so that each failure reaches
 * the user with the system's reason. The whole-file operations build on the smaller ones: they
 * fill a temporary file beside the target, flush it, and rename it over the final name only when
 * that succeeded. A guard removes the temporary file on every failed path, and is released once
 * the move has worked. Long copies and comparisons run the caller's callback after each chunk.
 */
#include "platform/file_copy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace repquib {

namespace {

// One MiB. A file of 2.5 MiB normally takes three reads that bring data, each followed by the
// callback, and a fourth that finds the end.
constexpr qint64 kChunk = 1 << 20;

// An open file descriptor, closed when this goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two owners of one descriptor would close it twice, and the second close could hit a file
    // opened since under the same number.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false when the system reports an error (a delayed write that failed).
    bool close()
    {
        const int fd = m_fd;
        // Forgotten before the close, even if that fails, so that the destructor does not close
        // the number again.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The code is passed by value: callers read errno before their descriptors are closed on return,
// which could change it.
CopyResult failureOf(const QString &path, int code)
{
    return CopyResult::failure(QStringLiteral("%1: %2").arg(path, systemErrorText(code)));
}

// Writes all of the buffer, however many calls it takes; false with errno set otherwise.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        // A signal that interrupts the call before any byte was written is no failure, so the same
        // bytes are tried again.
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // No progress and no error would loop forever; errno is set here because callers build
        // their message from it.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        // A call may take only part of the buffer: after 300 of 1000 bytes the next one starts at
        // byte 300 with 700 left.
        data += written;
        size -= written;
    }
    return true;
}

// Returns what one read brought, which may be less than asked for; 0 is the end of the file and a
// negative value an error with errno set.
qint64 readSome(int fd, char *data, qint64 size)
{
    while (true) {
        const ssize_t got = ::read(fd, data, static_cast<size_t>(size));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

} // namespace

QString systemErrorText(int code)
{
    const QString text = QString::fromLocal8Bit(std::strerror(code));
    // EDQUOT is the user's quota running out, which calls for the same remedy as a full disk.
    if (code == ENOSPC || code == EDQUOT)
        return QStringLiteral("disco cheio, não há espaço para gravar (%1)").arg(text);
    return text;
}

CopyResult copyFileContents(const QString &source, const QString &target, const ChunkCallback &onChunk,
                            CopyPermissions permissions)
{
    const QByteArray sourceName = QFile::encodeName(source);
    const QByteArray targetName = QFile::encodeName(target);
    Descriptor in(::open(sourceName.constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return failureOf(source, errno);
    struct stat sourceInfo {};
    if (::fstat(in.get(), &sourceInfo) != 0)
        return failureOf(source, errno);
    // Folders, pipes and devices are turned away here, before the target is opened and emptied.
    if (!S_ISREG(sourceInfo.st_mode))
        return CopyResult::failure(QStringLiteral("%1: não é um arquivo").arg(source));

    // Database files hold customer data and password hashes: nobody else may read the copy
    // while it is written; it gets the source's permissions once it is whole, if asked.
    Descriptor out(::open(targetName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!out.valid())
        return failureOf(target, errno);
    struct stat targetInfo {};
    if (::fstat(out.get(), &targetInfo) != 0)
        return failureOf(target, errno);
    const bool regular = S_ISREG(targetInfo.st_mode);
    // The mode given to open() counts only for a file it creates; one that already existed keeps
    // its old rights until this call. A target that is no regular file, such as a device, keeps
    // its own.
    if (regular && (targetInfo.st_mode & 07777) != 0600 && ::fchmod(out.get(), 0600) != 0)
        return failureOf(target, errno);

    // The size as it was before copying: a source that grows or shrinks meanwhile fails the
    // comparison at the end.
    const qint64 expected = sourceInfo.st_size;
    qint64 written = 0;
    std::vector<char> buffer(static_cast<std::size_t>(kChunk));
    while (true) {
        const qint64 got = readSome(in.get(), buffer.data(), kChunk);
        if (got < 0)
            return failureOf(source, errno);
        if (got == 0)
            break;
        if (!writeAll(out.get(), buffer.data(), got))
            return failureOf(target, errno);
        written += got;
        if (onChunk)
            onChunk();
    }
    if (::fsync(out.get()) != 0)
        return failureOf(target, errno);
    // The mask passes on the read, write and execute rights only, not the set-user-ID,
    // set-group-ID or sticky bits. With OwnerOnly the file stays at 0600.
    if (regular && permissions == CopyPermissions::Source && ::fchmod(out.get(), sourceInfo.st_mode & 0777) != 0)
        return failureOf(target, errno);
    // Closed by hand because the destructor would drop an error reported only now.
    if (!out.close())
        return failureOf(target, errno);
    if (written != expected)
        return CopyResult::failure(
            QStringLiteral("%1: copiados %2 de %3 bytes").arg(target).arg(written).arg(expected));
    return CopyResult::success();
}

CopyResult syncFile(const QString &path)
{
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid() || ::fsync(file.get()) != 0)
        return failureOf(path, errno);
    return CopyResult::success();
}

CopyResult syncFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return failureOf(folder, errno);
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS)
        return failureOf(folder, errno);
    return CopyResult::success();
}

bool sameContents(const QString &a, const QString &b, const ChunkCallback &onChunk)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    // Comparing sizes first spares reading two long files that cannot be equal.
    if (first.size() != second.size())
        return false;
    while (true) {
        const QByteArray x = first.read(kChunk);
        const QByteArray y = second.read(kChunk);
        if (x != y)
            return false;
        // An empty read means either the end or an error, so both files are asked which it was
        // before they are called equal.
        if (x.isEmpty())
            return first.error() == QFileDevice::NoError && second.error() == QFileDevice::NoError;
        if (onChunk)
            onChunk();
    }
}

CopyResult moveIntoPlace(const QString &from, const QString &to, ExistingTarget mode)
{
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    if (mode == ExistingTarget::Keep) {
        // The move itself refuses a taken name, so no existing file can be lost. File systems
        // without that option get a check just before the move.
        if (::renameat2(AT_FDCWD, fromName.constData(), AT_FDCWD, toName.constData(), RENAME_NOREPLACE) == 0)
            return CopyResult::success();
        // These three say that the kernel or file system lacks the option; anything else, such as
        // EEXIST for a taken name, is a real refusal.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return failureOf(to, errno);
        if (QFileInfo::exists(to))
            return CopyResult::failure(QStringLiteral("%1: o arquivo já existe").arg(to));
    }
    // A rename works only within one file system, which is why temporary files are made beside
    // their targets.
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        return failureOf(to, error.value());
    return CopyResult::success();
}

CopyResult copyPermissions(const QString &model, const QString &path)
{
    struct stat modelInfo {};
    if (::stat(QFile::encodeName(model).constData(), &modelInfo) != 0)
        return failureOf(model, errno);
    if (::chmod(QFile::encodeName(path).constData(), modelInfo.st_mode & 0777) != 0)
        return failureOf(path, errno);
    return CopyResult::success();
}

TemporaryFileGuard::~TemporaryFileGuard()
{
    // The path is empty after release(), and then nothing is removed.
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

CopyResult writeFileContents(const QString &path, const QByteArray &bytes)
{
    Descriptor out(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.valid())
        return failureOf(path, errno);
    if (!writeAll(out.get(), bytes.constData(), bytes.size()) || ::fsync(out.get()) != 0)
        return failureOf(path, errno);
    if (!out.close())
        return failureOf(path, errno);
    return CopyResult::success();
}

CopyResult writeFileSafely(const QString &path, const QByteArray &bytes)
{
    // The guard exists before the first byte is written, so a write that fails halfway leaves no
    // partial file behind.
    TemporaryFileGuard temporary(path + QStringLiteral(".gravando"));
    CopyResult result = writeFileContents(temporary.path(), bytes);
    if (!result.ok)
        return result;
    result = moveIntoPlace(temporary.path(), path, ExistingTarget::Replace);
    if (result.ok)
        temporary.release();
    return result;
}

QString temporaryCopyName(const QString &target)
{
    return target + QStringLiteral(".copiando");
}

CopyResult copyFileSafely(const QString &source, const QString &target, ExistingTarget mode,
                          const ChunkCallback &onChunk)
{
    // Spares a long copy that could not be kept; moveIntoPlace() checks again, since the name may
    // be taken meanwhile.
    if (mode == ExistingTarget::Keep && QFileInfo::exists(target))
        return CopyResult::failure(QStringLiteral("%1: o arquivo já existe").arg(target));
    TemporaryFileGuard temporary(temporaryCopyName(target));
    CopyResult result = copyFileContents(source, temporary.path(), onChunk);
    if (!result.ok)
        return result;
    // Reads both files again from the start, so the callback runs about twice as often as for the
    // copy alone.
    if (!sameContents(source, temporary.path(), onChunk))
        return CopyResult::failure(QStringLiteral("%1: a cópia difere do original").arg(target));
    result = moveIntoPlace(temporary.path(), target, mode);
    if (result.ok)
        temporary.release();
    return result;
}

} // namespace repquib
