/*
 * Reads, inserts, updates and deletes a client's row in CLIENTE, with values carried in maps keyed
 * by column names in capitals. load() is read() with the nulls replaced; insert() and update()
 * clean the map and leave the writing to a RegistrationStore, which storeAsNewClients() prepares
 * for new clients. The selects on CLIENTE run on the shared QCli, so each call replaces the
 * statement and the filter that other code left there.
 */
#include "registrations/client_record.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "registrations/client_codes.h"
#include "registrations/client_origin.h"
#include "registrations/registration_store.h"

#include <QDate>

namespace repquib {

namespace {

const QString kClient = QStringLiteral("CLIENTE");

// Masked fields are never empty (their punctuation stays) and are stored as shown;
// the house numbers, complements and SUFRAMA are stored as typed.
bool storedAsTyped(const QString &column)
{
    static const QStringList columns{
        QStringLiteral("CGC"), QStringLiteral("CGCCOB"), QStringLiteral("CGCENT"),
        QStringLiteral("CEP"), QStringLiteral("CEPCOB"), QStringLiteral("CEPENT"),
        QStringLiteral("SUFRAMA"), QStringLiteral("NUMERO"), QStringLiteral("NUMEROCOB"),
        QStringLiteral("NUMEROENT"), QStringLiteral("COMPLEMENTO"), QStringLiteral("COMPLEMENTOCOB"),
        QStringLiteral("COMPLEMENTOENT"),
    };
    return columns.contains(column, Qt::CaseInsensitive);
}

bool isMasked(const QString &column)
{
    // The prefix covers the main, billing and delivery columns together: CGC, CGCCOB and CGCENT,
    // and likewise for CEP.
    return column.startsWith(QLatin1String("CGC"), Qt::CaseInsensitive)
        || column.startsWith(QLatin1String("CEP"), Qt::CaseInsensitive);
}

bool isText(ColumnType type)
{
    return type == ColumnType::Varchar || type == ColumnType::TextBlob;
}

// The client's own code fields (empty stores 0); the other integers are choices.
bool isCodeField(const QString &column)
{
    static const QStringList columns{
        QStringLiteral("CODIGOTRANSPORTADORA"), QStringLiteral("CODIGOREGIAO"),
        QStringLiteral("CODVEN"), QStringLiteral("CODGRU"),
    };
    return columns.contains(column, Qt::CaseInsensitive);
}

} // namespace

bool storesDotsWhenEmpty(const QString &column)
{
    // A column the schema does not know gives a null definition and so false. CEP is false too: it
    // is on the stored-as-typed list.
    const ColumnDef *def = schemaTable(kClient).column(column);
    return def && isText(def->type) && !storedAsTyped(column);
}

ClientRecord::ClientRecord(TDMTab &dm) : m_dm(dm) {}

std::optional<QVariantMap> ClientRecord::load(int code)
{
    const std::optional<QVariantMap> row = read(code);
    if (!row)
        return std::nullopt;
    return withoutNulls(*row);
}

std::optional<QVariantMap> ClientRecord::read(int code)
{
    SharedQuery &q = m_dm.QCli;
    q.clearFilter();
    q.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where Codigo = :Codigo")});
    q.setParam(QStringLiteral("Codigo"), code);
    q.open();
    if (!q.hasCurrentRow())
        return std::nullopt;

    QVariantMap row;
    // Walking the schema's columns, not the query's, gives the map a key for each of them. A
    // column the database lacks comes out as a null, which load() then fills like any other.
    for (const ColumnDef &column : schemaTable(kClient).columns) {
        const QString name = column.name.toUpper();
        row.insert(name, q.fieldIndex(name) >= 0 ? q.value(name) : QVariant());
    }
    return row;
}

QVariantMap ClientRecord::withoutNulls(QVariantMap row)
{
    for (const ColumnDef &column : schemaTable(kClient).columns) {
        // The index operator adds a missing key as a null, so a partial row comes out complete.
        QVariant &value = row[column.name.toUpper()];
        if (!value.isNull())
            continue;
        if (isText(column.type))
            value = isMasked(column.name) ? QString() : QStringLiteral("..");
        else if (column.type == ColumnType::Date)
            value = QDate::currentDate();
        else
            value = 0;
    }
    return row;
}

void ClientRecord::fillEmpty(QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        const bool empty = it.value().isNull() || it.value().toString().isEmpty();
        if (!empty)
            continue;
        // The code fields are tested first and get a number. An empty value that is neither a code
        // field nor a dotted text, such as a date, stays as it is.
        if (isCodeField(it.key()))
            it.value() = 0;
        else if (storesDotsWhenEmpty(it.key()))
            it.value() = QStringLiteral("..");
    }
}

