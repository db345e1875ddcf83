// The check for orders waiting (F9): the cloud folder's archives, the server's orders, and a
// channel that fails told as such while the others are still announced.
#include "data/client_module.h"
#include "data/dmservidor.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"
#include "exchange/ftp_account.h"
#include "exchange/server_link/server_link_operations.h"
#include "exchange/server_link/waiting_orders_check.h"
#include "platform/dropbox_folder.h"
#include "platform/notifications.h"
#include "platform/plain_message.h"
#include "platform/secret_box.h"
#include "platform/termination_requests.h"
#include "registrations/client_record.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/server_link/central_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace repquib {
namespace {

using testing::CentralServer;

class RecordedNotifications : public NotificationCentre {
public:
    RecordedNotifications() : NotificationCentre({}) {}
    QStringList shown;

protected:
    bool presentOnDesktop(const Notification &notification) override
    {
        shown << notification.text;
        return true;
    }
};

TEST(WaitingOrders, OnlyNamesEndingInSmallRarCount)
{
    const struct {
        const char *name;
        bool counts;
    } cases[] = {{"ArqEnv_20240305.rar", true}, {"x.RAR", false}, {"x.Rar", false},
                 {"x.rar.txt", false},         {"rar", false},   {".rar", true}};
    for (const auto &c : cases)
        EXPECT_EQ(WaitingOrdersCheck::countsAsArchive(QString::fromLatin1(c.name)), c.counts) << c.name;
}

class WaitingOrdersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
        settings.setValue(QStringLiteral("Servidor/Endereco"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("Servidor/SegundosConexao"), 2);
        // The test servers, started beside the test, may be slow to answer on a busy machine.
        settings.setValue(QStringLiteral("Servidor/SegundosVerificacao"), 30);
        settings.setValue(QStringLiteral("Ftp/SegundosVerificacao"), 30);
        setPlainMessageHandler([this](const QString &text) { boxes << text; });
        folder = dropboxOrdersFolder();
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override { setPlainMessageHandler({}); }

    // An order the reception can take: of a client and a product registered here, its one
    // piece making its value.
    void addWaitingOrder(int pedido)
    {
        const QString cnpj = QStringLiteral("11.111.111/0001-11");
        if (ClientRecord(*dm).codeWithCgc(cnpj) == 0) {
            ClientRecord(*dm).insert({{QStringLiteral("NOME"), QStringLiteral("LOJA CENTRO")}, {QStringLiteral("CGC"), cnpj}});
            SharedQuery products(QStringLiteral("QProdutos"), dm->DalmorQuibTransFB);
            insertRow(products, schemaTable(QStringLiteral("PRODUTO")),
                      {{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), 1},
                       {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P1")}});
        }
        central.addOrder(pedido, cnpj, 1, 3, QDate(2024, 3, 5), 10, 0, 1);
        central.addItem(pedido, 1, QStringLiteral("P1"), 1, 10, 0);
    }

    void place(const QString &name)
    {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    ServerLinkContext context(int port)
    {
        return {*dm, servidor, module.DSRestConnection1, port, notifications,
                [this](const QString &text) { notices << text; }};
    }

    // What F9 runs: the cloud folder with the server's count, then the FTP folder.
    void check(int port)
    {
        verificaPedidosDropbox(context(port));
        verificaPedidosFtp(context(port));
    }

    void useFtpAccount(int port)
    {
        ContasFtp(*dm, SecretBox()).grava({QStringLiteral("127.0.0.1"), port, testing::LocalFtpServer::kUser, {}, false},
                                          testing::LocalFtpServer::kPassword);
    }

    testing::TestDatabases local;
    std::unique_ptr<TDMTab> dm = local.dataModule();
    TDMServidor servidor;
    // Started once this computer's databases are open, the server holds their files as well (a
    // process inherits them): it stops before they are checked.
    CentralServer central;
    TClientModule1 module;
    RecordedNotifications notifications;
    QString folder;
    QStringList boxes, notices;
};

TEST_F(WaitingOrdersTest, EachArchiveOfEveryChannelAndTheServersCountAreAnnounced)
{
    for (const char *name : {"ArqEnv_1.rar", "ArqEnv_2.rar", "ArqEnv_3.RAR", "leia.txt"})
        place(QString::fromLatin1(name));
    for (int pedido : {1, 2, 3})
        addWaitingOrder(pedido);
    ASSERT_TRUE(central.start()) << central.startError().toStdString();
    testing::LocalFtpServer ftp;
    ASSERT_TRUE(ftp.started()) << ftp.startError().toStdString();
    for (const char *name : {"ArqEnv_9.rar", "ArqEnv_8.RAR"})
        QFile(ftp.path(QStringLiteral("PEDIDOS/") + QLatin1String(name))).open(QIODevice::WriteOnly);
    useFtpAccount(ftp.port());

    check(central.port());
    EXPECT_EQ(notifications.shown, (QStringList{QStringLiteral("HÁ PEDIDOS PARA RECEBER PELO DROPBOX"),
                                                QStringLiteral("HÁ PEDIDOS PARA RECEBER PELO DROPBOX"),
                                                QStringLiteral("HÁ PEDIDOS PARA RECEBER PELO FTP")}));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("HÁ 3  PARA RECEBER")});
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WaitingOrdersTest, AChannelThatFailsIsToldAndTheOthersAreStillAnnounced)
{
    place(QStringLiteral("ArqEnv_1.rar"));
    addWaitingOrder(1);
    ASSERT_TRUE(central.start()) << central.startError().toStdString();
    useFtpAccount(testing::LocalFtpServer::closedPort());

    check(central.port());
    EXPECT_EQ(notifications.shown, QStringList{QStringLiteral("HÁ PEDIDOS PARA RECEBER PELO DROPBOX")});
    EXPECT_EQ(boxes, QStringList{QStringLiteral("HÁ 1  PARA RECEBER")});
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO FTP: ")))
        << notices[0].toStdString();
}

TEST_F(WaitingOrdersTest, NothingWaitingShowsNothing)
{
    ASSERT_TRUE(central.start()) << central.startError().toStdString();
    QDir(folder).removeRecursively(); // a folder that does not exist holds nothing
    // No FTP account (CONREM without row 1): the FTP folder is not looked at.
    check(central.port());
    EXPECT_TRUE(notifications.shown.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(WaitingOrdersTest, AServerThatCannotBeReachedIsToldAfterTheFolderWasAnnounced)
{
    place(QStringLiteral("ArqEnv_1.rar"));
    ASSERT_TRUE(central.start()) << central.startError().toStdString();
    const int port = central.port();
    central.stop();
    testing::LocalFtpServer ftp;
    ASSERT_TRUE(ftp.started()) << ftp.startError().toStdString();
    useFtpAccount(ftp.port());
    check(port);
    EXPECT_EQ(notifications.shown, QStringList{QStringLiteral("HÁ PEDIDOS PARA RECEBER PELO DROPBOX")});
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO SERVIDOR: "
                                                     "Não foi possível comunicar com o servidor 127.0.0.1:")))
        << notices[0].toStdString();
}

TEST_F(WaitingOrdersTest, AnFtpListingWithoutEndIsStoppedAndTold)
{
    ASSERT_TRUE(central.start()) << central.startError().toStdString();
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Ftp/LimiteListaNomes"), 500);
    settings.sync();
    testing::LocalFtpServer ftp(0, QStringLiteral("endless-list"));
    ASSERT_TRUE(ftp.started()) << ftp.startError().toStdString();
    useFtpAccount(ftp.port());

    check(central.port());
    settings.remove(QStringLiteral("Ftp/LimiteListaNomes"));
    EXPECT_TRUE(notifications.shown.isEmpty()) << "nothing of the listing is announced";
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO FTP: O servidor FTP "
                                                     "127.0.0.1 mandou a lista de /PEDIDOS com mais de 500 nomes")))
        << notices[0].toStdString();
}

