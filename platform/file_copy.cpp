#include "platform/file_copy.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace repquib {

namespace {

constexpr qint64 kChunk = 1 << 20;

QString fileError(const QString &path, const QFile &file)
{
    return QStringLiteral("%1: %2").arg(path, file.errorString());
}

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

CopyResult copyFileContents(const QString &source, const QString &target, const ChunkCallback &onChunk)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyResult::failure(fileError(source, in));
    if (!QFileInfo(source).isFile())
        return CopyResult::failure(QStringLiteral("%1: não é um arquivo").arg(source));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return CopyResult::failure(fileError(target, out));

    const qint64 expected = in.size();
    qint64 written = 0;
    QByteArray buffer;
    while (true) {
        buffer = in.read(kChunk);
        if (buffer.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                return CopyResult::failure(fileError(source, in));
            break;
        }
        if (out.write(buffer) != buffer.size())
            return CopyResult::failure(fileError(target, out));
        written += buffer.size();
        if (onChunk)
            onChunk();
    }
    if (!out.flush())
        return CopyResult::failure(fileError(target, out));
    if (::fsync(out.handle()) != 0)
        return CopyResult::failure(QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    out.close();
    if (written != expected)
        return CopyResult::failure(
            QStringLiteral("%1: copiados %2 de %3 bytes").arg(target).arg(written).arg(expected));
    return CopyResult::success();
}

bool sameContents(const QString &a, const QString &b, const ChunkCallback &onChunk)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    if (first.size() != second.size())
        return false;
    while (true) {
        const QByteArray x = first.read(kChunk);
        const QByteArray y = second.read(kChunk);
        if (x != y)
            return false;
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
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return CopyResult::failure(
                QStringLiteral("%1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno))));
        if (QFileInfo::exists(to))
            return CopyResult::failure(QStringLiteral("%1: o arquivo já existe").arg(to));
    }
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        return CopyResult::failure(QStringLiteral("%1: %2").arg(to, QString::fromLocal8Bit(error.message().c_str())));
    return CopyResult::success();
}

TemporaryFileGuard::~TemporaryFileGuard()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

CopyResult copyFileSafely(const QString &source, const QString &target, ExistingTarget mode,
                          const ChunkCallback &onChunk)
{
    if (mode == ExistingTarget::Keep && QFileInfo::exists(target))
        return CopyResult::failure(QStringLiteral("%1: o arquivo já existe").arg(target));
    TemporaryFileGuard temporary(target + QStringLiteral(".copiando"));
    CopyResult result = copyFileContents(source, temporary.path(), onChunk);
    if (!result.ok)
        return result;
    if (!sameContents(source, temporary.path(), onChunk))
        return CopyResult::failure(QStringLiteral("%1: a cópia difere do original").arg(target));
    result = moveIntoPlace(temporary.path(), target, mode);
    if (result.ok)
        temporary.release();
    return result;
}

} // namespace repquib
