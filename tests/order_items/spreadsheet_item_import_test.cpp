#include "order_items/spreadsheet_item_import.h"
#include "platform/spreadsheet_reader.h"
#include "tests/order_items/launch_fixture.h"
#include "tests/platform/spreadsheet_fixtures.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <QFile>
#include <QTemporaryDir>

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
        ItemImportColumnMap map(dm());
        map.ensureRows();
        map.ensureRows();
        const int columns[kImportValues] = {2, 3, 4, 0, 5};
        for (int campo = 1; campo <= kImportValues; ++campo)
            map.setColumn(campo, columns[campo - 1]);
    }

    void expectImported(const SpreadsheetGrid &grid)
    {
        const int pedido = newOrder(kImportRep);
        int progress = 0;
        const ItemImportResult result = SpreadsheetItemImport(dm(), context(pedido, kImportRep))
                                            .run(grid, QStringLiteral("2"), [&](const QString &) { ++progress; });
        EXPECT_TRUE(result.started);
        EXPECT_EQ(progress, 6);
        EXPECT_EQ(result.saved, 2);
        EXPECT_EQ(result.messages,
                  QStringList({QStringLiteral("Valor Unitário zerado"), QStringLiteral("PRODUTO NÃO EXISTE - ZZ"),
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

// Workbooks other programs saved (LibreOffice's .xlsx and .xls, a streaming generator's .xlsx):
// quantities and prices from formulas (ROUND, VLOOKUP on a second sheet) as the sheet shows
// them; "10.50" is no IPI percentage, so the product's holds.
TEST_F(SpreadsheetItemImportTest, ImportsWorkbooksOtherProgramsSavedAsTheSheetShowsThem)
{
    constexpr int kSavedRep = 52;
    product(kSavedRep, 1, QStringLiteral("SAN-01"), 10, {{QStringLiteral("PERCIPI"), 2}});
    product(kSavedRep, 2, QStringLiteral("BOT-02"), 20, {{QStringLiteral("PERCIPI"), 7}});
    product(kSavedRep, 3, QStringLiteral("CIN-03"), 30, {{QStringLiteral("PERCIPI"), 1}});
    ItemImportColumnMap map(dm());
    const int columns[kImportValues] = {1, 5, 6, 7, 0}; // code A, quantity E, price F, IPI G
    for (int campo = 1; campo <= kImportValues; ++campo)
        map.setColumn(campo, columns[campo - 1]);
    for (const QString &file : savedWorkbooks()) {
        SCOPED_TRACE(file.toStdString());
        const int pedido = newOrder(kSavedRep);
        const ItemImportResult result =
            SpreadsheetItemImport(dm(), context(pedido, kSavedRep)).run(readSpreadsheet(file), QStringLiteral("2"));
        EXPECT_EQ(result.saved, 3) << result.messages.join(QLatin1Char('\n')).toStdString();
        const auto items = rows(QStringLiteral("PRODUTO, QTDTOTAL, VALORDIGITADO, IPIPER"), QStringLiteral("IMPPED"), pedido,
                                QStringLiteral("ITEM"));
        ASSERT_EQ(items.size(), 3u);
        const struct {
            const char *code;
            double quantity, price, ipi;
        } expected[] = {{"SAN-01", 10, 95.46, 5}, {"BOT-02", 8, 120.5, 7}, {"CIN-03", 3, 1234.56, 1}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i][0].toString(), QString::fromLatin1(expected[i].code));
            EXPECT_DOUBLE_EQ(items[i][1].toDouble(), expected[i].quantity);
            EXPECT_DOUBLE_EQ(items[i][2].toDouble(), expected[i].price);
            EXPECT_DOUBLE_EQ(items[i][3].toDouble(), expected[i].ipi);
        }
    }
    const int restored[kImportValues] = {2, 3, 4, 0, 5};
    for (int campo = 1; campo <= kImportValues; ++campo)
        map.setColumn(campo, restored[campo - 1]);
}

TEST_F(SpreadsheetItemImportTest, ImportsAnXlsLineByLine)
{
    const QString file = m_dir.filePath(QStringLiteral("pedido.xls"));
    if (!writeXls(file, kSheet))
        GTEST_SKIP() << "python3-xlwt is not installed";
    expectImported(readSpreadsheet(file));
}

TEST_F(SpreadsheetItemImportTest, StartLineAndFirstCodeAreChecked)
{
    const QString file = m_dir.filePath(QStringLiteral("pedido.xlsx"));
    writeXlsx(file, kSheet);
    const SpreadsheetGrid grid = readSpreadsheet(file);
    const int pedido = newOrder(kImportRep);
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
              {{QStringLiteral("CODREP"), kImportRep}, {QStringLiteral("CODCLI"), 77}, {QStringLiteral("PER"), 11.5}});
    const QString file = m_dir.filePath(QStringLiteral("st.xlsx"));
    writeXlsx(file, {{1, QStringLiteral("A1"), 2, 10, 3}});
    const int pedido = newOrder(kImportRep);
    const ItemImportResult result =
        SpreadsheetItemImport(dm(), context(pedido, kImportRep, 77)).run(readSpreadsheet(file), QStringLiteral("1"));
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
