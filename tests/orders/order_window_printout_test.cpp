// The order window's "Ver pedidos" and "Por email" with the real printout: the order
// prints in its manufacturer's layout type, or in the one chosen in the adjustment panel.
#include "data/dmtab.h"
#include "orders/order_window_037.h"
#include "platform/report/report_preview.h"
#include "platform/shown_number.h"
#include "printout/order_by_email.h"
#include "printout/order_printout_entry.h"
#include "tests/exchange/calculated_order.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_fixture.h"
#include "tests/patience.h"
#include "tests/printout/printed_figures.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/reports/stand_in_lookup.h"
#include "tests/user_input.h"
#include "tests/window_driver.h"
#include "ui/template/window_catalog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::calculateAsMade;
using repquib::testing::NoticeCatcher;
using repquib::testing::OrderFixture;
using repquib::testing::StandInLookup;

namespace {

constexpr int kPrintoutPedido = 8;
constexpr int kPrintoutRep = 5;
constexpr double kPortrait = 210;  // layouts 1 and 2, of layout type 0
constexpr double kLandscape = 297; // layout 3, of layout type 3

class OrderWindowPrintoutTest : public ::testing::Test, protected repquib::testing::WindowDriver {
protected:
    OrderWindowPrintoutTest()
    {
        qputenv("REPQUIB_HOME", home.path().toUtf8());
        QDir(home.path()).mkpath(QStringLiteral("DistribuidoraQuib"));
        DMTab = &f.dm();
        registerOrderPrintoutOperations();
        registerOrderByEmailOperation();
        registerWindow(2, WindowOpener([this](const QVariantMap &inputs) {
                           mailed << inputs.value(QStringLiteral("Anexo")).toString();
                           return QVariantMap();
                       }));
        f.addClient(1, QStringLiteral("Loja Azul"));
        f.addManufacturer(kPrintoutRep, QStringLiteral("Calçados Sul"), 57);
        f.addOrder(kPrintoutPedido, 1, kPrintoutRep);
        run(f.dm().DalmorQuibTransFB, QStringLiteral("update REPRES set TIPORELATORIO = 3 where CODIGO = 5"));
        run(f.dm().DalmorQuib, QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, "
                                              "ITEM, PRODUTO, DESCRICAO, QTDTOTAL, VALORDIGITADO, PRECOUNITARIO, T1) "
                                              "values (8, 5, 1, 1, '.', 1, 1, 'BOTA', 'BOTA COURO', 4, 25, 25, 4)"));
        f.itemSaved(8);
        manufacturerLookup.pick(kPrintoutRep);
    }
    ~OrderWindowPrintoutTest() override
    {
        registerOperation(QStringLiteral("VerPedClick"), nullptr);
        registerOperation(QStringLiteral("ImprimePedido"), nullptr);
        registerOperation(QStringLiteral("EnviaEmailClick"), nullptr);
        registerWindow(2, WindowOpener());
        DMTab = nullptr;
        qunsetenv("REPQUIB_HOME");
    }

    static void run(FbConnection &connection, const QString &sql)
    {
        connection.open();
        QSqlQuery query(connection.sqlDatabase());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    }

    std::unique_ptr<TRepForDet037> openOrder()
    {
        auto window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->PedTra = kPrintoutPedido;
        window->Cond = 1;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit(*window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(*window);
        return window;
    }

    // "Ver pedidos": the width of the sheet previewed, the preview closed at once.
    static double previewedWidth(TRepForDet037 &window)
    {
        double width = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&width] {
            if (auto *preview = qobject_cast<report::ReportPreviewWindow *>(QApplication::activeModalWidget())) {
                width = preview->report().pageWidth;
                preview->reject();
            }
        });
        poll.start(10);
        click(window, "VerPed");
        settle(window);
        return width;
    }

    // "Ver pedidos": the report previewed, the preview closed at once.
    static report::PreparedReport previewed(TRepForDet037 &window)
    {
        report::PreparedReport shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&shown] {
            if (auto *preview = qobject_cast<report::ReportPreviewWindow *>(QApplication::activeModalWidget())) {
                shown = preview->report();
                preview->reject();
            }
        });
        poll.start(10);
        click(window, "VerPed");
        settle(window);
        return shown;
    }

    static bool landscapePdf(const QString &path)
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished();
        return QString::fromUtf8(info.readAllStandardOutput())
            .contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12][.\\d]* x 62[34][.\\d]* pts")));
    }

    QTemporaryDir home;
    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
    QStringList mailed;
};

} // namespace

TEST_F(OrderWindowPrintoutTest, TheOrderPrintsInItsManufacturersLayoutOrTheOneChosen)
{
    calculateAsMade(f.dm(), kPrintoutPedido); // an order waiting for its calculation prints nothing
    auto window = openOrder();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    EXPECT_EQ(find<QComboBox>(w, "TipRel")->currentIndex(), 3) << "preset from the manufacturer as the order loads";
    EXPECT_EQ(previewedWidth(w), kLandscape);

    click(w, "EnviaEmail");
    settle(w);
    ASSERT_EQ(mailed.size(), 1);
    EXPECT_TRUE(landscapePdf(mailed.first())) << mailed.first().toStdString();

    // Another layout chosen in the adjustment panel is the one printed.
    find<QComboBox>(w, "TipRel")->setCurrentIndex(0);
    EXPECT_EQ(previewedWidth(w), kPortrait);
    click(w, "EnviaEmail");
    settle(w);
    ASSERT_EQ(mailed.size(), 2);
    EXPECT_FALSE(landscapePdf(mailed.last()));
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    w.Image1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kPatienceMs));
}

