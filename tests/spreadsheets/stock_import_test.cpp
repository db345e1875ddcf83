// The stock and lot import: stock lines read as a table of cases, and runs on a scratch
// database that replace every lot and set the products' stock, or change nothing.
#include "spreadsheets/stock_import.h"

#include "data/statement.h"
#include "spreadsheets/column_map.h"
#include "tests/spreadsheets/sheet_run_fixture.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

#include <functional>

namespace repquib::testing {
namespace {

// One stock line and what reading it must give. The bound is the highest worksheet column, counted
// from 1, at which a lot group may begin. The total is passed as text of its own and not as one of
// the cells, and reasons holds the complaints expected about the line.
struct StockLineCase {
    const char *name;
    QStringList cells;
    int bound;
    QString total;
    QStringList lots; // "lot|yyyy-MM-dd|quantity"
    double estoque;
    QStringList reasons;
};

// Flattens lots into texts so that a failed comparison prints them readably. The quantity goes
// through arg with its default six significant digits: 1234.5 and 12345 come out whole, but a case
// with seven digits would be rounded.
QStringList lotTexts(const std::vector<StockLot> &lots)
{
    QStringList texts;
    for (const StockLot &lot : lots)
        texts << QStringLiteral("%1|%2|%3").arg(lot.lote, lot.vencimento.toString(Qt::ISODate)).arg(lot.quantidade);
    return texts;
}

TEST(StockLine, ReadsTheGroupsUpToTheBound)
{
    // Groups are three cells wide from column C. The quantities stand in E, H and K, so 10 +
    // 1234.5 + 7 gives 1251.5. The third group has no lot number: it lists no lot, yet its 7
    // counts.
    const QStringList three{"P1", "x", "L1", "01/02/2027", "10", "L2", "3/4/2027", "1.234,5", "", "", "7"};
    // Dates read day first, so 3/4/2027 is 3 April. A lot with a missing or impossible date is
    // left out of the list, but its quantity still enters the stock. A full stop only separates
    // thousands: 12.345 is 12345, while 2.5 is refused. Reasons carry the worksheet line and
    // column, 4 for a date in D and 5 for a quantity in E.
    const std::vector<StockLineCase> cases{
        {"bound 9: groups at C, F and I", three, 9, "99", {"L1|2027-02-01|10", "L2|2027-04-03|1234.5"}, 1251.5, {}},
        {"bound 4: the group at C only", three, 4, "99", {"L1|2027-02-01|10"}, 10, {}},
        {"bound 1: no group, the total cell", three, 1, "99", {}, 99, {}},
        {"groups summing 0 take the total", {"P1", "", "L1", "01/02/2027", "0"}, 9, "12,5", {"L1|2027-02-01|0"}, 12.5, {}},
        {"a total cell of \".\" reads 0", {"P1"}, 9, ".", {}, 0, {}},
        {"quantities without lot numbers still count", {"P1", "", "", "", "2", "", "", "3"}, 9, "99", {}, 5, {}},
        {"a bad date", {"P1", "", "L1", "31/02/2027", "1"}, 4, "", {}, 1,
         {stockBadDateLine(5, 4, QStringLiteral("L1"), QStringLiteral("31/02/2027"))}},
        {"a lot without date", {"P1", "", "L1", "", "1"}, 4, "", {}, 1, {stockBadDateLine(5, 4, QStringLiteral("L1"), QString())}},
        {"a quantity that is no number", {"P1", "", "L1", "01/02/2027", "dez"}, 4, "", {}, 0,
         {stockNotANumberLine(5, 5, QStringLiteral("dez"))}},
        {"a total that is no number", {"P1"}, 4, "muito", {}, 0, {stockNotANumberLine(5, 0, QStringLiteral("muito"))}},
        {"full stops between groups of three digits", {"P1", "", "L1", "01/02/2027", "12.345"}, 4, "", {"L1|2027-02-01|12345"},
         12345, {}},
        {"a decimal point is no number", {"P1", "", "L1", "01/02/2027", "2.5"}, 4, "", {}, 0,
         {stockNotANumberLine(5, 5, QStringLiteral("2.5"))}},
    };
    for (const StockLineCase &c : cases) {
        // The 5 is only the worksheet line number that the reasons must quote. A refused total is
        // reported with column 0, as this call passes the total's text without its column.
        const StockLine line = readStockLine(5, c.cells, c.bound, c.total);
        EXPECT_EQ(line.code, QStringLiteral("P1")) << c.name;
        EXPECT_EQ(lotTexts(line.lots), c.lots) << c.name;
        EXPECT_DOUBLE_EQ(line.estoque, c.estoque) << c.name;
        EXPECT_EQ(line.reasons, c.reasons) << c.name;
    }
}

TEST(StockLine, ARepeatedLotAddsWithinAProductOnly)
{
    // Each entry holds lot, date, quantity, product, worksheet line and column. L1 stands twice
    // under P1 and once under P2, so merging by lot number alone would give 11 pieces in one lot.
    const QDate first(2027, 1, 1);
    const QDate later(2027, 6, 1);
    const StockLots merged = mergeStockLots({{"L1", first, 2, "P1", 2, 3},
                                             {"L1", first, 5, "P2", 3, 3},
                                             {"L1", later, 4, "P1", 4, 6},
                                             {"L2", first, 1, "P1", 4, 9}});
    // The merged lots keep the order of first appearance, which the indexes below rely on. L1 of
    // P1 becomes 2 + 4 = 6 and takes the date of its second entry, 1 June.
    ASSERT_EQ(merged.lots.size(), 3u);
    EXPECT_EQ(merged.lots[0].codPro, QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(merged.lots[0].quantidade, 6);
    EXPECT_EQ(merged.lots[0].vencimento, later);
    EXPECT_EQ(merged.lots[1].codPro, QStringLiteral("P2"));
    EXPECT_DOUBLE_EQ(merged.lots[1].quantidade, 5);
    ASSERT_EQ(merged.repeated.size(), 1u);
    EXPECT_EQ(stockRepeatedLotLine(merged.repeated[0]),
              QStringLiteral("LINHA 4 COLUNA F - LOTE L1 DO PRODUTO P1 REPETIDO: QUANTIDADES SOMADAS"));
}

// Product code, total stock, then groups of lot, date and quantity from column C.
const std::vector<QStringList> kStockSheet{
    {"CODIGO", "TOTAL", "LOTE", "VENC", "QTD", "LOTE", "VENC", "QTD", "LOTE", "VENC", "QTD"},
    {"P1", "", "L1", "01/02/2027", "10", "L2", "01/03/2027", "5", "L1", "01/04/2027", "2"},
    {"P2", "", "L1", "01/05/2027", "7"},
    {"P3", "40"},
    {"SEM", "", "L9", "01/01/2028", "1"},
};

// Runs the import on scratch databases: the products are in one database and the lots in another,
// so a run has to change both or neither. Each test begins with three products at stock 3 and one
// old lot.
class StockImportTest : public ::testing::Test {
protected:
    StockImportTest()
    {
        // The rows must exist before their columns are set. Row 1 gives the code in A, row 2 the
        // first lot group in C, row 3 the last column where a group may begin, I, and row 4 the
        // total in B.
        map.ensureRows();
        map.setColumn(1, 1);
        map.setColumn(2, 3);
        map.setColumn(3, 9);
        map.setColumn(4, 2);
        // The last digit of the code serves as the sequence number, which keeps the three keys
        // apart. The starting stock of 3 differs from the 17, 7 and 40 that the full sheet gives,
        // so a product left untouched shows.
        for (const QString &code : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")})
            Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                            "COD_DA_FABRICA, ESTOQUE) values (1, 1, ?, ?, 3)"))
                .exec({code.right(1).toInt(), code});
        // ID 40 lies away from the numbers 1 to 4 that imported lots get, so a surviving old row
        // could not pass for a new one.
        Statement(dm->DalmorQuib, QStringLiteral("insert into LOTE values (?, ?, ?, ?, ?, ?, ?)"))
            .exec({40, 2, QStringLiteral("VELHO"), QDate(2026, 1, 1), 9, QStringLiteral("P1"), QStringLiteral("NF1")});
    }

    // Reads a whole result as texts. The column count is the number of commas before the first
    // lower-case " from " plus one, so a select list must not contain a function call with commas.
    std::vector<QStringList> rows(FbConnection &connection, const QString &sql)
    {
        Statement select(connection, sql);
        select.exec();
        std::vector<QStringList> result;
        const int columns = static_cast<int>(sql.section(QStringLiteral(" from "), 0, 0).count(QLatin1Char(','))) + 1;
        while (select.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                const QVariant value = select.value(c);
                // Fixed-point columns read back as the nearest double: twelve digits tell them.
                row << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 12) : value.toString());
            }
            result.push_back(row);
        }
        return result;
    }
    std::vector<QStringList> lots()
    {
        return rows(dm->DalmorQuib, QStringLiteral("select ID, CODIGOFORNECEDOR, LOTE, DATAVENCIMENTO, ESTOQUE, CODPRO, "
                                                   "NOTAFISCAL from LOTE order by ID"));
    }
    std::vector<QStringList> stocks()
    {
        return rows(dm->DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA, ESTOQUE from PRODUTO order by 1"));
    }
    // Compares both databases with what the constructor wrote; a test that inserts or updates rows
    // itself cannot use it.
    void expectUnchanged()
    {
        EXPECT_EQ(lots(), (std::vector<QStringList>{{"40", "2", "VELHO", "2026-01-01", "9", "P1", "NF1"}}));
        EXPECT_EQ(stocks(), (std::vector<QStringList>{{"P1", "3"}, {"P2", "3"}, {"P3", "3"}}));
    }

    // The order of declaration matters: the data module comes from the scratch databases and the
    // map from the data module. Destruction runs the other way, so the module goes before the
    // databases it uses.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    SpreadsheetColumnMap map = stockColumnMap(*dm);
    SheetRunControls controls;
};

