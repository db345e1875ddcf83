// The summary sheet: its PDF text, and the window's preview and mailing commands.
#include "data/dmtab.h"
#include "dispatch/dispatch_window_007.h"
#include "dispatch/summary_sheet.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "tests/notice_catcher.h"
#include "tests/order_query/order_query_fixture.h"
#include "ui/template/window_catalog.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace repquib::testing {

namespace {

PedidoListado order(int pedido, const char *cliente, double qtd, double valor)
{
    PedidoListado row;
    row.PEDIDO = pedido;
    row.CLIENTE = QString::fromUtf8(cliente);
    row.DataPedido = QDate(2026, 12, 10);
    row.Qtd = qtd;
    row.ValorPedido = valor;
    row.CODIGOREP = 7;
    row.SEL = QStringLiteral("X");
    return row;
}

} // namespace

using SummarySheet = OrderQueryFixture;

TEST_F(SummarySheet, PdfShowsTheManufacturerItsOrdersTheTotalsAndTheDay)
{
    QTemporaryDir dir;
    // A fixed moment makes the file name and both printed days predictable: 11/12/2026 at 09:05:30
    // becomes 11122026090530 in the name.
    const QDateTime moment(QDate(2026, 12, 11), QTime(9, 5, 30));
    const Bordero bordero{QStringLiteral("Calçados Aurora Ltda"),
                          {order(1200, "Loja Bela Vista Ltda", 12, 1300), order(1234, "Comercial Pampa Ltda", 30, 1234.5),
                           order(1240, "Casa Norte", 5, 99.9)},
                          moment.date()};
    const QString path = gravaBorderoPdf(bordero, dir.path(), moment);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("BOREDERO_11122026090530.pdf"));
    const QString text = pdfText(path);
    // The totals follow from the rows: 12 + 30 + 5 = 47 pieces, and 1300 + 1234,50 + 99,90 =
    // 2.634,40.
    for (const char *expected : {"RELAÇÃO DE PEDIDOS ENVIADOS", "Calçados Aurora Ltda", "Enviado em: 11/12/2026",
                                 "Comercial Pampa Ltda", "1.234,50", "2.634,40", "47", "Impresso em: 11/12/2026",
                                 "Pagina 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Values print with a dot for the thousands, as in 1.234,50, so searching for 1234 finds the
    // order number and not the value.
    EXPECT_LT(text.indexOf(QStringLiteral("1200")), text.indexOf(QStringLiteral("1234")));
    EXPECT_LT(text.indexOf(QStringLiteral("1234")), text.indexOf(QStringLiteral("1240")));
}

TEST_F(SummarySheet, TotalsAreTheSumsOfTheRowsAsPrinted)
{
    // Pieces with their fractions and values of four decimals printed to the cent; client
    // names of their column's full width whole, over two lines.
    QTemporaryDir dir;
    const QString wideClient = QStringLiteral("BELA VISTA CALÇADOS E ACESSÓRIOS LTDA - LOJA CENTRO SUL ÁGUI");
    // Makes sure the sample really has the 60 characters of a full-width name; a shorter one might
    // fit on a single line and prove nothing about wrapping.
    ASSERT_EQ(wideClient.size(), 60);
    const QString manufacturer = QStringLiteral("MALHARIA SERRA GAÚCHA CONFECÇÕES DE ROUPAS FEMININAS, MASCULINAS E INFANTIS LTDA");
    const Bordero bordero{manufacturer,
                          {order(1200, "LOJA BELA VISTA LTDA", 12.5, 100.005), order(1234, "COMERCIAL PAMPA LTDA", 7.5, 200.005),
                           order(123456, wideClient.toUtf8().constData(), 12500.5, 1234567.89)},
                          QDate(2026, 12, 11)};
    const QString text = pdfText(gravaBorderoPdf(bordero, dir.path(), QDateTime(QDate(2026, 12, 11), QTime(9, 5, 30))));
    // Half cents round up before they are added: 100,01 + 200,01 + 1.234.567,89 = 1.234.867,91,
    // whereas the unrounded values would give 1.234.867,90. Pieces keep their fractions: 12,5 +
    // 7,5 + 12.500,5 = 12.520,5. Each figure must stand alone between blanks or text ends, so that
    // 7,5 is not found inside a longer number, and its dots are escaped because a bare dot would
    // match any character.
    for (const char *expected : {"12,5", "7,5", "12.500,5", "12.520,5", "100,01", "200,01", "1.234.567,89", "1.234.867,91"})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(QString::fromUtf8(expected))))))
            << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BELA VISTA CALÇADOS E ACESSÓRIOS")) && text.contains(QStringLiteral("LTDA - LOJA CENTRO SUL ÁGUI")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(manufacturer)) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing cut short";
}

