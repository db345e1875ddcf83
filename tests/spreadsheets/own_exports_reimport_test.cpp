// The program's own workbooks imported back: 091's price list by the product import (051), to
// change the prices, and 044's client list by the client import (050). The products, made as the
// product window and its price, size and colour windows make them, take what the map names from
// the sheet and keep everything else they hold; registered clients are left as they are.
#include "spreadsheets/client_export.h"
#include "spreadsheets/client_import.h"
#include "spreadsheets/product_import.h"

#include "catalogue/product_associations.h"
#include "data/statement.h"
#include "platform/spreadsheet_reader.h"
#include "reports/product_list_091.h"
#include "reports/workbook_export.h"
#include "spreadsheets/column_map.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/spreadsheets/sheet_run_fixture.h"
#include "ui/template/selection_filter_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

constexpr int kListMaker = RealisticInstallation::kWithSizeGrids;

// The workbooks are written below a home of the test's own.
class OwnExportsTest : public RealisticInstallationTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        qputenv("REPQUIB_HOME", m_home.path().toLocal8Bit());
        RealisticInstallationTest::SetUp();
    }
    void TearDown() override { qunsetenv("REPQUIB_HOME"); }

    // The first sheet of a workbook written, as the imports read it; the file is removed.
    static SpreadsheetGrid readBack(const QString &path)
    {
        SpreadsheetGrid grid = readSpreadsheet(path);
        QFile::remove(path);
        return grid;
    }

    SheetRunControls m_controls;

private:
    QTemporaryDir m_home;
};

std::vector<QStringList> storedRows(FbConnection &connection, const QString &sql)
{
    Statement select(connection, sql);
    select.exec();
    const int columns = static_cast<int>(sql.section(QStringLiteral(" from "), 0, 0).count(QLatin1Char(','))) + 1;
    std::vector<QStringList> found;
    while (select.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const QVariant value = select.value(c);
            // Fixed-point columns read back as the nearest double: twelve digits tell them.
            row << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 12) : value.toString());
        }
        found.push_back(row);
    }
    return found;
}

class PriceListReimportTest : public OwnExportsTest {
protected:
    void SetUp() override
    {
        OwnExportsTest::SetUp();
        // A product with everything a user gives one: IPI, ST, packing, commission, measures,
        // a collection, four-place prices, the manufacturer's size grid, colours and price tables.
        CamposProduto campos;
        campos.linha = kListMaker;
        campos.classe = RealisticInstallation::kClass;
        campos.codDaFabrica = kCode;
        campos.codBarra = QStringLiteral("7891234567895");
        campos.unidade = QStringLiteral("PAR");
        campos.precoVenda = QStringLiteral("189,9037");
        campos.precoCompra = QStringLiteral("120,5555");
        campos.precoMinimo = QStringLiteral("170,1234");
        campos.descricao = QStringLiteral("SANDÁLIA FEMININA VERNIZ SALTO FINO 9CM TIRAS CRUZADAS PRETA");
        campos.colecao = QStringLiteral("VERÃO 2027 - LINHA FESTA");
        campos.percIpi = QStringLiteral("5");
        campos.subTri = QStringLiteral("3,875");
        campos.embalagem1 = QStringLiteral("CX 12 PARES");
        campos.perCom = QStringLiteral("2,5");
        campos.lanPorRef = 2;
        campos.altura = QStringLiteral("12,5");
        campos.largura = QStringLiteral("9,75");
        campos.profundidade = QStringLiteral("28");
        campos.estoque = QStringLiteral("36");
        const ChaveProduto key = ProdutoStore(dm()).inclui(campos);
        ASSERT_TRUE(TamanhosProduto(dm()).transfere(key, 1));
        ProdutoStore(dm()).gravaCores(key, {QStringLiteral("PRETO"), QStringLiteral("NUDE"), QStringLiteral("VERMELHO")});
        PrecosProduto prices(dm());
        prices.grava(key, QStringLiteral("A VISTA"), 185.1234);
        prices.grava(key, QStringLiteral("30/60/90"), 199.9999);
    }

    // The price list of the manufacturer as 091 saves it, read back as 051 reads a workbook.
    SpreadsheetGrid exportedPriceList()
    {
        SelectionFilterValues filters;
        filters.CodRepFil = kListMaker;
        ReportRows list = ProductListReport::dataSet();
        ProductListReport::build(dm(), filters, list);
        return readBack(writeWorkbook(ProductListReport::sheet(filters), list));
    }

