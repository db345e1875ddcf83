/*
 * Decides whether a database file is usable and whether a copy matches its original.
 * checkDatabaseFile() first does a cheap length check on the raw bytes and only then opens the
 * file with the engine, while checkSameRows() compares the tables and their row counts, not the
 * contents of the rows. Each connection is a local object using the program's account, and engine
 * errors come back as failed results that name the file.
 */
#include "backup/database_file_check.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/statement.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <map>
#include <optional>

namespace repquib {

namespace {

constexpr qint64 kHeaderPageBytes = 64;
constexpr int kPageSizeOffset = 16;

// A name from the file's own catalogue, quoted so that it cannot change the statement.
QString quotedName(const QString &name)
{
    // A double quote inside the name is doubled, so A"B becomes "A""B"; the outer quotes also make
    // the engine match the name's exact case.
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
    // After a short read the size stays 0, and the next test refuses the file.
    if (header.size() == kHeaderPageBytes)
        std::memcpy(&pageSize, header.constData() + kPageSizeOffset, sizeof pageSize);
    // A power of two has a single bit set, so 8192 & 8191 is 0 and passes, while 5000 & 4999 is
    // not 0 and is refused.
    if (pageSize < 1024 || (pageSize & (pageSize - 1)) != 0)
        return CopyResult::failure(QStringLiteral("%1: não é um banco de dados Firebird").arg(path));
    // With pages of 8192 bytes, 24576 bytes are three pages and pass; 20480 are two and a half and
    // are refused, as is a file of a single page.
    if (file.size() < 2 * qint64(pageSize) || file.size() % pageSize != 0)
        return CopyResult::failure(QStringLiteral("%1: arquivo incompleto (%2 bytes, não é um número inteiro de "
                                                  "páginas de %3 bytes)")
                                       .arg(path)
                                       .arg(file.size())
                                       .arg(pageSize));
    return CopyResult::success();
}

CopyResult refusedAsUnreadable(const QString &path, const QString &why)
{
    return CopyResult::failure(QStringLiteral("%1: o banco de dados não pôde ser lido (%2)").arg(path, why));
}

// A connection of its own to the file, with the program's account (not yet open).
void pointAt(FbConnection &connection, const QString &path)
{
    const FirebirdCredentials credentials = firebirdCredentials();
    connection.setCredentials(credentials.user, credentials.password);
    connection.setDatabase(path);
}

qint64 rowsOf(FbConnection &connection, const QString &table)
{
    return Statement(connection, QStringLiteral("select count(*) from %1").arg(quotedName(table))).scalar().toLongLong();
}

CopyResult readWithEngine(const QString &path, const QString &knownTable)
{
    FbConnection connection(QStringLiteral("VerificaArquivo"));
    pointAt(connection, path);
    try {
        connection.open();
        // The count itself is not used; asking for it makes the engine read the table, and a
        // failure arrives as a DbError.
        if (!knownTable.isEmpty())
            rowsOf(connection, knownTable);
    } catch (const DbError &error) {
        return refusedAsUnreadable(path, error.message());
    }
    return CopyResult::success();
}

// The tables of the database's own (no system table, no view) and their rows; nothing when `stop`
// asked between two tables.
std::optional<std::map<QString, qint64>> rowsByTable(FbConnection &connection, const std::function<bool()> &stop)
{
    // The catalogue pads names with blanks, so they are trimmed before being quoted; a null system
    // flag counts as a table of the database's own.
    Statement tables(connection, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                                "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null"));
    tables.exec();
    QStringList names;
    // The names are all fetched first, so the list is no longer being read when the counts run on
    // the same connection.
    while (tables.next())
        names << tables.value(0).toString();
    std::map<QString, qint64> rows;
    for (const QString &name : names) {
        if (stop && stop())
            return std::nullopt;
        rows[name] = rowsOf(connection, name);
    }
    return rows;
}

} // namespace

CopyResult checkDatabaseFile(const QString &path, const QString &knownTable)
{
    if (CopyResult length = checkLength(path); !length.ok)
        return length;
    return readWithEngine(path, knownTable);
}

CopyResult checkSameRows(const QString &original, const QString &copy, const std::function<bool()> &stop)
{
    std::map<QString, qint64> rows[2];
    const QString paths[2] = {original, copy};
    for (int i = 0; i < 2; ++i) {
        // Declared inside the loop, so the connection to the original is destroyed before the copy
        // is opened.
        FbConnection connection(QStringLiteral("ComparaArquivo"));
        pointAt(connection, paths[i]);
        try {
            connection.open();
            std::optional<std::map<QString, qint64>> counted = rowsByTable(connection, stop);
            // A stopped count is kept apart from an empty map, which is what a database without
            // tables of its own gives.
            if (!counted)
                return CopyResult::failure(
                    QStringLiteral("%1: a comparação com a cópia foi interrompida").arg(original));
            rows[i] = std::move(*counted);
        } catch (const DbError &error) {
            return refusedAsUnreadable(paths[i], error.message());
        }
    }
    for (const auto &[table, count] : rows[0]) {
        const auto copied = rows[1].find(table);
        if (copied == rows[1].end())
            return CopyResult::failure(QStringLiteral("%1: a cópia não tem a tabela %2").arg(original, table));
        if (copied->second != count)
            return CopyResult::failure(QStringLiteral("%1: a tabela %2 tem %3 linhas, e na cópia %4")
                                           .arg(original, table)
                                           .arg(count)
                                           .arg(copied->second));
    }
    // Each table of the original was found in the copy above, so a different size can only mean
    // extra tables there: 12 against 13, for example.
    if (rows[1].size() != rows[0].size())
        return CopyResult::failure(QStringLiteral("%1: a cópia tem tabelas que o original não tem").arg(original));
    return CopyResult::success();
}

} // namespace repquib