TEST_F(WaitingOrdersTest, ChannelsThatDoNotAnswerAreGivenUpWithinSeconds)
{
    // Both take the connection and never say a word; the calls' own settings would wait for
    // a minute.
    QTcpServer silentServer;
    QTcpServer silentFtp;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(silentFtp.listen(QHostAddress::LocalHost));
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Servidor/SegundosResposta"), 60);
    // The check's own time-outs, as they are unless set.
    settings.remove(QStringLiteral("Servidor/SegundosVerificacao"));
    settings.remove(QStringLiteral("Ftp/SegundosVerificacao"));
    useFtpAccount(silentFtp.serverPort());
    QElapsedTimer timer;
    timer.start();
    check(silentServer.serverPort());
    // Six seconds of the check's own limits, with room for a loaded machine: far from the
    // minute the calls' own settings would wait.
    EXPECT_LT(timer.elapsed(), 25000);
    ASSERT_EQ(notices.size(), 2) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO SERVIDOR: ")))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[1].startsWith(QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO FTP: ")))
        << notices[1].toStdString();
    settings.remove(QStringLiteral("Servidor/SegundosResposta"));
}

// A server that trickles its listing at a few KB a second keeps above every floor rate; the
// check still gives it up within seconds, the window's timers running meanwhile.
TEST_F(WaitingOrdersTest, ATricklingFtpListingIsGivenUpWithinSecondsWhileTheWindowGoesOn)
{
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).remove(QStringLiteral("Ftp/SegundosVerificacao"));
    testing::LocalFtpServer ftp(0, QStringLiteral("trickle"), 4000);
    ASSERT_TRUE(ftp.started()) << ftp.startError().toStdString();
    useFtpAccount(ftp.port());
    int ticks = 0;
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
    window.start(50);

    QElapsedTimer clock;
    clock.start();
    verificaPedidosFtp(context(0));
    // Three seconds of the check's listing limit, with room for a loaded machine: far from the
    // two minutes of a listing's own limit.
    EXPECT_LT(clock.elapsed(), 25000);
    EXPECT_GE(ticks, 2) << "the window's events went on while the check waited";
    EXPECT_TRUE(notifications.shown.isEmpty());
    ASSERT_EQ(notices.size(), 1);
    // The listing's limit ends it; on a loaded machine the test server itself may fall silent
    // for a second first, and the check gives it up for that instead: either way within seconds
    // and with nothing kept.
    const QStringList givenUp{
        QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO FTP: O servidor FTP 127.0.0.1 não terminou "
                       "de mandar a lista de /PEDIDOS em 3 segundos; a transferência foi interrompida "
                       "e nada dela foi guardado"),
        QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR OS PEDIDOS DO FTP: O servidor FTP 127.0.0.1 parou de mandar "
                       "a lista de /PEDIDOS por 1 segundo; a transferência foi interrompida e nada dela foi guardado")};
    EXPECT_TRUE(givenUp.contains(notices[0])) << notices[0].toStdString();
}

