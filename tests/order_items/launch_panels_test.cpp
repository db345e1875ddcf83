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

constexpr int kPanelsRep = 71;

class LaunchPanelsTest : public LaunchTest {
protected:
    static void SetUpTestSuite()
    {
        LaunchTest::SetUpTestSuite();
        product(kPanelsRep, 1, QStringLiteral("A1"), 10);
        product(kPanelsRep, 2, QStringLiteral("B2"), 20);
    }
    ~LaunchPanelsTest() override { setQuestionHandler({}); }
    QTemporaryDir m_dir;
};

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
    for (int row = 0; row < 5; ++row)
        panel.map()->item(row, 1)->setText(QString::number(columns[row]));
    panel.map()->item(3, 1)->setText(QStringLiteral("D"));
    EXPECT_EQ(ItemImportColumnMap(dm()).columns(), (std::array<int, kImportValues>{1, 2, 3, 0, 0}));
    EXPECT_EQ(panel.map()->item(3, 1)->text(), QStringLiteral("0"));

    const QString good = m_dir.filePath(QStringLiteral("pedido.xlsx"));
    writeXlsx(good, {{QStringLiteral("CODIGO"), QStringLiteral("QTD"), QStringLiteral("PRECO")},
                     {QStringLiteral("A1"), 2, 15},
                     {QStringLiteral("B2"), 3, 25}});
    const QString bad = m_dir.filePath(QStringLiteral("ruim.xlsx"));
    QFile::copy(good, bad);
    QFile(bad).resize(200);

    panel.Inicio()->setText(QStringLiteral("x"));
    panel.SpeedButtonCancelaClick();
    EXPECT_EQ(notices.notices, QStringList{kImportStartLine});

    // A damaged file is refused with its reason and nothing is imported.
    notices.notices.clear();
    panel.chooseFile = [&] { return bad; };
    panel.Inicio()->setText(QStringLiteral("2"));
    panel.SpeedButtonCancelaClick();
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
    EXPECT_EQ(panel.StringGrid1()->rowCount(), 3);
    EXPECT_EQ(panel.StringGrid1()->item(1, 0)->text(), QStringLiteral("A1"));
    panel.chooseFile = [] { return QString(); };
    int imported = 0;
    QObject::connect(&panel, &SpreadsheetImportPanel::imported, [&] { ++imported; });
    panel.SpeedButtonCancelaClick();
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(notices.notices, QStringList{kImportDone});
    EXPECT_EQ(panel.processButton()->text(), QStringLiteral("PROCESSA"));
    EXPECT_TRUE(panel.processButton()->isEnabled());
    EXPECT_FALSE(panel.activityIndicator()->isVisible());
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).size(), 2u);
}

TEST_F(LaunchPanelsTest, BestSellersPanelKeepsOrRebuildsItsListAndImportsTheTypedQuantities)
{
    const QDate today(2026, 12, 12);
    const int earlier = newOrder(kPanelsRep);
    Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set DATAPEDIDO = ? where PEDIDO = ?")).exec({today.addDays(-10), earlier});
    for (int n = 1; n <= 2; ++n)
        insertItem({{QStringLiteral("PEDIDO"), earlier}, {QStringLiteral("FORNECEDOR"), kPanelsRep}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), n}, {QStringLiteral("COR"), QStringLiteral(".")}, {QStringLiteral("SEQ"), n},
                    {QStringLiteral("ITEM"), n}, {QStringLiteral("PRODUTO"), n == 1 ? QStringLiteral("A1") : QStringLiteral("B2")},
                    {QStringLiteral("QTDTOTAL"), n * 4}});
    const int pedido = newOrder(kPanelsRep);
    NoticeCatcher notices;
    BestSellersPanel panel(dm());
    panel.MontaMaisVendidos(context(pedido, kPanelsRep), today);
    ASSERT_EQ(panel.shownRows(), 2);
    EXPECT_EQ(panel.model()->index(1, 0).data().toString(), QStringLiteral("B2"));

    // Typing the quantity to import: only QtdImp can be typed.
    EXPECT_FALSE(panel.model()->setData(panel.model()->index(0, 1), 5, Qt::EditRole));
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
    EXPECT_EQ(imported, 1);
    const auto items = rows(QStringLiteral("PRODUTO, QTDTOTAL"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][0].toString(), QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(items[0][1].toDouble(), 6);
    EXPECT_EQ(panel.ranking().front().sel, QStringLiteral("9"));
}

} // namespace
} // namespace repquib::testing
