// The product import run on a scratch database: blocks ended by "FIM", new and updated
// products with their prices, sizes and colours, lines left out, and a map refused
// before anything changes.
#include "spreadsheets/product_import.h"

#include "data/fb_connection.h"
#include "data/statement.h"
#include "spreadsheets/column_map.h"
#include "tests/spreadsheets/sheet_run_fixture.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Runs ProductSheetImport over a small worksheet and checks both the lines listed to the user and
// the rows left in the database. The fixture opens a scratch database, stores a column map for the
// manufacturer and seeds old products with details; a test then adjusts the map or the sheet,
// builds an import for a target and hands it to the run controls with a first line. The import is
// given the data module and not the map object, so map changes are made before the run. Results
// are read back with plain SQL, apart from the import's own counts.
constexpr int kManufacturer = 7;

// Code, description, sale price, two prices, three sizes, two colours, purchase price.
const std::vector<QStringList> kProductSheet{
    {"COD", "DESC", "PRECO", "A VISTA", "30 DD", "T1", "T2", "T3", "C1", "C2", "COMPRA"},
    {"P1", "camisa", "1.234,56", "10,00", "12,5", "P", "M", ".", "AZUL", "", "R$ 5,25"},
    {"P2", "calça", "20", "1", "", "G", "", "", "VERDE", "ROSA", "8"},
    {"FIM"},
    {"P1", "camisa nova", "30", "3", "4", "GG", "", "", "PRETO", "", ""},
    {"", "sem código", "1"},
    {"P3", "bermuda", "1,2,3"},
};

// GoogleTest builds a new fixture for each test, so the seeding below runs again every time and a
// test can count on exactly two products and one old row in each detail table.
class ProductImportTest : public ::testing::Test {
protected:
    ProductImportTest()
    {
        // The field rows are created before columns are put in them. Each pair below is a field
        // and its sheet column, so {8, 3} reads the sale price from PRECO. Field 12 differs: its 1
        // is the sheet line holding the price titles. Fields 13 and 14, 16 and 17, 20 and 21 bound
        // the prices (4 to 5), sizes (6 to 8) and colours (9 to 10).
        map.ensureRows();
        const std::vector<std::pair<int, int>> columns{{1, 1},   {3, 2},   {8, 3},   {12, 1},  {13, 4}, {14, 5},
                                                       {16, 6},  {17, 8},  {20, 9},  {21, 10}, {26, 11}};
        for (const auto &[field, column] : columns)
            map.setColumn(field, column);
        // P2 of the manufacturer in class 3 with details of its own; P1 of another one.
        product(kManufacturer, 3, 5, QStringLiteral("P2"), QStringLiteral(".."));
        product(8, 1, 1, QStringLiteral("P1"), QStringLiteral(".."));
        // The old size, colour and price of P2 use texts that the sheet lacks, so their absence
        // after a run shows that details are replaced and not added to.
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into TAMPRO values (?, ?, ?, ?, ?)"))
            .exec({kManufacturer, 3, 5, 1, QStringLiteral("XX")});
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into CORPRO values (?, ?, ?, ?, ?)"))
            .exec({kManufacturer, 3, 5, 1, QStringLiteral("VELHA")});
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PREPRO values (?, ?, ?, ?, ?)"))
            .exec({kManufacturer, 3, 5, QStringLiteral("VELHO"), 99});
    }

    void product(int linha, int classe, int seq, const QString &code, const QString &collection)
    {
        // Values go in by the table's column order. The 4, 50 and 7 near the end read back as
        // SEQTAM, ESTOQUE and PRECO_COMPRA, which an update must leave alone.
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            .exec({linha, classe, seq, code, code, QString(), QStringLiteral("UN"), 1, QStringLiteral("VELHO"), collection,
                   0, QString(), 1, 0, 0, 0, 0, 0, 0, 0, 4, 50, 7, 6});
    }

