// The reception windows 043 (FTP) and 048 (cloud folder) driven through their widgets.
#include "data/dmtab.h"
#include "exchange/dropbox_reception_window_048.h"
#include "exchange/ftp_reception_window_043.h"
#include "exchange/package_writer.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "platform/secret_box.h"
#include "tests/exchange/file_helpers.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/exchange/order_tables_fixture.h"
#include "tests/notice_catcher.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace repquib::testing {
namespace {

// The stamps differ in their last digit, so first, second and damaged is also their order by name,
// which the sorted comparisons below rely on.
const QString kFirst = QStringLiteral("ArqEnv_13122026102030.rar");
const QString kSecond = QStringLiteral("ArqEnv_13122026102031.rar");
const QString kDamaged = QStringLiteral("ArqEnv_13122026102032.rar");

// Sends error dialogs, questions and notices into lists, so a test can click a button and then
// look at what the user would have been told.
class ReceptionWindowTest : public OrderTablesFixture {
protected:
    void SetUp() override
    {
        OrderTablesFixture::SetUp();
        setErrorDialogHandler([this](const QString &text) { errors << text; });
        // The answer is read when the question comes up, so a test can change it between two
        // clicks.
        setQuestionHandler([this](const QString &text, bool) {
            questions << text;
            return answer;
        });
    }

    void TearDown() override
    {
        // The handlers hold a pointer to this fixture and must be taken out before it is
        // destroyed.
        setErrorDialogHandler({});
        setQuestionHandler({});
    }

    // Packs the orders in a scratch folder and copies just the archive to its place, because the
    // writer also leaves the loose packets in the folder it works in. The target folder must exist
    // and not yet hold that name, or the copy fails. The ASSERT ends this helper but not the test
    // that called it.
    static void writeArchive(const QList<int> &orders, const QString &archiveName, const QString &folder)
    {
        QTemporaryDir scratch;
        const QString written = PackageWriter::write(package(orders), *OrderExchangePackage::fromArchiveName(archiveName),
                                                     scratch.path());
        ASSERT_TRUE(QFile::copy(written, QDir(folder).filePath(archiveName)));
    }

