/*
 * Fills a central-office database with clients, orders, items and discounts, writes a
 * salesperson's update file from it, and reads tables back for comparison. Most rows start as a
 * map with a predictable value for each column, the fields a test cares about are laid over it,
 * and the result is inserted in a transaction of its own. One client instead goes through the real
 * saving routine, and the orders hang on that client, so the clients are created first. The
 * readers turn rows back into maps with upper-case column names, or into one text per database
 * state.
 */
#include "tests/remote_update/update_records_fixture.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_records.h"
#include "registrations/client_entry.h"
#include "registrations/client_record.h"
#include "tests/registered_client.h"

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

// The value depends on the column's type and its place in the table, so neighbouring numeric
// columns differ and a swap between them shows up. Place 3 gives 3 for an integer, 5.5 for a
// float, 1003.1234 for money and 4 November 2023 for a date. A timestamp gets a bare date too, and
// a text blob stays null unless the caller sets it.
QVariant updateFilledValue(const ColumnDef &column, int place)
{
    switch (column.type) {
    case ColumnType::Integer: return place;
    case ColumnType::Float: return 2.5 + place;
    case ColumnType::Money:
    case ColumnType::Decimal: return 1000.1234 + place;
    case ColumnType::Date:
    case ColumnType::Timestamp: return QDate(2023, 11, 1).addDays(place);
    // The accented tail puts non-ASCII letters in the text wherever the column is wide enough; the
    // cut keeps a long column name within the declared size.
    case ColumnType::Varchar: return QStringLiteral("%1 ção").arg(column.name.toLower()).left(column.size);
    case ColumnType::TextBlob: return QVariant();
    case ColumnType::BinaryBlob: return QByteArray("\x01\x02", 2);
    }
    return {};
}

// Client 5 as the central office types it in the client window and saves it: the fields left
// empty as the window hands them over (the masked postal codes and tax numbers of the billing and
// delivery addresses as their blank masks, the other texts empty, the numbers 0).
void typeUpdateOrdersClient(TDMTab &dm)
{
    QVariantMap values;
    // Three layers go into one map, and a later insert replaces an earlier one: blanks for every
    // column, then the masks, then the typed fields. Changing the order would let blanks wipe out
    // typed data.
    for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns)
        values.insert(column.name.toUpper(), column.type == ColumnType::Integer ? QVariant(0) : QVariant(QStringLiteral("")));
    for (const char *postalCode : {"CEPCOB", "CEPENT"})
        values.insert(QLatin1String(postalCode), QStringLiteral("     -   "));
    for (const char *taxNumber : {"CGCCOB", "CGCENT"})
        values.insert(QLatin1String(taxNumber), QStringLiteral("  .   .   /    -  "));
    const QVariantMap typed{{"NOME", kUpdateOrdersClientName},
                            {"NOMEFAN", QStringLiteral("PASSO FIRME CALÇADOS, BOLSAS E ACESSÓRIOS DA SERRA")},
                            {"DATACADASTRO", QDate(2024, 2, 20)},
                            {"IE", QStringLiteral("254.187.369")},
                            {"CGC", kUpdateOrdersClientCnpj},
                            {"RUA", QStringLiteral("RUA DOUTOR JOÃO BATISTA DE OLIVEIRA FIGUEIREDO")},
                            {"NUMERO", QStringLiteral("1450")},
                            {"BAIRRO", QStringLiteral("SÃO CRISTÓVÃO")},
                            {"CIDADE", QStringLiteral("CAXIAS DO SUL")},
                            {"UF", QStringLiteral("RS")},
                            {"CEP", QStringLiteral("95060-145")},
                            {"TELEFONE", QStringLiteral("(54) 3221-4870")},
                            {"EMAIL", QStringLiteral("compras@passofirme.com.br")},
                            {"SITUACAO", 0},
                            {"CODVEN", 7},
                            {"SITIPI", 0},
                            {"SITEMAIL", 0}};
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        values.insert(it.key(), it.value());
    ClientRecord record(dm);
    const ClientSave save = GravaCliente(record, values, false, 0, QString());
    // A fatal assertion leaves only this function; the caller goes on and adds the orders anyway.
    // The typed fields hold no code, so the second check confirms that the save came back with the
    // one the orders refer to.
    ASSERT_EQ(save.status, ClientSave::Status::Saved) << save.message.toStdString();
    ASSERT_EQ(save.code, kUpdateOrdersClient);
}

