// The dispatch window's sending run against the local SMTP server: one message per
// manufacturer with its orders' PDFs, the client copies, and the sent mark only for
// what went out.
#include "data/dmtab.h"
#include "dispatch/dispatch_window_007.h"
#include "dispatch/manufacturer_dispatch.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "mail/signature.h"
#include "order_query/page_switch.h"
#include "tests/consistency/consistency_check.h"
#include "tests/exchange/calculated_order.h"
#include "tests/order_query/sending_composer.h"
#include "tests/order_query/sending_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace repquib::testing {

// Runs the sending against a local server and the fixture's database, where BORDERO tells the
// outcome: the tests read 0 as not sent, 2 as sent and 3 as cancelled. Orders 1234, 1240 and 1300
// belong to manufacturer 7 and 1200 to manufacturer 8, while 1250 has none.
class ManufacturerDispatch : public SendingFixture {
protected:
    void SetUp() override
    {
        SendingFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the updates below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Manufacturer 7 needs a known address because the tests compare the recipient; clearing
        // the signatures keeps the message bodies free of text that a test did not save itself.
        execute(QStringLiteral("REPRES"),
                QStringLiteral("update REPRES set EMAIL = 'pedidos@aurora.com.br' where CODIGO = 7"));
        execute(QStringLiteral("ASSINATURA"), QStringLiteral("delete from ASSINATURA"));
    }

    // Orders marked by hand, with their manufacturers.
    static QList<PedidoListado> marked(std::initializer_list<std::pair<int, int>> orders)
    {
        // Builds the rows without a search, so only order, manufacturer and mark are filled and
        // the sending has to manage with these.
        QList<PedidoListado> rows;
        for (const auto &[pedido, representada] : orders) {
            PedidoListado row;
            row.PEDIDO = pedido;
            row.CODIGOREP = representada;
            row.SEL = QStringLiteral("X"); // a cancelled order selected by hand all the same
            rows << row;
        }
        return rows;
    }

    int bordero(int pedido)
    {
        return scalar(dm().DalmorQuib, QStringLiteral("select BORDERO from CAPPED where PEDIDO = %1").arg(pedido)).toInt();
    }

    // The window after its search over the last three days.
    void search(TRepForDet007 &window)
    {
        window.show();
        // The click waits until JaFez is 1, which the window reaches only while events are
        // processed. A failure here returns from this helper alone; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
        window.Executa->click();
    }
};

TEST_F(ManufacturerDispatch, EachManufacturerGetsOneMessageWithItsOrdersAndTheyAreMarkedSent)
{
    Signatures(dm()).save(QStringLiteral("SEM USUARIO"), QStringLiteral("Atenciosamente, Ana"));
    SendingComposer composer(dm(), server);
    TRepForDet007 window(dm());
    search(window);
    EXPECT_EQ(window.Paginas->pagina(), 2);
    QStringList marks;
    for (const PedidoListado &row : window.TCapPed().todas())
        marks << QStringLiteral("%1%2").arg(row.PEDIDO).arg(row.SEL.trimmed());
    // 1250 is preselected although it has no manufacturer, which makes it the one order left over
    // at the end of the run.
    EXPECT_EQ(marks, QStringList({"1200X", "1234X", "1240X", "1250X", "1300C"})) << "cancelled orders are not preselected";

    window.NaoCopCli->setChecked(true);
    window.CadGruCli->click();

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 2) << "no client copies";
    EXPECT_EQ(header(messages[0], "to"), QStringLiteral("pedidos@aurora.com.br"));
    EXPECT_EQ(header(messages[0], "subject"), QStringLiteral("Pedidos de Quib Representações (Total de:  2)"));
    EXPECT_EQ(attachmentNames(messages[0]), QStringList({"P1234", "P1240"}));
    // Line ends of CR LF are brought to a single LF, so that the three expected lines can be
    // compared as one piece of text.
    EXPECT_TRUE(messages[0].value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).contains(
        QStringLiteral("Ped.: 1234 de Loja Bela Vista Ltda\nPed.: 1240 de Comercial Pampa Ltda\nAtenciosamente, Ana")))
        << messages[0].value(QStringLiteral("body")).toString().toStdString();
    EXPECT_EQ(header(messages[1], "to"), QStringLiteral("pedidos@malhasserra.com.br"));
    EXPECT_EQ(attachmentNames(messages[1]), QStringList({"P1200"}));

    for (int pedido : {1200, 1234, 1240})
        EXPECT_EQ(bordero(pedido), 2) << pedido;
    EXPECT_EQ(bordero(1300), 3) << "the cancellation stays";
    EXPECT_EQ(bordero(1250), 0) << "no manufacturer: not sent";
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("PEDIDO(S) NÃO ENVIADO(S): 1250"));
    ASSERT_EQ(window.TCapPed().marcados().size(), 1);
    EXPECT_EQ(window.TCapPed().marcados().first().PEDIDO, 1250) << "what did not go stays marked";
    // After the run the PDF setting is 0 and the attachment list is gone, so a later message
    // cannot pick up the files of these orders.
    EXPECT_EQ(window.campos.EmPdf, 0);
    EXPECT_FALSE(QFile::exists(attachmentListFile(emailFolder(dm()))));

    // A new search lists the sent orders unselected.
    window.Executa->click();
    // 1200, 1234 and 1240 now have BORDERO 2, and the C of 1300 does not count as a selection,
    // which leaves 1250 as the single marked row.
    EXPECT_EQ(window.TCapPed().marcados().size(), 1);
}

