/*
 * Asks the loaded Firebird client library where its installation lies and fills the given folder
 * from there, then writes the folder's own firebird.conf.
 */
#include "tests/private_engine_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <firebird/Interface.h>

namespace repquib::testing {

QString privateEngineRoot(const QString &folder, const QString &configuration)
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    const QDir installed(QString::fromLocal8Bit(master->getConfigManager()->getRootDirectory()));
    QDir root(folder);
    root.mkpath(QStringLiteral("intl"));
    for (const char *name : {"firebird.msg", "plugins", "plugins.conf", "lib", "UDF"}) {
        const QString entry = QString::fromLatin1(name);
        // Entries this installation lacks are skipped, because QFile::link would create a dangling
        // link for them.
        if (QFileInfo::exists(installed.filePath(entry)))
            QFile::link(installed.filePath(entry), root.filePath(entry));
    }
    // The character sets are looked up in a real folder beside the configuration.
    for (const QFileInfo &file : QDir(installed.filePath(QStringLiteral("intl"))).entryInfoList(QDir::Files))
        QFile::copy(file.canonicalFilePath(), root.filePath(QStringLiteral("intl/") + file.fileName()));
    QFile conf(root.filePath(QStringLiteral("firebird.conf")));
    // Opening with WriteOnly empties an existing file, so a second call on the same folder
    // replaces the configuration, while links and copies already there stay as they are.
    conf.open(QIODevice::WriteOnly);
    conf.write(configuration.toLocal8Bit());
    return root.path();
}

} // namespace repquib::testing
