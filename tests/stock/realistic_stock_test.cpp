// Stock as a real installation holds it (the own company registered as REPRES row 1): lots
// imported from a worksheet (104) and typed in the lot maintenance (097), loaded by class
// and effectuated.
#include "catalogue/product_window_032.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/shared_query.h"
#include "data/limbo_transactions.h"
#include "data/statement.h"
#include "orders/order_calculation.h"
#include "orders/order_deletion.h"
#include "orders/order_window_037.h"
#include "reports/product_list_091.h"
#include "reports/products_by_class_099.h"
#include "spreadsheets/column_map.h"
#include "spreadsheets/product_import.h"
#include "spreadsheets/stock_import.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"
#include "stock/lot_maintenance.h"
#include "stock/product_stock.h"
#include "tests/commit_refusal.h"
#include "tests/notice_catcher.h"
#include "tests/order_stock_text.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/reports/stand_in_lookup.h"
#include "tests/spreadsheets/sheet_run_fixture.h"
#include "tests/window_driver.h"
#include "ui/template/selection_filter_values.h"
#include "ui/template/window_catalog.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace repquib::testing {

namespace {

QStringList textRows(FbConnection &connection, const QString &sql)
{
    Statement select(connection, sql);
    select.exec();
    QStringList out;
    const int columns = static_cast<int>(sql.section(QStringLiteral(" from "), 0, 0).count(QLatin1Char(','))) + 1;
    while (select.next()) {
        QStringList fields;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = select.value(c);
            fields << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        out << fields.join(QLatin1Char('/'));
    }
    return out;
}

// Saves what the window shows when REPQUIB_SCREENSHOTS names a folder.
void screenshot(QWidget &window, const char *name)
{
    const QString folder = qEnvironmentVariable("REPQUIB_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

} // namespace

class RealisticStock : public RealisticInstallationTest, protected WindowDriver {
protected:
    int orderOf(int manufacturer, const ChaveProduto &product, double quantity)
    {
        RealisticOrder order = installation().orderOfAThousand(manufacturer, RealisticInstallation::termCondition());
        order.items.front().product = product;
        order.items.front().quantity = quantity;
        return installation().addOrder(order);
    }
    // Runs 104 over a sheet of product code, total stock and one group of lot, expiry, quantity.
    QStringList import(const std::vector<QStringList> &lines)
    {
        SpreadsheetColumnMap map = stockColumnMap(dm());
        map.ensureRows();
        map.setColumn(1, 1);
        map.setColumn(2, 3);
        map.setColumn(3, 4);
        map.setColumn(4, 2);
        std::vector<QStringList> sheet{{"CODIGO", "TOTAL", "LOTE", "VENC", "QTD"}};
        sheet.insert(sheet.end(), lines.begin(), lines.end());
        const SpreadsheetGrid grid = sheetGrid(sheet);
        SheetRunControls controls;
        StockSheetImport run(dm(), grid);
        EXPECT_TRUE(controls.runFrom(2, run)) << controls.errors.join(QLatin1Char('\n')).toStdString();
        return controls.listed();
    }
    // The row of a report's rows whose field holds the text; -1 when none does.
    static int rowOf(const ReportRows &rows, const QString &field, const QString &text)
    {
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.value(row, field).toString() == text)
                return row;
        }
        return -1;
    }
    QStringList lots() { return textRows(dm().DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR, LOTE, CODPRO, ESTOQUE from LOTE order by ID")); }
    // An order calculated as the order window's "CALCULA" does, taking its pieces from stock.
    int calculatedOrder(int manufacturer, const ChaveProduto &product, double quantity)
    {
        const int pedido = orderOf(manufacturer, product, quantity);
        CalculationRequest request;
        request.recalculation.pedido = pedido;
        request.parEmp = readManufacturerFlags(dm(), manufacturer).text();
        EXPECT_TRUE(OrderCalculation(dm(), m_copies.path()).CalPedIDOClick(request).done);
        return pedido;
    }
    // Each product's own stock of a factory code, "manufacturer/stock".
    QStringList stocksOf(const QString &code)
    {
        return textRows(dm().DalmorQuibTransFB, QStringLiteral("select COD_LINHA, ESTOQUE from PRODUTO where COD_DA_FABRICA = '%1' "
                                                               "order by COD_LINHA")
                                                    .arg(code));
    }
    QStringList sharedStocks() { return stocksOf(RealisticInstallation::sharedCode()); }
    // Runs the product import (051) for a manufacturer over a sheet of code, description and
    // "SALDO ESTOQUE".
    void importProducts(int manufacturer, const std::vector<QStringList> &lines)
    {
        SpreadsheetColumnMap map = productColumnMap(dm(), manufacturer);
        map.ensureRows();
        map.setColumn(static_cast<int>(ProductField::Codigo), 1);
        map.setColumn(static_cast<int>(ProductField::Descricao), 2);
        map.setColumn(static_cast<int>(ProductField::SaldoEstoque), 3);
        std::vector<QStringList> sheet{{"CODIGO", "DESCRICAO", "SALDO ESTOQUE"}};
        sheet.insert(sheet.end(), lines.begin(), lines.end());
        const SpreadsheetGrid grid = sheetGrid(sheet);
        SheetRunControls controls;
        ProductSheetImport run(dm(), grid, {manufacturer, RealisticInstallation::kClass, QString(), false});
        EXPECT_TRUE(controls.runFrom(2, run)) << controls.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(run.inserted(), static_cast<int>(lines.size())) << controls.listed().join(QLatin1Char('\n')).toStdString();
    }
    // Moves on with Tab from the field with the focus until the colour list has it, as a
    // user passes the fields of the product before "GRAVA".
    static void passToTheColours(TRepForDet032 &window)
    {
        for (int field = 0; field < 20 && !window.MemoCor->hasFocus(); ++field) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle(window);
        }
        ASSERT_TRUE(window.MemoCor->hasFocus());
    }
    // Types over the text of the field with the focus, then passes the rest and saves.
    static void typeInto(TRepForDet032 &window, QLineEdit *field, const QString &typed)
    {
        while (!field->hasFocus() && !window.MemoCor->hasFocus()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle(window);
        }
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, typed);
    }
    static void passAndSave(TRepForDet032 &window)
    {
        passToTheColours(window);
        window.BitBtn2->click();
        settle(window);
    }
    // The product window with the manufacturer's product of a code (the shared one unless
    // named) picked through "Consulta", as the product lookup leaves it.
    std::unique_ptr<TRepForDet032> productWindow(int manufacturer, const QString &code = RealisticInstallation::sharedCode())
    {
        auto window = std::make_unique<TRepForDet032>(dm());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        registerWindow(33, WindowOpener([this, manufacturer, code](const QVariantMap &) {
                           SharedQuery &q = dm().QPro;
                           q.close();
                           q.setSql(QStringLiteral("select * from PRODUTO where COD_LINHA = :Linha and COD_DA_FABRICA = :Codigo"));
                           q.setParam(QStringLiteral("Linha"), manufacturer);
                           q.setParam(QStringLiteral("Codigo"), code);
                           q.open();
                           return QVariantMap();
                       }));
        window->SpeedButton2->click();
        registerWindow(33, WindowOpener());
        EXPECT_EQ(window->Cond, 1);
        EXPECT_EQ(window->CodigoRepN->text(), QString::number(manufacturer));
        return window;
    }
    // The order window on the order's header, active, with the focus in its first field; false
    // when it never became active.
    bool openOrder(TRepForDet037 &window, int pedido)
    {
        window.CodCli = installation().client();
        window.PedTra = pedido;
        window.Cond = 1;
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit(window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(window);
        return true;
    }

    // The stock label of the order window's item screen once the shared code is typed in an
    // order of the manufacturer.
    QString itemStockLabel(int manufacturer, int pedido)
    {
        StandInLookup manufacturers{23, dm().QRep};
        manufacturers.pick(manufacturer);
        TRepForDet037 window(dm());
        EXPECT_TRUE(openOrder(window, pedido));
        window.MostraTela2();
        settle(window);
        QLineEdit *code = edit(window, "COD_DA_FABRICA");
        EXPECT_TRUE(code->hasFocus());
        QTest::keyClicks(code, RealisticInstallation::sharedCode());
        QTest::keyClick(code, Qt::Key_Return);
        settle(window);
        EXPECT_EQ(text(window, "DesP"), QStringLiteral("TÊNIS CASUAL INFANTIL LONA COM VELCRO DUPLO"));
        return label(window, "EstLab");
    }

    QTemporaryDir m_copies;
};

// The own company is REPRES row 1. Imported lots of a factory code that manufacturers 2 and
// 3 share are one stock: written once, as the agency's (supplier 1), which the orders of
// both take, 30 for 40 ordered. A lot typed in 097 for supplier 1 serves manufacturer 4's
// order; manufacturer 5's own lot, his order.
TEST_F(RealisticStock, ImportedAndAgencyLotsServeEveryManufacturerAndASharedCodeIsOneStock)
{
    RealisticInstallation &r = installation();
    const int ofTwo = orderOf(2, r.sharedCodeProduct(2), 20);
    const int ofThree = orderOf(3, r.sharedCodeProduct(3), 20);
    const int ofFour = orderOf(4, r.product(4), 6);
    const int ofFive = orderOf(5, r.product(5), 8);

    const QString shared = RealisticInstallation::sharedCode();
    const QString five = RealisticInstallation::productCode(5);
    const QStringList listed = import({{shared, "", "LT-COMPARTILHADO", "01/02/2027", "30"},
                                       {five, "", "LT-CINCO", "01/03/2027", "20"},
                                       {"SEM-CADASTRO-000001", "", "LT-SEM", "01/04/2027", "4"}});
    const StockSharedCode sharedCode{shared,
                                     {QStringLiteral("2 - ") + RealisticInstallation::manufacturerName(2),
                                      QStringLiteral("3 - ") + RealisticInstallation::manufacturerName(3)}};
    EXPECT_EQ(listed, (QStringList{QStringLiteral("PRODUTO SEM-CADASTRO-000001 NÃO CADASTRADO - SEUS LOTES FORAM GRAVADOS"),
                                   stockSharedCodeLine(sharedCode), QStringLiteral("LOTES GRAVADOS: 3")}));
    EXPECT_TRUE(stockSharedCodeLine(sharedCode).contains(QStringLiteral("(097)")));
    EXPECT_TRUE(stockSharedCodeLine(sharedCode).contains(QStringLiteral("SEU ESTOQUE NO PRODUTO DA 2 - ")));
    // The code's 30 pieces are one stock: held by manufacturer 2's product alone, so that a sum
    // over the manufacturers counts them once.
    EXPECT_EQ(textRows(dm().DalmorQuibTransFB, QStringLiteral("select COD_LINHA, ESTOQUE from PRODUTO where COD_DA_FABRICA = '%1' "
                                                              "order by COD_LINHA").arg(shared)),
              (QStringList{QStringLiteral("2/30"), QStringLiteral("3/0")}));
    EXPECT_EQ(lots(), (QStringList{QStringLiteral("1/LT-COMPARTILHADO/") + shared + QStringLiteral("/30"),
                                   QStringLiteral("5/LT-CINCO/") + five + QStringLiteral("/20"),
                                   QStringLiteral("1/LT-SEM/SEM-CADASTRO-000001/4")}));

    const QString four = RealisticInstallation::productCode(4);
    LotMaintenance(dm()).grava({0, 1, QStringLiteral("LT-AGENCIA"), QDate(2027, 5, 1), 10, four, QStringLiteral("NF 4471")},
                               false);

    const CargaMontada carga = MontagemCarga(dm()).MontaCargaClasse({ofTwo, ofThree, ofFour, ofFive});
    const CargaEfetivada feita = EfetivacaoCarga(dm()).efetiva(carga.NomCar);
    ASSERT_EQ(feita.resultado, CargaEfetivada::Resultado::Efetivada);
    // The shared lot gives 20 to manufacturer 2's order and its last 10 to manufacturer 3's.
    QStringList shortages;
    for (const LinhaLote &row : feita.alocacao.TLote) {
        if (row.Lote == QLatin1String("FALTA") || row.Lote == QLatin1String("SEMLOTE"))
            shortages << row.Lote + QLatin1Char('/') + row.Produto + QLatin1Char('/') + QString::number(row.Carga);
    }
    EXPECT_EQ(shortages, QStringList{QStringLiteral("FALTA/") + shared + QStringLiteral("/10")});
    // Each order books what it took from the shared lot.
    EXPECT_EQ(textRows(dm().DalmorQuib, QStringLiteral("select PEDIDO, PRODUTO, LOTE, CARGA from LOTEEFETIVADO order by ID")),
              (QStringList{QStringLiteral("%1/%2/LT-COMPARTILHADO/20").arg(ofTwo).arg(shared),
                           QStringLiteral("%1/%2/LT-COMPARTILHADO/10").arg(ofThree).arg(shared),
                           QStringLiteral("%1/%2/LT-AGENCIA/6").arg(ofFour).arg(four),
                           QStringLiteral("%1/%2/LT-CINCO/8").arg(ofFive).arg(five)}));
    // So the second order, like the first, can no longer be deleted or replaced.
    for (const int pedido : {ofTwo, ofThree}) {
        EXPECT_EQ(OrderDeletion(dm()).refusal(pedido),
                  QStringLiteral("Pedido com BAIXA DO LOTE NA OREDEM DE CARGA. LOTE(S): LT-COMPARTILHADO (PRODUTO %1)").arg(shared))
            << pedido;
    }
    EXPECT_EQ(lots(), (QStringList{QStringLiteral("1/LT-COMPARTILHADO/") + shared + QStringLiteral("/0"),
                                   QStringLiteral("5/LT-CINCO/") + five + QStringLiteral("/12"),
                                   QStringLiteral("1/LT-SEM/SEM-CADASTRO-000001/4"),
                                   QStringLiteral("1/LT-AGENCIA/") + four + QStringLiteral("/4")}));
}

// The 30 pieces imported for the code that manufacturers 2 and 3 share are held by
// manufacturer 2's product; manufacturer 3's order of 20 lowers his own product to -20. The
// pieces on hand are 10 whichever manufacturer's product is looked at: in the product window,
// the order window's item screen, the price list, the products by class and the stock windows.
TEST_F(RealisticStock, ASharedCodeShowsItsOneStockForEveryManufacturer)
{
    RealisticInstallation &r = installation();
    const QString shared = RealisticInstallation::sharedCode();
    import({{shared, "", "LT-COMPARTILHADO", "01/02/2027", "30"}});
    const int ofThree =
        calculatedOrder(RealisticInstallation::kSharingCode, r.sharedCodeProduct(RealisticInstallation::kSharingCode), 20);
    const int ofTwo = installation().addOrder(
        r.orderOfAThousand(RealisticInstallation::kWithSizeGrids, RealisticInstallation::termCondition()));
    ASSERT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/-20")}));

    NoticeCatcher notices;
    for (const auto &[manufacturer, pedido] : {std::pair{RealisticInstallation::kWithSizeGrids, ofTwo},
                                               std::pair{RealisticInstallation::kSharingCode, ofThree}}) {
        SCOPED_TRACE(manufacturer);
        EXPECT_EQ(productWindow(manufacturer)->SaldoEstoque->text(), QStringLiteral("10,00"));
        EXPECT_EQ(itemStockLabel(manufacturer, pedido), QStringLiteral("EST.: 10"));

        SelectionFilterValues filters;
        filters.CodRepFil = manufacturer;
        ReportRows list = ProductListReport::dataSet();
        ProductListReport::build(dm(), filters, list);
        const int listed = rowOf(list, QStringLiteral("Produto"), shared);
        ASSERT_GE(listed, 0);
        EXPECT_EQ(list.value(listed, QStringLiteral("Embalagem")).toString(), QStringLiteral(" 10,00"));
        EXPECT_DOUBLE_EQ(list.value(listed, QStringLiteral("ESTOQUE")).toDouble(), 10.0);

        ReportRows byClass = ProductsByClassReport::products();
        ReportRows classLots = ProductsByClassReport::lots();
        ProductsByClassReport::build(dm(), filters, ProdutosAtivados::Todos, byClass, classLots);
        const int classed = rowOf(byClass, QStringLiteral("Produto"), shared);
        ASSERT_GE(classed, 0);
        EXPECT_DOUBLE_EQ(byClass.value(classed, QStringLiteral("QTDTOTAL")).toDouble(), 10.0);

        const std::optional<StockProduct> stocked = ProductStock(dm().DalmorQuibTransFB).doFornecedor(manufacturer, shared);
        ASSERT_TRUE(stocked);
        EXPECT_DOUBLE_EQ(stocked->estoqueDoCodigo, 10.0) << "the label of the stock entry and lot windows";
    }
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/-20")})) << "looking moves nothing";
}

// A balance typed for a product of a shared code is the code's: saved as shown it moves
// nothing; 12 typed in manufacturer 3's product makes the code's stock 12, manufacturer 2's
// product keeping its 30. A lot of 25 saved in 097 with the product's stock to change sets
// the code's stock to 25 likewise.
TEST_F(RealisticStock, ABalanceTypedForASharedCodeIsTheCodes)
{
    RealisticInstallation &r = installation();
    const QString shared = RealisticInstallation::sharedCode();
    import({{shared, "", "LT-COMPARTILHADO", "01/02/2027", "30"}});
    calculatedOrder(RealisticInstallation::kSharingCode, r.sharedCodeProduct(RealisticInstallation::kSharingCode), 20);
    NoticeCatcher notices;

    auto window = productWindow(RealisticInstallation::kSharingCode);
    ASSERT_EQ(window->SaldoEstoque->text(), QStringLiteral("10,00"));
    window->BitBtn2->click();
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/-20")}));

    window = productWindow(RealisticInstallation::kSharingCode);
    window->SaldoEstoque->setText(QStringLiteral("12,00"));
    window->BitBtn2->click();
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/-18")}));
    EXPECT_EQ(productWindow(RealisticInstallation::kWithSizeGrids)->SaldoEstoque->text(), QStringLiteral("12,00"));

    const LotMaintenance::Gravado gravado = LotMaintenance(dm()).grava(
        {0, RealisticInstallation::kSharingCode, QStringLiteral("LT-CONTAGEM"), QDate(2027, 6, 1), 25, shared,
         QStringLiteral("NF 5120")},
        true);
    ASSERT_TRUE(gravado.produtoAlterado);
    EXPECT_DOUBLE_EQ(gravado.produtoAlterado->estoqueDoCodigo, 25.0);
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/-5")}));
    EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(QLatin1Char('\n')).toStdString();
}

// A product's factory code changed in 032 with the balance left as shown moves no piece: the
// product keeps its own share, so the stock summed over the codes it leaves and joins is what it
// was. The shared code holds 30 at manufacturer 2 and -10 at manufacturer 3 (an order of 10):
// 20, shown by 032 for both; manufacturer 5's own code holds 10. A balance typed with the new
// code is that code's.
TEST_F(RealisticStock, AFactoryCodeChangedWithTheBalanceLeftAsShownMovesNoPiece)
{
    RealisticInstallation &r = installation();
    const QString shared = RealisticInstallation::sharedCode();
    const QString five = RealisticInstallation::productCode(5);
    const QString ownOfThree = QStringLiteral("CAL-2026-OUTONO-0300");
    import({{shared, "", "LT-COMPARTILHADO", "01/02/2027", "30"}, {five, "", "LT-CINCO", "01/03/2027", "10"}});
    calculatedOrder(RealisticInstallation::kSharingCode, r.sharedCodeProduct(RealisticInstallation::kSharingCode), 10);
    ASSERT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/-10")}));
    ASSERT_EQ(stocksOf(five), QStringList{QStringLiteral("5/10")});
    NoticeCatcher notices;

    // Manufacturer 3's product takes a code of its own: 20 + 0 before, 30 + (-10) after.
    auto window = productWindow(RealisticInstallation::kSharingCode);
    ASSERT_EQ(window->SaldoEstoque->text(), QStringLiteral("20,00"));
    typeInto(*window, window->COD_DA_FABRICA, ownOfThree);
    passAndSave(*window);
    EXPECT_EQ(sharedStocks(), QStringList{QStringLiteral("2/30")});
    EXPECT_EQ(stocksOf(ownOfThree), QStringList{QStringLiteral("3/-10")});
    EXPECT_EQ(productWindow(RealisticInstallation::kSharingCode, ownOfThree)->SaldoEstoque->text(), QStringLiteral("-10,00"));

    // Manufacturer 5's product joins the shared code: 30 + 10 before, 40 after.
    window = productWindow(5, five);
    ASSERT_EQ(window->SaldoEstoque->text(), QStringLiteral("10,00"));
    typeInto(*window, window->COD_DA_FABRICA, shared);
    passAndSave(*window);
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("5/10")}));
    EXPECT_TRUE(stocksOf(five).isEmpty());
    EXPECT_EQ(productWindow(RealisticInstallation::kWithSizeGrids)->SaldoEstoque->text(), QStringLiteral("40,00"));

    // Back to the shared code with 45 typed: the code's 45, of which 30 + 10 are held elsewhere.
    window = productWindow(RealisticInstallation::kSharingCode, ownOfThree);
    typeInto(*window, window->COD_DA_FABRICA, shared);
    typeInto(*window, window->SaldoEstoque, QStringLiteral("45"));
    passAndSave(*window);
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/5"), QStringLiteral("5/10")}));
    EXPECT_TRUE(stocksOf(ownOfThree).isEmpty());
    EXPECT_EQ(productWindow(5)->SaldoEstoque->text(), QStringLiteral("45,00"));
    EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(QLatin1Char('\n')).toStdString();
}