// Asked to end while F9 waits on a trickling listing, the program gets its event loop back at
// once: the check ends at its next wake, within a second on an idle machine, and tells nothing.
// The listing is given a minute here, so that a check that waited for it would plainly show.
TEST_F(WaitingOrdersTest, ARequestToEndTheProgramEndsTheCheckWithinASecond)
{
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).setValue(QStringLiteral("Ftp/SegundosVerificacao"), 20);
    testing::LocalFtpServer ftp(0, QStringLiteral("trickle"), 4000);
    ASSERT_TRUE(ftp.started()) << ftp.startError().toStdString();
    useFtpAccount(ftp.port());
    QElapsedTimer sinceRequest;
    {
        const TerminationRequests termination;
        QSignalSpy requested(&termination, &TerminationRequests::requested);
        // Some time into the wait, the system asks the program to end.
        int ticks = 0;
        QTimer window;
        QObject::connect(&window, &QTimer::timeout, [&] {
            if (++ticks == 5) {
                sinceRequest.start();
                std::raise(SIGTERM);
            }
        });
        window.start(50);

        verificaPedidosFtp(context(0));
        ASSERT_TRUE(sinceRequest.isValid()) << "the check ended before the request";
        // Counted in the window's own ticks, which a loaded machine slows down as much as the
        // check: a check that went on waiting would let many more of them pass.
        EXPECT_LE(ticks - 5, 3) << "the check went on after the request";
        EXPECT_LT(sinceRequest.elapsed(), 10000);
        EXPECT_TRUE(requested.count() > 0 || requested.wait(5000)) << "the request reaches the event loop";

        // A check asked for once the program is ending (the FTP part of F9 after the server's
        // count) does not start.
        window.stop();
        sinceRequest.restart();
        verificaPedidosFtp(context(0));
        EXPECT_LT(sinceRequest.elapsed(), 10000);
    }
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).remove(QStringLiteral("Ftp/SegundosVerificacao"));
    { const TerminationRequests fresh; } // forgets the request, for the tests that follow
    EXPECT_TRUE(notifications.shown.isEmpty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace repquib
