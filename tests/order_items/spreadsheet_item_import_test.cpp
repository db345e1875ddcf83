#include "order_items/spreadsheet_item_import.h"
#include "platform/spreadsheet_reader.h"
#include "tests/order_items/launch_fixture.h"
#include "tests/platform/spreadsheet_fixtures.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

constexpr int kImportRep = 51;

const SheetRows kSheet{
    {QStringLiteral("ITEM"), QStringLiteral("CODIGO"), QStringLiteral("QTD"), QStringLiteral("PRECO"), QStringLiteral("ST")},
    {1, QStringLiteral("A1"), 3, 12.5, QVariant()},
    {2, QStringLiteral("B2"), 2, QVariant(), 4},          // no price: refused by the item save
    {3, QStringLiteral("ZZ"), 1, 5},                      // no such product
    {4, QStringLiteral("B2"), 2.5, 9},                    // no whole quantity: the line is skipped
    {5, QStringLiteral("B2' or '1'='1"), 1, 9},           // a code is a value, not SQL
    {6, QStringLiteral("B2"), 4, 8, 3},
};

class SpreadsheetItemImportTest : public LaunchTest {
protected:
    static void SetUpTestSuite()
    {
        LaunchTest::SetUpTestSuite();
        product(kImportRep, 1, QStringLiteral("A1"), 10, {{QStringLiteral("PERCIPI"), 5}});
        product(kImportRep, 2, QStringLiteral("B2"), 20, {{QStringLiteral("PERCIPI"), 7}});
        ItemImportColumnMap(dm()).ensureRows();
        mapColumns(kSheetColumns);
    }

    static constexpr std::array<int, kImportValues> kSheetColumns{2, 3, 4, 0, 5};

    // Maps the five values to sheet columns (1 = A, 0 = not read).
    static void mapColumns(const std::array<int, kImportValues> &columns)
    {
        ItemImportColumnMap map(dm());
        map.ensureRows();
        for (int campo = 1; campo <= kImportValues; ++campo)
            map.setColumn(campo, columns[std::size_t(campo - 1)]);
    }

    // The product, quantity, price, IPI and ST of an order's items.
    std::vector<QVariantList> items(int pedido)
    {
        return rows(QStringLiteral("PRODUTO, QTDTOTAL, VALORDIGITADO, IPIPER, SUBTRI"), QStringLiteral("IMPPED"), pedido,
                    QStringLiteral("ITEM"));
    }

    void expectImported(const SpreadsheetGrid &grid)
    {
        const int pedido = newOrder(kImportRep);
        int progress = 0;
        const ItemImportResult result = SpreadsheetItemImport(dm(), context(pedido, kImportRep))
                                            .run(grid, QStringLiteral("2"), [&](const QString &) { ++progress; });
        // The order window calculates the order once the import ends, after the test's end.
        leftForItsCalculation(pedido);
        EXPECT_TRUE(result.started);
        EXPECT_EQ(progress, 6);
        EXPECT_EQ(result.saved, 2);
        EXPECT_EQ(result.messages,
                  QStringList({QStringLiteral("LINHA 3 - \"\" - Valor Unitário zerado"), QStringLiteral("PRODUTO NÃO EXISTE - ZZ"),
                               QStringLiteral("QUANTIDADE INVÁLIDA NA LINHA 5 - B2 - LINHA NÃO IMPORTADA"),
                               QStringLiteral("PRODUTO NÃO EXISTE - B2' or '1'='1"), kImportDone}));
        const auto items = rows(QStringLiteral("PRODUTO, QTDTOTAL, VALORDIGITADO, IPIPER, SUBTRI, DESCRICAO"),
                                QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0][0].toString(), QStringLiteral("A1"));
        EXPECT_DOUBLE_EQ(items[0][1].toDouble(), 3);
        EXPECT_DOUBLE_EQ(items[0][2].toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(items[0][3].toDouble(), 5); // IPI column not read: the product's
        EXPECT_DOUBLE_EQ(items[0][4].toDouble(), 0);
        EXPECT_EQ(items[0][5].toString(), QStringLiteral("PRODUTO A1"));
        EXPECT_EQ(items[1][0].toString(), QStringLiteral("B2"));
        EXPECT_DOUBLE_EQ(items[1][1].toDouble(), 4);
        EXPECT_DOUBLE_EQ(items[1][2].toDouble(), 8);
        EXPECT_DOUBLE_EQ(items[1][3].toDouble(), 7);
        EXPECT_DOUBLE_EQ(items[1][4].toDouble(), 3);
    }

