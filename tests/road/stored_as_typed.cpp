/*
 * Reads a computer's tables back from its databases and compares them with the constants the
 * stages typed. Rows become maps by column name, so a check names just the columns it cares about.
 * Clients, manufacturers and the sales person are looked up by code, while orders are found
 * through their client and manufacturer, because an order's number differs from one computer to
 * the other. The expected values are written in their stored form, with punctuation and decimals
 * added where the tables hold them.
 */
#include "tests/road/stored_as_typed.h"

#include "tests/road/installation.h"
#include "tests/road/road_data.h"

#include <QMap>

#include <gtest/gtest.h>

namespace repquib::testing::road {

namespace {

using Row = QMap<QString, QString>;

// The rows of a table, each a map of its columns, keyed by the text of one column.
QMap<QString, Row> rowsBy(const Installation &computer, const QString &table, const QString &key, Database database)
{
    // The key serves both as the sort order of the query and as the column looked up in each row.
    // It must be given in upper case, since the column names are turned to upper case before they
    // are stored in the map. When two rows share a key, the later one replaces the earlier.
    QStringList columns;
    const std::vector<QStringList> rows = computer.rows(table, key, &columns, database);
    QMap<QString, Row> byKey;
    for (const QStringList &cells : rows) {
        Row row;
        for (int c = 0; c < columns.size(); ++c)
            row.insert(columns[c].toUpper(), cells.value(c));
        byKey.insert(row.value(key), row);
    }
    return byKey;
}

// Each column of `typed` as the row holds it.
void expectColumns(const QMap<QString, Row> &rows, const QString &table, const QString &key, const Row &typed)
{
    // The columns left out of the typed map are not compared. A column the table lacks reads as
    // empty text, so it fails against a value that is not empty. A missing row ends this helper
    // alone, and the caller goes on with its next check.
    SCOPED_TRACE((table + QLatin1Char(' ') + key).toStdString());
    ASSERT_TRUE(rows.contains(key)) << "no row";
    const Row &row = rows.value(key);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        EXPECT_EQ(row.value(it.key()), it.value()) << it.key().toStdString();
}

// Numbers are compared as text with four decimals and a point, whatever the locale: a commission
// typed as 3 is expected as 3.0000.
QString amount(double value)
{
    return QString::number(value, 'f', 4);
}

QString code(int value)
{
    return QString::number(value);
}

void expectOrders(const Installation &computer)
{
    const QMap<QString, Row> headers = rowsBy(computer, QStringLiteral("CAPPED"), QStringLiteral("PEDIDO"), Database::Main);
    const QMap<QString, Row> clients = rowsBy(computer, QStringLiteral("CLIENTE"), QStringLiteral("NOME"), Database::Main);
    QStringList itemColumns;
    // Sorted by item here and by step below, because the lists built from these rows are later
    // compared in order.
    const std::vector<QStringList> items =
        computer.rows(QStringLiteral("IMPPED"), QStringLiteral("PEDIDO, ITEM"), &itemColumns);
    QStringList stepColumns;
    const std::vector<QStringList> steps =
        computer.rows(QStringLiteral("PERMUL"), QStringLiteral("PEDIDO, ITEM, SEQ"), &stepColumns);
    // An unknown column name gives index -1, for which value returns empty text instead of
    // failing.
    const auto at = [](const QStringList &columns, const QStringList &cells, const char *name) {
        return cells.value(columns.indexOf(QLatin1String(name)));
    };
    for (const typed::Order &order : typed::orders()) {
        // The client's code is taken from this computer's own table by name, as the central office
        // gives its own codes to the clients it receives.
        const QString client = clients.value(*order.client).value(QStringLiteral("CODIGO"));
        // Compares the names, not the pointers.
        const QString manufacturer = code(*order.manufacturer == typed::kShoes ? typed::kShoesCode : typed::kShirtsCode);
        SCOPED_TRACE(("order of " + order.client->left(20) + " for " + manufacturer).toStdString());
        QString pedido;
        // The pair of client and manufacturer is enough to tell the typed orders apart: store and
        // shoes, store and shirts, person and shoes. If a second order for the same pair were
        // added, the last match would win and both would be checked against one row.
        for (const Row &header : headers) {
            if (header.value(QStringLiteral("CODIGOCLIENTE")) == client
                && header.value(QStringLiteral("CODIGOFORNECEDOR")) == manufacturer)
                pedido = header.value(QStringLiteral("PEDIDO"));
        }
        // Leaves the whole function, so the orders after a missing one are not checked.
        ASSERT_FALSE(pedido.isEmpty()) << "no order";
        const Row &header = headers.value(pedido);
        EXPECT_EQ(header.value(QStringLiteral("CODIGOVENDEDOR")), code(typed::kSalesPersonCode));
        // The header's texts as typed; the purchase order left as the quick header proposed it.
        if (!order.buyer.isEmpty()) {
            EXPECT_EQ(header.value(QStringLiteral("COMPRADOR")), order.buyer);
        }
        // An order typed without a purchase order is expected to hold a single point, not empty
        // text.
        EXPECT_EQ(header.value(QStringLiteral("ORDCOM")), order.purchaseOrder.isEmpty() ? QStringLiteral(".") : order.purchaseOrder);
        if (!order.forecast.isEmpty()) {
            EXPECT_EQ(header.value(QStringLiteral("DATAENTREGA")), order.forecast);
        }
        // Its items as typed: product, quantity and discount; each cascade's steps in order.
        QStringList stored;
        QStringList storedSteps;
        // Each item becomes one line of text. The first order's first item, 12 pieces at 5 % off,
        // reads "TENIS-CORRIDA-44 TEN 12.0000 5.0000", its code filled up to 20 characters.
        for (const QStringList &item : items) {
            if (at(itemColumns, item, "PEDIDO") != pedido)
                continue;
            const QString product = at(itemColumns, item, "PRODUTO");
            stored << product + QLatin1Char(' ') + at(itemColumns, item, "QTDTOTAL") + QLatin1Char(' ')
                          + at(itemColumns, item, "PERCDES");
            // Steps belong to an item by order and item number together. In the first order the
            // shoes with steps 10 and 5 give two lines, ending in 10.0000 and 5.0000, and the item
            // without a cascade gives none.
            for (const QStringList &step : steps) {
                if (at(stepColumns, step, "PEDIDO") == pedido && at(stepColumns, step, "ITEM") == at(itemColumns, item, "ITEM"))
                    storedSteps << product + QLatin1Char(' ') + at(stepColumns, step, "PERCENTUAL");
            }
        }
        QStringList typedItems;
        QStringList typedSteps;
        for (const typed::Item &item : order.items) {
            typedItems << item.product->code + QLatin1Char(' ') + amount(item.quantity) + QLatin1Char(' ')
                              + amount(item.discount.toDouble());
            for (const QString &step : item.cascade)
                typedSteps << item.product->code + QLatin1Char(' ') + amount(step.toDouble());
        }
        // Comparing whole lists also catches an extra or missing row, and steps stored in the
        // wrong order.
        EXPECT_EQ(stored, typedItems);
        EXPECT_EQ(storedSteps, typedSteps);
    }
}

} // namespace

void expectStoredAsTyped(const Installation &computer)
{
    SCOPED_TRACE("what was typed, as " + computer.name().toStdString() + " stores it");
    // Typed as bare digits, stored with punctuation.
    const QString company = QStringLiteral("11.444.777/0001-61");
    expectColumns(rowsBy(computer, QStringLiteral("USUARIO"), QStringLiteral("CODIGO"), Database::MasterData),
                  QStringLiteral("USUARIO"), QStringLiteral("1"),
                  {{QStringLiteral("NOME"), typed::kCompany}, {QStringLiteral("CGC"), company}});

    const QMap<QString, Row> manufacturers =
        rowsBy(computer, QStringLiteral("REPRES"), QStringLiteral("CODIGO"), Database::MasterData);
    // The company itself is also held as manufacturer 1, which is why the typed manufacturers
    // start at code 2.
    expectColumns(manufacturers, QStringLiteral("REPRES"), QStringLiteral("1"),
                  {{QStringLiteral("NOME"), typed::kCompany}, {QStringLiteral("CNPJ"), company}});
    expectColumns(manufacturers, QStringLiteral("REPRES"), code(typed::kShoesCode),
                  {{QStringLiteral("NOME"), typed::kShoes}, {QStringLiteral("CNPJ"), QStringLiteral("33.000.167/0001-01")}});
    expectColumns(manufacturers, QStringLiteral("REPRES"), code(typed::kShirtsCode),
                  {{QStringLiteral("NOME"), typed::kShirts}, {QStringLiteral("CNPJ"), QStringLiteral("60.746.948/0001-12")}});

    // The CNPJ column holds a CPF here, punctuated as one.
    expectColumns(rowsBy(computer, QStringLiteral("VENDEDOR"), QStringLiteral("CODIGO"), Database::MasterData),
                  QStringLiteral("VENDEDOR"), code(typed::kSalesPersonCode),
                  {{QStringLiteral("NOME"), typed::kSalesPerson},
                   {QStringLiteral("CNPJ"), QStringLiteral("529.982.247-25")},
                   {QStringLiteral("COMISSAO"), amount(typed::kSalesPersonCommission.toDouble())}});

    const QMap<QString, Row> clients = rowsBy(computer, QStringLiteral("CLIENTE"), QStringLiteral("CODIGO"), Database::Main);
    // The postal code gains its hyphen in the table, while the phone stays as the digits typed.
    expectColumns(clients, QStringLiteral("CLIENTE"), QStringLiteral("1"),
                  {{QStringLiteral("NOME"), typed::kStore},
                   {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                   {QStringLiteral("CONTATO"), typed::kStoreContact},
                   {QStringLiteral("EMAIL"), typed::kStoreEmail},
                   {QStringLiteral("CEP"), QStringLiteral("01310-100")},
                   {QStringLiteral("TELEFONE"), typed::kStorePhone},
                   {QStringLiteral("CODVEN"), code(typed::kSalesPersonCode)}});
    // She was typed without a contact, and the table holds two points for it. Her date, typed as
    // 15032021, is stored year first as 2021-03-15.
    expectColumns(clients, QStringLiteral("CLIENTE"), QStringLiteral("2"),
                  {{QStringLiteral("NOME"), typed::kPerson},
                   {QStringLiteral("CGC"), QStringLiteral("390.533.447-05")},
                   {QStringLiteral("CONTATO"), QStringLiteral("..")},
                   {QStringLiteral("EMAIL"), typed::kPersonEmail},
                   {QStringLiteral("DATACADASTRO"), QStringLiteral("2021-03-15")},
                   {QStringLiteral("CODVEN"), code(typed::kSalesPersonCode)}});

    expectOrders(computer);
}

// Meant for the laptop after its last stage, since the remark is typed only once the update has
// come in. The text must match exactly, so a line break at its end, as a remark carried by the
// update has, would fail.
void expectTypedAfterTheUpdate(const Installation &laptop)
{
    SCOPED_TRACE("what was typed after the update, as " + laptop.name().toStdString() + " stores it");
    expectColumns(rowsBy(laptop, QStringLiteral("CLIENTE"), QStringLiteral("CODIGO"), Database::Main), QStringLiteral("CLIENTE"),
                  QStringLiteral("2"), {{QStringLiteral("OBSERVACAO"), typed::kPersonRemark}});
}

} // namespace repquib::testing::road
