// The panels of the item screen that launch many items at once, driven through
// their widgets: the spreadsheet import and the best sellers.
#include "order_items/best_sellers_panel.h"
#include "order_items/spreadsheet_import_panel.h"
#include "order_items/spreadsheet_item_import.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/order_items/launch_fixture.h"
#include "tests/platform/spreadsheet_fixtures.h"

#include "data/statement.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Manufacturer of the suite's own products and orders. The test with fractions takes the next
// number, 72, so its sales do not enter the rankings of this one.
constexpr int kPanelsRep = 71;

// The two products are inserted once for the suite and only read by the tests, while the temporary
// directory belongs to a single test and is removed with its files.
class LaunchPanelsTest : public LaunchTest {
protected:
    // This function hides the one of the base, and googletest calls only this one, so the base is
    // set up by hand, and before product() inserts through dm().
    static void SetUpTestSuite()
    {
        LaunchTest::SetUpTestSuite();
        product(kPanelsRep, 1, QStringLiteral("A1"), 10);
        product(kPanelsRep, 2, QStringLiteral("B2"), 20);
    }
    // The question handler is set outside the test object and would still answer in the next test
    // if it were not taken away here.
    ~LaunchPanelsTest() override { setQuestionHandler({}); }
    QTemporaryDir m_dir;
};

// Drives one panel through a refused start line, a damaged file and a good sheet in turn, checking
// after the last two that the button reads PROCESSA and can be pressed again.
TEST_F(LaunchPanelsTest, SpreadsheetPanelImportsThroughItsMapAndAlwaysRestoresProcessa)
{
    NoticeCatcher notices;
    SpreadsheetImportPanel panel(dm());
    const int pedido = newOrder(kPanelsRep);
    panel.open(context(pedido, kPanelsRep));
    ASSERT_EQ(panel.map()->rowCount(), 5);
    EXPECT_EQ(panel.map()->item(1, 0)->text(), QStringLiteral("QUANTIDADE"));
    // The columns typed into the map are stored; a text that is no column is not.
    const int columns[] = {1, 2, 3, 0, 0};
    // Row by row the map gets the sheet columns 1, 2 and 3, counted from 1, with 0 for the two
    // values the sheet does not have.
    for (int row = 0; row < 5; ++row)
        panel.map()->item(row, 1)->setText(QString::number(columns[row]));
    // Row 3 held 0 before the D is typed over it. The cell goes back to 0 and the stored map stays
    // 1, 2, 3, 0, 0.
    panel.map()->item(3, 1)->setText(QStringLiteral("D"));
    EXPECT_EQ(ItemImportColumnMap(dm()).columns(), (std::array<int, kImportValues>{1, 2, 3, 0, 0}));
    EXPECT_EQ(panel.map()->item(3, 1)->text(), QStringLiteral("0"));

    const QString good = m_dir.filePath(QStringLiteral("pedido.xlsx"));
    writeXlsx(good, {{QStringLiteral("CODIGO"), QStringLiteral("QTD"), QStringLiteral("PRECO")},
                     {QStringLiteral("A1"), 2, 15},
                     {QStringLiteral("B2"), 3, 25}});
    // An xlsx file is a zip archive with its directory at the end, so a copy cut to 200 bytes
    // keeps the right name but cannot be opened as a sheet.
    const QString bad = m_dir.filePath(QStringLiteral("ruim.xlsx"));
    QFile::copy(good, bad);
    QFile(bad).resize(200);

    // A start line that is no number ends the run early: the single notice is about the line, and
    // no file has been offered to the panel yet.
    panel.Inicio()->setText(QStringLiteral("x"));
    panel.SpeedButtonCancelaClick();
    EXPECT_EQ(notices.notices, QStringList{kImportStartLine});

    // A damaged file is refused with its reason and nothing is imported.
    notices.notices.clear();
    panel.chooseFile = [&] { return bad; };
    panel.Inicio()->setText(QStringLiteral("2"));
    panel.SpeedButtonCancelaClick();
    // An assertion that stops the test, since the two lines below index into the list.
    ASSERT_EQ(notices.notices.size(), 2);
    EXPECT_TRUE(notices.notices[0].contains(QStringLiteral("ruim.xlsx")));
    EXPECT_EQ(notices.notices[1], kImportNoSheet);
    EXPECT_EQ(panel.processButton()->text(), QStringLiteral("PROCESSA"));
    EXPECT_TRUE(panel.processButton()->isEnabled());
    EXPECT_TRUE(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).empty());

    // "MOSTRA PLANILHA" loads the sheet once; "PROCESSA" then asks for no file.
    notices.notices.clear();
    panel.chooseFile = [&] { return good; };
    panel.SpeedButton39Click();
    // Three rows are the heading and two products, which puts A1 in row 1 of the grid.
    EXPECT_EQ(panel.StringGrid1()->rowCount(), 3);
    EXPECT_EQ(panel.StringGrid1()->item(1, 0)->text(), QStringLiteral("A1"));
    // From here on a request for a file gets an empty path. The two items found at the end can
    // therefore only come from the sheet already loaded.
    panel.chooseFile = [] { return QString(); };
    int imported = 0;
    QObject::connect(&panel, &SpreadsheetImportPanel::imported, [&] { ++imported; });
    panel.SpeedButtonCancelaClick();
    // The order window calculates the order once the import ends, after the test's end.
    leftForItsCalculation(pedido);
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(notices.notices, QStringList{kImportDone});
    EXPECT_EQ(panel.processButton()->text(), QStringLiteral("PROCESSA"));
    EXPECT_TRUE(panel.processButton()->isEnabled());
    EXPECT_FALSE(panel.activityIndicator()->isVisible());
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).size(), 2u);
}