// A client received without a name holds the mark of an empty text: its line prints no name.
TEST_F(SummarySheet, AClientWithoutANamePrintsNoMark)
{
    QTemporaryDir dir;
    const Bordero bordero{QStringLiteral("CALÇADOS AURORA LTDA"),
                          {order(1200, "..", 12, 1300), order(1234, ".", 30, 1234.5)},
                          QDate(2026, 12, 11)};
    const QString text = pdfText(gravaBorderoPdf(bordero, dir.path(), QDateTime(QDate(2026, 12, 11), QTime(9, 5, 30))));
    // Looks for one or two dots standing alone; the dot inside 1.234,50 has digits around it and
    // does not count.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(^|\\s)\\.{1,2}(\\s|$)")))) << text.toStdString();
    // Keeps a sheet without any rows from passing the check above.
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50"))) << text.toStdString();
}

TEST_F(SummarySheet, WindowNeedsASelectionAndAManufacturerThenMailsTheSheet)
{
    NoticeCatcher catcher;
    QList<QVariantMap> mailed;
    QByteArray listed;
    // Takes the place of the mail window and answers that the message was sent. It reads the
    // attachment list while being opened, because the file is gone by the time the click returns.
    registerWindow(2, WindowOpener([&](const QVariantMap &inputs) {
                       mailed << inputs;
                       QFile list(attachmentListFile(emailFolder(dm())));
                       if (list.open(QIODevice::ReadOnly))
                           listed = list.readAll();
                       return QVariantMap{{QStringLiteral("Enviado"), true}};
                   }));
    TRepForDet007 window(dm());
    int previews = 0;
    // Adds up pages, not calls, so the 1 expected later stands for one preview of one page.
    window.previewBordero = [&previews](report::PreparedReport report, const QString &) {
        previews += report.pageCount();
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
    // No search has run yet, so there is nothing selected and the command ends with a notice.
    window.SpeedButton1->click();
    ASSERT_EQ(catcher.notices.size(), 1);
    EXPECT_TRUE(catcher.notices.last().startsWith(QStringLiteral("NÃO HÁ PEDIDO PARA ENVIAR")));

    window.Executa->click();
    window.SpeedButton2->click();
    ASSERT_EQ(catcher.notices.size(), 2);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("VOCÊ DEVE FILTRAR A EMPRESA E DEPOIS ENVIAR O BORDERÔ"));
    EXPECT_TRUE(window.TCapPed().filtrado()) << "the list stays on the selected orders";

    // Supplies the manufacturer the notice asked for; the rows already listed are used as they
    // are, since no new search is run.
    window.Filtros->campos().set(Filtro::Representada, FilterPick{7, QString(), QStringLiteral("Calçados Aurora Ltda")});
    window.SpeedButton1->click();
    EXPECT_EQ(previews, 1);
    // After a completed preview the list shows all its orders again, unlike after the refusal
    // above.
    EXPECT_FALSE(window.TCapPed().filtrado());

    window.SpeedButton2->click();
    ASSERT_EQ(mailed.size(), 1);
    EXPECT_EQ(mailed.first().value(QStringLiteral("edtSubject")).toString(), QStringLiteral("BORDERÔ de Quib Representações"));
    EXPECT_EQ(mailed.first().value(QStringLiteral("Memo1")).toString(), QStringLiteral("RELAÇÃO DE PEDIDOS"));
    EXPECT_TRUE(listed.contains("BOREDERO_")) << listed.toStdString();
    EXPECT_FALSE(QFile::exists(attachmentListFile(emailFolder(dm())))) << "no stale list for a later message";
    EXPECT_EQ(window.campos.EmPdf, 0);
    // The opener holds references to this test's local variables, so it must be replaced before
    // they go out of scope, or a later call would reach dead objects.
    registerWindow(2, WindowOpener());
}

} // namespace repquib::testing