    // Imports the grid from line 7 (091's first product line) with the map's columns.
    SheetRunControls &importFromLine7(const SpreadsheetGrid &grid, const std::vector<std::pair<ProductField, int>> &columns)
    {
        SpreadsheetColumnMap map = productColumnMap(dm(), kListMaker);
        map.ensureRows();
        for (const auto &[field, column] : columns)
            map.setColumn(static_cast<int>(field), column);
        ProductSheetImport run(dm(), grid, {kListMaker, RealisticInstallation::kClass, QString(), false});
        EXPECT_TRUE(m_controls.runFrom(7, run)) << m_controls.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(m_controls.notices, QStringList{QStringLiteral("IMPORTAÇÃO EFETUADA COM SUCESSO")});
        return m_controls;
    }

    // Every column of the manufacturer's products but the sale price and the description.
    std::vector<QStringList> productsBesidesPriceAndDescription()
    {
        return storedRows(dm().DalmorQuibTransFB,
                        QStringLiteral("select COD_CLASSE, SEQ_USUARIO, COD_DO_FORNECEDOR, COD_DA_FABRICA, COD_BARRA, UNIDADE, "
                                       "LINHA, PERCIPI, EMBALAGEM1, ATIVADO, PERCOM, LANPORREF, SUBTRI, ALTURA, LARGURA, "
                                       "PROFUNDIDADE, PESO, SEQTAM, ESTOQUE, PRECO_COMPRA, PRECO_MINIMO from PRODUTO "
                                       "where COD_LINHA = %1 order by COD_CLASSE, SEQ_USUARIO")
                            .arg(kListMaker));
    }
    std::vector<QStringList> priceAndDescription()
    {
        return storedRows(dm().DalmorQuibTransFB,
                        QStringLiteral("select COD_DA_FABRICA, PRECO_VENDA, trim(trailing from DESCRICAO) from PRODUTO "
                                       "where COD_LINHA = %1 order by COD_CLASSE, SEQ_USUARIO")
                            .arg(kListMaker));
    }
    std::vector<QStringList> details(const QString &sql)
    {
        return storedRows(dm().DalmorQuibTransFB, sql.arg(kListMaker));
    }
    std::vector<QStringList> sizes()
    {
        return details(QStringLiteral("select CODIGOFORNECEDOR, CODIGOCLASSE, SEQUENCIA, SEQUENCIATAM, TAMANHO from TAMPRO "
                                      "where CODIGOFORNECEDOR = %1 order by 1, 2, 3, 4"));
    }
    std::vector<QStringList> colours()
    {
        return details(QStringLiteral("select CODIGOFORNECEDOR, CODIGOCLASSE, SEQUENCIA, SEQUENCIACOR, DESCRICAO from CORPRO "
                                      "where CODIGOFORNECEDOR = %1 order by 1, 2, 3, 4"));
    }
    std::vector<QStringList> prices()
    {
        return details(QStringLiteral("select LINHA, CLASSE, SEQ, REFERENCIA, PRECO from PREPRO where LINHA = %1 "
                                      "order by 1, 2, 3, 4"));
    }

    static inline const QString kCode = QStringLiteral("SAN-FEM-VERNIZ-00421");
};

// 091's columns: A product, B bar code, C description, D unit, E balance, F price.
const std::vector<std::pair<ProductField, int>> kPriceListMap{{ProductField::Codigo, 1},
                                                              {ProductField::CodigoBarra, 2},
                                                              {ProductField::Descricao, 3},
                                                              {ProductField::Unidade, 4},
                                                              {ProductField::PrecoVenda, 6}};

