/*
 * Gives tests a client under a code they choose, and takes one away while its orders stay.
 * Registration builds the row from the schema's column list, a default for each column type first
 * and the given values over it, and inserts it in one transaction. Removal goes through the
 * program's ClientRecord and then tells the consistency check which code to expect orders under.
 */
#include "tests/registered_client.h"

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "registrations/client_record.h"
#include "tests/consistency/consistency_check.h"

#include <QDate>
#include <QVariantMap>

#include <stdexcept>

namespace repquib::testing {

void registerClient(TDMTab &dm, int code, const QString &name, const QString &cnpj)
{
    const TableDef &table = schemaTable(QStringLiteral("CLIENTE"));
    QVariantMap row;
    for (const ColumnDef &column : table.columns) {
        // Map keys are case sensitive: in capitals they meet the names used below, so those
        // inserts replace the defaults.
        const QString key = column.name.toUpper();
        switch (column.type) {
        case ColumnType::Integer:
            row.insert(key, 0);
            break;
        case ColumnType::Date:
        case ColumnType::Timestamp:
            row.insert(key, QDate::currentDate());
            break;
        case ColumnType::Varchar:
            // As the client window stores a field left empty.
            row.insert(key, storesDotsWhenEmpty(key) ? QStringLiteral("..") : QString());
            break;
        case ColumnType::TextBlob:
            row.insert(key, QByteArray(".."));
            break;
        default:
            break;
        }
    }
    row.insert(QStringLiteral("CODIGO"), code);
    row.insert(QStringLiteral("NOME"), name.toUpper());
    // Only the trade name is cut to its column; the name has to fit NOME as given.
    row.insert(QStringLiteral("NOMEFAN"), name.toUpper().left(table.column(QStringLiteral("NOMEFAN"))->size));
    row.insert(QStringLiteral("CGC"), cnpj);
    FbTransaction transaction(dm.DalmorQuib);
    // Tested before anything is written, so leaving here has nothing to commit.
    if (Statement(dm.DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CODIGO = ?")).scalar({code}).toInt() > 0)
        return;
    SharedQuery insert(QStringLiteral("QClienteRegistrado"), dm.DalmorQuib);
    insertRow(insert, table, row);
    transaction.commit();
}

void removeClientKeepingOrders(TDMTab &dm, const QString &databaseFolder, int code)
{
    // Throwing stops the test before the check is told to tolerate orders of a client that was
    // never there.
    if (!ClientRecord(dm).remove(code))
        throw std::runtime_error("the client to delete is not registered");
    allowOrdersKeptByClientDeletion(databaseFolder, code);
}

} // namespace repquib::testing
