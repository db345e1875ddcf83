// The dispatch window's printout of the fixture order on each of the 22 layouts, read
// back with pdftotext and set against the order window's printout of the same order.
#include "data/dmtab.h"
#include "dispatch/dispatch_window_007.h"
#include "order_query/order_actions.h"
#include "platform/error_dialog.h"
#include "printout/dispatch_printout_policy.h"
#include "printout/order_data.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/printout_policy.h"
#include "tests/notice_catcher.h"
#include "tests/printout/printout_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace repquib::testing {

namespace {

const QDateTime kMoment(QDate(2026, 12, 11), QTime(7, 30, 15));

struct LayoutCase {
    int layout;
    int type;
    int addressFlag;
};

const LayoutCase kLayouts[] = {{1, 0, 0},   {2, 0, 1},   {3, 3, 0},   {4, 2, 1},   {5, 2, 0},   {6, 5, 1},
                               {7, 5, 0},   {8, 4, 1},   {9, 6, 1},   {10, 7, 0},  {11, 7, 1},  {12, 8, 1},
                               {13, 8, 0},  {14, 10, 1}, {15, 10, 0}, {16, 11, 0}, {17, 11, 1}, {18, 9, 1},
                               {19, 9, 0},  {20, 12, 0}, {21, 1, 0},  {22, 1, 1}};

// The words of a printout in reading order, whatever the columns pdftotext made of them.
QString words(const QString &text)
{
    return text.simplified();
}

} // namespace

class DispatchPrintout : public PrintoutFixture {
protected:
    PrintoutOptions options() const
    {
        PrintoutOptions o;
        o.now = kMoment;
        o.printDate = QDate(2026, 12, 12);
        return o;
    }

    // The manufacturer's layout type and the client's delivery street for a layout.
    void setUpLayout(const LayoutCase &c)
    {
        update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), c.type);
        update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"),
               c.addressFlag == 0 ? QStringLiteral("Av. Brasil") : QStringLiteral(".."));
    }

    // The order window's PDF of the fixture order, as text.
    QString orderWindowText(int type)
    {
        PrintoutFields own;
        own.EmPdf = 9;
        own.TipRel = type;
        return pdfText(printOrder(dm(), 1234, own, options()));
    }

    // The dispatch window's PDF: the window positions the order, its client and its
    // manufacturer and calls its printout.
    QString dispatchPdf()
    {
        fields.EmPdf = 9;
        return imprimePedidoListado(dm(), 1234, fields, dispatchWindowPrintoutPolicy(), options());
    }
};