TEST_F(StockImportTest, ReplacesEveryLotAndSetsEachProductsStock)
{
    const SpreadsheetGrid grid = sheetGrid(kStockSheet);
    StockSheetImport import(*dm, grid);
    ASSERT_TRUE(controls.runFrom(2, import)) << controls.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(controls.notices, QStringList{kStockDone});
    EXPECT_EQ(lots(), (std::vector<QStringList>{{"1", "1", "L1", "2027-04-01", "12", "P1", "IMP.EXC"},
                                                {"2", "1", "L2", "2027-03-01", "5", "P1", "IMP.EXC"},
                                                {"3", "1", "L1", "2027-05-01", "7", "P2", "IMP.EXC"},
                                                {"4", "1", "L9", "2028-01-01", "1", "SEM", "IMP.EXC"}}));
    EXPECT_EQ(stocks(), (std::vector<QStringList>{{"P1", "17"}, {"P2", "7"}, {"P3", "40"}}));
    EXPECT_EQ(controls.listed(),
              (QStringList{QStringLiteral("LINHA 2 COLUNA I - LOTE L1 DO PRODUTO P1 REPETIDO: QUANTIDADES SOMADAS"),
                           QStringLiteral("PRODUTO SEM NÃO CADASTRADO - SEUS LOTES FORAM GRAVADOS"),
                           QStringLiteral("LOTES GRAVADOS: 4")}));
}