    // Counts the received orders by the number the sender gave them, kept in PEDIDOVENDEDOR. A
    // result of 1 therefore shows both that the order arrived and that it was not imported twice.
    int senderOrders(int pedido)
    {
        return firstValue(target().DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = ?"), {pedido})
            .toInt();
    }

    // Lists files and not folders, so CopiaRecebidos inside the work folder does not show up in
    // it. A folder that does not exist gives an empty list.
    static QStringList files(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // Leaves the window unshown, so that the callers can set the remaining paths before its
    // start-up work runs.
    template <typename Window>
    std::unique_ptr<Window> open()
    {
        auto window = std::make_unique<Window>(target());
        window->pastaTrabalho = work.path();
        return window;
    }

    std::unique_ptr<TRepForDet043> open043()
    {
        auto window = open<TRepForDet043>();
        // The key and the account file are set before show(), as the panel already holds the
        // stored account once JaFez is 1. Both paths stay the same throughout a test, so a second
        // window finds what the first one stored.
        window->secrets = std::make_unique<SecretBox>(QDir(work.path()).filePath(QStringLiteral("secret.key")));
        window->arquivoFtpHost = ini();
        window->show();
        // Runs the event loop until the window has done its start-up work; a click before that
        // would meet a half-prepared window. It is an EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&window] { return window->JaFez == 1; }));
        return window;
    }

    // Kept apart from the work folder, whose files some tests list. Whether this file exists also
    // tells whether an account was saved.
    QString ini() const { return QDir(config.path()).filePath(QStringLiteral("FtpHost.ini")); }

    // The password is a parameter of its own so that a test can give a wrong one with everything
    // else right.
    static void typeAccount(TRepForDet043 &window, const LocalFtpServer &server, const QString &password)
    {
        window.HostTxt->setText(QStringLiteral("127.0.0.1"));
        window.PortTxt->setText(QString::number(server.port()));
        window.UserTxt->setText(LocalFtpServer::kUser);
        window.PassTxt->setText(password);
    }

    static QStringList listed(const TRepForDet043 &window)
    {
        QStringList names;
        for (int i = 0; i < window.DirectoryListBox->count(); ++i)
            names << window.DirectoryListBox->item(i)->text();
        return names;
    }

    QTemporaryDir work;
    QTemporaryDir config;
    NoticeCatcher catcher;
    QStringList errors;
    QStringList questions;
    Answer answer = Answer::Yes;
};

TEST_F(ReceptionWindowTest, FtpWindowListsReceivesAndDisconnectsNamingTheArchiveThatStayed)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    const QString pedidos = server.path(QStringLiteral("PEDIDOS"));
    // One order in the first archive and two in the second make the 3 imported orders of the
    // totals below. The third file has a proper package name but no archive inside.
    writeArchive({501}, kFirst, pedidos);
    writeArchive({502, 503}, kSecond, pedidos);
    writeFile(QDir(pedidos).filePath(kDamaged), QByteArray("não é um arquivo"));

    auto window = open043();
    EXPECT_EQ(window->TitleLabel->text(), QStringLiteral("RECEBE PEDIDOS  FTP - 043"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RECEBE PEDIDO FTP"));
    EXPECT_EQ(window->StatusBar1->text(), QString());
    typeAccount(*window, server, LocalFtpServer::kPassword);
    window->ConnectButton->click();
    // One click logs in and fills the list, and the button then offers to disconnect.
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Conectado"));
    EXPECT_EQ(window->ConnectButton->text(), QStringLiteral("Descnnectar"));
    QStringList names = listed(*window);
    // The server decides the order of its listing, so the names are sorted before they are
    // compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{kFirst, kSecond, kDamaged}));
    // The account is stored once the connection and the listing have both worked; the next test
    // checks that a failure leaves no file.
    EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value(QStringLiteral("Server/FTPHOST")).toString(),
              QStringLiteral("127.0.0.1"));

    window->SpeedButton1->click();
    ASSERT_EQ(catcher.notices.size(), 1) << catcher.notices.join(QLatin1Char('|')).toStdString();
    const QStringList lines = catcher.notices[0].split(QLatin1Char('\n'));
    // One notice covers the whole reception: a heading, a line for each archive that stayed with
    // its cause, and the totals.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("ARQUIVOS NÃO IMPORTADOS (FICARAM NA ORIGEM):"));
    EXPECT_TRUE(lines[1].startsWith(kDamaged)) << lines[1].toStdString();
    // The damaged archive counts as a refused file. Its orders could not be read, so they are not
    // among the orders "NÃO IMPORTADOS", which stay at 0.
    EXPECT_EQ(lines[2], QStringLiteral("PEDIDOS IMPORTADOS: 3 - NÃO IMPORTADOS: 0 - COM ERRO: 0 - "
                                       "ARQUIVOS RECUSADOS (PEDIDOS NÃO LIDOS): 1"));
    for (int pedido : {501, 502, 503})
        EXPECT_EQ(senderOrders(pedido), 1) << pedido;
    EXPECT_EQ(files(pedidos), QStringList{kDamaged});
    // The copies include the damaged archive: it was downloaded whole, copied, and refused
    // afterwards. On the server it is the one file left.
    EXPECT_EQ(files(QDir(work.path()).filePath(QStringLiteral("CopiaRecebidos"))), (QStringList{kFirst, kSecond, kDamaged}));

    // The reception ends by disconnecting, which empties the list and gives the button its first
    // label back.
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Desconectado"));
    EXPECT_EQ(window->ConnectButton->text(), QStringLiteral("Conectar"));
    EXPECT_EQ(window->DirectoryListBox->count(), 0);
    // A refused archive is told in the notice and does not open an error dialog.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(ReceptionWindowTest, FtpWindowSaysWhyItCannotConnectAndRefusesWorkWithoutAConnection)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    auto window = open043();

    // "RECEBE PEDIDOS" connects with the panel's account first, and says why it could not.
    typeAccount(*window, server, QStringLiteral("errada"));
    window->SpeedButton1->click();
    window->SpeedButton2->click();
    ASSERT_EQ(catcher.notices.size(), 2);
    EXPECT_TRUE(catcher.notices[0].startsWith(QStringLiteral("VOCÊ NÃO ESTÁ CONECTADO\nFALHOU - NÃO FOI POSSÍVEL CONECTAR!!!\n")))
        << catcher.notices[0].toStdString();
    // The list is empty without a connection, so the delete button asks for a choice and goes no
    // further.
    EXPECT_EQ(catcher.notices[1], QStringLiteral("CLIQUE NO ITEM QUE DESEJA DELETAR!!! - NÃO HÁ ITEM PARA ELIMINAR"));

    window->ConnectButton->click();
    // The connect button reports its failure on the status line, where the receive button used a
    // notice.
    EXPECT_TRUE(window->StatusBar1->text().startsWith(QStringLiteral("FALHOU - NÃO FOI POSSÍVEL CONECTAR!!!\n")));
    // The fixed text with its line break is 38 characters long, so a length above 40 shows that a
    // cause was added.
    EXPECT_GT(window->StatusBar1->text().size(), 40) << "the cause follows";
    EXPECT_EQ(window->ConnectButton->text(), QStringLiteral("Conectar"));
    EXPECT_FALSE(window->conectado());

    // The password is right this time, so the failure can come from the port alone.
    window->PortTxt->setText(QString::number(LocalFtpServer::closedPort()));
    window->PassTxt->setText(LocalFtpServer::kPassword);
    window->ConnectButton->click();
    EXPECT_TRUE(window->StatusBar1->text().startsWith(QStringLiteral("FALHOU")));
    EXPECT_FALSE(QFile::exists(ini()));

    // Connected, but the server has no "/PEDIDOS": the cause shows and nothing is written.
    QDir(server.root()).rmdir(QStringLiteral("PEDIDOS"));
    typeAccount(*window, server, LocalFtpServer::kPassword);
    window->ConnectButton->click();
    // The login counts as connected even though the listing failed, but the account is not stored.
    EXPECT_TRUE(window->conectado());
    EXPECT_TRUE(window->StatusBar1->text().startsWith(QStringLiteral("Conectado\n")));
    EXPECT_FALSE(QFile::exists(ini()));
    window->SpeedButton1->click();
    // With a connection open the missing folder goes to the error dialog. The connection is kept,
    // unlike after a reception that ran to its end.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(window->conectado()) << "the connection stays for another try";
}

TEST_F(ReceptionWindowTest, FtpWindowReceivesBeforeConnectingWithThePanelsAccount)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    writeArchive({501}, kFirst, server.path(QStringLiteral("PEDIDOS")));
    auto window = open043();
    typeAccount(*window, server, LocalFtpServer::kPassword);

    window->SpeedButton1->click(); // "RECEBE PEDIDOS" before "Conectar"
    // With no archive refused the notice has another heading, and its totals leave out the part on
    // refused files.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("TODOS OS ARQUIVOS BAIXADOS!!!!\nPEDIDOS IMPORTADOS: 1 - "
                                                          "NÃO IMPORTADOS: 0 - COM ERRO: 0")});
    EXPECT_EQ(senderOrders(501), 1);
    EXPECT_EQ(files(server.path(QStringLiteral("PEDIDOS"))), QStringList());
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Desconectado"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(ReceptionWindowTest, FtpWindowDeletesTheSelectedFileOnlyOnceTheUserSaysYes)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    const QString pedidos = server.path(QStringLiteral("PEDIDOS"));
    // The contents do not matter here, as the files are listed and deleted but not read as
    // packages.
    writeFile(QDir(pedidos).filePath(kFirst), QByteArray("x"));
    writeFile(QDir(pedidos).filePath(kSecond), QByteArray("y"));
    auto window = open043();
    typeAccount(*window, server, LocalFtpServer::kPassword);
    window->ConnectButton->click();
    ASSERT_EQ(window->DirectoryListBox->count(), 2);

    window->SpeedButton2->click();
    // Two files are listed but none is selected, and that gives the same notice as an empty list.
    // No question is asked, which the count of 1 further down confirms.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("CLIQUE NO ITEM QUE DESEJA DELETAR!!! - NÃO HÁ ITEM PARA ELIMINAR")});

    // Takes whichever file the server listed first, so the test does not depend on the listing's
    // order.
    const QString chosen = window->DirectoryListBox->item(0)->text();
    window->DirectoryListBox->setCurrentRow(0);
    answer = Answer::No;
    window->SpeedButton2->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(chosen));
    EXPECT_EQ(files(pedidos).size(), 2);

    answer = Answer::Yes;
    // The row is still selected after the "No", so a second click asks about the same file.
    window->SpeedButton2->click();
    EXPECT_FALSE(files(pedidos).contains(chosen));
    // One file is left by now, so the two lists can be compared without sorting.
    EXPECT_EQ(listed(*window), files(pedidos)) << "the list shows the server again";
}

