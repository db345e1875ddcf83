/*
 * Builds the order data the exchange tests work on and reads it back for comparison. Once per
 * suite, a source database set gets a manufacturer, two clients and three orders, calculated after
 * their last row is in; before each test, a new target set gets the manufacturer alone. Client,
 * order header and item rows are completed by fullRow and stored by insert, which picks the
 * database and commits, while package turns source orders into the contents a test imports. The
 * source is shared by the suite's tests, so a test that changes it has to put it back.
 */
#include "tests/exchange/order_tables_fixture.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/package_writer.h"
#include "tests/exchange/calculated_order.h"
#include "tests/registered_client.h"

#include <QDate>

namespace repquib::testing {

namespace {

// Derives the value from the column's type and its place in the table, counted from 1, so numeric
// columns of one type differ and a swap between them shows in a comparison. In third place an
// integer gets 3, a float 5.5 and a date 4 November 2026.
QVariant filledValue(const ColumnDef &column, int place)
{
    switch (column.type) {
    case ColumnType::Integer: return place;
    case ColumnType::Float: return 2.5 + place;
    case ColumnType::Money:
    case ColumnType::Decimal: return 1000.1234 + place;
    case ColumnType::Date:
    case ColumnType::Timestamp: return QDate(2026, 11, 1).addDays(place);
    case ColumnType::Varchar:
        // Cut to the column's size: a column of two characters keeps just the first two letters of
        // its own name.
        return (QStringLiteral("%1 ção").arg(column.name.toLower())).left(column.size);
    case ColumnType::TextBlob: return QStringLiteral("Observação de %1\r\nsegunda linha").arg(column.name.toLower());
    case ColumnType::BinaryBlob: return QByteArray("\x01\x02", 2);
    }
    return {};
}

} // namespace

// Headers go in before their items and discounts, and the calculation comes last because it works
// on the stored rows.
void OrderTablesFixture::SetUpTestSuite()
{
    s_source = std::make_unique<TestDatabases>();
    s_sourceDm = s_source->dataModule();
    TDMTab &dm = *s_sourceDm;
    insert(dm, QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora"}, {"CNPJ", "98.765.432/0001-10"}, {"PEDSEQ", 40}});
    addClient(dm, 152, QStringLiteral("12.345.678/0001-95"));
    addClient(dm, 153, QStringLiteral("11.222.333/0001-81"));

    addOrder(dm, 501, 152, {{"PEDSEQREP", 77}, {"DATAPROGRAMACAO", QDate(2026, 12, 20)}});
    // The three items share SEQ 1; SEQUSUARIO, which addItem sets to 10 + item (11, 12 and 13
    // here), keeps their keys apart.
    addItem(dm, 501, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 1);
    addItem(dm, 501, 1, QStringLiteral("SAND-102"), QStringLiteral("."), 2);
    addItem(dm, 501, 1, QString(), QStringLiteral("Azul"), 3);
    addItemDiscount(dm, 501, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 1, 10);
    addItemDiscount(dm, 501, 1, QStringLiteral("SAND-101"), QStringLiteral("Preto"), 2, 5);
    addItemDiscount(dm, 501, 2, QStringLiteral("SAND-102"), QStringLiteral("*"), 1, 7);
    addItemDiscount(dm, 501, 3, QStringLiteral("*"), QStringLiteral("Azul"), 1, 3.25);
    insert(dm, QStringLiteral("PERMULFIN"), {{"PEDIDO", 501}, {"SEQ", 1}, {"PERCENTUAL", 10}});
    insert(dm, QStringLiteral("PERMULFIN"), {{"PEDIDO", 501}, {"SEQ", 2}, {"PERCENTUAL", 3.5}});

    addOrder(dm, 502, 153, {{"VALORPEDIDO", 777.7}});
    addItem(dm, 502, 1, QStringLiteral("BOTA-1"), QStringLiteral("Marrom"), 1);

    addOrder(dm, 503, 152, {{"VALORPEDIDO", 2500.5}});
    addItem(dm, 503, 1, QStringLiteral("CHIN-9"), QStringLiteral("Bege"), 1);
    addItem(dm, 503, 2, QStringLiteral("CHIN-9"), QStringLiteral("Bege"), 2);
    addItemDiscount(dm, 503, 1, QStringLiteral("CHIN-9"), QStringLiteral("Bege"), 1, 8);

    // Calculated, as the order window calculates an order before it is sent.
    for (const int pedido : {501, 502, 503})
        calculateAsMade(dm, pedido);
}

void OrderTablesFixture::TearDownTestSuite()
{
    // The data module is released before the database set it came from. The target needs no such
    // step: m_target is declared before m_targetDm, so it is destroyed after it.
    s_sourceDm.reset();
    s_source.reset();
}

void OrderTablesFixture::SetUp()
{
    m_target = std::make_unique<TestDatabases>();
    m_targetDm = m_target->dataModule();
    // With the sequence at 40, the first order a test imports takes 41. No client is registered
    // here, so a package's clients are new unless the test adds them.
    insert(target(), QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora"}, {"PEDSEQ", 40}});
}

// The contents are returned by value, so a test can damage them and leave the source rows as they
// are.
PackageContents OrderTablesFixture::package(const QList<int> &orders)
{
    QList<PackageOrder> wanted;
    for (int pedido : orders)
        wanted << PackageOrder{pedido, QString()};
    return PackageWriter(source()).build(wanted).contents;
}

// The schema decides where the row goes: tables of the main database through DalmorQuib and QServ,
// the others through DalmorQuibTransFB and QTransf. Connection and query have to be chosen by the
// same condition, or the transaction would not cover the insert.
void OrderTablesFixture::insert(TDMTab &dm, const QString &table, const QVariantMap &values)
{
    const TableDef &def = schemaTable(table);
    FbConnection &connection = def.database == Database::Main ? dm.DalmorQuib : dm.DalmorQuibTransFB;
    FbTransaction transaction(connection);
    insertRow(def.database == Database::Main ? dm.QServ : dm.QTransf, def, values);
    // Until this commit, other connections to the database do not see the row.
    transaction.commit();
}

// Names are upper-cased on both passes, so a given value replaces the filler whatever its case,
// and a null QVariant given for a column empties it. Fillers depend on the column order: a column
// added in the middle of a table changes those after it.
QVariantMap OrderTablesFixture::fullRow(const QString &table, const QVariantMap &values)
{
    QVariantMap row;
    int place = 1;
    for (const ColumnDef &column : schemaTable(table).columns)
        row.insert(column.name.toUpper(), filledValue(column, place++));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key().toUpper(), it.value());
    return row;
}

// SITUACAO, SELECIONADO and TIPPED are 0 because an import starts a new client with 0 there, and
// tests compare the imported row with this one.
void OrderTablesFixture::addClient(TDMTab &dm, int code, const QString &cgc)
{
    insert(dm, QStringLiteral("CLIENTE"),
           fullRow(QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"NOME", QStringLiteral("Cliente %1 Ltda").arg(code)},
                                               {"CGC", cgc}, {"UF", "RS"}, {"UFCOB", "RS"}, {"UFENT", "SC"},
                                               {"SITUACAO", 0}, {"SELECIONADO", 0}, {"TIPPED", 0},
                                               // no packet carries them: left empty, as nobody typed them
                                               {"COMPLEMENTOCOB", ""}, {"COMPLEMENTOENT", ""}}));
}

