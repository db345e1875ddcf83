#include "backup/database_file_check.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/statement.h"

#include <QFile>

#include <cstring>

namespace repquib {

namespace {

constexpr qint64 kHeaderPageBytes = 64;
constexpr int kPageSizeOffset = 16;

// A name from the file's own catalogue, quoted so that it cannot change the statement.
QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A database file is a whole number of pages of the size its header gives.
CopyResult checkLength(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CopyResult::failure(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray header = file.read(kHeaderPageBytes);
    quint16 pageSize = 0;
    if (header.size() == kHeaderPageBytes)
        std::memcpy(&pageSize, header.constData() + kPageSizeOffset, sizeof pageSize);
    if (pageSize < 1024 || (pageSize & (pageSize - 1)) != 0)
        return CopyResult::failure(QStringLiteral("%1: não é um banco de dados Firebird").arg(path));
    if (file.size() < 2 * qint64(pageSize) || file.size() % pageSize != 0)
        return CopyResult::failure(QStringLiteral("%1: arquivo incompleto (%2 bytes, não é um número inteiro de "
                                                  "páginas de %3 bytes)")
                                       .arg(path)
                                       .arg(file.size())
                                       .arg(pageSize));
    return CopyResult::success();
}

CopyResult readWithEngine(const QString &path, const QString &knownTable)
{
    FbConnection connection(QStringLiteral("VerificaArquivo"));
    const FirebirdCredentials credentials = firebirdCredentials();
    connection.setCredentials(credentials.user, credentials.password);
    connection.setDatabase(path);
    const auto refused = [&path](const QString &why) {
        return CopyResult::failure(QStringLiteral("%1: o banco de dados não pôde ser lido (%2)").arg(path, why));
    };
    try {
        connection.open();
    } catch (const DbError &error) {
        return refused(error.message());
    }

    try {
        if (!knownTable.isEmpty())
            Statement(connection, QStringLiteral("select count(*) from %1").arg(quotedName(knownTable))).scalar();
    } catch (const DbError &error) {
        return refused(error.message());
    }
    return CopyResult::success();
}

} // namespace

CopyResult checkDatabaseFile(const QString &path, const QString &knownTable)
{
    if (CopyResult length = checkLength(path); !length.ok)
        return length;
    return readWithEngine(path, knownTable);
}

} // namespace repquib
