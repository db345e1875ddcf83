// The export window 042 driven through its widgets: the list, the FTP panel with the
// account and the connection, and the send of the marked orders to a local FTP server.
#include "data/dmtab.h"
#include "exchange/ftp_account.h"
#include "exchange/ftp_export_window_042.h"
#include "exchange/package_reader.h"
#include "platform/error_dialog.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/local_ftp_server.h"
#include "order_query/page_switch.h"
#include "tests/notice_catcher.h"
#include "tests/registered_client.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace repquib::testing {

// Opens the window over the fixture's orders and runs its first search, so each test starts from a
// filled list. That search lists five orders and marks four of them: 1234, 1236, 1237 and 1239.
// The tests then press the buttons as a user would and look at the widgets, the notices, the
// server's folder and BORDERO.
class FtpExportWindow : public ExchangeFixture {
protected:
    void SetUp() override
    {
        // The orders must be in the database before the window searches for them.
        ExchangeFixture::SetUp();
        window = std::make_unique<TRepForDet042>(dm());
        window->pastaTrabalho = work.path();
        // With the clock fixed, the archive gets the name in kArchive: 13/12/2026 10:20:30 becomes
        // 13122026102030.
        window->agora = [] { return momento(); };
        window->show();
        // The window finishes opening in the event loop after show, so the search waits until
        // JaFez tells that it is done.
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->JaFez == 1; }));
        window->Executa->click();
    }

    // Makes the order the current row, the one a double click or linhaAtual acts on. An order that
    // is not in the list fails the check at the end, since the current row stays another.
    void select(int pedido)
    {
        for (int i = 0; i < window->TCapPed().quantidade(); ++i) {
            if (window->TCapPed().linha(i).PEDIDO == pedido)
                window->TCapPed().irPara(i);
        }
        ASSERT_EQ(window->pedidoAtual(), pedido);
    }

    // Fills the fields of the panel and nothing more: connecting, sending or saving is left to the
    // test.
    void typeAccount(const LocalFtpServer &server, const QString &password)
    {
        window->HostTxt->setText(QStringLiteral("127.0.0.1"));
        window->PortTxt->setText(QString::number(server.port()));
        window->UserTxt->setText(LocalFtpServer::kUser);
        window->PassTxt->setText(password);
    }

    QTemporaryDir work;
    NoticeCatcher catcher;
    // Declared last and so destroyed first, while the work folder and the notice catcher it may
    // use still exist.
    std::unique_ptr<TRepForDet042> window;
};

TEST_F(FtpExportWindow, WithNothingMarkedThePanelStaysHiddenYetTheAccountIsMade)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ENVIA PEDIDOS CENTRAL"));
    EXPECT_EQ(window->CadGruCli->text(), QStringLiteral("Enviar por ftp"));
    EXPECT_EQ(window->Paginas->pagina(), 2) << "\"Mostrar para enviar\" shows the list page";
    EXPECT_EQ(window->focusWidget(), window->DBGrid1);
    // The search has already marked orders, so the marks have to be cleared to reach the case with
    // none.
    window->SpeedButton9->click(); // "Tira Seleção"
    window->CadGruCli->click();
    EXPECT_EQ(catcher.notices, QStringList{avisoNadaMarcado()});
    EXPECT_FALSE(window->Tela3->isVisible());
    EXPECT_EQ(window->TCapPed().quantidade(), 5) << "the list whole again";
    // The fixture emptied CONREM, so this row was made by the click, although the panel did not
    // open.
    EXPECT_EQ(scalar(dm().DalmorQuibTransFB, QStringLiteral("select count(*) from CONREM")).toInt(), 1);

    window->SpeedButton4->click(); // "Seleciona todos"
    window->CadGruCli->click();
    EXPECT_TRUE(window->Tela3->isVisible());
    // Port and user come from the defaults of the settings, as nothing was stored before.
    EXPECT_EQ(window->PortTxt->text(), QStringLiteral("21"));
    EXPECT_EQ(window->UserTxt->text(), QStringLiteral("quib"));
    EXPECT_TRUE(window->PassTxt->text().isEmpty()) << "the stored password is never shown";
    EXPECT_EQ(window->PassTxt->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->StatusBar1->text(), QString());
}

