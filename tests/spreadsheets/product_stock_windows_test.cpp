// The product import (051) and the stock import (104) driven through their widgets over
// .xlsx and .xls workbooks made here.
#include "spreadsheets/product_import.h"
#include "spreadsheets/product_import_window_051.h"
#include "spreadsheets/stock_import.h"
#include "spreadsheets/stock_import_window_104.h"

#include "data/statement.h"
#include "platform/error_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_databases.h"
#include "tests/window_driver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Code, description, sale price, two prices, two sizes.
const SheetRows kProductWorkbook{
    {QStringLiteral("COD"), QStringLiteral("DESC"), QStringLiteral("PRECO"), QStringLiteral("A VISTA"),
     QStringLiteral("30 DD"), QStringLiteral("T1"), QStringLiteral("T2")},
    {QStringLiteral("P1"), QStringLiteral("camisa"), 1234.56, 10, QStringLiteral("12,50"), QStringLiteral("P"), QStringLiteral("M")},
    {QStringLiteral("P2"), QStringLiteral("calça"), QStringLiteral("R$ 1.234,56"), 1, 2, QStringLiteral("."), QStringLiteral("G")},
    {QStringLiteral("FIM")},
    {QStringLiteral("P3"), QStringLiteral("bermuda"), 5},
};

// Product code, total, then a lot group.
const SheetRows kStockWorkbook{
    {QStringLiteral("CODIGO"), QStringLiteral("TOTAL"), QStringLiteral("LOTE"), QStringLiteral("VENC"), QStringLiteral("QTD")},
    {QStringLiteral("P1"), QVariant(), QStringLiteral("L1"), QStringLiteral("01/02/2027"), 10},
    {QStringLiteral("P2"), 7},
};

// Drives both import windows against fresh test databases. A test writes its workbook into dir and
// passes the path to runProductWindow or runStockWindow, which fill in the window, start the run,
// and check the notices, the memo and the stored rows. Error dialogs land in errors, so a run that
// should succeed can also be checked for silence.
class ProductStockWindowsTest : public ::testing::Test, protected WindowDriver {
protected:
    ProductStockWindowsTest()
    {
        // The handler is global and captures this, so it must not outlive the fixture; the
        // destructor takes it off again.
        setErrorDialogHandler([this](const QString &text) { errors << text; });
        // The class and the collection below belong to manufacturer 7 through REPRESENTADA, so the
        // tests type 7 before they look either of them up.
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into REPRES (CODIGO, NOME) values (7, 'FABRICA SETE')")).exec();
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into CLASSE (CODIGO, REPRESENTADA, DESCRICAO) values (2, 7, 'CAMISAS')"))
            .exec();
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into LINHA (CODIGO, REPRESENTADA, DESCRICAO) values (1, 7, 'VERAO')"))
            .exec();
    }
    ~ProductStockWindowsTest() override { setErrorDialogHandler(nullptr); }

    QVariant value(FbConnection &connection, const QString &sql) { return firstValue(connection, sql); }

    // Fields and sheet columns both count from 1, while the model's rows count from 0: field 8
    // with column 3 writes "3" into row 7, meaning sheet column C. The row must already exist,
    // because item() gives null for a missing one; the product map has its rows only once a
    // manufacturer is typed.
    void typeColumn(QStandardItemModel *map, int field, int column)
    {
        map->item(field - 1, 1)->setText(QString::number(column));
    }