void OrderTablesFixture::addOrder(TDMTab &dm, int pedido, int client, const QVariantMap &extra)
{
    registerClient(dm, client, QStringLiteral("CLIENTE %1 CALÇADOS").arg(client));
    // The discount in value on the whole order is typed in whole money units.
    QVariantMap values{{"PEDIDO", pedido}, {"PEDIDOREP", "39"}, {"PEDIDOVENDEDOR", 0}, {"CODIGOCLIENTE", client},
                       {"CODIGOFORNECEDOR", 7}, {"PEDSEQREP", QVariant()}, {"TABIND", 0},
                       {"DATAPROGRAMACAO", QVariant()}, {"SEL", " "}, {"BORDERO", 0}, {"VALORPEDIDO", 1580.0},
                       {"QTDTOTAL", 36.5}, {"VALDESDIG", 25.0}};
    // Runs after the defaults so that the caller's value wins, as 77 does over the null PEDSEQREP
    // for order 501.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    insert(dm, QStringLiteral("CAPPED"), fullRow(QStringLiteral("CAPPED"), values));
}

void OrderTablesFixture::addTypedOrder(TDMTab &dm, int pedido, int client, const QVariantMap &extra)
{
    addOrder(dm, pedido, client, extra);
    allowOrderTypedByItsTotal(databasesFolder(dm), pedido);
}