TEST_F(FtpExportWindow, OnlyTheMarkedOrdersGoAndAreMarkedOnceTheServerHoldsThem)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    select(1239);
    window->DBGrid1DblClick(); // unmarked: stays here
    window->CadGruCli->click();
    ASSERT_TRUE(window->Tela3->isVisible());
    // Of the four marked by the search, 1239 was taken out; 1234, 1236 and 1237 are left.
    EXPECT_EQ(window->TCapPed().quantidade(), 3) << "the list shows the marked orders only";

    typeAccount(server, LocalFtpServer::kPassword);
    window->ConnectButton->click();
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Conectado"));
    EXPECT_EQ(window->ConnectButton->text(), QStringLiteral("Desconectar"));

    window->SpeedButton1->click();
    // Order 1237 is marked and listed, yet dropped during the send for its client's number, with a
    // notice of its own before the closing one. Order 1236 goes, and the closing notice warns
    // about its CPF.
    EXPECT_EQ(catcher.notices,
              QStringList({QStringLiteral("CNPJ DO CLIENTE Bazar Sem Cadastro INVÁLIDO - PEDIDO 1237 NÃO SERÁ ENVIADO!!!"),
                           QStringLiteral("PEDIDO(S) ENVIADO(S)!!\n"
                                          "PEDIDO(S) DE CLIENTE COM CPF: 1236 - UMA CENTRAL QUE SÓ ACEITA CNPJ NÃO OS "
                                          "IMPORTA")}));
    const QStringList files = QDir(server.path(QStringLiteral("PEDIDOS"))).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{kArchive});
    // Read back from the server's folder with the package reader, so the test covers what a
    // receiver would find and not just that a file arrived.
    const PackageContents package = readOrderPackageFile(server.path(QStringLiteral("PEDIDOS/") + kArchive));
    ASSERT_EQ(package.orders.rows.size(), 2u);
    EXPECT_EQ(package.orders.rows[0].at(0).toInt(), 1234);
    EXPECT_EQ(package.orders.rows[1].at(0).toInt(), 1236);
    // BORDERO becomes 2 for the orders in the package alone; the refused 1237 and the unmarked
    // 1239 stay at 0 and can still be sent.
    EXPECT_EQ(bordero(1234), 2);
    EXPECT_EQ(bordero(1236), 2);
    EXPECT_EQ(bordero(1237), 0);
    EXPECT_EQ(bordero(1239), 0);

    // The connection ends with the send; the list keeps its filter until the next search.
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Desconectado"));
    EXPECT_EQ(window->ConnectButton->text(), QStringLiteral("Conectar"));
    EXPECT_EQ(window->TCapPed().quantidade(), 3);
    window->Executa->click();
    EXPECT_EQ(window->TCapPed().quantidade(), 5);
    select(1234);
    // A sent order is still listed but comes unmarked, so the next send does not repeat it unless
    // the user marks it.
    EXPECT_EQ(window->TCapPed().linhaAtual()->SEL, QStringLiteral(" "));
}

// A client deleted with its orders kept (the person with a CPF of orders 1236 and 1239): the
// search lists its orders unmarked under a client that says it was deleted, and one marked by
// hand stays here with a note that says why and what to do, while the others go.
TEST_F(FtpExportWindow, OrdersOfADeletedClientComeUnmarkedAndOneMarkedByHandIsLeftOutSayingWhy)
{
    removeClientKeepingOrders(dm(), databaseFolder(), 160);
    // The search of SetUp ran while the client was still registered, so its rows are out of date
    // and have to be read again.
    window->Executa->click();
    for (int pedido : {1236, 1239}) {
        select(pedido);
        EXPECT_EQ(window->TCapPed().linhaAtual()->SEL, QStringLiteral(" ")) << pedido;
        EXPECT_EQ(window->TCapPed().linhaAtual()->CLIENTE, QStringLiteral("CLIENTE 160 EXCLUÍDO DO CADASTRO")) << pedido;
    }
    select(1234);
    EXPECT_EQ(window->TCapPed().linhaAtual()->SEL, QStringLiteral("X")) << "its client is registered";

    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    // The checks above moved the current row, and the double click acts on that row, so 1236 is
    // selected again.
    select(1236);
    window->DBGrid1DblClick(); // marked by hand
    window->CadGruCli->click();
    typeAccount(server, LocalFtpServer::kPassword);
    window->SpeedButton1->click();
    // The notice about clients with a CPF is absent here: 1236, the one order it would name, was
    // not sent.
    EXPECT_EQ(catcher.notices,
              QStringList({QStringLiteral("CNPJ DO CLIENTE Bazar Sem Cadastro INVÁLIDO - PEDIDO 1237 NÃO SERÁ ENVIADO!!!"),
                           QStringLiteral("PEDIDO(S) ENVIADO(S)!!\n"
                                          "PEDIDO(S) DE CLIENTE EXCLUÍDO DO CADASTRO, NÃO ENVIADO(S): 1236 - PARA ENVIAR, "
                                          "ABRA O PEDIDO, DÊ A ELE UM CLIENTE CADASTRADO (\"TROCAR CLIENTE\") E ENVIE DE "
                                          "NOVO")}));
    const PackageContents package = readOrderPackageFile(server.path(QStringLiteral("PEDIDOS/") + kArchive));
    ASSERT_EQ(package.orders.rows.size(), 1u);
    EXPECT_EQ(package.orders.rows[0].at(0).toInt(), 1234);
    EXPECT_EQ(bordero(1234), 2);
    // Left at 0, so the order can go once it has been given a registered client.
    EXPECT_EQ(bordero(1236), 0);
}