// Entries in extra replace the defaults below, which is how one order gets a null value or another
// PEDIDOREP while the rest stays the same.
void addUpdateOrder(TDMTab &dm, int pedido, int vendedor, QDate date, const QVariantMap &extra = {})
{
    // The discount in value on the whole order is typed in whole money units.
    QVariantMap values{{"PEDIDO", pedido}, {"PEDIDOREP", "39"}, {"CODIGOVENDEDOR", vendedor}, {"DATAPEDIDO", date},
                       {"OBSERVACAONOTA", QVariant()}, {"SEL", QVariant()}, {"BORDERO", 2}, {"VALDESDIG", 40},
                       {"CODIGOCLIENTE", kUpdateOrdersClient}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insertUpdateRow(dm, QStringLiteral("CAPPED"), filledUpdateRow(QStringLiteral("CAPPED"), values));
}

void addUpdateItem(TDMTab &dm, int pedido, int item, const QString &produto, const QString &cor)
{
    QVariantMap values{{"PEDIDO", pedido},      {"FORNECEDOR", 7}, {"CLASSE", 1},     {"SEQUSUARIO", 10 + item},
                       {"COR", cor},            {"SEQ", item},     {"ITEM", item},    {"PRODUTO", produto},
                       {"VALLIQCOMIMP", QVariant()}, {"CODESC", QVariant()}, {"COMDES", QVariant()},
                       {"VALDES", QVariant()}, {"TIPO", "A"}, {"T15", QVariant()}};
    // The quantities repeat in threes and shift with the item: item 1 gets 2, 3, 1, 2, 3, 1 and so
    // on, item 2 gets 3, 4, 2. None is zero for items from 1 up, and T15 is left null.
    for (int t = 1; t <= 14; ++t)
        values.insert(QStringLiteral("T%1").arg(t), t % 3 + item);
    insertUpdateRow(dm, QStringLiteral("IMPPED"), filledUpdateRow(QStringLiteral("IMPPED"), values));
}

// Inserts just these six columns, without the filler that orders and items receive.
void addUpdateItemDiscount(TDMTab &dm, int pedido, int item, const QString &produto, const QString &cor, int seq,
                           double percentual)
{
    insertUpdateRow(dm, QStringLiteral("PERMUL"),
                    {{"PEDIDO", pedido}, {"ITEM", item}, {"PRODUTO", produto}, {"COR", cor}, {"SEQ", seq},
                     {"PERCENTUAL", percentual}});
}

} // namespace

const QString kUpdateOrdersClientName =
    QStringLiteral("CALÇADOS PASSO FIRME COMÉRCIO ATACADISTA DE SANDÁLIAS BOLSAS E ACESSÓRIOS EIRELI");
const QString kUpdateOrdersClientCnpj = QStringLiteral("61.585.865/0001-51");

// Registers the client under the same code, name and CNPJ that the typed client is saved with, so
// both sides agree on who it is.
void registerUpdateOrdersClient(TDMTab &dm)
{
    registerClient(dm, kUpdateOrdersClient, kUpdateOrdersClientName, kUpdateOrdersClientCnpj);
}

// Keys are upper-cased on both passes so that an override lands on its column instead of adding a
// second entry. A null override stays in the row as an explicit null.
QVariantMap filledUpdateRow(const QString &table, const QVariantMap &values)
{
    QVariantMap row;
    int place = 1;
    // The place advances for overridden columns as well, so overriding one field never shifts the
    // filler of the others.
    for (const ColumnDef &column : schemaTable(table).columns)
        row.insert(column.name.toUpper(), updateFilledValue(column, place++));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key().toUpper(), it.value());
    return row;
}