// The final screen shows the totals the printout prints, to the cent, by one rule: on an order
// whose four-place prices round otherwise than their lines (10,005 less 10 % is 9,0045, which
// prints 9,00; 3 x 10,0015 prints 30,00 twice), where the stored value and discount would
// show 169,01 and 1,00.
TEST_F(OrderWindowPrintoutTest, TheFinalScreenShowsTheTotalsThePrintoutPrints)
{
    run(f.dm().DalmorQuib, QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO, "
                                          "DESCRICAO, QTDTOTAL, VALORDIGITADO, PERCDES, T1) "
                                          "values (8, 5, 1, 2, '.', 2, 2, 'MEIA', 'MEIA SOQUETE', 1, 10.005, 10, 1)"));
    for (const int seq : {3, 4}) {
        run(f.dm().DalmorQuib, QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, "
                                              "PRODUTO, DESCRICAO, QTDTOTAL, VALORDIGITADO, T1) "
                                              "values (8, 5, 1, %1, '.', %1, %1, 'LUVA%1', 'LUVA DE LÃ', 3, 10.0015, 3)")
                                   .arg(seq));
    }
    NoticeCatcher catcher;
    auto window = openOrder();
    // Its items were saved and never calculated: it says so as it opens.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO FOI CALCULADO")});
    catcher.notices.clear();
    TRepForDet037 &w = *window;
    w.SitPed = 999;
    w.ScrollBox1Gesture(true);
    w.ScrollBox1Gesture(true);
    ASSERT_EQ(w.telaAtual(), 3);
    click(w, "CalPedIDO");
    settle(w);
    ASSERT_EQ(catcher.notices.value(0), QStringLiteral("Cálculo efetuado!!"));
    EXPECT_EQ(find<QLabel>(w, "LTotPed")->text(), QStringLiteral("R$ 169,00"));
    EXPECT_EQ(find<QLabel>(w, "LTodDes")->text(), QStringLiteral("R$ 1,01"));

    const report::PreparedReport printed = previewed(w);
    ASSERT_TRUE(printed.definition);
    const std::vector<repquib::testing::PrintedText> texts = repquib::testing::printedTexts(printed);
    const std::optional<qint64> total = repquib::testing::besideCaption(texts, repquib::testing::captionOf("Tot. Pedido:"));
    const std::optional<qint64> discount = repquib::testing::besideCaption(texts, repquib::testing::captionOf("Tot.Desc.:"));
    ASSERT_TRUE(total && discount);
    EXPECT_EQ(QStringLiteral("R$ ") + shownNumber(static_cast<double>(*total) / 10000, 2),
              find<QLabel>(w, "LTotPed")->text());
    EXPECT_EQ(QStringLiteral("R$ ") + shownNumber(static_cast<double>(*discount) / 10000, 2),
              find<QLabel>(w, "LTodDes")->text());
    w.Image1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kPatienceMs));
}

// The close arrow of "Cálculo efetuado!!" lies over "Forma de pagamento": a click into the field
// after the calculation, then "Ver pedidos", previews the order, which is still calculated, and the
// payment form keeps what the order held. A payment form typed is stored, and the order wants its
// calculation again.
TEST_F(OrderWindowPrintoutTest, AClickIntoThePaymentFormLeavesTheOrderCalculated)
{
    run(f.dm().DalmorQuib, QStringLiteral("update CAPPED set FORMAPAGAMENTO = '.' where PEDIDO = 8"));
    NoticeCatcher catcher;
    auto window = openOrder();
    // Its item was saved and never calculated: it says so as it opens.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO FOI CALCULADO")});
    catcher.notices.clear();
    TRepForDet037 &w = *window;
    w.SitPed = 999;
    w.ScrollBox1Gesture(true);
    w.ScrollBox1Gesture(true);
    ASSERT_EQ(w.telaAtual(), 3);
    click(w, "CalPedIDO");
    settle(w);
    ASSERT_EQ(catcher.notices, QStringList{QStringLiteral("Cálculo efetuado!!")});

    QLineEdit *form = edit(w, "ForPag");
    repquib::testing::clickAsUser(form);
    settle(w);
    ASSERT_TRUE(form->hasFocus());
    report::PreparedReport shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        if (auto *preview = qobject_cast<report::ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            shown = preview->report();
            preview->reject();
        }
    });
    poll.start(10);
    repquib::testing::clickAsUser(find<QPushButton>(w, "VerPed"));
    settle(w);
    EXPECT_TRUE(shown.definition) << "previewed";
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Cálculo efetuado!!")});
    EXPECT_EQ(f.orderValue(kPrintoutPedido, QStringLiteral("FORMAPAGAMENTO")).toString(), QStringLiteral("."));

    // Typed: stored as typed, and the order is to be calculated again.
    repquib::testing::clickAsUser(form);
    settle(w);
    repquib::testing::typeAsUser(QStringLiteral("PIX"));
    repquib::testing::keyAsUser(Qt::Key_Tab); // past the proposals shown as it is typed
    settle(w);
    EXPECT_FALSE(form->hasFocus());
    shown = {};
    repquib::testing::clickAsUser(find<QPushButton>(w, "VerPed"));
    settle(w);
    EXPECT_EQ(f.orderValue(kPrintoutPedido, QStringLiteral("FORMAPAGAMENTO")).toString(), QStringLiteral("PIX"));
    EXPECT_FALSE(shown.definition);
    EXPECT_EQ(catcher.notices.value(1), QStringLiteral("PEDIDO NÃO FOI CALCULADO"));
    w.SitPed = 0;
    w.Image1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kPatienceMs));
}
