// "Ver pedidos" of the central-office windows (042, 047, 092) and of the invoice-posting,
// cycle-list and loading windows (045, 082, 095), clicked on the window: the preview of
// the current row's order in the manufacturer's layout, through the window's own policy.
#include "data/dmtab.h"
#include "exchange/central_copy_window_092.h"
#include "exchange/dropbox_export_window_047.h"
#include "exchange/ftp_export_window_042.h"
#include "finance/invoice_posting_window_045.h"
#include "finance/order_cycle_list_082.h"
#include "order_query/order_list.h"
#include "platform/report/report.h"
#include "stock/order_loading_window_095.h"
#include "tests/notice_catcher.h"
#include "tests/printout/printout_fixture.h"

#include <QDir>
#include <QPushButton>

#include <memory>

namespace repquib::testing {

namespace {

class WindowPrintoutButtons : public PrintoutFixture {
protected:
    // Shows the previews as text instead of the preview window.
    void watchPreviews(JanelaListaPedidos &window)
    {
        window.opcoesImpressao.preview = [this](report::PreparedReport prepared, const QString &title) {
            const QString path = QDir(userFolder()).filePath(QStringLiteral("preview.pdf"));
            report::savePdf(prepared, path);
            previews << title + QLatin1Char('\n') + pdfText(path);
        };
    }
    // The list with order 1234 alone as its current row, or empty.
    static void list(JanelaListaPedidos &window, bool withOrder)
    {
        window.TCapPed().limpa();
        if (withOrder) {
            PedidoListado row;
            row.PEDIDO = 1234;
            row.CODIGOREP = 7;
            window.TCapPed().acrescenta(row);
        }
    }

    QStringList previews;
};

TEST_F(WindowPrintoutButtons, VerPedidosPreviewsTheCurrentRowsOrderInItsManufacturersLayout)
{
    addItems(2);
    update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), 2); // layout 4
    struct Case {
        const char *window;
        std::function<std::unique_ptr<JanelaListaPedidos>(TDMTab &)> make;
    };
    const Case cases[] = {
        {"042", [](TDMTab &dm) { return std::make_unique<TRepForDet042>(dm); }},
        {"047", [](TDMTab &dm) { return std::make_unique<TRepForDet047>(dm); }},
        {"092", [](TDMTab &dm) { return std::make_unique<TRepForDet092>(dm); }},
        {"045", [](TDMTab &dm) { return std::make_unique<TRepForDet045>(dm); }},
        {"095", [](TDMTab &dm) { return std::make_unique<TRepForDet095>(dm); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        previews.clear();
        const std::unique_ptr<JanelaListaPedidos> window = c.make(dm());
        watchPreviews(*window);
        window->campos.TipRel = 0; // the order window's choice plays no part
        dm().QCli.close();         // whatever the shared queries held, the button points them at the order
        dm().QRep.close();
        list(*window, true);
        window->VerPed->click();
        ASSERT_EQ(previews.size(), 1);
        EXPECT_TRUE(previews[0].startsWith(QStringLiteral("Pedido 1234\n")));
        EXPECT_TRUE(previews[0].contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
        EXPECT_TRUE(previews[0].contains(QStringLiteral("Desc.Mult.:"))) << "layout 4's summary";
        EXPECT_FALSE(previews[0].contains(QStringLiteral("GG/GG"))) << "no size grid";
        EXPECT_EQ(window->campos.CodCli, 152);

        // An empty list previews nothing (the list windows' notice aside).
        NoticeCatcher catcher;
        list(*window, false);
        window->VerPed->click();
        EXPECT_EQ(previews.size(), 1);
    }
}

TEST_F(WindowPrintoutButtons, TheCycleListPreviewsTheOrderItsQueryStandsOn)
{
    addItems(2);
    update(QStringLiteral("REPRES"), QStringLiteral("TIPORELATORIO"), 9); // layout 18
    TRepForDet082 window(dm());
    watchPreviews(window);
    SharedQuery &cap = dm().QCapPed;
    cap.close();
    window.VerPed->click();
    EXPECT_TRUE(previews.isEmpty()) << "no order to look at";

    cap.setSql({QStringLiteral("SELECT * FROM CAPPED"), QStringLiteral(" Where Pedido = 1234")});
    cap.open();
    window.VerPed->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].startsWith(QStringLiteral("Pedido 1234\n")));
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Protocolo:")));
    EXPECT_TRUE(previews[0].contains(QStringLiteral("A77 - Loja Bela Vista Ltda")));
}

} // namespace

} // namespace repquib::testing