TEST_F(FtpExportWindow, TheSendConnectsFirstAndAFailedLoginSaysWhy)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    window->CadGruCli->click();
    typeAccount(server, QStringLiteral("errada"));
    window->SpeedButton1->click(); // "Enviar" before "Conectar"
    // One notice alone: the login failed before the orders were looked at, so the warning about
    // 1237 does not come.
    ASSERT_EQ(catcher.notices.size(), 1);
    EXPECT_TRUE(catcher.notices[0].startsWith(QStringLiteral("VOCÊ NÃO ESTÁ CONECTADO!!!!\n"
                                                             "FALHOU - NÃO FOI POSSÍVEL CONECTAR!!!\n")))
        << catcher.notices[0].toStdString();
    EXPECT_TRUE(catcher.notices[0].contains(QStringLiteral("usuário ou a senha")));
    EXPECT_TRUE(QDir(server.path(QStringLiteral("PEDIDOS"))).isEmpty());

    // The same failure through "Conectar" is told in the status bar, where "Enviar" uses a notice.
    window->ConnectButton->click();
    EXPECT_TRUE(window->StatusBar1->text().startsWith(QStringLiteral("FALHOU - NÃO FOI POSSÍVEL CONECTAR!!!\n")));
    EXPECT_TRUE(window->StatusBar1->text().contains(QStringLiteral("usuário ou a senha")));
    EXPECT_EQ(window->ConnectButton->text(), QStringLiteral("Conectar"));

    // Text that is not a whole number is refused as a port, and the message tells it apart from a
    // failed login.
    window->PortTxt->setText(QStringLiteral("21x"));
    window->ConnectButton->click();
    EXPECT_TRUE(window->StatusBar1->text().contains(QStringLiteral("Porta inválida")));

    // Also puts the right port back in place of "21x".
    typeAccount(server, LocalFtpServer::kPassword);
    window->ConnectButton->click();
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Conectado"));
    // The same button ends the connection while there is one.
    window->ConnectButton->click();
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Desconectado"));
    EXPECT_EQ(window->ConnectButton->text(), QStringLiteral("Conectar"));

    window->SpeedButton15->click(); // "CANCELA"
    EXPECT_FALSE(window->Tela3->isVisible());
    EXPECT_EQ(window->TCapPed().quantidade(), 4) << "still only the marked orders";
    // Neither the failed login nor a connection opened and closed without a send marks an order as
    // sent.
    for (int pedido : {1234, 1236, 1237, 1239})
        EXPECT_EQ(bordero(pedido), 0);

    // "Enviar" with the right account and no "Conectar": it connects and sends.
    catcher.notices.clear();
    window->CadGruCli->click();
    typeAccount(server, LocalFtpServer::kPassword);
    window->SpeedButton1->click();
    // The last notice is checked because the one about order 1237 comes before it.
    EXPECT_TRUE(catcher.notices.last().startsWith(QStringLiteral("PEDIDO(S) ENVIADO(S)!!")))
        << catcher.notices.last().toStdString();
    EXPECT_EQ(QDir(server.path(QStringLiteral("PEDIDOS"))).entryList(QDir::Files), QStringList{kArchive});
    EXPECT_EQ(bordero(1234), 2);
}