TEST_F(ReceptionWindowTest, FtpWindowConnectsWithTheStoredAccountPortIncluded)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    {
        // The first window is destroyed at the end of this block, so the second one can know the
        // account only from what was stored.
        auto window = open043();
        EXPECT_EQ(window->PortTxt->text(), QStringLiteral("21"));
        typeAccount(*window, server, LocalFtpServer::kPassword);
        // Stores the typed account without connecting and empties the password field.
        window->BitBtn2->click();
        EXPECT_TRUE(window->PassTxt->text().isEmpty());
    }
    auto window = open043();
    // The field showed 21, the usual FTP port, in a window with nothing stored; the server's own
    // port here proves it was read back.
    EXPECT_EQ(window->PortTxt->text(), QString::number(server.port()));
    EXPECT_TRUE(window->PassTxt->text().isEmpty()) << "the stored password is never shown";
    // Connects with the password field left empty, so the stored password has to be the one used.
    window->ConnectButton->click();
    EXPECT_EQ(window->StatusBar1->text(), QStringLiteral("Conectado"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(ReceptionWindowTest, FtpWindowStopsAServerSendingWithoutEndAndTheArchiveStaysThere)
{
    // Lowers both limits through the settings the windows read, so that the endless transfers stop
    // soon. sync() writes them out before a window is opened.
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Ftp/LimiteArquivoMB"), 1);
    settings.setValue(QStringLiteral("Ftp/LimiteListaKB"), 64);
    settings.sync();

    // A file without end: stopped at 1 MB, nothing of it kept, the archive left on the server.
    {
        LocalFtpServer server(0, QStringLiteral("endless-file"));
        ASSERT_TRUE(server.started()) << server.startError().toStdString();
        const QString pedidos = server.path(QStringLiteral("PEDIDOS"));
        // The file on disk has just 2 bytes; the endless data comes from the mode the server was
        // started in. The listing still works as usual in this mode.
        writeFile(QDir(pedidos).filePath(kFirst), QByteArray("PK"));
        auto window = open043();
        typeAccount(*window, server, LocalFtpServer::kPassword);
        window->ConnectButton->click();
        EXPECT_EQ(listed(*window), QStringList{kFirst});
        window->SpeedButton1->click();
        ASSERT_EQ(catcher.notices.size(), 1);
        const QStringList lines = catcher.notices[0].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << catcher.notices[0].toStdString();
        EXPECT_EQ(lines[0].trimmed(), QStringLiteral("ARQUIVOS NÃO IMPORTADOS (FICARAM NA ORIGEM):"));
        // The cause names the server, the remote path and the limit that was passed, so the user
        // can tell which file was cut off.
        EXPECT_TRUE(lines[1].startsWith(kFirst + QStringLiteral(" - O servidor FTP 127.0.0.1 mandou /PEDIDOS/") + kFirst
                                        + QStringLiteral(" com mais de 1 MB")))
            << lines[1].toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("PEDIDOS IMPORTADOS: 0 - NÃO IMPORTADOS: 0 - COM ERRO: 0 - "
                                           "ARQUIVOS RECUSADOS (PEDIDOS NÃO LIDOS): 1"));
        EXPECT_EQ(readAll(QDir(pedidos).filePath(kFirst)), QByteArray("PK"));
        EXPECT_EQ(files(work.path()), QStringList());
        // No copy is kept of a download that was cut off, in contrast to the damaged archive of
        // the first test, which had arrived whole.
        EXPECT_EQ(files(QDir(work.path()).filePath(QStringLiteral("CopiaRecebidos"))), QStringList());
        catcher.notices.clear();
    }

    // A listing without end: stopped at 64 KB, the cause on the status line and in the notice.
    LocalFtpServer server(0, QStringLiteral("endless-list"));
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    auto window = open043();
    typeAccount(*window, server, LocalFtpServer::kPassword);
    window->ConnectButton->click();
    const QString told = QStringLiteral("O servidor FTP 127.0.0.1 mandou a lista de /PEDIDOS com mais de 64 KB");
    // The login itself succeeded, so the line begins with "Conectado" and the cause follows it.
    EXPECT_TRUE(window->StatusBar1->text().startsWith(QStringLiteral("Conectado\n") + told))
        << window->StatusBar1->text().toStdString();
    // The names received before the limit are dropped; a listing cut short is not shown as if it
    // were the whole one.
    EXPECT_EQ(window->DirectoryListBox->count(), 0);
    window->SpeedButton1->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(told)) << errors[0].toStdString();

    // Takes the low limits out again, as they would otherwise stay in the settings after this
    // test.
    settings.remove(QStringLiteral("Ftp/LimiteArquivoMB"));
    settings.remove(QStringLiteral("Ftp/LimiteListaKB"));
}

