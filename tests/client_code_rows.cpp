/*
 * Finds the columns that hold a client's code by reading the catalogue of each database, then uses
 * that one list both to write a filled row for each column and to read the rows back as text.
 * Writing and reading share clientCodeColumns(), so a table added to a database under a recognised
 * column name is covered without a change here. The texts are built to be compared: nulls and
 * bytes get a form of their own, and the rows of a query are sorted.
 */
#include "tests/client_code_rows.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "tests/consistency/database_catalogue.h"
#include "tests/test_databases.h"

#include <QRegularExpression>

#include <utility>

namespace repquib::testing {

namespace {

// The three databases of the data module, each with its connection.
std::vector<std::pair<Database, FbConnection *>> databasesOf(TDMTab &dm)
{
    // The pointers lead into dm, so neither this list nor a ClientCodeColumn made from it may
    // outlive the data module.
    return {{Database::Main, &dm.DalmorQuib}, {Database::MasterData, &dm.DalmorQuibTransFB}, {Database::Local, &dm.DalmorLocalFB}};
}

bool namesAClientCode(const QString &table, const QString &column)
{
    // Anchored at both ends: CODCLI, COD_CLIENTE and CODIGOCLIENTE match in either case, while a
    // longer name that merely contains one of them does not. The two exceptions below are compared
    // exactly, in upper case.
    static const QRegularExpression clientCode(QStringLiteral("^COD(IGO)?_?CLI(ENTE)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    return clientCode.match(column).hasMatch() || (table == QLatin1String("CLIOBS") && column == QLatin1String("CODIGO"))
        || (table == QLatin1String("CONTATOS") && column == QLatin1String("CODASS"));
}

// A value of the column's type for a row of the code, at the column's place in its table.
QVariant filled(const ColumnDef &column, int code, int place, const QDate &date)
{
    switch (column.type) {
    case ColumnType::Integer:
        // Code 12 at place 3 gives 120003, so both the client and the column can be read from the
        // number. The product stays within an int for codes up to 214748.
        return code * 10000 + place;
    case ColumnType::Float:
        return 12345.5 + place;
    case ColumnType::Money:
    case ColumnType::Decimal:
        return 98765.4321 + place;
    case ColumnType::Date:
    case ColumnType::Timestamp:
        return date.addDays(place);
    case ColumnType::Varchar:
        // For code 12 the text has 23 characters, 184 after eight repeats, so a column of 40 is
        // filled to its last character. The code starts at character 21; a narrower column holds
        // the same text for every client.
        return QStringLiteral("CONFECÇÕES ÁGUA BOA %1 ").arg(code).repeated(8).left(column.size);
    case ColumnType::TextBlob:
        return QStringLiteral("ENTREGAR SÓ DE MANHÃ, PORTÃO LATERAL %1").arg(code);
    case ColumnType::BinaryBlob:
        return QByteArray("\x01\x02\xff", 3);
    }
    return {};
}

QString text(const QVariant &value)
{
    // Keeps a null apart from an empty text, which would otherwise look the same in a joined row.
    if (value.isNull())
        return QStringLiteral("<nulo>");
    // Base64 shows every byte, where a conversion to text could turn different bytes into the same
    // characters.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toBase64());
    return value.toString();
}

} // namespace

std::vector<ClientCodeColumn> clientCodeColumns(Database database, FbConnection &connection,
                                                const DatabaseCatalogue &catalogue)
{
    std::vector<ClientCodeColumn> columns;
    for (const CatalogueTable &table : catalogue.tables) {
        if (table.name == QLatin1String("CLIENTE"))
            continue;
        // A table with two matching columns yields two entries, and so gets two rows from
        // addClientCodeRows().
        for (const QString &column : table.columns) {
            if (!namesAClientCode(table.name, column))
                continue;
            QVariantMap marks;
            if (table.name == QLatin1String("CONTATOS"))
                marks.insert(QStringLiteral("ASSOCIA"), 1);
            columns.push_back({database, &connection, table.name, column, marks});
        }
    }
    return columns;
}

std::vector<ClientCodeColumn> clientCodeColumns(TDMTab &dm)
{
    std::vector<ClientCodeColumn> columns;
    for (const auto &[database, connection] : databasesOf(dm)) {
        // The catalogue is read through this connection, so it has to be open first.
        connection->open();
        for (ClientCodeColumn &column : clientCodeColumns(database, *connection, readCatalogue(*connection)))
            columns.push_back(std::move(column));
    }
    return columns;
}

void addClientCodeRows(TDMTab &dm, int code, int order, const QDate &date)
{
    for (const ClientCodeColumn &clientCode : clientCodeColumns(dm)) {
        // The catalogue supplies only names; the types and sizes that filled() needs come from the
        // program's schema.
        const TableDef &table = schemaTable(clientCode.table);
        QVariantMap row;
        int place = 0;
        // The upper-case keys let the inserts further down replace a filled value instead of
        // adding a second entry for the same column. That is also why the code, the order and the
        // marks are set after this loop.
        for (const ColumnDef &column : table.columns)
            row.insert(column.name.toUpper(), filled(column, code, ++place, date));
        row.insert(clientCode.column, code);
        // Only columns the table really has are set, since a new key would name a column that does
        // not exist.
        for (const QString &naming : {QStringLiteral("PEDIDO"), QStringLiteral("NRPEDIDO")}) {
            if (row.contains(naming))
                row.insert(naming, order);
        }
        for (auto mark = clientCode.marks.cbegin(); mark != clientCode.marks.cend(); ++mark)
            row.insert(mark.key(), mark.value());
        if (table.name == QLatin1String("CAPPED")) {
            // Taken here (no sender's number) and sent (BORDERO 2).
            row.insert(QStringLiteral("PEDIDOVENDEDOR"), 0);
            row.insert(QStringLiteral("BORDERO"), 2);
            row.insert(QStringLiteral("DATAPEDIDO"), date);
        }
        FbConnection &db = *clientCode.connection;
        // Each row is committed by itself on its own database's connection, so the rows already
        // written stay if a later insert throws.
        FbTransaction transaction(db);
        SharedQuery insert(QStringLiteral("QLinhaDoCliente"), db);
        insertRow(insert, table, row);
        transaction.commit();
    }
    // The order is a header alone, its value typed.
    allowOrderTypedByItsTotal(databasesFolder(dm), order);
}

QMap<QString, QStringList> clientCodeRows(TDMTab &dm, Database database, int code)
{
    QMap<QString, QStringList> rows;
    for (const ClientCodeColumn &clientCode : clientCodeColumns(dm)) {
        if (clientCode.database != database)
            continue;
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // values are bound.
        QString sql = QStringLiteral("select * from %1 where %2 = ?").arg(clientCode.table, clientCode.column);
        QVariantList values{code};
        // The condition and its value are added in the same step, which keeps the values in the
        // order of the question marks. For CONTATOS the statement ends in "CODASS = ? and ASSOCIA
        // = ?".
        for (auto mark = clientCode.marks.cbegin(); mark != clientCode.marks.cend(); ++mark) {
            sql += QStringLiteral(" and %1 = ?").arg(mark.key());
            values << mark.value();
        }
        const QStringList columns = databaseColumns(*clientCode.connection, clientCode.table);
        // The position is taken from the database's column order, which must be the order in which
        // "select *" returns the values.
        const int codeColumn = static_cast<int>(columns.indexOf(clientCode.column));
        Statement select(*clientCode.connection, sql);
        select.exec(values);
        QStringList texts;
        while (select.next()) {
            QStringList row;
            for (int column = 0; column < columns.size(); ++column) {
                if (column != codeColumn)
                    row << text(select.value(column));
            }
            texts << row.join(QLatin1Char('|'));
        }
        // The statement has no "order by", so the rows are sorted here to make two readings
        // comparable.
        texts.sort();
        // Appends, because a table with two code columns comes round twice; each group is sorted
        // on its own. The check keeps operator[] from creating an entry for a table without rows.
        if (!texts.isEmpty())
            rows[clientCode.table] += texts;
    }
    return rows;
}

} // namespace repquib::testing