// A balance the product import gives a new product of a shared code is the code's, as 032 and
// 097 read it: after 30 at manufacturer 2, a new product of manufacturer 4 with 30 holds none
// of it; one of manufacturer 5 without a balance holds none and changes nothing; one of
// manufacturer 6 with 12,125 makes the code's stock 12,125, holding 12,125 - 30.
TEST_F(RealisticStock, ABalanceImportedForANewProductOfASharedCodeIsTheCodes)
{
    const QString shared = RealisticInstallation::sharedCode();
    const QString name = QStringLiteral("TÊNIS CASUAL INFANTIL LONA COM VELCRO DUPLO");
    import({{shared, "", "LT-COMPARTILHADO", "01/02/2027", "30"}});
    ASSERT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/0")}));
    NoticeCatcher notices;

    importProducts(4, {{shared, name, QStringLiteral("30")}});
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/0"), QStringLiteral("4/0")}));
    EXPECT_EQ(productWindow(4)->SaldoEstoque->text(), QStringLiteral("30,00"));

    importProducts(5, {{shared, name, QString()}});
    EXPECT_EQ(sharedStocks(),
              (QStringList{QStringLiteral("2/30"), QStringLiteral("3/0"), QStringLiteral("4/0"), QStringLiteral("5/0")}));

    importProducts(6, {{shared, name, QStringLiteral("12,125")}});
    EXPECT_EQ(sharedStocks(), (QStringList{QStringLiteral("2/30"), QStringLiteral("3/0"), QStringLiteral("4/0"),
                                           QStringLiteral("5/0"), QStringLiteral("6/-17.875")}));
    EXPECT_EQ(productWindow(RealisticInstallation::kWithSizeGrids)->SaldoEstoque->text(), QStringLiteral("12,125"));
    EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(QLatin1Char('\n')).toStdString();
}