// Puts a temporary folder in the place of the cloud folder and keeps the handlers and helpers of
// the FTP tests.
class CloudReceptionWindowTest : public ReceptionWindowTest {
protected:
    std::unique_ptr<TRepForDet048> open048()
    {
        auto window = open<TRepForDet048>();
        // Names the folder of the orders directly, so the window does not have to look it up in
        // the settings.
        window->pastaPedidos = cloud.path();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&window] { return window->JaFez == 1; }));
        return window;
    }

    QTemporaryDir cloud;
};

TEST_F(CloudReceptionWindowTest, ArchivesAreImportedAndLeaveTheFolderWhileOtherFilesStay)
{
    writeArchive({501, 502}, kFirst, cloud.path());
    writeArchive({503}, kSecond, cloud.path());
    writeFile(QDir(cloud.path()).filePath(QStringLiteral("leia-me.txt")), QByteArray("texto"));
    auto window = open048();
    EXPECT_EQ(window->TitleLabel->text(), QStringLiteral("Recebe pedidos por  DROPBOX - 048"));

    window->SpeedButton1->click();
    ASSERT_EQ(catcher.notices.size(), 1);
    // Only the first two lines are compared to the letter; the file that was passed over is looked
    // for in the notice as a whole.
    EXPECT_EQ(catcher.notices[0].split(QLatin1Char('\n')).mid(0, 2),
              (QStringList{QStringLiteral("PROCESSO EFETIVADO!!!!"),
                           QStringLiteral("PEDIDOS IMPORTADOS: 3 - NÃO IMPORTADOS: 0 - COM ERRO: 0")}));
    EXPECT_TRUE(catcher.notices[0].contains(QStringLiteral("leia-me.txt")));
    for (int pedido : {501, 502, 503})
        EXPECT_EQ(senderOrders(pedido), 1) << pedido;
    // Imported archives leave the cloud folder and remain as copies under CopiaRecebidos. The text
    // file is not a package and stays where it was.
    EXPECT_EQ(files(cloud.path()), QStringList{QStringLiteral("leia-me.txt")});
    EXPECT_EQ(files(work.path()), QStringList()) << "the work folder ends empty";
    EXPECT_EQ(files(QDir(work.path()).filePath(QStringLiteral("CopiaRecebidos"))), (QStringList{kFirst, kSecond}));

    // Nothing left to take: the cloud client may not have delivered yet.
    window->SpeedButton1->click();
    ASSERT_EQ(catcher.notices.size(), 2);
    // The text file is still there, but with no archive in the folder the reception counts as
    // having processed nothing.
    EXPECT_TRUE(catcher.notices[1].startsWith(TRepForDet048::nadaProcessado()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // No cloud folder at all: the notice says where it was looked for, and nothing is touched.
    window->pastaPedidos = cloud.filePath(QStringLiteral("Dropbox/AtualizacaoRemotaQuib/PEDIDOS/"));
    // This leftover must survive the click, which shows that the cloud folder is checked before
    // the work folder is cleared.
    writeFile(QDir(work.path()).filePath(QStringLiteral("sobra.xml")), QByteArray("x"));
    window->SpeedButton1->click();
    ASSERT_EQ(catcher.notices.size(), 3);
    EXPECT_EQ(catcher.notices[2],
              QStringLiteral("Não existe o caminhoa para o DROPBOX!!! - PASTA PEDIDOS\n") + window->pastaPedidos);
    EXPECT_EQ(files(work.path()), QStringList{QStringLiteral("sobra.xml")});
}

TEST_F(CloudReceptionWindowTest, TheCloudFolderIsTheOneTheSettingsNameAtTheMomentOfTheReception)
{
    auto window = open048();
    // With the field empty the window has to take the folder from the settings. They name the
    // parent folder, and the window adds PEDIDOS to it.
    window->pastaPedidos.clear();
    QDir(cloud.path()).mkdir(QStringLiteral("PEDIDOS"));
    writeArchive({501}, kFirst, QDir(cloud.path()).filePath(QStringLiteral("PEDIDOS")));
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Dropbox/Pasta"), cloud.path()); // named with the window open
    settings.sync();
    window->SpeedButton1->click();
    // Removed right after the click, so the setting does not outlast the test; the checks below no
    // longer need it.
    settings.remove(QStringLiteral("Dropbox/Pasta"));
    EXPECT_EQ(senderOrders(501), 1);
    EXPECT_EQ(files(QDir(cloud.path()).filePath(QStringLiteral("PEDIDOS"))), QStringList());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(CloudReceptionWindowTest, ReprocessImportsTheChosenCopyAndCancelStops)
{
    auto window = open048();
    QStringList starts;
    // Stands in for the file dialog: it receives the folder to start in and returns the chosen
    // path, where an empty text means the user cancelled.
    window->AbreArq = [&starts](const QString &start) {
        starts << start;
        return QString();
    };
    writeFile(QDir(work.path()).filePath(QStringLiteral("sobra.xml")), QByteArray("x"));
    window->SpeedButton3->click();
    EXPECT_EQ(starts, QStringList{QDir(work.path()).filePath(QStringLiteral("CopiaRecebidos"))});
    // The leftover is gone although the choice was cancelled, so reprocessing clears the work
    // folder whatever the user chooses.
    EXPECT_EQ(files(work.path()), QStringList());
    EXPECT_EQ(count(target(), QStringLiteral("CAPPED")), 0);

    // The folder of the copies must exist by now, since QFile::copy creates no folders.
    writeArchive({502}, kFirst, starts[0]);
    window->AbreArq = [](const QString &start) { return QDir(start).filePath(kFirst); };
    window->SpeedButton3->click();
    EXPECT_EQ(senderOrders(502), 1);
    // Reprocessing one archive gives the totals without a heading. The cancelled attempt gave no
    // notice, so this is the first in the list.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDOS IMPORTADOS: 1 - NÃO IMPORTADOS: 0 - COM ERRO: 0")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // A file that is no exchange archive is refused with its cause.
    window->AbreArq = [](const QString &start) { return QDir(start).filePath(QStringLiteral("outro.zip")); };
    window->SpeedButton3->click();
    // The list was empty just before, so this one error belongs to the refused file.
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
} // namespace repquib::testing