    std::vector<QStringList> rows(const QString &sql)
    {
        Statement select(dm->DalmorQuibTransFB, sql);
        select.exec();
        std::vector<QStringList> result;
        // The number of columns is the commas before " from " plus one, so "select count(*) from
        // PRODUTO" gives 0 + 1 = 1. A comma inside a function call would be counted as a further
        // column, so queries passed here keep their select lists plain.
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

    // Declaration order matters: dm is made from dbs and map from dm, and members are initialised
    // from top to bottom and destroyed in reverse.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    SpreadsheetColumnMap map = productColumnMap(*dm, kManufacturer);
    SpreadsheetGrid grid = sheetGrid(kProductSheet);
    SheetRunControls controls;
};

TEST_F(ProductImportTest, BlocksEndAtFimAndWriteProductsWithTheirDetails)
{
    // The target is the manufacturer, the class for new products, the text for their LINHA column
    // (empty gives "..") and whether an existing code makes a further product.
    ProductSheetImport first(*dm, grid, {kManufacturer, 2, QString(), false});
    EXPECT_FALSE(controls.runFrom(2, first));
    EXPECT_EQ(controls.notices, QStringList{kProductNextBlock});
    EXPECT_EQ(controls.start.text(), QStringLiteral("5"));
    EXPECT_EQ(controls.button.text(), QStringLiteral("PROCESSA"));
    EXPECT_EQ(first.inserted(), 1);
    EXPECT_EQ(first.updated(), 1);
    // The block closes with its count.
    EXPECT_EQ(controls.listed(), QStringList{productRunCountLine(2, 3, 1, 1, 0)});
    // The count line is spelled out once here, so the other checks can build it with the helper
    // without losing sight of its wording. Its total of 2 is the new and the changed products
    // added together.
    EXPECT_EQ(productRunCountLine(2, 3, 1, 1, 0),
              QStringLiteral("LINHAS 2 A 3 - GRAVADOS: 2 (1 NOVOS, 1 ALTERADOS) - NÃO IMPORTADAS: 0"));

    // P2 stays in class 3 although the target says 2, and its purchase price stays 7 although the
    // sheet says 8. The six blanks after CAMISA come from the unmapped additions.
    const auto products = rows(QStringLiteral("select COD_LINHA, COD_CLASSE, SEQ_USUARIO, COD_DA_FABRICA, DESCRICAO, "
                                              "PRECO_VENDA, ATIVADO, PRECO_COMPRA, ESTOQUE, SEQTAM, LINHA from PRODUTO "
                                              "order by COD_LINHA, COD_CLASSE, SEQ_USUARIO"));
    ASSERT_EQ(products.size(), 3u);
    // The new P1 takes one above the manufacturer's last sequence; 1.234,56 reads right.
    EXPECT_EQ(products[0], (QStringList{"7", "2", "6", "P1", "CAMISA      ", "1234.56", "0", "5.25", "0", "0", ".."}));
    // The existing P2 keeps its class, stock, purchase price and size grid, and is active again.
    EXPECT_EQ(products[1], (QStringList{"7", "3", "5", "P2", "CALÇA      ", "20", "0", "7", "50", "4", ".."}));
    EXPECT_EQ(products[2][0], QStringLiteral("8")); // another manufacturer's P1 is not touched

    // The empty 30 DD cell of P2 is stored as a price of 0, not skipped, and VELHO is gone.
    EXPECT_EQ(rows(QStringLiteral("select CLASSE, SEQ, REFERENCIA, PRECO from PREPRO order by CLASSE, SEQ, REFERENCIA")),
              (std::vector<QStringList>{{"2", "6", "30 DD", "12.5"}, {"2", "6", "A VISTA", "10"},
                                        {"3", "5", "30 DD", "0"}, {"3", "5", "A VISTA", "1"}}));
    // Sizes are numbered from 1 in sheet order; the "." in T3 of P1 and the empty cells of P2 take
    // no number.
    EXPECT_EQ(rows(QStringLiteral("select CODIGOCLASSE, SEQUENCIA, SEQUENCIATAM, TAMANHO from TAMPRO "
                                  "order by CODIGOCLASSE, SEQUENCIA, SEQUENCIATAM")),
              (std::vector<QStringList>{{"2", "6", "1", "P"}, {"2", "6", "2", "M"}, {"3", "5", "1", "G"}}));
    EXPECT_EQ(rows(QStringLiteral("select CODIGOCLASSE, SEQUENCIA, SEQUENCIACOR, DESCRICAO from CORPRO "
                                  "order by CODIGOCLASSE, SEQUENCIA, SEQUENCIACOR")),
              (std::vector<QStringList>{{"2", "6", "1", "AZUL"}, {"3", "5", "1", "VERDE"}, {"3", "5", "2", "ROSA"}}));

    // The next block with Ig ticked: P1 again becomes a further product; the blank code
    // and the bad number are listed and not written.
    ProductSheetImport second(*dm, grid, {kManufacturer, 2, QStringLiteral("VERAO"), true});
    // This run reaches the end of the sheet without another FIM, hence true. The list holds only
    // this run's lines, while the notices still include the earlier one, so only the last is
    // checked.
    EXPECT_TRUE(controls.runFrom(5, second));
    EXPECT_EQ(controls.notices.last(), QStringLiteral("IMPORTAÇÃO EFETUADA COM SUCESSO"));
    EXPECT_EQ(controls.listed(), (QStringList{productBlankCodeLine(6), productNotANumberLine(7, 3, QStringLiteral("1,2,3")),
                                              productRunCountLine(5, 7, 1, 0, 2)}));
    // The further P1 gets 7: the last number in the highest class, 3, is 5, which gives 6, but
    // class 2 already holds 6 from the first block.
    const auto again = rows(QStringLiteral("select SEQ_USUARIO, DESCRICAO, LINHA from PRODUTO where COD_LINHA = 7 "
                                           "and COD_DA_FABRICA = 'P1' order by SEQ_USUARIO"));
    EXPECT_EQ(again, (std::vector<QStringList>{{"6", "CAMISA      ", ".."}, {"7", "CAMISA NOVA      ", "VERAO"}}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from PRODUTO where COD_DA_FABRICA = '' or COD_DA_FABRICA = 'P3'")),
              (std::vector<QStringList>{{"0"}}));
}

TEST_F(ProductImportTest, AMapWithoutTitleLineIsRefusedBeforeAnythingChanges)
{
    // A null value unmaps the title line while the price range 4 to 5 stays set, which is the
    // combination that gets refused.
    map.setColumn(12, QVariant());
    ProductSheetImport import(*dm, grid, {kManufacturer, 2, QString(), false});
    EXPECT_FALSE(controls.runFrom(2, import));
    EXPECT_EQ(controls.notices, QStringList{kNoTitleLine});
    // The two seeded products and the old details of P2 are all still there, so the refusal comes
    // before old details are deleted as well as before new rows are written.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from PRODUTO")), (std::vector<QStringList>{{"2"}}));
    EXPECT_EQ(rows(QStringLiteral("select REFERENCIA from PREPRO")), (std::vector<QStringList>{{"VELHO"}}));
    EXPECT_EQ(rows(QStringLiteral("select TAMANHO from TAMPRO")), (std::vector<QStringList>{{"XX"}}));
}

TEST_F(ProductImportTest, AProductTheDatabaseRefusesIsListedAndLeavesNothingBehind)
{
    // The database refuses a colour of P1 after its product and sizes were written.
    {
        // The exception is created before the trigger that names it, and both are committed in
        // their own scope so that they are in force when the import starts.
        FbTransaction ddl(dm->DalmorQuibTransFB);
        Statement(dm->DalmorQuibTransFB, QStringLiteral("create exception PRODUTO_RECUSADO 'recusado'")).exec();
        Statement(dm->DalmorQuibTransFB, QStringLiteral("create trigger PRODUTO_RECUSA for CORPRO before insert as begin "
                                                        "if (new.DESCRICAO = 'AZUL') then exception PRODUTO_RECUSADO; end"))
            .exec();
        ddl.commit();
    }
    ProductSheetImport import(*dm, grid, {kManufacturer, 2, QString(), false});
    controls.runFrom(2, import);
    const QStringList listed = controls.listed();
    // The size is asserted first because the checks below index into the list. Only the start of
    // the first line is compared, as its end is the reason for the refusal.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("LINHA 2 - PRODUTO P1 NÃO GRAVADO - "))) << listed[0].toStdString();
    EXPECT_EQ(listed[1], productRunCountLine(2, 3, 0, 1, 1));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from PRODUTO where COD_DA_FABRICA = 'P1' and COD_LINHA = 7")),
              (std::vector<QStringList>{{"0"}}));
    // Size P was written before the colour failed, so finding none shows that the whole product is
    // undone. P2 on the next line is still updated: its size G replaces XX.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from TAMPRO where TAMANHO = 'P'")), (std::vector<QStringList>{{"0"}}));
    EXPECT_EQ(rows(QStringLiteral("select TAMANHO from TAMPRO where SEQUENCIA = 5")), (std::vector<QStringList>{{"G"}}));
}

// A description at its column's full width with an addition is stored cut to the column, and
// the list says so with the line, the column and the whole text.
TEST_F(ProductImportTest, ADescriptionCutToItsColumnIsListed)
{
    const QString fullWidth = QStringLiteral("SANDÁLIA FEMININA COURO LEGÍTIMO SOLADO ANTIDERRAPANTE ÇÃO 3");
    map.setColumn(4, 12); // the first addition in L
    std::vector<QStringList> sheet = kProductSheet;
    sheet[1][1] = fullWidth;
    // The row has eleven cells, so the appended one lands in column 12, where field 4 was just
    // mapped. Cutting the sheet to three rows drops FIM, so the run ends with true.
    sheet[1] << QStringLiteral("AZUL MARINHO");
    sheet.resize(3);
    const SpreadsheetGrid cut = sheetGrid(sheet);
    ProductSheetImport import(*dm, cut, {kManufacturer, 2, QString(), false});
    EXPECT_TRUE(controls.runFrom(2, import));
    // A cut description is only noted: the count still has one new product, one changed and none
    // left out.
    EXPECT_EQ(controls.listed(),
              (QStringList{sheetTooLongText(2, 2, fullWidth + QStringLiteral(" AZUL MARINHO"), 60)
                               + QStringLiteral(", DESCRIÇÃO GRAVADA COM OS 60 PRIMEIROS"),
                           productRunCountLine(2, 3, 1, 1, 0)}));
    EXPECT_EQ(rows(QStringLiteral("select DESCRICAO from PRODUTO where COD_LINHA = 7 and COD_DA_FABRICA = 'P1'")),
              (std::vector<QStringList>{{fullWidth}}));
}

TEST_F(ProductImportTest, LimpaDadosDeletesOnlyThatManufacturersMap)
{
    SpreadsheetColumnMap other = productColumnMap(*dm, 8);
    other.ensureRows();
    clearProductColumnMap(*dm, kManufacturer);
    // The map object shows the deletion without being reloaded, while the map of manufacturer 8
    // keeps its 28 rows.
    EXPECT_TRUE(map.rows().empty());
    EXPECT_EQ(other.rows().size(), 28u);
    // Creating the rows again brings back the labels but not the settings: the code field, set to
    // column 1 by the fixture, is null. Index 11 is field 12, as fields count from 1.
    map.ensureRows();
    ASSERT_EQ(map.rows().size(), 28u);
    EXPECT_EQ(map.rows()[11].label, QStringLiteral("LINHA DOS TÍTULOS DOS PREÇOS NA HORZ."));
    EXPECT_TRUE(map.rows()[0].column.isNull());
}

} // namespace
} // namespace repquib::testing