// 104 imports 12,125 pieces: 032 shows them so, and a save that changes the price, one that
// changes nothing and a balance typed with four decimals keep every place.
TEST_F(RealisticStock, AStockOfThreeOrFourDecimalsKeepsItsPlacesThrough032)
{
    const QString four = RealisticInstallation::productCode(4);
    import({{four, "", "LT-QUATRO", "01/02/2027", "12,125"}});
    ASSERT_EQ(stocksOf(four), QStringList{QStringLiteral("4/12.125")});
    NoticeCatcher notices;

    auto window = productWindow(4, four);
    EXPECT_EQ(window->SaldoEstoque->text(), QStringLiteral("12,125"));
    screenshot(*window, "product_032_balance_of_three_places");
    typeInto(*window, window->PRECO_VENDA, QStringLiteral("89,9"));
    passAndSave(*window);
    EXPECT_EQ(stocksOf(four), QStringList{QStringLiteral("4/12.125")});
    EXPECT_DOUBLE_EQ(scalar(dm().DalmorQuibTransFB,
                            QStringLiteral("select PRECO_VENDA from PRODUTO where COD_DA_FABRICA = '%1'").arg(four))
                         .toDouble(),
                     89.9);

    window = productWindow(4, four);
    EXPECT_EQ(window->SaldoEstoque->text(), QStringLiteral("12,125"));
    passAndSave(*window);
    EXPECT_EQ(stocksOf(four), QStringList{QStringLiteral("4/12.125")});

    window = productWindow(4, four);
    typeInto(*window, window->SaldoEstoque, QStringLiteral("7,0625"));
    QTest::keyClick(window->SaldoEstoque, Qt::Key_Tab);
    settle(*window);
    EXPECT_EQ(window->SaldoEstoque->text(), QStringLiteral("7,0625"));
    window->BitBtn2->click();
    EXPECT_EQ(stocksOf(four), QStringList{QStringLiteral("4/7.0625")});
    EXPECT_EQ(productWindow(4, four)->SaldoEstoque->text(), QStringLiteral("7,0625"));
    EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(QLatin1Char('\n')).toStdString();
}