    QTemporaryDir m_dir;
};

TEST_F(SpreadsheetItemImportTest, ColumnMapHasItsFiveRowsOnce)
{
    dm().DalmorLocalFB.open();
    QSqlQuery count(dm().DalmorLocalFB.sqlDatabase());
    ASSERT_TRUE(count.exec(QStringLiteral("select CAMPO, DESCRICAO from IMPPEDEXC order by CAMPO")));
    QStringList names;
    while (count.next())
        names << count.value(1).toString();
    EXPECT_EQ(names, QStringList({QStringLiteral("CODIGO"), QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"),
                                  QStringLiteral("IPI"), QStringLiteral("SUBTRI")}));
}

TEST_F(SpreadsheetItemImportTest, ImportsAnXlsxLineByLine)
{
    const QString file = m_dir.filePath(QStringLiteral("pedido.xlsx"));
    writeXlsx(file, kSheet);
    expectImported(readSpreadsheet(file));
}

struct ExpectedItem {
    const char *code;
    double quantity, price, ipi, st;
};

void expectItems(const std::vector<QVariantList> &items, const std::vector<ExpectedItem> &expected)
{
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(items[i][0].toString(), QString::fromLatin1(expected[i].code));
        EXPECT_DOUBLE_EQ(items[i][1].toDouble(), expected[i].quantity);
        EXPECT_DOUBLE_EQ(items[i][2].toDouble(), expected[i].price);
        EXPECT_DOUBLE_EQ(items[i][3].toDouble(), expected[i].ipi);
        EXPECT_DOUBLE_EQ(items[i][4].toDouble(), expected[i].st);
    }
}

// Workbooks other programs saved (LibreOffice's, gnumeric's, openpyxl's, XlsxWriter's, a
// streaming generator's): quantities and prices from formulas (ROUND, VLOOKUP on a second
// sheet) as the sheet shows them; an empty IPI cell takes the product's; "10.50" is no IPI
// percentage: its line is listed, not imported with another figure.
TEST_F(SpreadsheetItemImportTest, ImportsWorkbooksOtherProgramsSavedAsTheSheetShowsThem)
{
    constexpr int kSavedRep = 52;
    product(kSavedRep, 1, QStringLiteral("SAN-01"), 10, {{QStringLiteral("PERCIPI"), 2}});
    product(kSavedRep, 2, QStringLiteral("BOT-02"), 20, {{QStringLiteral("PERCIPI"), 7}});
    product(kSavedRep, 3, QStringLiteral("CIN-03"), 30, {{QStringLiteral("PERCIPI"), 1}});
    mapColumns({1, 5, 6, 7, 0}); // code A, quantity E, price F, IPI G
    for (const QString &file : savedWorkbooks()) {
        SCOPED_TRACE(file.toStdString());
        const int pedido = newOrder(kSavedRep);
        const ItemImportResult result =
            SpreadsheetItemImport(dm(), context(pedido, kSavedRep)).run(readSpreadsheet(file), QStringLiteral("2"));
        leftForItsCalculation(pedido);
        EXPECT_EQ(result.messages, QStringList({QStringLiteral("LINHA 3 - \"10.50\" NÃO É UM NÚMERO"), kImportDone}));
        expectItems(items(pedido), {{"SAN-01", 10, 95.46, 5, 0}, {"CIN-03", 3, 1234.56, 1, 0}});
    }
    mapColumns(kSheetColumns);
}