TEST_F(ManufacturerDispatch, ClientCopiesFollowOnlyASentManufacturerMessage)
{
    SendingComposer composer(dm(), server);
    // The messages: manufacturer 7 (not sent), manufacturer 8, copy of 1200.
    composer.envia = [](int message) { return message != 0; };
    // 1300 is marked X like the others, so its mark cannot keep it out of the message; its stored
    // cancellation has to.
    const QList<PedidoListado> marcados = marked({{1234, 7}, {1240, 7}, {1200, 8}, {1300, 7}});
    PrintoutFields fields;
    ResultadoEnvio resultado;
    EnviaPedidosRepresentadas(dm(), marcados, EnvioRepresentadas(), fields, PrintoutOptions(), resultado);

    // The composer receives its inputs even for the message that is then refused, hence three
    // inputs here but two messages at the server.
    ASSERT_EQ(composer.inputs.size(), 3) << "no copy for the clients of the message that did not go";
    EXPECT_EQ(composer.inputs.at(0).value(QStringLiteral("edtTo")).toString(), QStringLiteral("pedidos@aurora.com.br"));
    EXPECT_EQ(composer.inputs.at(0).value(QStringLiteral("NaoFazAss")).toInt(), 1);
    EXPECT_EQ(composer.inputs.at(1).value(QStringLiteral("edtTo")).toString(), QStringLiteral("pedidos@malhasserra.com.br"));
    const QVariantMap copy = composer.inputs.at(2);
    EXPECT_EQ(copy.value(QStringLiteral("edtTo")).toString(), QStringLiteral("compras@belavista.com.br"));
    EXPECT_EQ(copy.value(QStringLiteral("edtSubject")).toString(), QStringLiteral("Pedidos de Quib Representações"));
    EXPECT_EQ(copy.value(QStringLiteral("Memo1")).toString(), QStringLiteral("PEDIDO DO CLIENTE"));
    EXPECT_EQ(copy.value(QStringLiteral("NaoVerAnexo")).toInt(), 9);
    // The file name goes on after the underscore, so only its beginning is compared.
    EXPECT_TRUE(copy.value(QStringLiteral("Anexo")).toString().contains(QStringLiteral("P1200_")));

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(attachmentNames(messages[0]), QStringList({"P1200"})) << "the manufacturer first";
    EXPECT_EQ(header(messages[1], "to"), QStringLiteral("compras@belavista.com.br")) << "then its client";

    // Each of the four orders ends in exactly one of the three lists, and BORDERO agrees: 2 for
    // the sent one, unchanged for the rest.
    EXPECT_EQ(resultado.enviados, QList<int>({1200}));
    EXPECT_EQ(resultado.naoEnviados, QList<int>({1234, 1240}));
    EXPECT_EQ(resultado.cancelados, QList<int>({1300}));
    EXPECT_EQ(bordero(1234), 0) << "its manufacturer's message was not sent";
    EXPECT_EQ(bordero(1240), 0);
    EXPECT_EQ(bordero(1200), 2);
    EXPECT_EQ(bordero(1300), 3);
    EXPECT_EQ(fields.EmPdf, 0);
}

