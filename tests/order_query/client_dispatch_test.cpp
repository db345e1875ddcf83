// "Enviar por email" of the order query window against the local SMTP server: one
// message per client, each with its own orders' PDFs.
#include "data/dmtab.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "order_query/order_actions.h"
#include "order_query/order_query_window_003.h"
#include "printout/order_printout.h"
#include "tests/order_query/sending_composer.h"
#include "tests/order_query/sending_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace repquib::testing {

class ClientDispatch : public SendingFixture {
protected:
    // The window after its search, with orders 1200, 1234 and 1240 marked, sent by e-mail.
    static void sendMarked(TRepForDet003 &window)
    {
        // JaFez turns 1 when the first search is done. Marks set sooner would find no rows to land
        // on.
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
        for (int pedido : {1200, 1234, 1240})
            window.TCapPed().defineMarca(pedido, QStringLiteral("X"));
        window.CadGruCli->click();
    }
};

TEST_F(ClientDispatch, TwoClientsGetTwoMessagesEachWithItsOwnOrders)
{
    // Locals are destroyed in reverse order, so a composer declared before the window is in place
    // for every click and outlives it.
    SendingComposer composer(dm(), server);
    TRepForDet003 window(dm());
    // A fatal ASSERT inside sendMarked returns from that helper only. The wrapper ends the test as
    // well, so no messages are examined after a search that never finished.
    ASSERT_NO_FATAL_FAILURE(sendMarked(window));

    const QList<QJsonObject> messages = server.messages();
    // Three orders make two messages because 1200 and 1234 share client 152. ASSERT is needed
    // here, as the lines below index messages[0] and messages[1].
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(header(messages[0], "to"), QStringLiteral("compras@belavista.com.br"));
    EXPECT_EQ(attachmentNames(messages[0]), QStringList({"P1200", "P1234"}));
    EXPECT_EQ(header(messages[1], "to"), QStringLiteral("compras@pampa.com.br"));
    EXPECT_EQ(attachmentNames(messages[1]), QStringList({"P1240"}));
    for (const QJsonObject &message : messages)
        EXPECT_EQ(header(message, "subject"), QStringLiteral("Remessa de Pedidos"));

    EXPECT_EQ(window.campos.EmPdf, 0) << "the next Ver pedidos previews";
    // The attachment list must not outlive the run. The PDFs do stay in that folder, and the next
    // test reads one of them there.
    EXPECT_FALSE(QFile::exists(attachmentListFile(emailFolder(dm()))));
    EXPECT_EQ(window.TCapPed().marcados().size(), 3) << "the marks stay";
}

TEST_F(ClientDispatch, AnAccountNumberStoredEmptyPrintsTheOwnCodeAndTheRunGoesOn)
{
    SendingComposer composer(dm(), server);
    // The arguments are table, column and value: this puts "." in column CLIENTE of table NUMCLI,
    // the stored form of an empty account number.
    update(QStringLiteral("NUMCLI"), QStringLiteral("CLIENTE"), QStringLiteral("."));
    TRepForDet003 window(dm());
    ASSERT_NO_FATAL_FAILURE(sendMarked(window));

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(attachmentNames(messages[0]), QStringList({"P1200", "P1234"}));
    EXPECT_EQ(attachmentNames(messages[1]), QStringList({"P1240"}));
    const QDir folder(emailFolder(dm()));
    // The part of the name after the underscore is left open, so the PDF is found by pattern.
    // Exactly one may match, otherwise first() could read another printout.
    const QStringList pdfs = folder.entryList({QStringLiteral("P1234_*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfText(folder.filePath(pdfs.first())).contains(QStringLiteral("152 - Loja Bela Vista Ltda")));
}

TEST_F(ClientDispatch, NothingMarkedSaysSoAndAFailureStillRestoresEmPdf)
{
    SendingComposer composer(dm(), server);
    TRepForDet003 window(dm());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
    window.CadGruCli->click();
    ASSERT_EQ(catcher.notices.size(), 1);
    EXPECT_TRUE(catcher.notices.first().startsWith(QStringLiteral("NÃO HÁ PEDIDO PARA ENVIAR")));
    // The refusal comes before anything reaches the composer.
    EXPECT_TRUE(composer.inputs.isEmpty());

    // The manufacturer's layout type points nowhere: that order is left out with a notice.
    execute(QStringLiteral("REPRES"), QStringLiteral("update REPRES set TIPORELATORIO = 99 where CODIGO = 8"));
    PrintoutFields fields;
    // Rows 0 and 1 are orders 1200 and 1234, since the list runs in order number. They are passed
    // directly, so no marks are needed, and only 1200 belongs to manufacturer 8.
    const QList<int> naoEnviados = EnviaPedidosClientes(
        dm(), {window.TCapPed().todas().at(0), window.TCapPed().todas().at(1)}, fields, PrintoutOptions());
    // An order left out for want of a layout is told by its notice alone; the returned list does
    // not name it.
    EXPECT_TRUE(naoEnviados.isEmpty());
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(attachmentNames(server.messages().first()), QStringList({"P1234"}));
    EXPECT_TRUE(catcher.notices.contains(noLayoutMessage(1200))) << catcher.notices.join(QLatin1Char('|')).toStdString();

    // A message the user does not send is reported; the run restores its state all the same.
    composer.envia = [](int) { return false; };
    // The result holds the orders of each message that did not go out, here the single order of
    // the single message.
    EXPECT_EQ(EnviaPedidosClientes(dm(), {window.TCapPed().todas().at(1)}, fields, PrintoutOptions()),
              QList<int>{1234});
    EXPECT_EQ(fields.EmPdf, 0);
    EXPECT_FALSE(QFile::exists(attachmentListFile(emailFolder(dm()))));
}

} // namespace repquib::testing

namespace repquib::testing {

TEST_F(ClientDispatch, TheWindowNamesTheOrdersWhoseMessageDidNotGoOut)
{
    SendingComposer composer(dm(), server);
    composer.envia = [](int message) { return message != 0; }; // the first client's message stays
    TRepForDet003 window(dm());
    ASSERT_NO_FATAL_FAILURE(sendMarked(window));
    // Refusing message 0 does not end the run: the second client's message still goes out. The
    // notice then names both orders of the refused message, not just its first.
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("PEDIDO(S) NÃO ENVIADO(S): 1200, 1234"));
}

} // namespace repquib::testing
