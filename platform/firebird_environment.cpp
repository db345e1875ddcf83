/*
 * Points the in-process Firebird engine at a lock folder that belongs to this user alone. A path
 * is chosen first, then created or checked, and only a folder that passed is exported in
 * FIREBIRD_LOCK. A refusal comes back as a message for the user and leaves the variable unset.
 */
#include "platform/firebird_environment.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace repquib {

namespace {

QString refusal(const QString &path, const QString &why)
{
    return QStringLiteral("A pasta de travas do banco de dados não pode ser usada: %1 (%2)").arg(path, why);
}

QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString engineLockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QStringLiteral("repquib-firebird"));
    // The user id keeps two accounts apart in the shared temporary folder: user 1000 gets
    // repquib-firebird-1000.
    return QDir::tempPath() + QStringLiteral("/repquib-firebird-%1").arg(::geteuid());
}

} // namespace

QString preparePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A folder that already exists is the usual case after the first run, so EEXIST goes on to the
    // checks below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return refusal(path, systemText());
    // Opened without following a link, so that what is checked is what is used.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link or a plain file at the path can show up as either of these codes, so both give
        // the same reason.
        if (errno == ELOOP || errno == ENOTDIR)
            return refusal(path, QStringLiteral("não é uma pasta"));
        return refusal(path, systemText());
    }
    // Each check falls through to the one close below; an early return here would leak the
    // descriptor. The owner is tested before the mode. Mode 0755 leaves 055 under the mask 077 and
    // is tightened to 0700, while 0700 leaves 0 and is not touched.
    QString problem;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        problem = refusal(path, systemText());
    else if (!S_ISDIR(info.st_mode))
        problem = refusal(path, QStringLiteral("não é uma pasta"));
    else if (info.st_uid != ::geteuid())
        problem = refusal(path, QStringLiteral("pertence a outro usuário"));
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        problem = refusal(path, systemText());
    ::close(fd);
    return problem;
}

QString prepareFirebirdEnvironment()
{
    // A folder configured from outside wins and is not checked here.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return {};
    // The engine's default lock folder belongs to root.
    if (::geteuid() == 0)
        return {};
    const QString folder = engineLockFolder();
    if (QString problem = preparePrivateFolder(folder); !problem.isEmpty())
        return problem;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return {};
}

} // namespace repquib
