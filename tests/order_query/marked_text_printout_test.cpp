// Plain-text printing of the marked orders to a file: each order its own pages, the
// port opened once.
#include "data/dmtab.h"
#include "order_query/order_actions.h"
#include "platform/error_dialog.h"
#include "platform/text_printer.h"
#include "tests/order_query/order_query_fixture.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace repquib::testing {

namespace {

// Only the number and the mark are filled in, so whatever else gets printed, such as the total,
// has to come from the database through the order number.
PedidoListado marked(int pedido)
{
    PedidoListado row;
    row.PEDIDO = pedido;
    row.SEL = QStringLiteral("X");
    return row;
}

} // namespace

using MarkedTextPrintout = OrderQueryFixture;

TEST_F(MarkedTextPrintout, EachMarkedOrderPrintsItsOwnPagesAndTrailer)
{
    // The 35 items are chosen to overflow one page: 23 fit on page 001 and the other 12 go on to
    // page 002.
    addItems(35);
    // The two character codes put a CR LF inside the stored text. The printout has to split there
    // into Obs1 and Obs2, and it prints both in capitals.
    execute(QStringLiteral("CAPPED"),
            QStringLiteral("update CAPPED set OBSERVACAO = 'entregar cedo' || ascii_char(13) || ascii_char(10) || "
                           "'ligar antes' where PEDIDO = 1234"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lpt1.txt"));
    TextPrinter printer(TextPrinterTarget{TextPrinterTarget::Kind::File, path});
    ASSERT_TRUE(ImprimeMatricialSelecionados(dm(), {marked(1200), marked(1234)}, printer));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is decoded as Windows-1252 and split at CR LF, so an index into lines is the
    // printed line counted from 0.
    QStringDecoder decode("Windows-1252");
    const QStringList lines = QString(decode(file.readAll())).split(QStringLiteral("\r\n"));
    // Order 1200 has no items: its trailer fills one page of 34 lines.
    EXPECT_EQ(lines.at(1), QStringLiteral("Obs1.:        "));
    EXPECT_TRUE(lines.at(3).startsWith(QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:")));
    // addOrder gives an order 100 plus its number as total, so 1200 prints 1300.00, in the default
    // locale's format and right-aligned in 9 places.
    EXPECT_TRUE(lines.at(3).endsWith(QLocale().toString(1300.0, 'f', 2).rightJustified(9))) << lines.at(3).toStdString();
    // Order 1234 starts on line 35 with its own page 001; its 24th item opens page 002.
    EXPECT_EQ(lines.at(34), QStringLiteral("                             Pedido : 001234                         Pag.: 001"));
    EXPECT_TRUE(lines.at(35).startsWith(QStringLiteral("CLIENTE:    152 - Bela Vista")));
    // 34 lines of order 1200, 7 ahead of the items, 23 items and 2 closing lines put the second
    // page at index 66.
    const int secondPage = 34 + 7 + 23 + 2;
    EXPECT_EQ(lines.at(secondPage), QStringLiteral("                             Pedido : 001234                         Pag.: 002"));
    EXPECT_EQ(lines.at(secondPage - 1), QStringLiteral(" "));
    // Page 002 has 3 lines before its 12 items, so the trailer begins at index 66 + 3 + 12 = 81.
    const int trailer = secondPage + 3 + 12;
    EXPECT_EQ(lines.at(trailer + 1), QStringLiteral("Obs1.:        ENTREGAR CEDO"));
    EXPECT_EQ(lines.at(trailer + 2), QStringLiteral("Obs2.:        LIGAR ANTES"));
    // The order's cascade comes off above its total, so that the page adds up.
    EXPECT_TRUE(lines.at(trailer + 3).startsWith(QStringLiteral("DESC.MULT.: 5% 3%"))) << lines.at(trailer + 3).toStdString();
    // The discount line moves TOTAL to offset 4 of the trailer; in order 1200 it stands at offset
    // 3.
    EXPECT_TRUE(lines.at(trailer + 4).contains(QStringLiteral("TOTAL:"))) << lines.at(trailer + 4).toStdString();
}

TEST_F(MarkedTextPrintout, APrinterThatCannotOpenSaysLpt1)
{
    // The folder does not exist, so opening the file for writing fails as a missing port would.
    TextPrinter printer(TextPrinterTarget{TextPrinterTarget::Kind::File, QStringLiteral("/sem/pasta/lpt1.txt")});
    QStringList shown;
    setErrorDialogHandler([&shown](const QString &text) { shown << text; });
    EXPECT_FALSE(ImprimeMatricialSelecionados(dm(), {marked(1234)}, printer));
    // The handler holds a reference to the local list shown. It is removed before the ASSERT
    // below, which could leave the test early and keep a dangling reference installed.
    setErrorDialogHandler({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Erro! Impressora não configurada na porta LPT1!")));
}

} // namespace repquib::testing