// "P1 " with a trailing blank is a code of its own, as the catalogue sums a code's stock: the
// 17 pieces of "P1" go to "P1" alone and "P1 " keeps its 3.
TEST_F(StockImportTest, ACodeWithATrailingBlankKeepsItsOwnStock)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                    "COD_DA_FABRICA, ESTOQUE) values (0, 1, 1, 'P1 ', 3)"))
        .exec();
    const SpreadsheetGrid grid = sheetGrid(kStockSheet);
    StockSheetImport import(*dm, grid);
    ASSERT_TRUE(controls.runFrom(2, import)) << controls.errors.join(QLatin1Char('\n')).toStdString();
    // The rows are told apart by COD_LINHA, 0 for the code with the blank. Firebird's plain =
    // ignores trailing blanks, so an update matching the code that way would set both rows to 17.
    EXPECT_EQ(rows(dm->DalmorQuibTransFB, QStringLiteral("select COD_LINHA, COD_DA_FABRICA, ESTOQUE from PRODUTO "
                                                         "order by COD_LINHA, SEQ_USUARIO")),
              (std::vector<QStringList>{{"0", "P1 ", "3"}, {"1", "P1", "17"}, {"1", "P2", "7"}, {"1", "P3", "40"}}));
}

// A product's stock is the sheet's when the map names where it stands: lot groups (map row 3
// reaching column C) or the total-stock column, whose empty cells give 0. A map that names
// neither leaves every product's stock as it is, while the lots are replaced all the same.
TEST_F(StockImportTest, TheStockIsTheSheetsOnlyWhereTheMapNamesItsColumns)
{
    struct Case {
        const char *name;
        int bound;
        QVariant total;
        std::vector<QStringList> stocks;
        int lots;
    };
    // The bound goes to map row 3 and the total column to row 4, where a null value means no
    // column. With the groups but no total column P3 ends at 0, since its 40 stands in a cell the
    // map does not name.
    const std::vector<Case> cases{
        {"no group, no total column", 1, QVariant(), {{"P1", "3"}, {"P2", "3"}, {"P3", "3"}}, 0},
        {"no group, the total column", 1, 2, {{"P1", "0"}, {"P2", "0"}, {"P3", "40"}}, 0},
        {"the groups, no total column", 9, QVariant(), {{"P1", "17"}, {"P2", "7"}, {"P3", "0"}}, 4},
    };
    for (const Case &c : cases) {
        // The previous case may have changed the stocks, so each case starts again from 3. The
        // lots need no reset, because the run replaces them.
        Statement(dm->DalmorQuibTransFB, QStringLiteral("update PRODUTO set ESTOQUE = 3")).exec();
        // The map is not handed to the import: the new columns reach it through the data module,
        // so they must be set before the run.
        map.setColumn(3, c.bound);
        map.setColumn(4, c.total);
        const SpreadsheetGrid grid = sheetGrid(kStockSheet);
        StockSheetImport import(*dm, grid);
        controls.memo.clear();
        ASSERT_TRUE(controls.runFrom(2, import)) << c.name;
        EXPECT_EQ(stocks(), c.stocks) << c.name;
        EXPECT_EQ(lots().size(), static_cast<std::size_t>(c.lots)) << c.name;
        EXPECT_EQ(controls.listed().last(), QStringLiteral("LOTES GRAVADOS: %1").arg(c.lots)) << c.name;
    }
}