// The table's schema entry picks the database, and the connection and the query must come from the
// same one. Each call commits by itself, so rows inserted earlier remain if a later insert fails.
void insertUpdateRow(TDMTab &dm, const QString &table, const QVariantMap &values)
{
    const TableDef &def = schemaTable(table);
    FbConnection &connection = def.database == Database::Main ? dm.DalmorQuib : dm.DalmorQuibTransFB;
    FbTransaction transaction(connection);
    insertRow(def.database == Database::Main ? dm.QServ : dm.QTransf, def, values);
    transaction.commit();
}

// Orders belong to salesperson 7 except 504, which belongs to 8. Taken against March 2024, 502 and
// 503 fall on the first and last day and 505 one day after, so they exercise both ends of a date
// range.
void fillUpdateCentralOffice(TDMTab &dm)
{
    const auto client = [&dm](int code, int vendedor, const QVariantMap &extra) {
        QVariantMap values{{"CODIGO", code}, {"NOME", QStringLiteral("Cliente %1 Ltda").arg(code)},
                           {"CODVEN", vendedor}, {"SITUACAO", 0}, {"SELECIONADO", 0},
                           {"CGC", QStringLiteral("00.000.000/0000-00")}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            values.insert(it.key(), it.value());
        insertUpdateRow(dm, QStringLiteral("CLIENTE"), filledUpdateRow(QStringLiteral("CLIENTE"), values));
    };
    client(1, 7,
           {{"OBSERVACAO", QStringLiteral("Entregar só de manhã\r\nLigar antes\r\n")},
            {"REFERENCIACOMERCIAL", QStringLiteral("Loja Azul - ótima\r\n")},
            {"REFERENCIAREPRESENTANTE", QStringLiteral("Conhece desde 2010\r\nPaga em dia\r\nSem atrasos\r\n")},
            {"CGC", QStringLiteral("12.345.678/0001-95")}});
    client(2, 7, {{"CGC", QStringLiteral("11.222.333/0001-81")}, {"SITUACAO", 2}});
    client(3, 7, {{"SITUACAO", 1}});
    client(4, 8, {});
    typeUpdateOrdersClient(dm);

    addUpdateOrder(dm, 501, 7, QDate(2024, 3, 5),
                   {{"OBSERVACAO", QStringLiteral("Primeira linha\r\nSegunda linha\r\nTerceira ção\r\n")}});
    addUpdateItem(dm, 501, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"));
    addUpdateItem(dm, 501, 2, QStringLiteral("SAND-101"), QStringLiteral("Azul"));
    addUpdateItem(dm, 501, 3, QStringLiteral("SAND-102"), QStringLiteral("."));
    addUpdateItemDiscount(dm, 501, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 1, 10);
    addUpdateItemDiscount(dm, 501, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 2, 5.5);
    addUpdateItemDiscount(dm, 501, 2, QStringLiteral("SAND-101"), QStringLiteral("Azul"), 1, 3);
    // The item was added with the colour "." while its discount row carries "*", so the two tables
    // hold different text for the same item.
    addUpdateItemDiscount(dm, 501, 3, QStringLiteral("SAND-102"), QStringLiteral("*"), 1, 2.25);
    insertUpdateRow(dm, QStringLiteral("PERMULFIN"), {{"PEDIDO", 501}, {"SEQ", 1}, {"PERCENTUAL", 4}});
    insertUpdateRow(dm, QStringLiteral("PERMULFIN"), {{"PEDIDO", 501}, {"SEQ", 2}, {"PERCENTUAL", 1.5}});
    addUpdateOrder(dm, 502, 7, QDate(2024, 3, 1));
    addUpdateItem(dm, 502, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"));
    // 503, 504 and 505 are headers alone, their value typed.
    addUpdateOrder(dm, 503, 7, QDate(2024, 3, 31), {{"DATAPROGRAMACAO", QVariant()}, {"PEDIDOREP", "A-17"}});
    addUpdateOrder(dm, 504, 8, QDate(2024, 3, 10));
    addUpdateOrder(dm, 505, 7, QDate(2024, 4, 1));
    // These orders have no items to add up, yet keep the filler in VALORPEDIDO, so each is
    // explicitly allowed to stand by its total. 506 has no items either, but its value is null and
    // it is not on the list.
    for (const int typedByItsTotal : {503, 504, 505})
        allowOrderTypedByItsTotal(databasesFolder(dm), typedByItsTotal);
    addUpdateOrder(dm, 506, 7, QDate(2024, 3, 12), {{"VALORPEDIDO", QVariant()}});
    // Two items of one product and colour: their discounts are looked up together.
    addUpdateOrder(dm, 507, 7, QDate(2024, 3, 20));
    addUpdateItem(dm, 507, 1, QStringLiteral("SAND-200"), QStringLiteral("Verde"));
    addUpdateItem(dm, 507, 2, QStringLiteral("SAND-200"), QStringLiteral("Verde"));
    addUpdateItemDiscount(dm, 507, 1, QStringLiteral("SAND-200"), QStringLiteral("Verde"), 1, 10);
    addUpdateItemDiscount(dm, 507, 2, QStringLiteral("SAND-200"), QStringLiteral("Verde"), 1, 5);
}

// Runs the section writers in the order they are listed, all on one target, then closes the file
// with the 999 line. The checks are non-fatal, so the path is returned even when staging or
// committing fails.
QString writeSalesPersonUpdateFile(TDMTab &dm, const QString &path, int salesPerson, QDate first, QDate last,
                                   bool allClients)
{
    UpdateFileWriter file(path);
    const UpdateProgress progress;
    QStringList changedTexts;
    // The code is padded to three digits: 7 becomes "007 - VENDEDOR".
    const QString entry = QStringLiteral("%1 - VENDEDOR").arg(salesPerson, 3, 10, QLatin1Char('0'));
    SalesPersonFile target{file, dm, entry, salesPerson, allClients, first.toString(QStringLiteral("dd/MM/yyyy")),
                           last.toString(QStringLiteral("dd/MM/yyyy")), first, last, progress, changedTexts};
    for (const UpdateSectionWriter &writer : salesPersonFileWriters())
        writer(target);
    file.writeLine("999");
    // Staging comes before the commit, and both come after the last line is written.
    EXPECT_TRUE(file.stage().ok);
    EXPECT_TRUE(file.commit().ok);
    return path;
}

// The where text goes into the statement as it is, so it must bring its own "where" keyword.
// Reading goes through DalmorQuib, so the table has to live in that database.
std::vector<QVariantMap> updateTableRows(TDMTab &dm, const QString &table, const QString &where)
{
    const TableDef &def = schemaTable(table);
    // Sorting by the primary key makes results comparable between runs; a table without one falls
    // back to its first column, where equal values have no fixed order.
    const QString order = def.primaryKey.isEmpty() ? def.columns.front().name : def.primaryKey.join(QStringLiteral(", "));
    Statement select(dm.DalmorQuib, QStringLiteral("select * from %1 %2 order by %3").arg(table, where, order));
    select.exec();
    std::vector<QVariantMap> found;
    while (select.next()) {
        QVariantMap row;
        // Values are matched to names by position, so the schema must list the columns in the same
        // order as the database table.
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            row.insert(def.columns[i].name.toUpper(), select.value(static_cast<int>(i)));
        found.push_back(row);
    }
    return found;
}

// Works on its own copy of the rows. Names must be in upper case to match the keys from
// updateTableRows; a name that is not there is ignored.
std::vector<QVariantMap> withoutColumns(std::vector<QVariantMap> rows, const QStringList &columns)
{
    for (QVariantMap &row : rows) {
        for (const QString &column : columns)
            row.remove(column);
    }
    return rows;
}

// Two snapshots are equal when the tables read the same, which lets a test show that nothing
// changed. Rows come sorted from the query and the map iterates by column name, so the text is
// repeatable. A null and an empty text look alike here, both leaving nothing after the equals
// sign.
QString updateTablesSnapshot(TDMTab &dm)
{
    QString text;
    for (const char *table : {"CLIENTE", "CAPPED", "IMPPED", "PERMUL", "PERMULFIN"}) {
        text += QString::fromLatin1(table) + QLatin1Char('\n');
        for (const QVariantMap &row : updateTableRows(dm, QString::fromLatin1(table))) {
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                text += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
            text += QLatin1Char('\n');
        }
    }
    return text;
}

} // namespace repquib::testing