// An account typed and used without "GRAVA": a send that goes through keeps it, one that
// fails leaves the stored account as it was.
TEST_F(FtpExportWindow, ASendThatWentThroughKeepsTheAccountItUsed)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    window->CadGruCli->click();
    // Read from the panel before anything is typed, so the test does not depend on which server
    // the defaults name.
    const QString builtIn = window->HostTxt->text();
    window->HostTxt->setText(QStringLiteral("localhost"));
    window->PortTxt->setText(QString::number(LocalFtpServer::closedPort()));
    window->SpeedButton1->click(); // nobody listens there
    // value(0) gives an empty text when there is no notice, so the check fails instead of reading
    // past the list.
    ASSERT_TRUE(catcher.notices.value(0).startsWith(QStringLiteral("VOCÊ NÃO ESTÁ CONECTADO!!!!")));
    // "localhost" was typed but did not connect, so the stored row must still name the first
    // server.
    EXPECT_EQ(ContasFtp(dm(), *window->secrets).existente()->Servidor, builtIn);

    typeAccount(server, LocalFtpServer::kPassword);
    window->SpeedButton1->click();
    ASSERT_TRUE(catcher.notices.last().startsWith(QStringLiteral("PEDIDO(S) ENVIADO(S)!!")));
    const std::optional<ContaFtp> kept = ContasFtp(dm(), *window->secrets).existente();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(kept->Porta, server.port());
    EXPECT_EQ(kept->Usuario, LocalFtpServer::kUser);
    // Opened with the window's own secrets: the password is sealed with that key and could not be
    // read under another.
    EXPECT_EQ(kept->Senha, LocalFtpServer::kPassword);

    // A second window on the same database shows what was stored, free of the text still typed in
    // the first.
    TRepForDet042 again(dm());
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.JaFez == 1; }));
    again.Executa->click();
    // The orders just sent come back unmarked, and the panel opens only with something marked.
    again.SpeedButton4->click(); // "Seleciona todos"
    again.CadGruCli->click();
    EXPECT_EQ(again.HostTxt->text(), QStringLiteral("127.0.0.1")) << "not the built-in server";
    EXPECT_EQ(again.PortTxt->text(), QString::number(server.port()));
}

TEST_F(FtpExportWindow, GravaKeepsTheAccountWithItsPasswordSealed)
{
    window->CadGruCli->click();
    window->HostTxt->clear();
    // Sent key by key, as a user types, because the change to small letters is expected while
    // typing.
    QTest::keyClicks(window->HostTxt, QStringLiteral("FTP.Central.COM.br"));
    EXPECT_EQ(window->HostTxt->text(), QStringLiteral("ftp.central.com.br")) << "typed in small letters";
    window->PortTxt->setText(QStringLiteral("2121"));
    window->PassTxt->setText(QStringLiteral("nova-senha"));
    // Saves the account without connecting; the password field is emptied afterwards so that it
    // does not stay on the screen.
    window->BitBtn2->click();
    EXPECT_TRUE(window->PassTxt->text().isEmpty());
    EXPECT_TRUE(catcher.notices.isEmpty()) << "saving says nothing";
    const QString stored = scalar(dm().DalmorQuibTransFB, QStringLiteral("select Senha from CONREM")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("nova-senha")));

    TRepForDet042 again(dm());
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.JaFez == 1; }));
    again.Executa->click();
    again.CadGruCli->click();
    EXPECT_EQ(again.HostTxt->text(), QStringLiteral("ftp.central.com.br"));
    EXPECT_EQ(again.PortTxt->text(), QStringLiteral("2121"));
    // The password is not shown, so the hint tells the user that a blank field keeps the stored
    // one.
    EXPECT_EQ(again.PassTxt->placeholderText(), QStringLiteral("Em branco mantém a senha gravada"));
}

TEST_F(FtpExportWindow, AFailedSearchSaysWhyAndTheSearchButtonWorksAgain)
{
    QStringList errors;
    // The handler writes into a local list, so it has to be taken off again before the test ends.
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    const QString database = dm().DalmorQuib.database();
    // Points the connection at a file that does not exist, so the search fails when it opens the
    // database.
    dm().DalmorQuib.setDatabase(work.filePath(QStringLiteral("nenhum.fdb")));
    window->Executa->click();
    // Put back before any check, so that the second search and the clean-up after the test find
    // the real database.
    dm().DalmorQuib.setDatabase(database);
    setErrorDialogHandler({});
    EXPECT_EQ(errors.size(), 1);
    // A failed search must give the button back with its usual text, or the user could not try
    // again in this window.
    EXPECT_TRUE(window->Executa->isEnabled());
    EXPECT_EQ(window->Executa->text(), QStringLiteral("Executa Pesquisa"));
    window->Executa->click();
    // The five orders again: the failure left nothing behind that changes the next search.
    EXPECT_EQ(window->TCapPed().quantidade(), 5);
}

} // namespace repquib::testing