namespace {

// An order of 12.345 pieces of a product with 50.000 in stock, calculated through the order window.
class RealisticStockCalculation : public RealisticStock {
protected:
    static constexpr int kManufacturer = 4;
    static QString code() { return QStringLiteral("BOTA-PRONTA-ENTREGA4"); }

    void SetUp() override
    {
        RealisticStock::SetUp();
        qputenv("REPQUIB_HOME", m_home.path().toUtf8());
        QDir(m_home.path()).mkdir(QStringLiteral("DistribuidoraQuib")); // where the XML copies go
        m_product = installation().addProduct(kManufacturer, code(),
                                              QStringLiteral("BOTA CANO ALTO FEMININA COURO LEGÍTIMO PRONTA ENTREGA"),
                                              QStringLiteral("100,00"), QStringLiteral("50000"));
        m_pedido = orderOf(kManufacturer, m_product, 12345);
    }
    void TearDown() override
    {
        qunsetenv("REPQUIB_HOME");
        RealisticStock::TearDown();
    }

    // The product's stock and the order's movements: "stock count/pieces/value".
    QString stockAndMovements() { return orderStockText(dm(), m_product, m_pedido); }

    // The order window on the order's final screen, where "CALCULA" is.
    void openOnTheFinalScreen(TRepForDet037 &window)
    {
        ASSERT_TRUE(openOrder(window, m_pedido));
        window.ScrollBox1Gesture(true);
        window.ScrollBox1Gesture(true);
        ASSERT_EQ(window.telaAtual(), 3);
    }

