#include "platform/firebird_environment.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace repquib {

void prepareFirebirdEnvironment()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    // The engine's default lock folder belongs to root; other users get a folder of their own.
    if (::geteuid() == 0)
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/repquib-firebird-%1").arg(::geteuid());
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

} // namespace repquib
