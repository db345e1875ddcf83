// The client (050), product (051) and stock (104) imports over the workbooks other programs
// saved (LibreOffice's, gnumeric's, openpyxl's, XlsxWriter's, a streaming generator's): each
// stores the values the sheet shows, formulas' results, dates, formatted texts and
// percentages included, and lists what it cannot take.
#include "spreadsheets/client_import.h"
#include "spreadsheets/product_import.h"
#include "spreadsheets/stock_import.h"

#include "data/statement.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/spreadsheets/sheet_run_fixture.h"
#include "tests/test_databases.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

class WorkbookImportTest : public ::testing::TestWithParam<QString> {
protected:
    std::vector<QStringList> rows(FbConnection &connection, const QString &sql)
    {
        Statement select(connection, sql);
        select.exec();
        const int columns = int(sql.section(QStringLiteral(" from "), 0, 0).count(QLatin1Char(','))) + 1;
        std::vector<QStringList> found;
        while (select.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                const QVariant value = select.value(c);
                row << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 12) : value.toString());
            }
            found.push_back(row);
        }
        return found;
    }

    void map(SpreadsheetColumnMap &map, const std::vector<std::pair<int, int>> &columns)
    {
        map.ensureRows();
        for (const auto &[field, column] : columns)
            map.setColumn(field, column);
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    SpreadsheetGrid grid = readSpreadsheet(savedWorkbook(GetParam()));
    SheetRunControls controls;
};

// The books that hold the cells of planilha.fods.
class SavedWorkbooksImportTest : public WorkbookImportTest {};
// The books of formatted texts and percentages.
class FormatWorkbooksImportTest : public WorkbookImportTest {};

TEST_P(SavedWorkbooksImportTest, ClientsAsTheSheetShowsThem)
{
    SpreadsheetColumnMap columns = clientColumnMap(*dm);
    // Name H, document I, postal code J, region K, state L.
    map(columns, {{1, 8}, {4, 9}, {12, 10}, {35, 11}, {11, 12}});
    ClientSheetImport import(*dm, grid, true);
    EXPECT_TRUE(controls.runFrom(2, import));
    EXPECT_EQ(controls.listed(), QStringList{clientsAlreadyRegisteredLine(0)});
    // Documents typed as numbers get their leading zeros back; an empty cell stays empty.
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("select NOME, CGC, CEP, CODIGOREGIAO, UF from CLIENTE order by CODIGO")),
              (std::vector<QStringList>{
                  {"Calçados Ação Ltda", "04.252.011/0001-10", "01310-100", "3", "SP"},
                  {"Loja Ótica", "11.222.333/0001-81", "89201-100", "0", ""},
                  {"Joana Dárc", "012.345.678-90", "00000-000", "0", "SC"}}));
}

TEST_P(SavedWorkbooksImportTest, ProductsAsTheSheetShowsThem)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into REPRES (CODIGO, NOME) values (7, 'FABRICA SETE')")).exec();
    SpreadsheetColumnMap columns = productColumnMap(*dm, 7);
    // Code A, description B, price F (ROUND, VLOOKUP), IPI G, stock E.
    map(columns, {{1, 1}, {3, 2}, {8, 6}, {10, 7}, {28, 5}});
    ProductSheetImport import(*dm, grid, {7, 0, QString(), false});
    EXPECT_TRUE(controls.runFrom(2, import));
    // "10.50" is no number: not 1050.
    EXPECT_EQ(controls.listed(), (QStringList{productNotANumberLine(3, 7, QStringLiteral("10.50")),
                                              productRunCountLine(2, 4, 2, 0, 1)}));
    EXPECT_EQ(rows(dm->DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA, DESCRICAO, PRECO_VENDA, PERCIPI, "
                                                         "ESTOQUE from PRODUTO order by SEQ_USUARIO")),
              (std::vector<QStringList>{{"SAN-01", "SANDÁLIA DE COURO      ", "95.46", "5", "10"},
                                        {"CIN-03", "      ", "1234.56", "0", "3"}}));
}