// The list re-imported with a new line the user added: every product it lists keeps its IPI, ST,
// packing, commission, measures, collection, stock, size grid, colours and price tables, and
// takes the sale price the sheet shows (091 writes cents: 189,9037 comes back 189,90). The new
// line's product takes what a new product takes: a blank for a text, 0 for a number, ".." for
// its collection, no sizes, colours or price tables.
TEST_F(PriceListReimportTest, AListReimportedChangesThePricesAndKeepsWhatItDoesNotCarry)
{
    SpreadsheetGrid grid = exportedPriceList();
    const int listed = grid.rowCount() - 6;
    ASSERT_EQ(listed, 4) << "the installation's three products of the manufacturer and the one made here";
    QStringList added{QStringLiteral("SAN-FEM-VERNIZ-00422"), QStringLiteral("7891234567901"),
                      QStringLiteral("SANDÁLIA FEMININA VERNIZ SALTO FINO 9 CM TIRAS CRUZADAS NUDE"), QStringLiteral("PAR"),
                      QString(), QStringLiteral("R$ 99,90")};
    while (added.size() < grid.columnCount)
        added << QString();
    grid.rows.push_back(added);

    const std::vector<QStringList> before = productsBesidesPriceAndDescription();
    std::vector<QStringList> expectedPrices = priceAndDescription();
    for (QStringList &row : expectedPrices) {
        if (row[0] == kCode)
            row[1] = QStringLiteral("189.9");
    }
    const std::vector<QStringList> sizesBefore = sizes();
    const std::vector<QStringList> coloursBefore = colours();
    const std::vector<QStringList> pricesBefore = prices();
    ASSERT_EQ(sizesBefore.size(), 16u) << "two products with the grid's eight sizes";
    ASSERT_EQ(coloursBefore.size(), 3u);
    ASSERT_EQ(pricesBefore.size(), 2u);

    const SheetRunControls &controls = importFromLine7(grid, kPriceListMap);
    EXPECT_EQ(controls.listed(), QStringList{productRunCountLine(7, 7 + listed, 1, listed, 0)});

    std::vector<QStringList> after = productsBesidesPriceAndDescription();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), (QStringList{QString::number(RealisticInstallation::kClass), after.back()[1],
                                         QStringLiteral("SAN-FEM-VERNIZ-00422"), QStringLiteral("SAN-FEM-VERNIZ-00422"),
                                         QStringLiteral("7891234567901"), QStringLiteral("PAR"), QStringLiteral(".."), "0",
                                         QStringLiteral(" "), "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    after.pop_back();
    EXPECT_EQ(after, before);
    std::vector<QStringList> pricesAfter = priceAndDescription();
    ASSERT_FALSE(pricesAfter.empty());
    EXPECT_EQ(pricesAfter.back(), (QStringList{QStringLiteral("SAN-FEM-VERNIZ-00422"), QStringLiteral("99.9"), added[2]}));
    pricesAfter.pop_back();
    EXPECT_EQ(pricesAfter, expectedPrices);
    EXPECT_EQ(sizes(), sizesBefore);
    EXPECT_EQ(colours(), coloursBefore);
    EXPECT_EQ(prices(), pricesBefore);
}

// A column the map names is the sheet's even where its cells are empty: IPI and the size range
// mapped to column J, which 091 leaves empty, give every product IPI 0 and no sizes, while the
// ST, colours and price tables the map leaves out stay.
TEST_F(PriceListReimportTest, ANamedColumnWhoseCellsAreEmptyIsTheSheets)
{
    const SpreadsheetGrid grid = exportedPriceList();
    std::vector<std::pair<ProductField, int>> columns = kPriceListMap;
    columns.insert(columns.end(), {{ProductField::PercentualIpi, 10},
                                   {ProductField::TamanhoInicial, 10},
                                   {ProductField::TamanhoFinal, 10}});
    const std::vector<QStringList> coloursBefore = colours();
    const std::vector<QStringList> pricesBefore = prices();

    importFromLine7(grid, columns);
    EXPECT_EQ(storedRows(dm().DalmorQuibTransFB,
                       QStringLiteral("select PERCIPI, SUBTRI, EMBALAGEM1 from PRODUTO where COD_DA_FABRICA = '%1'").arg(kCode)),
              (std::vector<QStringList>{{"0", "3.875", "CX 12 PARES"}}));
    EXPECT_TRUE(sizes().empty());
    EXPECT_EQ(colours(), coloursBefore);
    EXPECT_EQ(prices(), pricesBefore);
}

// 044's list of every client imported back with its name and CNPJ mapped: both clients are
// registered, so the list says so and neither changes in any column.
TEST_F(OwnExportsTest, AClientListReimportedLeavesTheRegisteredClientsAsTheyAre)
{
    const QString columns = QStringLiteral(
        "select CODIGO, NOME, NOMEFAN, IE, CGC, CONTATO, RUA, BAIRRO, CIDADE, UF, CEP, TELEFONE, FAX, EMAIL, CGCCOB, IECOB, "
        "RUACOB, CGCENT, RUAENT, CODIGOREGIAO, SITUACAO, CODVEN, SUFRAMA, NUMERO, COMPLEMENTO from CLIENTE order by CODIGO");
    const std::vector<QStringList> before = storedRows(dm().DalmorQuib, columns);
    ASSERT_EQ(before.size(), 2u);
    const SpreadsheetGrid grid = readBack(writeWorkbook(clientExportSheet(), clientExportRows(dm(), 0)));

    SpreadsheetColumnMap map = clientColumnMap(dm());
    map.ensureRows();
    map.setColumn(1, 2); // Nome
    map.setColumn(4, 5); // Cnpj
    ClientSheetImport import(dm(), grid, true);
    EXPECT_TRUE(m_controls.runFrom(3, import)) << m_controls.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_controls.listed(), QStringList{clientsAlreadyRegisteredLine(2)});
    EXPECT_EQ(storedRows(dm().DalmorQuib, columns), before);
}

} // namespace
} // namespace repquib::testing