// Covers the life of one ranking: built, kept over a Cancel and a Yes, then imported.
TEST_F(LaunchPanelsTest, BestSellersPanelKeepsOrRebuildsItsListAndImportsTheTypedQuantities)
{
    // The day is handed to the panel, so the ranking does not depend on the clock. The earlier
    // order is moved to ten days before it, 2 December 2026.
    const QDate today(2026, 12, 12);
    const int earlier = newOrder(kPanelsRep);
    Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set DATAPEDIDO = ? where PEDIDO = ?")).exec({today.addDays(-10), earlier});
    // The earlier order sells 4 of A1 and 8 of B2, each n times 4, which gives the ranking its two
    // rows.
    for (int n = 1; n <= 2; ++n)
        insertItem({{QStringLiteral("PEDIDO"), earlier}, {QStringLiteral("FORNECEDOR"), kPanelsRep}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), n}, {QStringLiteral("COR"), QStringLiteral(".")}, {QStringLiteral("SEQ"), n},
                    {QStringLiteral("ITEM"), n}, {QStringLiteral("PRODUTO"), n == 1 ? QStringLiteral("A1") : QStringLiteral("B2")},
                    {QStringLiteral("QTDTOTAL"), n * 4}});
    calculated(earlier);
    const int pedido = newOrder(kPanelsRep);
    NoticeCatcher notices;
    BestSellersPanel panel(dm());
    panel.MontaMaisVendidos(context(pedido, kPanelsRep), today);
    ASSERT_EQ(panel.shownRows(), 2);
    EXPECT_EQ(panel.model()->index(1, 0).data().toString(), QStringLiteral("B2"));

    // Typing the quantity to import: only QtdImp can be typed.
    EXPECT_FALSE(panel.model()->setData(panel.model()->index(0, 1), 5, Qt::EditRole));
    // The quantity is typed as text, "6", and read back below as the number 6.
    EXPECT_TRUE(panel.model()->setData(panel.model()->index(0, 2), QStringLiteral("6"), Qt::EditRole));

    // Cancel leaves the panel as it was; Yes keeps the typed quantity.
    panel.hide();
    setQuestionHandler([](const QString &, bool) { return Answer::Cancel; });
    panel.MontaMaisVendidos(context(pedido, kPanelsRep), today);
    EXPECT_FALSE(panel.isVisible());
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    panel.MontaMaisVendidos(context(pedido, kPanelsRep), today);
    EXPECT_EQ(panel.model()->index(0, 2).data().toInt(), 6);

    int imported = 0;
    QObject::connect(&panel, &BestSellersPanel::imported, [&] { ++imported; });
    panel.SpeedButton70Click();
    // The order window calculates the order once the import ends, after the test's end.
    leftForItsCalculation(pedido);
    EXPECT_EQ(imported, 1);
    const auto items = rows(QStringLiteral("PRODUTO, QTDTOTAL"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    // Only A1 was given a quantity. B2 stays in the ranking without one and is not imported, so
    // one item is stored, with the typed 6 and not the 4 once sold.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][0].toString(), QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(items[0][1].toDouble(), 6);
    EXPECT_EQ(panel.ranking().front().sel, QStringLiteral("9"));
}

// Pieces sold in fractions add up as sold and show as the order shows them: 12,5 and 12,5
// of one product are 25, a piece of fabric of 12.500,5 m is 12.500,5.
TEST_F(LaunchPanelsTest, BestSellersPanelShowsFractionsOfPiecesAsSold)
{
    constexpr int kFabricRep = kPanelsRep + 1;
    product(kFabricRep, 1, QStringLiteral("TECIDO-SARJA-150"), 18.9375);
    product(kFabricRep, 2, QStringLiteral("JAQUETA-COURO-AGUIA"), 99999.99);
    const QDate today(2026, 12, 12);
    // The jacket is sold twice, so that two fractions have to be added: 12.5 + 12.5 = 25. Rounding
    // each sale first would give 24 or 26.
    const std::pair<const char *, double> sales[] = {
        {"JAQUETA-COURO-AGUIA", 12.5}, {"JAQUETA-COURO-AGUIA", 12.5}, {"TECIDO-SARJA-150", 12500.5}};
    int seq = 0;
    for (const auto &[code, quantity] : sales) {
        const int earlier = newOrder(kFabricRep);
        Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set DATAPEDIDO = ? where PEDIDO = ?")).exec({today.addDays(-10), earlier});
        // The two jacket sales get the sequences 1 and 2 and still end in one row of the ranking,
        // so the sales are joined by their product code and not by SEQUSUARIO.
        ++seq;
        insertItem({{QStringLiteral("PEDIDO"), earlier}, {QStringLiteral("FORNECEDOR"), kFabricRep}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), seq}, {QStringLiteral("COR"), QStringLiteral(".")}, {QStringLiteral("SEQ"), 1},
                    {QStringLiteral("ITEM"), 1}, {QStringLiteral("PRODUTO"), QString::fromLatin1(code)},
                    {QStringLiteral("QTDTOTAL"), quantity}});
        calculated(earlier);
    }
    NoticeCatcher notices;
    BestSellersPanel panel(dm());
    panel.MontaMaisVendidos(context(orderTypedByItsTotal(kFabricRep), kFabricRep), today);
    ASSERT_EQ(panel.shownRows(), 2);
    EXPECT_EQ(panel.model()->index(0, 0).data().toString(), QStringLiteral("JAQUETA-COURO-AGUIA"));
    // A whole sum shows no decimals, and the larger one shows a point for thousands and a comma
    // for decimals. The ranking behind the cells keeps the plain number, 12500.5.
    EXPECT_EQ(panel.model()->index(0, 1).data().toString(), QStringLiteral("25"));
    EXPECT_EQ(panel.model()->index(1, 1).data().toString(), QStringLiteral("12.500,5"));
    EXPECT_DOUBLE_EQ(panel.ranking().back().qtd, 12500.5);
}

} // namespace
} // namespace repquib::testing