TEST_P(SavedWorkbooksImportTest, StockLotsAsTheSheetShowsThem)
{
    for (const char *code : {"SAN-01", "BOT-02", "CIN-03"})
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                        "COD_DA_FABRICA, ESTOQUE) values (7, 0, ?, ?, 0)"))
            .exec({rows(dm->DalmorQuibTransFB, QStringLiteral("select count(*) + 1 from PRODUTO"))[0][0].toInt(),
                   QString::fromLatin1(code)});
    SpreadsheetColumnMap columns = stockColumnMap(*dm);
    // One lot group (lot C, typed or DATE() expiry D, quantity E); the total in E too.
    map(columns, {{1, 1}, {2, 3}, {3, 4}, {4, 5}});
    StockSheetImport import(*dm, grid);
    EXPECT_TRUE(controls.runFrom(2, import)) << controls.listed().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("select LOTE, DATAVENCIMENTO, ESTOQUE, CODPRO from LOTE order by ID")),
              (std::vector<QStringList>{{"L-100", "2026-05-30", "10", "SAN-01"}, {"L-200", "2026-12-31", "8", "BOT-02"}}));
    EXPECT_EQ(rows(dm->DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA, ESTOQUE from PRODUTO order by SEQ_USUARIO")),
              (std::vector<QStringList>{{"SAN-01", "10"}, {"BOT-02", "8"}, {"CIN-03", "3"}}));
}

// Clients named by texts in formatted runs (kept by gnumeric's .xls as RSTRING records).
TEST_P(FormatWorkbooksImportTest, ClientsNamedByFormattedTexts)
{
    SpreadsheetColumnMap columns = clientColumnMap(*dm);
    map(columns, {{1, 8}, {4, 10}}); // name H, document J
    ClientSheetImport import(*dm, grid, true);
    EXPECT_TRUE(controls.runFrom(2, import));
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE order by CODIGO")),
              (std::vector<QStringList>{{"Calçados Ação Ltda"}, {"Loja Ótica"}}));
}

// IPI, ST and commission as the percentages the sheet shows (0,155 shown as 15,5% is 15,5).
TEST_P(FormatWorkbooksImportTest, ProductsWithTheirPercentagesAndFormattedDescriptions)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into REPRES (CODIGO, NOME) values (7, 'FABRICA SETE')")).exec();
    SpreadsheetColumnMap columns = productColumnMap(*dm, 7);
    // Code A, description B, price D, IPI E, ST F, commission G.
    map(columns, {{1, 1}, {3, 2}, {8, 4}, {10, 5}, {11, 6}, {15, 7}});
    ProductSheetImport import(*dm, grid, {7, 0, QString(), false});
    EXPECT_TRUE(controls.runFrom(2, import));
    EXPECT_EQ(controls.listed(), QStringList{productRunCountLine(2, 3, 2, 0, 0)});
    EXPECT_EQ(rows(dm->DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA, DESCRICAO, PRECO_VENDA, PERCIPI, "
                                                         "SUBTRI, PERCOM from PRODUTO order by SEQ_USUARIO")),
              (std::vector<QStringList>{{"SAN-01", "SANDÁLIA DE COURO      ", "95.46", "15", "15.5", "5"},
                                        {"BOT-02", "BOTA CANO MÉDIO      ", "120.5", "10", "0", "7.5"}}));
}

// Factory codes typed as numbers and shown with their leading zeros ("00000") are the codes
// the sheet shows: 00123 updates product 00123, never a new product 123.
TEST_P(FormatWorkbooksImportTest, FactoryCodesShownWithLeadingZerosKeepThem)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into REPRES (CODIGO, NOME) values (7, 'FABRICA SETE')")).exec();
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                    "COD_DA_FABRICA, DESCRICAO) values (7, 0, 1, '00123', 'VELHA')"))
        .exec();
    SpreadsheetColumnMap columns = productColumnMap(*dm, 7);
    map(columns, {{1, 11}, {3, 2}}); // code K, description B
    ProductSheetImport import(*dm, grid, {7, 0, QString(), false});
    EXPECT_TRUE(controls.runFrom(2, import));
    EXPECT_EQ(controls.listed(), QStringList{productRunCountLine(2, 3, 1, 1, 0)});
    EXPECT_EQ(rows(dm->DalmorQuibTransFB,
                   QStringLiteral("select COD_DA_FABRICA, DESCRICAO from PRODUTO order by SEQ_USUARIO")),
              (std::vector<QStringList>{{"00123", "SANDÁLIA DE COURO      "}, {"000045", "BOTA CANO MÉDIO      "}}));
}

// excelize keeps a formula's number result as a text ("12.125", t="str"): the price ROUND()
// makes is stored as the number it is, never as 12125 (a dot read as a thousands mark).
class ExcelizePricesImportTest : public WorkbookImportTest {};