TEST_F(ManufacturerDispatch, AHandOverToTheMailProgramMarksOnlyWhatTheUserSaysWentOut)
{
    // The No case has to run first: both rounds share one database, and after a Yes the orders
    // would already stand at 2, so the check for 0 would fail.
    for (const bool went : {false, true}) {
        SCOPED_TRACE(went ? "answered Yes" : "answered No");
        SendingComposer composer(dm(), server);
        composer.programaDeEmailEnviou = went;
        ResultadoEnvio resultado;
        PrintoutFields fields;
        EnviaPedidosRepresentadas(dm(), marked({{1234, 7}, {1240, 7}}), EnvioRepresentadas(), fields, PrintoutOptions(),
                                  resultado);
        // value(0) gives an empty text when no question was asked, so the check fails instead of
        // reading past the end of the list.
        EXPECT_EQ(composer.questions.value(0), QStringLiteral("A MENSAGEM FOI ENVIADA PELO GERENCIADOR DE EMAIL?"));
        EXPECT_EQ(bordero(1234), went ? 2 : 0);
        EXPECT_EQ(bordero(1240), went ? 2 : 0);
        EXPECT_EQ(resultado.naoEnviados, went ? QList<int>() : QList<int>({1234, 1240}));
        // A Yes gives the manufacturer's message and one copy for each of the two clients, 1 + 2 =
        // 3; a No stops after the first.
        EXPECT_EQ(composer.inputs.size(), went ? 3 : 1) << "the client copies follow a Yes only";
        EXPECT_TRUE(server.messages().isEmpty()) << "nothing went through the account";
    }
}

TEST_F(ManufacturerDispatch, AnOrderWithoutLayoutIsLeftOutSilentlyAndNamedAtTheEnd)
{
    // Manufacturer 8 has a layout type without a layout: its order prints nothing and the
    // printout says nothing; the run's closing notice names it among the orders not sent.
    execute(QStringLiteral("REPRES"), QStringLiteral("update REPRES set TIPORELATORIO = 13 where CODIGO = 8"));
    SendingComposer composer(dm(), server);
    TRepForDet007 window(dm());
    search(window);
    window.NaoCopCli->setChecked(true);
    window.CadGruCli->click();

    // 1200 was the only order for manufacturer 8; without its PDF no message is made for that
    // manufacturer at all, so the one left is for manufacturer 7.
    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(attachmentNames(messages[0]), QStringList({"P1234", "P1240"}));
    // The whole list is compared, so an extra notice about the missing layout would fail the test.
    // 1250 is named for having no manufacturer, 1200 for having no layout.
    EXPECT_EQ(catcher.notices, QStringList({QStringLiteral("EMAIL ENVIADO COM  S U C E S S O .."),
                                            QStringLiteral("PEDIDO(S) NÃO ENVIADO(S): 1200, 1250")}));
    EXPECT_EQ(bordero(1200), 0);
}

// Order 1240 had an item saved after its calculation and the program ended before the next one:
// its header says 0 of what its items are worth. Marked all the same, it stays out of its
// manufacturer's message, which goes with 1234 alone; it stays unsent and marked, and the closing
// notice names it with what to do.
TEST_F(ManufacturerDispatch, AnOrderNotCalculatedSinceAnItemsSaveStaysOutNamedAndTheOthersGo)
{
    saveItemThenEndBeforeTheCalculation(dm(), 1240, 7);
    orderGivenItems(databaseFolder(), 1240);
    allowOrderAwaitingCalculation(databaseFolder(), 1240);
    SendingComposer composer(dm(), server);
    TRepForDet007 window(dm());
    search(window);
    // At a value of 0 it is not preselected: the user marks it by hand.
    window.TCapPed().defineMarca(1240, QStringLiteral("X"));
    window.NaoCopCli->setChecked(true);
    window.CadGruCli->click();

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(header(messages[0], "to"), QStringLiteral("pedidos@aurora.com.br"));
    EXPECT_EQ(attachmentNames(messages[0]), QStringList{"P1234"});
    EXPECT_EQ(attachmentNames(messages[1]), QStringList{"P1200"});
    // 1240 is absent from the list of numbers and gets its own sentence, because the user can put
    // it right by calculating it; for 1250, which lacks a manufacturer, that would not help.
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("PEDIDO(S) NÃO ENVIADO(S): 1250\n"
                                                     "O PEDIDO 1240 NÃO FOI CALCULADO - ABRA-O NA INCLUSÃO DE PEDIDOS E "
                                                     "CLIQUE EM \"CALCULO DO PEDIDO\" E ENVIE DE NOVO"));
    EXPECT_EQ(bordero(1234), 2);
    EXPECT_EQ(bordero(1200), 2);
    EXPECT_EQ(bordero(1240), 0);
    QList<int> stillMarked;
    for (const PedidoListado &row : window.TCapPed().marcados())
        stillMarked << row.PEDIDO;
    EXPECT_EQ(stillMarked, QList<int>({1240, 1250}));
}

TEST_F(ManufacturerDispatch, MarcaEnviadoNeverOverwritesACancellation)
{
    // 1300 stays at 3 although it is in the same call that takes 1234 to 2.
    MarcaEnviado(dm(), {1234, 1300});
    EXPECT_EQ(bordero(1234), 2);
    EXPECT_EQ(bordero(1300), 3);
}

} // namespace repquib::testing
