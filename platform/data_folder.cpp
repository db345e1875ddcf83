/*
 * Finds the folder that holds the installation's files and maps Windows drive paths to places
 * below it.
 */
#include "platform/data_folder.h"

#include <QDir>
#include <QRegularExpression>

namespace repquib {

QString dataHome()
{
    const QString configured = qEnvironmentVariable("REPQUIB_HOME");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/RepQuib");
}

QString mapFixedPath(const QString &windowsPath)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:\\\\"));
    const QRegularExpressionMatch match = drive.match(windowsPath);
    if (!match.hasMatch())
        return windowsPath;
    // The match covers three characters, so "C:\Email\x" becomes "Email/x" below the data folder.
    // The drive letter is lost: the same path on D: maps to the same file.
    QString rest = windowsPath.mid(match.capturedLength());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return dataHome() + QLatin1Char('/') + rest;
}

} // namespace repquib