    void calculate(TRepForDet037 &window)
    {
        click(window, "CalPedIDO");
        settle(window);
    }

    bool inLimbo() { return !limboTransactions(dm().DalmorQuib).isEmpty() || !limboTransactions(dm().DalmorQuibTransFB).isEmpty(); }

    QTemporaryDir m_home;
    ChaveProduto m_product;
    int m_pedido = 0;
};

} // namespace

// While the master-data database refuses, at its commit, every transaction that lowers the
// product's stock (a trigger of the database on commit), "CALCULA" tells the user that nothing was
// calculated, and nothing was, in either database: the product keeps its 50.000 pieces and the
// order has no movement. Once the database accepts it, the calculation takes the 12.345 pieces
// once; calculated again, the stock stays there.
TEST_F(RealisticStockCalculation, RefusedAtTheMasterDataCommitItWritesNothingAndTheNextTakesTheStockOnce)
{
    FbConnection &master = dm().DalmorQuibTransFB;
    for (const QString &ddl :
         {QStringLiteral("create exception ESTOQUE_RECUSADO 'O ESTOQUE DESTE PRODUTO NAO PODE SER BAIXADO AGORA'"),
          QStringLiteral("create trigger RECUSA_BAIXA on transaction commit as begin "
                         "if (rdb$get_context('USER_SESSION', 'RECUSA_BAIXA') = 'S' and exists(select 1 from PRODUTO "
                         "where COD_DA_FABRICA = '%1' and ESTOQUE < 50000)) then exception ESTOQUE_RECUSADO; end")
              .arg(code())}) {
        FbTransaction transaction(master);
        Statement(master, ddl).exec();
        transaction.commit();
    }
    const auto refuse = [&](const QVariant &on) {
        Statement(master, QStringLiteral("select rdb$set_context('USER_SESSION', 'RECUSA_BAIXA', ?) from RDB$DATABASE"))
            .scalar({on});
    };
    StandInLookup manufacturers{23, dm().QRep};
    manufacturers.pick(kManufacturer);
    StandInLookup clients{31, dm().QCli};
    clients.pick(installation().client());
    TRepForDet037 window(dm());
    ASSERT_NO_FATAL_FAILURE(openOnTheFinalScreen(window));
    NoticeCatcher notices;

    refuse(QStringLiteral("S"));
    calculate(window);
    ASSERT_EQ(notices.notices.size(), 1);
    EXPECT_TRUE(notices.notices.front().contains(QStringLiteral("O ESTOQUE DESTE PRODUTO NAO PODE SER BAIXADO AGORA")))
        << notices.notices.front().toStdString();
    EXPECT_TRUE(notices.notices.front().endsWith(QStringLiteral("O pedido não foi calculado: nada foi gravado nem movido "
                                                                "no estoque.")))
        << notices.notices.front().toStdString();
    EXPECT_EQ(stockAndMovements(), QStringLiteral("50000 0/0/0.00"));

    // 50.000 - 12.345; one movement of the order's 12.345 pieces at 100,00.
    refuse(QVariant());
    for (int calculation = 1; calculation <= 2; ++calculation) {
        SCOPED_TRACE(calculation);
        calculate(window);
        EXPECT_EQ(notices.notices.last(), QStringLiteral("Cálculo efetuado!!"));
        EXPECT_EQ(stockAndMovements(), QStringLiteral("37655 1/12345/1234500.00"));
        EXPECT_EQ(text(window, "ValTotPed"), QStringLiteral("1.234.500,00"));
    }
    EXPECT_FALSE(inLimbo());
}