int ClientRecord::insert(QVariantMap values)
{
    // Keys are put in capitals first because the removals and inserts below match them by exact
    // case.
    values = upperKeys(values);
    // The store chooses the code itself, so one that comes in with the values is dropped.
    values.remove(QStringLiteral("CODIGO"));
    values.insert(QStringLiteral("SELECIONADO"), 0);
    values.insert(QStringLiteral("TIPPED"), 0);
    RegistrationStore store(m_dm.QCli, kClient);
    storeAsNewClients(store, m_dm);
    return store.insert(values);
}

bool ClientRecord::update(int code, QVariantMap values)
{
    values = upperKeys(values);
    values.remove(QStringLiteral("CODIGO"));
    // Dropping TIPPED leaves its stored value untouched, while SELECIONADO is set back to 0 on
    // each save.
    values.remove(QStringLiteral("TIPPED"));
    values.insert(QStringLiteral("SELECIONADO"), 0);
    RegistrationStore store(m_dm.QCli, kClient);
    return store.update(code, values);
}

bool ClientRecord::hasOrders(int code)
{
    SharedQuery &q = m_dm.QCapPed;
    q.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where CODIGOCLIENTE = :Codigo")});
    q.setParam(QStringLiteral("Codigo"), code);
    q.open();
    return q.hasCurrentRow();
}

bool ClientRecord::remove(int code)
{
    // Everything of the client goes, or nothing does: its rows in every table keyed by a client's
    // code, in both databases (a new client given this code later must not find them), but its
    // orders and what was posted on them, which stay under a code no new client is given.
    FbTransaction transaction(m_dm.DalmorQuib, m_dm.DalmorQuibTransFB);
    const auto removeDetails = [code](FbConnection &db, const std::vector<ClientKeyedTable> &tables) {
        for (const ClientKeyedTable &keyed : tables) {
            if (keyed.order)
                continue;
            // Names are ours, never outside input.
            QString sql = QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(keyed.table), QLatin1String(keyed.column));
            // A table's own condition, where it has one, narrows the delete to part of the rows
            // that carry this code.
            if (keyed.condition)
                sql += QStringLiteral(" and ") + QLatin1String(keyed.condition);
            Statement(db, sql).exec({code});
        }
    };
    removeDetails(m_dm.DalmorQuib, mainClientKeyedTables());
    removeDetails(m_dm.DalmorQuibTransFB, masterDataClientKeyedTables());
    Statement client(m_dm.DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO = ?"));
    client.exec({code});
    // The client's own row alone decides the result: for a code without a client this returns
    // false, though detail rows found under the code are deleted and committed all the same.
    const bool removed = client.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

int ClientRecord::codeWithCgc(const QString &cgc)
{
    SharedQuery &q = m_dm.QCli;
    q.clearFilter();
    q.setSql({QStringLiteral("select CODIGO from CLIENTE"), QStringLiteral("where CGC = :Cgc")});
    q.setParam(QStringLiteral("Cgc"), cgc);
    q.open();
    // Nothing orders the select, so when several clients share the number, the code returned is
    // that of whichever row comes first.
    return q.hasCurrentRow() ? q.asInteger(QStringLiteral("CODIGO")) : 0;
}

void storeAsNewClients(RegistrationStore &store, TDMTab &dm)
{
    // Both hooks keep references to dm, and the second one to the store that owns it: dm must
    // outlive the store, and the store must not be copied or moved after this call.
    store.highestCode = [&dm] { return highestClientCode(dm.DalmorQuib, &dm.DalmorQuibTransFB); };
    // The earlier writeRow is copied into the capture before the assignment replaces it, so the
    // new hook wraps the old one instead of calling itself.
    store.writeRow = [&store, &dm, write = store.writeRow](const QVariantMap &row) {
        if (write)
            write(row);
        else
            insertRow(store.query(), store.table(), row);
        // The mark has to follow the row: markClientsMadeHere() selects the code from CLIENTE and
        // would insert nothing before the client is there.
        markClientsMadeHere(dm.DalmorQuib, {row.value(QStringLiteral("CODIGO")).toInt()});
    };
}

} // namespace repquib