// Percentages as the sheet shows them (0,155 formatted as a percentage is 15,5 %), from each
// writer; an ST of 0 takes the product's.
TEST_F(SpreadsheetItemImportTest, PercentageCellsGiveThePercentageTheSheetShows)
{
    constexpr int kFormatsRep = 53;
    product(kFormatsRep, 1, QStringLiteral("SAN-01"), 10, {{QStringLiteral("PERCIPI"), 2}});
    product(kFormatsRep, 2, QStringLiteral("BOT-02"), 20, {{QStringLiteral("SUBTRI"), 4}});
    mapColumns({1, 3, 4, 5, 6}); // code A, quantity C, price D, IPI E, ST F
    for (const QString &file : formatWorkbooks()) {
        SCOPED_TRACE(file.toStdString());
        const int pedido = newOrder(kFormatsRep);
        const ItemImportResult result =
            SpreadsheetItemImport(dm(), context(pedido, kFormatsRep)).run(readSpreadsheet(file), QStringLiteral("2"));
        leftForItsCalculation(pedido);
        EXPECT_EQ(result.messages, QStringList{kImportDone});
        expectItems(items(pedido), {{"SAN-01", 2, 95.46, 15, 15.5}, {"BOT-02", 3, 120.5, 10, 4}});
    }
    mapColumns(kSheetColumns);
}

// A price, IPI or ST cell that is no number, or a price of 0, is listed with its line and
// value (each of them, when a line has several) and the line is not imported; empty and 0
// percentages are the product's.
TEST_F(SpreadsheetItemImportTest, PriceAndPercentageCellsThatAreNoNumbersAreListedWithTheirLine)
{
    constexpr int kCellsRep = 54;
    for (int seq = 1; seq <= 7; ++seq)
        product(kCellsRep, seq, QStringLiteral("P%1").arg(seq), 10, {{QStringLiteral("PERCIPI"), 3}, {QStringLiteral("SUBTRI"), 2}});
    const QString file = m_dir.filePath(QStringLiteral("celulas.xlsx"));
    writeXlsx(file, {
                        {QStringLiteral("P1"), 1, 10, QVariant(), 0},
                        {QStringLiteral("P2"), 1, 10, QStringLiteral("1.5"), QVariant()},
                        {QStringLiteral("P3"), 1, 10, 0, QStringLiteral("10.50")},
                        {QStringLiteral("P4"), 1, QStringLiteral("12,5x"), 4, 4},
                        {QStringLiteral("P5"), 1, 0, 4, 4},
                        {QStringLiteral("P6"), 1, QStringLiteral("1.234,5"), QStringLiteral("4"), QStringLiteral("2,5")},
                        {QStringLiteral("P7"), 1, QStringLiteral("9,9,9"), QStringLiteral("cinco"), QStringLiteral("1.5")},
                    });
    mapColumns({1, 2, 3, 4, 5});
    const int pedido = newOrder(kCellsRep);
    const ItemImportResult result =
        SpreadsheetItemImport(dm(), context(pedido, kCellsRep)).run(readSpreadsheet(file), QStringLiteral("1"));
    leftForItsCalculation(pedido);
    EXPECT_EQ(result.messages, QStringList({QStringLiteral("LINHA 2 - \"1.5\" NÃO É UM NÚMERO"),
                                            QStringLiteral("LINHA 3 - \"10.50\" NÃO É UM NÚMERO"),
                                            QStringLiteral("LINHA 4 - \"12,5x\" NÃO É UM NÚMERO"),
                                            QStringLiteral("LINHA 5 - \"0\" - Valor Unitário zerado"),
                                            QStringLiteral("LINHA 7 - \"9,9,9\" NÃO É UM NÚMERO"),
                                            QStringLiteral("LINHA 7 - \"cinco\" NÃO É UM NÚMERO"),
                                            QStringLiteral("LINHA 7 - \"1.5\" NÃO É UM NÚMERO"), kImportDone}));
    expectItems(items(pedido), {{"P1", 1, 10, 3, 2}, {"P6", 1, 1234.5, 4, 2.5}});
    mapColumns(kSheetColumns);
}