TEST_F(StockImportTest, ASheetOrMapWithFaultsChangesNothing)
{
    // A case spoils its copy of the sheet, the stored map or the start line, and names the one
    // notice that must follow.
    struct Case {
        const char *name;
        std::function<void(std::vector<QStringList> &, SpreadsheetColumnMap &)> change;
        QString notice;
        int startLine = 2;
    };
    const std::vector<Case> cases{
        {"a bad date", [](auto &sheet, auto &) { sheet[2][3] = QStringLiteral("32/01/2027"); }, kStockSheetRefused},
        {"map row 3 without a number", [](auto &, auto &m) { m.setColumn(3, QVariant()); }, kStockMapIncomplete},
        {"map row 2 deleted",
         [this](auto &, auto &) { Statement(dm->DalmorQuib, QStringLiteral("delete from IMPESTEXC where CODIGO = 2")).exec(); },
         kStockMapIncomplete},
        {"a start line before the sheet", [](auto &, auto &) {},
         QStringLiteral("POR FAVOR ... INFORME A PARTIR DE QUAL LINHA ESTÁ O PRIMEIRO PRODUTO NA PLANILHA DO EXCEL"), 0},
    };
    for (const Case &c : cases) {
        std::vector<QStringList> sheet = kStockSheet;
        // The map lives in the database and the cases damage it, one by clearing row 3 and one by
        // deleting row 2. Missing rows are therefore put back and both columns set again before
        // the next change is applied.
        SpreadsheetColumnMap m = stockColumnMap(*dm);
        m.ensureRows();
        m.setColumn(2, 3);
        m.setColumn(3, 9);
        c.change(sheet, m);
        const SpreadsheetGrid grid = sheetGrid(sheet);
        StockSheetImport import(*dm, grid);
        // The fixture appends notices, so without clearing them the comparison would also see
        // those of earlier cases.
        controls.notices.clear();
        EXPECT_FALSE(controls.runFrom(c.startLine, import)) << c.name;
        EXPECT_EQ(controls.notices, QStringList{c.notice}) << c.name;
        expectUnchanged();
    }
}

TEST_F(StockImportTest, AFailingGroupRollsTheWholeRunBackAndIsNamed)
{
    // The third group's lot number is longer than the table holds: the database refuses it.
    std::vector<QStringList> sheet = kStockSheet;
    sheet[1][8] = QString(31, QLatin1Char('L'));
    const SpreadsheetGrid grid = sheetGrid(sheet);
    StockSheetImport import(*dm, grid);
    EXPECT_FALSE(controls.runFrom(2, import));
    EXPECT_TRUE(controls.notices.isEmpty()) << controls.notices.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(controls.errors.size(), 1);
    // Only the beginning is compared: it must name the lot, the product and the cell.
    EXPECT_TRUE(controls.errors[0].startsWith(QStringLiteral("LOTE %1 DO PRODUTO P1 (LINHA 2 COLUNA I) NÃO GRAVADO")
                                                  .arg(QString(31, QLatin1Char('L')))))
        << controls.errors[0].toStdString();
    expectUnchanged();
}

} // namespace
} // namespace repquib::testing