TEST_F(DispatchPrintout, EachLayoutHoldsWhatTheOrderWindowPrintsSaveItsOwnRules)
{
    for (const LayoutCase &c : kLayouts) {
        SCOPED_TRACE(c.layout);
        SetUp();
        addItems(3);
        setUpLayout(c);

        // The same order prints alike, its account number of letters ("A77") as text; the
        // manufacturer heads layout 7 only.
        const QString own = orderWindowText(c.type);
        const QString path = dispatchPdf();
        ASSERT_FALSE(path.isEmpty());
        const QString dispatch = pdfText(path);
        EXPECT_EQ(words(dispatch), words(own));
        EXPECT_TRUE(dispatch.contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
        EXPECT_EQ(dispatch.contains(QStringLiteral("Calçados Aurora Ltda")), c.layout == 7);

        // A client without a name: no client heading at all, where the order window
        // prints the account number and the dash.
        update(QStringLiteral("CLIENTE"), QStringLiteral("NOME"), QVariant());
        const QString ownNameless = orderWindowText(c.type);
        const QString dispatchNameless = pdfText(dispatchPdf());
        EXPECT_TRUE(ownNameless.contains(QStringLiteral("A77 -")));
        EXPECT_FALSE(dispatchNameless.contains(QStringLiteral("A77")));
        EXPECT_EQ(words(dispatchNameless), words(ownNameless).remove(QStringLiteral("A77 - ")));

        // An account number "." is the stored empty mark: the client's own code prints, and
        // nothing ends.
        update(QStringLiteral("NUMCLI"), QStringLiteral("CLIENTE"), QStringLiteral("."));
        update(QStringLiteral("CLIENTE"), QStringLiteral("NOME"), QStringLiteral("Loja Bela Vista Ltda"));
        EXPECT_TRUE(pdfText(dispatchPdf()).contains(QStringLiteral("152 - Loja Bela Vista Ltda")));

        // The company row read afresh without a priority: only layout 1 takes it as 0.
        update(QStringLiteral("USUARIO"), QStringLiteral("PRIORIDADE"), QVariant());
        if (c.layout == 1)
            EXPECT_TRUE(pdfText(dispatchPdf()).contains(QStringLiteral("Quib Representações")));
        else
            EXPECT_THROW(dispatchPdf(), std::exception);
    }
}

TEST_F(DispatchPrintout, PolicyListsExactlyItsDifferencesFromTheOrderWindow)
{
    QStringList expected{QStringLiteral("client and manufacturer: as the caller left them"),
                         QStringLiteral("layout type: REPRES.TipoRelatorio"),
                         QStringLiteral("output folder: C:\\RepQuib\\Email"), QStringLiteral("no layout: no notice")};
    for (int layout = 1; layout <= 22; ++layout) {
        expected << QStringLiteral("layout %1: replace companyHeading with %2")
                        .arg(layout)
                        .arg(layout == 1 ? QStringLiteral("dispatchCompanyHeadingGuarded")
                                         : QStringLiteral("dispatchCompanyHeading"))
                 << QStringLiteral("layout %1: replace clientName with dispatchClientName").arg(layout);
    }
    EXPECT_EQ(dispatchWindowPrintoutPolicy().differences(), expected);
}

TEST_F(DispatchPrintout, LayoutComesFromTheManufacturersSettingAndNoLayoutSaysNothing)
{
    addItems(1);
    struct Case {
        QVariant type;
        int tipEnd;
        const char *delivery;
        int layout; // 0: none
    };
    const Case cases[] = {{QVariant(), 0, "Av. Brasil", 1}, {QVariant(), 0, "..", 2}, {3, 2, "Av. Brasil", 3},
                          {12, 2, "Av. Brasil", 20}, {0, 2, "Av. Brasil", 0},     {13, 0, "..", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toString().toStdString() + "/" + c.delivery);
        update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), c.type);
        update(QStringLiteral("REPRES"), QStringLiteral("TIPEND"), c.tipEnd);
        update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"), QString::fromUtf8(c.delivery));
        ASSERT_TRUE(carregaPedido(dm(), 1234));
        carregaClienteERepresentada(dm());
        fields.TipRel = 5; // the order window's choice plays no part
        EXPECT_EQ(CarregaDadosPedido(dm(), fields, dispatchWindowPrintoutPolicy()).layout, c.layout);

        NoticeCatcher catcher;
        fields.SArquivo = QStringLiteral("P1234_anterior");
        const QString path = dispatchPdf();
        EXPECT_EQ(path.isEmpty(), c.layout == 0);
        EXPECT_TRUE(catcher.notices.isEmpty());
        if (c.layout == 0) {
            EXPECT_EQ(fields.SArquivo, QString()) << "no file name is handed on for a file not written";
            EXPECT_TRUE(QDir(fields.SCaminho).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
        }
        for (const QString &file : QDir(fields.SCaminho).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            QFile::remove(QDir(fields.SCaminho).filePath(file));
    }
}

TEST_F(DispatchPrintout, ProtocolBoxShowsTheNumberTheManufacturerUses)
{
    addItems(1);
    update(QStringLiteral("CAPPED"), QStringLiteral("PEDIDOREP"), QStringLiteral("R-5501"));
    struct Case {
        QVariant pedRep;
        bool own;           // Pedido
        bool manufacturers; // PedidoRep
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {0, true, true}, {QVariant(), true, true}};
    for (const LayoutCase &layout : {kLayouts[17], kLayouts[18]}) {
        setUpLayout(layout);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("layout %1, PedRep %2").arg(layout.layout).arg(c.pedRep.toString()).toStdString());
            update(QStringLiteral("REPRES"), QStringLiteral("PEDREP"), c.pedRep);
            const QString text = pdfText(dispatchPdf());
            EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("\\b1234\\b"))), c.own);
            EXPECT_EQ(text.contains(QStringLiteral("R-5501")), c.manufacturers);
        }
    }
}

TEST_F(DispatchPrintout, VerPedPreviewsThroughTheDispatchPrintout)
{
    addItems(1);
    update(QStringLiteral("CAPPED"), QStringLiteral("DATAPEDIDO"), QDate::currentDate());
    TRepForDet007 window(dm());
    QStringList titles;
    window.opcoesImpressao.preview = [&titles](report::PreparedReport, const QString &title) { titles << title; };
    QStringList errors;
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
    window.Executa->click();
    ASSERT_EQ(window.TCapPed().todas().size(), 1);

    window.VerPed->click();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Pedido 1234")});
    EXPECT_EQ(window.campos.SCaminho, userFolder() + QStringLiteral("/Email"));

    // The company row without a priority stops this window's printout (layout 1 aside).
    update(QStringLiteral("USUARIO"), QStringLiteral("PRIORIDADE"), QVariant());
    window.VerPed->click();
    EXPECT_EQ(titles.size(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Prioridade"))) << errors.first().toStdString();
    setErrorDialogHandler({});
}

} // namespace repquib::testing