TEST_P(ExcelizePricesImportTest, PricesFromFormulasKeptAsTextsAreTheNumbersTheFormulasMake)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into REPRES (CODIGO, NOME) values (7, 'FABRICA SETE')")).exec();
    SpreadsheetColumnMap columns = productColumnMap(*dm, 7);
    map(columns, {{1, 1}, {3, 2}, {8, 4}}); // code A, description B, price D
    ProductSheetImport import(*dm, grid, {7, 0, QString(), false});
    EXPECT_TRUE(controls.runFrom(2, import));
    EXPECT_EQ(controls.listed(), QStringList{productRunCountLine(2, 3, 2, 0, 0)});
    EXPECT_EQ(rows(dm->DalmorQuibTransFB,
                   QStringLiteral("select COD_DA_FABRICA, PRECO_VENDA from PRODUTO order by SEQ_USUARIO")),
              (std::vector<QStringList>{{"SAN-01", "12.125"}, {"BOT-02", "1234.5"}}));
}

// The same for a lot's quantity from a division: 2,125, never 2125.
class ExcelizeLotsImportTest : public WorkbookImportTest {};

TEST_P(ExcelizeLotsImportTest, LotQuantitiesFromFormulasKeptAsTextsAreTheNumbersTheFormulasMake)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                    "COD_DA_FABRICA, ESTOQUE) values (7, 0, 1, 'SAN-01', 0)"))
        .exec();
    SpreadsheetColumnMap columns = stockColumnMap(*dm);
    map(columns, {{1, 1}, {2, 3}, {3, 4}, {4, 5}}); // code A, lot C, expiry D, quantity E
    StockSheetImport import(*dm, grid);
    EXPECT_TRUE(controls.runFrom(2, import)) << controls.listed().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("select LOTE, ESTOQUE, CODPRO from LOTE order by ID")),
              (std::vector<QStringList>{{"L-100", "2.125", "SAN-01"}}));
}

// Prices from formulas the reader works out and finds as kept (make_formula_workbooks.sh):
// excelize's from another sheet's cell, IF and IFERROR around ROUND, and =C2 of the cost, kept
// as the text "12.125"; LibreOffice's price list, as LibreOffice saved it, as excelize saved it
// again and as gnumeric then saved that as .xls, its STRING record "12.125" for
// ROUND(11.0227*1.1;3): stored at 12,125 as the formulas make it, never 12125.
class FormulaPricesImportTest : public WorkbookImportTest {};

TEST_P(FormulaPricesImportTest, PricesFromFormulasAreStoredAsTheFormulasMakeThem)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into REPRES (CODIGO, NOME) values (7, 'FABRICA SETE')")).exec();
    SpreadsheetColumnMap columns = productColumnMap(*dm, 7);
    map(columns, {{1, 1}, {3, 2}, {8, 4}}); // code A, description B, price D
    ProductSheetImport import(*dm, grid, {7, 0, QString(), false});
    EXPECT_TRUE(controls.runFrom(2, import));
    std::vector<QStringList> stored{{"SAN-01", "12.125"}};
    if (GetParam().startsWith(QLatin1String("precos_libreoffice")))
        stored.push_back({"CIN-03", "1234.5"});
    EXPECT_EQ(controls.listed(), QStringList{productRunCountLine(2, int(stored.size()) + 1, int(stored.size()), 0, 0)});
    EXPECT_EQ(rows(dm->DalmorQuibTransFB,
                   QStringLiteral("select COD_DA_FABRICA, PRECO_VENDA from PRODUTO order by SEQ_USUARIO")),
              stored);
}

std::string testName(const ::testing::TestParamInfo<QString> &info)
{
    return QFileInfo(info.param).completeBaseName().remove(QLatin1Char('_')).toStdString()
           + QFileInfo(info.param).suffix().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Workbooks, SavedWorkbooksImportTest, ::testing::ValuesIn(savedWorkbookNames()), testName);

INSTANTIATE_TEST_SUITE_P(Workbooks, FormatWorkbooksImportTest, ::testing::ValuesIn(formatWorkbookNames()), testName);

INSTANTIATE_TEST_SUITE_P(Workbooks, ExcelizePricesImportTest, ::testing::Values(QStringLiteral("precos_excelize.xlsx")),
                         testName);

INSTANTIATE_TEST_SUITE_P(Workbooks, FormulaPricesImportTest,
                         ::testing::Values(QStringLiteral("precos_outra_aba_excelize.xlsx"),
                                           QStringLiteral("precos_se_excelize.xlsx"),
                                           QStringLiteral("precos_seerro_excelize.xlsx"),
                                           QStringLiteral("formula_copia_numero_excelize.xlsx"),
                                           QStringLiteral("precos_libreoffice.xlsx"),
                                           QStringLiteral("precos_libreoffice_excelize.xlsx"),
                                           QStringLiteral("precos_libreoffice_excelize_gnumeric.xls")),
                         testName);

INSTANTIATE_TEST_SUITE_P(Workbooks, ExcelizeLotsImportTest, ::testing::Values(QStringLiteral("lotes_excelize.xlsx")),
                         testName);

} // namespace
} // namespace repquib::testing