// The line agrees with itself: 12 pieces at 45.9 make the 550.8 of PRECOTOTAL.
void OrderTablesFixture::addItem(TDMTab &dm, int pedido, int seq, const QString &produto, const QString &cor, int item)
{
    QVariantMap values{{"PEDIDO", pedido}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 10 + item}, {"COR", cor},
                       {"SEQ", seq}, {"ITEM", item}, {"PRODUTO", produto}, {"QTDTOTAL", 12}, {"PRECOUNITARIO", 45.9},
                       {"PRECOTOTAL", 550.8}, {"VALDES", 0}, {"TIPO", "A"}, {"UNIDADE", "PC"}};
    // Sizes repeat 1, 2, 0, so each item has both filled and empty sizes.
    for (int t = 1; t <= 15; ++t)
        values.insert(QStringLiteral("T%1").arg(t), t % 3);
    insert(dm, QStringLiteral("IMPPED"), fullRow(QStringLiteral("IMPPED"), values));
}

// Stored without fullRow, with these six columns alone. The sequence sets the order of the
// cascade: 10 at 1 and 5 at 2 read as "10% 5% ".
void OrderTablesFixture::addItemDiscount(TDMTab &dm, int pedido, int item, const QString &produto, const QString &cor,
                                         int seq, double percentual)
{
    insert(dm, QStringLiteral("PERMUL"), {{"PEDIDO", pedido}, {"ITEM", item}, {"PRODUTO", produto}, {"COR", cor},
                                          {"SEQ", seq}, {"PERCENTUAL", percentual}});
}

// Key and item number are fixed, so an order can take one such item. Prices stay 0 until the
// caller runs the calculation: 10 pieces at 100 with 1.5 off then give a unit price of 98.5.
void OrderTablesFixture::addItemWithValueDiscount(TDMTab &dm, int pedido, int pieces, double price,
                                                  double valueDiscount)
{
    QVariantMap values{{"PEDIDO", pedido}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 11}, {"COR", "PRETO"},
                       {"SEQ", 1}, {"ITEM", 1}, {"PRODUTO", "SAND-101"},
                       {"DESCRICAO", "SANDÁLIA DE COURO PRETO SALTO BAIXO"}, {"QTDTOTAL", pieces},
                       {"VALORDIGITADO", price}, {"PERCDES", 0.0}, {"IPIPER", 0.0}, {"SUBTRI", 0.0},
                       {"VALDES", valueDiscount}, {"PRECOUNITARIO", 0.0}, {"PRECOTOTAL", 0.0}, {"DES", QVariant()},
                       {"TIPO", "A"}, {"UNIDADE", "PR"}, {"T1", pieces}};
    for (int t = 2; t <= 15; ++t)
        values.insert(QStringLiteral("T%1").arg(t), 0);
    insert(dm, QStringLiteral("IMPPED"), fullRow(QStringLiteral("IMPPED"), values));
    // Saving an item leaves the order waiting for its calculation.
    Statement(dm.DalmorQuib, QStringLiteral("update CAPPED set VALORPEDIDO = 0, QTDTOTAL = 0 where PEDIDO = ?"))
        .exec({pedido});
}

// Table and column become part of the SQL text, while the value is bound as a parameter. When
// nothing matches, the result is empty, so callers that use at(0) expect a row.
std::vector<QVariantMap> OrderTablesFixture::rows(TDMTab &dm, const QString &table, const QVariant &value,
                                                  const QString &column)
{
    const TableDef &def = schemaTable(table);
    FbConnection &connection = def.database == Database::Main ? dm.DalmorQuib : dm.DalmorQuibTransFB;
    // A fixed order lets rows of source and target be compared one by one; a table without a key
    // is sorted by its first column.
    const QString order = def.primaryKey.isEmpty() ? def.columns.front().name : def.primaryKey.join(QStringLiteral(", "));
    Statement select(connection, QStringLiteral("select * from %1 where %2 = ? order by %3").arg(table, column, order));
    select.exec({value});
    std::vector<QVariantMap> found;
    while (select.next()) {
        QVariantMap row;
        // Values are read by position, which relies on the schema listing the columns in the order
        // "select *" returns them.
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            row.insert(def.columns[i].name.toUpper(), select.value(static_cast<int>(i)));
        found.push_back(row);
    }
    return found;
}

int OrderTablesFixture::count(TDMTab &dm, const QString &table)
{
    const TableDef &def = schemaTable(table);
    return scalar(def.database == Database::Main ? dm.DalmorQuib : dm.DalmorQuibTransFB,
                  QStringLiteral("select count(*) from %1").arg(table))
        .toInt();
}

// Works on its own copy of the rows. Names must be in upper case, as rows writes them, since the
// map's keys are case-sensitive; a name that is not there is ignored.
std::vector<QVariantMap> OrderTablesFixture::without(std::vector<QVariantMap> rows, const QStringList &columns)
{
    for (QVariantMap &row : rows) {
        for (const QString &column : columns)
            row.remove(column);
    }
    return rows;
}

} // namespace repquib::testing