// A map kept from a wider sheet: a price column past the sheet's last one reads as an empty
// cell, so the line is refused for its price and never takes the catalogue's in its place; the
// IPI column past it gives the product's, as an empty cell does.
TEST_F(SpreadsheetItemImportTest, APriceColumnPastTheSheetIsAnEmptyPriceNotTheCatalogues)
{
    constexpr int kNarrowRep = 55;
    product(kNarrowRep, 1, QStringLiteral("N1"), 10, {{QStringLiteral("PERCIPI"), 3}});
    const QString file = m_dir.filePath(QStringLiteral("estreita.xlsx"));
    writeXlsx(file, {{QStringLiteral("N1"), 2, 9.5}, {QStringLiteral("N1"), 4}});
    mapColumns({1, 2, 4, 5, 0}); // the price in D and the IPI in E; the sheet ends at C
    const int pedido = orderTypedByItsTotal(kNarrowRep); // the import saves nothing into it
    const ItemImportResult result =
        SpreadsheetItemImport(dm(), context(pedido, kNarrowRep)).run(readSpreadsheet(file), QStringLiteral("1"));
    EXPECT_EQ(result.messages, QStringList({QStringLiteral("LINHA 1 - \"\" - Valor Unitário zerado"),
                                            QStringLiteral("LINHA 2 - \"\" - Valor Unitário zerado"), kImportDone}));
    EXPECT_EQ(result.saved, 0);
    expectItems(items(pedido), {});

    mapColumns({1, 2, 3, 5, 0}); // the price in C: the IPI past the sheet is the product's
    const int second = newOrder(kNarrowRep);
    const ItemImportResult priced =
        SpreadsheetItemImport(dm(), context(second, kNarrowRep)).run(readSpreadsheet(file), QStringLiteral("1"));
    leftForItsCalculation(second);
    EXPECT_EQ(priced.messages, QStringList({QStringLiteral("LINHA 2 - \"\" - Valor Unitário zerado"), kImportDone}));
    expectItems(items(second), {{"N1", 2, 9.5, 3, 0}});
    mapColumns(kSheetColumns);
}

TEST_F(SpreadsheetItemImportTest, ImportsAnXlsLineByLine)
{
    const QString file = m_dir.filePath(QStringLiteral("pedido.xls"));
    writeXls(file, kSheet);
    expectImported(readSpreadsheet(file));
}

TEST_F(SpreadsheetItemImportTest, StartLineAndFirstCodeAreChecked)
{
    const QString file = m_dir.filePath(QStringLiteral("pedido.xlsx"));
    writeXlsx(file, kSheet);
    const SpreadsheetGrid grid = readSpreadsheet(file);
    const int pedido = orderTypedByItsTotal(kImportRep); // the import saves nothing into it
    SpreadsheetItemImport import(dm(), context(pedido, kImportRep));
    for (const char *line : {"", "x", "0", "-2", "1,5"}) {
        const ItemImportResult result = import.run(grid, QString::fromLatin1(line));
        EXPECT_FALSE(result.started) << line;
        EXPECT_EQ(result.messages, QStringList{kImportStartLine}) << line;
    }
    // A start line past the sheet, and no sheet loaded.
    EXPECT_EQ(import.run(grid, QStringLiteral("99")).messages, QStringList{kImportNoSheet});
    EXPECT_EQ(import.run(SpreadsheetGrid{}, QStringLiteral("2")).messages, QStringList{kImportNoSheet});
    EXPECT_TRUE(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).empty());
}

TEST_F(SpreadsheetItemImportTest, ClientStWinsOverTheSheet)
{
    insertRow(dm().QTransf, schemaTable(QStringLiteral("SUBTRIEMPCLI")),
              {{QStringLiteral("CODREP"), kImportRep}, {QStringLiteral("CODCLI"), kOrdersClient}, {QStringLiteral("PER"), 11.5}});
    const QString file = m_dir.filePath(QStringLiteral("st.xlsx"));
    writeXlsx(file, {{1, QStringLiteral("A1"), 2, 10, 3}});
    const int pedido = newOrder(kImportRep);
    const ItemImportResult result =
        SpreadsheetItemImport(dm(), context(pedido, kImportRep, kOrdersClient)).run(readSpreadsheet(file), QStringLiteral("1"));
    leftForItsCalculation(pedido);
    EXPECT_EQ(result.saved, 1);
    const auto items = rows(QStringLiteral("SUBTRI"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_DOUBLE_EQ(items[0][0].toDouble(), 11.5);
}

TEST_F(SpreadsheetItemImportTest, CorruptFileImportsNothing)
{
    const QString file = m_dir.filePath(QStringLiteral("ruim.xlsx"));
    writeXlsx(file, kSheet);
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.resize(damaged.size() / 2);
    damaged.close();
    EXPECT_THROW(readSpreadsheet(file), SpreadsheetError);
}

} // namespace
} // namespace repquib::testing