// The master-data database accepts the calculation and then cannot write its commit, with its
// connection up, not even through a new attachment: the user is told what is true (the main
// database kept it, the master-data one finishes it when the system is opened again), never that
// nothing was written. What the next start runs first finishes it: the stock agrees with the
// movement, and the next calculation leaves it there.
TEST_F(RealisticStockCalculation, CutShortInItsSecondPhaseItSaysWhenTheRestIsWrittenAndTheNextStartWritesIt)
{
    StandInLookup manufacturers{23, dm().QRep};
    manufacturers.pick(kManufacturer);
    StandInLookup clients{31, dm().QCli};
    clients.pick(installation().client());
    TRepForDet037 window(dm());
    ASSERT_NO_FATAL_FAILURE(openOnTheFinalScreen(window));
    NoticeCatcher notices;
    {
        const CommitRefusal refusal(dm().DalmorQuibTransFB.database(), -1);
        calculate(window);
    }
    ASSERT_EQ(notices.notices.size(), 1);
    const QString &told = notices.notices.front();
    EXPECT_TRUE(told.startsWith(QStringLiteral("As alterações foram gravadas no banco de dados %1, mas a gravação no "
                                               "banco de dados %2 foi interrompida antes de terminar: ela será "
                                               "concluída quando o sistema for aberto de novo; até lá o que ela alterou ali não pode ser "
                                               "lido.")
                                    .arg(dm().DalmorQuib.database(), dm().DalmorQuibTransFB.database())))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("nada foi gravado"))) << told.toStdString();

    // The program ends; the next start settles what it left before anything reads it.
    for (FbConnection *db : {&dm().DalmorQuib, &dm().DalmorQuibTransFB, &dm().DalmorLocalFB})
        db->close();
    EXPECT_TRUE(settleInterruptedCommits({&dm().DalmorQuib, &dm().DalmorQuibTransFB, &dm().DalmorLocalFB}).empty());
    EXPECT_FALSE(inLimbo());
    EXPECT_EQ(stockAndMovements(), QStringLiteral("37655 1/12345/1234500.00"));
    calculate(window);
    EXPECT_EQ(notices.notices.last(), QStringLiteral("Cálculo efetuado!!"));
    EXPECT_EQ(stockAndMovements(), QStringLiteral("37655 1/12345/1234500.00"));
}

} // namespace repquib::testing
