/*
 * Reads and writes whole files as raw bytes for the tests; a file that cannot be opened reads as
 * empty.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace repquib::testing {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace repquib::testing