    // Takes one workbook through the whole product import: manufacturer, class, collection, column
    // map, preview, a first run up to "FIM", a second run for the rest, and the removal of the
    // map. The steps build on each other, so a failed ASSERT leaves the helper at once.
    void runProductWindow(const QString &file)
    {
        NoticeCatcher notices;
        TRepForDet051 w(*dm);
        w.show();
        settle(w);
        typeAndEnter(w, "CodigoRep", QStringLiteral("7"));
        EXPECT_EQ(w.LR()->text(), QStringLiteral("FABRICA SETE"));
        EXPECT_TRUE(w.LimpaDados()->isVisible());
        // An ASSERT, since typeColumn below would go through a null item if the map were shorter
        // than the fields it fills.
        ASSERT_EQ(w.map()->rowCount(), 28);
        EXPECT_EQ(w.map()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Campos do produto"));
        typeAndEnter(w, "CodCla", QStringLiteral("2"));
        EXPECT_EQ(w.LC()->text(), QStringLiteral("CAMISAS"));

        // The collection from its list.
        w.MostraColecoes();
        ASSERT_TRUE(w.TelaCon()->isVisible());
        ASSERT_EQ(w.GridCon()->rowCount(), 1);
        click(*w.TelaCon(), "SpeedButton16");
        EXPECT_EQ(w.Colecao()->text(), QStringLiteral("VERAO"));

        // Pairs of field number and sheet column: the code from A, the description from B, the
        // sale price from C, the two prices from D and E (fields 13 and 14) and the two sizes from
        // F and G (fields 16 and 17).
        for (const auto &[field, column] : std::vector<std::pair<int, int>>{
                 {1, 1}, {3, 2}, {8, 3}, {12, 1}, {13, 4}, {14, 5}, {16, 6}, {17, 7}})
            typeColumn(w.map(), field, column);
        int asked = 0;
        // Stands in for the file dialog and counts how often it is asked. The preview asks once;
        // the run that follows must go on with the same book, so the count is still 1 after it.
        w.chooseFile = [&] {
            ++asked;
            return file;
        };
        // The preview grid counts from 0, so item(1, 2) is sheet row 2, column C: the number
        // 1234.56 of P1, shown with a decimal comma and no thousands mark.
        w.SpeedButton2Click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(w.MostraPlanilha()->isVisible());
        EXPECT_EQ(w.StringGrid1()->item(1, 2)->text(), QStringLiteral("1234,56"));
        w.SpeedButton1Click();

        // Row 1 holds the titles, so the run starts at row 2. It takes rows 2 and 3, stops at
        // "FIM" in row 4 and leaves 5 as the next start, with the button ready for another click.
        w.Inicio()->setText(QStringLiteral("2"));
        w.processButton()->click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(notices.notices, QStringList{kProductNextBlock});
        EXPECT_EQ(w.Inicio()->text(), QStringLiteral("5"));
        EXPECT_EQ(w.processButton()->text(), QStringLiteral("PROCESSA"));
        EXPECT_TRUE(w.processButton()->isEnabled());

        FbConnection &master = dm->DalmorQuibTransFB;
        EXPECT_EQ(value(master, QStringLiteral("select count(*) from PRODUTO")).toInt(), 2);
        EXPECT_DOUBLE_EQ(value(master, QStringLiteral("select PRECO_VENDA from PRODUTO where COD_DA_FABRICA = 'P1'")).toDouble(), 1234.56);
        // P1's price is a number cell and P2's the text "R$ 1.234,56"; both must be stored as
        // 1234.56.
        EXPECT_DOUBLE_EQ(value(master, QStringLiteral("select PRECO_VENDA from PRODUTO where COD_DA_FABRICA = 'P2'")).toDouble(), 1234.56);
        // The product keeps the collection's description, not its code 1.
        EXPECT_EQ(value(master, QStringLiteral("select LINHA from PRODUTO where COD_DA_FABRICA = 'P1'")).toString(), QStringLiteral("VERAO"));
        EXPECT_EQ(value(master, QStringLiteral("select COD_CLASSE from PRODUTO where COD_DA_FABRICA = 'P1'")).toInt(), 2);
        EXPECT_DOUBLE_EQ(value(master, QStringLiteral("select PRECO from PREPRO where REFERENCIA = '30 DD' and SEQ = 1")).toDouble(), 12.5);
        // P1 brings the sizes P and M, P2 only G: its "." stores no size, hence 3 rows and not 4.
        EXPECT_EQ(value(master, QStringLiteral("select count(*) from TAMPRO")).toInt(), 3);

        // The second run takes the block after "FIM" and says what it did, not what the first did.
        EXPECT_EQ(w.Memo1()->toPlainText(), productRunCountLine(2, 3, 2, 0, 0));
        // Nothing is typed before this click: the start row is already 5, left there by the first
        // run. Only P3 remains, so the memo must count rows 5 to 5 with one new product, and the
        // end of the sheet brings the success notice. The notices were not cleared, so the list
        // holds both.
        w.processButton()->click();
        EXPECT_EQ(notices.notices, QStringList({kProductNextBlock, QStringLiteral("IMPORTAÇÃO EFETUADA COM SUCESSO")}));
        EXPECT_EQ(w.Memo1()->toPlainText(), productRunCountLine(5, 5, 1, 0, 0));
        EXPECT_EQ(value(master, QStringLiteral("select count(*) from PRODUTO")).toInt(), 3);

        // The map stays the manufacturer's; "Limpa dados" takes it away.
        EXPECT_EQ(productColumnMap(*dm, 7).rows()[12].column.toInt(), 4);
        // The expectation above reads the map through a new productColumnMap, not the window's
        // model, which shows that it was stored: index 12 is field 13, column 4. The click must
        // empty the stored map and the one on screen alike.
        w.LimpaDados()->click();
        EXPECT_TRUE(productColumnMap(*dm, 7).rows().empty());
        EXPECT_EQ(w.map()->rowCount(), 0);
    }

    // Runs the stock import twice over one workbook, first with an incomplete map, which must
    // change nothing, then with all four fields. The products start with a stock of 1 and the old
    // lot has ID 9, so that replaced values can be told from kept ones.
    void runStockWindow(const QString &file)
    {
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                        "COD_DA_FABRICA, ESTOQUE) values (7, 2, 1, 'P1', 1)")).exec();
        Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                        "COD_DA_FABRICA, ESTOQUE) values (7, 2, 2, 'P2', 1)")).exec();
        Statement(dm->DalmorQuib, QStringLiteral("insert into LOTE (ID, LOTE, CODPRO) values (9, 'VELHO', 'P1')")).exec();
        NoticeCatcher notices;
        TRepForDet104 w(*dm);
        w.show();
        settle(w);
        ASSERT_EQ(w.map()->rowCount(), 4);
        EXPECT_EQ(w.map()->item(2, 0)->text(), QStringLiteral("Lote Final"));
        EXPECT_EQ(w.map()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Campos da imprtacao"));

        // A fresh map is refused before any lot goes.
        w.chooseFile = [&] { return file; };
        w.Inicio()->setText(QStringLiteral("2"));
        typeColumn(w.map(), 1, 1);
        w.processButton()->click();
        EXPECT_EQ(notices.notices, QStringList{kStockMapIncomplete});
        EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select count(*) from LOTE")).toInt(), 1);

        typeColumn(w.map(), 2, 3);
        typeColumn(w.map(), 3, 4);
        typeColumn(w.map(), 4, 2);
        // Drops the refusal of the first click, so that the list below holds the second run's
        // notice alone.
        notices.notices.clear();
        w.processButton()->click();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(notices.notices, QStringList{kStockDone});
        // One lot before and one after, so the count alone proves little. The new lot under ID 1
        // shows that VELHO, which had ID 9, was deleted and L1 written.
        EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select count(*) from LOTE")).toInt(), 1);
        EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select LOTE from LOTE where ID = 1")).toString(), QStringLiteral("L1"));
        // "01/02/2027" is read day first, as 1 February.
        EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select DATAVENCIMENTO from LOTE")).toDate(), QDate(2027, 2, 1));
        // P1 has an empty total, so its stock comes from the lot's quantity of 10, though column E
        // is typed nowhere in the map. P2 has no lot and takes its total of 7. Both replace the
        // old stock of 1 and do not add to it.
        EXPECT_DOUBLE_EQ(value(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where COD_DA_FABRICA = 'P1'")).toDouble(), 10);
        EXPECT_DOUBLE_EQ(value(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where COD_DA_FABRICA = 'P2'")).toDouble(), 7);
        EXPECT_EQ(w.Memo1()->toPlainText(), QStringLiteral("LOTES GRAVADOS: 1"));
        w.close();
    }

    // dm is made from dbs, so dbs must be declared first; it is then also destroyed after dm.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    QStringList errors;
    QTemporaryDir dir;
};

TEST_F(ProductStockWindowsTest, ProductImportOverAnXlsx)
{
    const QString file = dir.filePath(QStringLiteral("produtos.xlsx"));
    writeXlsx(file, kProductWorkbook);
    runProductWindow(file);
}

// The same rows and expectations as for .xlsx, so both formats must give the same products, prices
// and sizes.
TEST_F(ProductStockWindowsTest, ProductImportOverAnXls)
{
    const QString file = dir.filePath(QStringLiteral("produtos.xls"));
    writeXls(file, kProductWorkbook);
    runProductWindow(file);
}

// Without a manufacturer the run is refused. Class 9 does not exist (the fixture adds only 2), so
// the window reports it, returns the focus to the field and shows no description. No product may
// be stored along the way.
TEST_F(ProductStockWindowsTest, ProductImportNeedsAManufacturerAndAKnownClass)
{
    NoticeCatcher notices;
    TRepForDet051 w(*dm);
    w.show();
    settle(w);
    w.Inicio()->setText(QStringLiteral("2"));
    w.processButton()->click();
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Erro - sem a empresa")});

    typeAndEnter(w, "CodigoRep", QStringLiteral("7"));
    typeAndEnter(w, "CodCla", QStringLiteral("9"));
    EXPECT_EQ(notices.notices.last(), QStringLiteral("Registro Inexiste!"));
    EXPECT_TRUE(w.CodCla()->hasFocus());
    EXPECT_TRUE(w.LC()->text().isEmpty());
    EXPECT_EQ(value(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from PRODUTO")).toInt(), 0);
}

// Books whose formulas' results the files do not really hold (openpyxl keeps them empty,
// XlsxWriter 0, and both ask the program that opens them to calculate) are refused with the
// reader's message: a product imported before keeps its price.
TEST_F(ProductStockWindowsTest, ProductImportOfFormulasWithoutTheirResultsChangesNoProduct)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                    "COD_DA_FABRICA, DESCRICAO, PRECO_VENDA) values "
                                                    "(7, 2, 1, 'SAN-01', 'SANDALIA', 95.46)"))
        .exec();
    // The databases are shared by all the books of the loop, while the window and the notices are
    // new for each. Anything a book stored would show in the count or the price checked at the end
    // of its turn.
    for (const QString &name : formulaWorkbookNames()) {
        SCOPED_TRACE(name.toStdString());
        NoticeCatcher notices;
        TRepForDet051 w(*dm);
        w.show();
        settle(w);
        typeAndEnter(w, "CodigoRep", QStringLiteral("7"));
        typeAndEnter(w, "CodCla", QStringLiteral("2"));
        for (const auto &[field, column] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {8, 6}})
            typeColumn(w.map(), field, column); // code A, description B, the price F from ROUND()
        w.chooseFile = [&] { return savedWorkbook(name); };
        w.Inicio()->setText(QStringLiteral("2"));
        w.processButton()->click();
        EXPECT_EQ(notices.notices, QStringList{formulasRefusal(name)});
        // The refusal must leave the button usable for another try.
        EXPECT_TRUE(w.processButton()->isEnabled());
        EXPECT_EQ(value(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from PRODUTO")).toInt(), 1);
        EXPECT_DOUBLE_EQ(value(dm->DalmorQuibTransFB, QStringLiteral("select PRECO_VENDA from PRODUTO")).toDouble(), 95.46);
    }
}

// The same books through the stock import: refused with the reader's message before the run
// deletes a lot, and no product's stock changes.
TEST_F(ProductStockWindowsTest, StockImportOfFormulasWithoutTheirResultsChangesNoLot)
{
    Statement(dm->DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                    "COD_DA_FABRICA, ESTOQUE) values (7, 2, 1, 'SAN-01', 4)"))
        .exec();
    Statement(dm->DalmorQuib, QStringLiteral("insert into LOTE (ID, LOTE, CODPRO, ESTOQUE) values (9, 'VELHO', 'SAN-01', 4)"))
        .exec();
    for (const QString &name : formulaWorkbookNames()) {
        SCOPED_TRACE(name.toStdString());
        NoticeCatcher notices;
        TRepForDet104 w(*dm);
        w.show();
        settle(w);
        // All four fields are typed, because an incomplete map would be refused with
        // kStockMapIncomplete and the book's own refusal would not be tested.
        for (const auto &[field, column] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {3, 4}, {4, 5}})
            typeColumn(w.map(), field, column); // code A, the lots from C, the total E
        w.chooseFile = [&] { return savedWorkbook(name); };
        w.Inicio()->setText(QStringLiteral("2"));
        w.processButton()->click();
        EXPECT_EQ(notices.notices, QStringList{formulasRefusal(name)});
        EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select LOTE from LOTE")).toString(), QStringLiteral("VELHO"));
        EXPECT_DOUBLE_EQ(value(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO")).toDouble(), 4);
    }
}

TEST_F(ProductStockWindowsTest, StockImportOverAnXlsx)
{
    const QString file = dir.filePath(QStringLiteral("estoque.xlsx"));
    writeXlsx(file, kStockWorkbook);
    runStockWindow(file);
}

TEST_F(ProductStockWindowsTest, StockImportOverAnXls)
{
    const QString file = dir.filePath(QStringLiteral("estoque.xls"));
    writeXls(file, kStockWorkbook);
    runStockWindow(file);
}

} // namespace
} // namespace repquib::testing
