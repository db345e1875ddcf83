#include "app/proxy_update.h"
#include "app/startup.h"
#include "app/update_stamps.h"
#include "backup/database_swap.h"
#include "data/db_error.h"
#include "data/main_window_fields.h"
#include "data/table_rows.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_reception.h"
#include "main_window/client_list.h"
#include "platform/notifications.h"
#include "registrations/password_hash.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

const QDateTime kFirst(QDate(2024, 3, 11), QTime(9, 15, 30));
const QDateTime kSecond(QDate(2024, 3, 12), QTime(16, 5, 2));

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(ausente)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Notices that reach the desktop, in the order of the other events.
class RecordedNotifications : public NotificationCentre {
public:
    explicit RecordedNotifications(QStringList &events) : NotificationCentre({}), m_events(events) {}

protected:
    bool presentOnDesktop(const Notification &n) override
    {
        m_events << QStringLiteral("aviso: ") + n.text;
        return true;
    }

private:
    QStringList &m_events;
};

// A sales person's computer: its databases named by ArqDir.txt, its start-up, and the main
// window's part in the update check and the reception.
class RemoteComputer : public StartupUi, public ProxyUpdateHost, public UpdateReceptionHost {
public:
    RemoteComputer()
    {
        writeFile(arqDir(), (QStringList{dbs.path(Database::Main), dbs.path(Database::MasterData),
                                         dbs.path(Database::Local)}
                                 .join(QLatin1Char('\n'))
                             + QLatin1Char('\n'))
                                .toUtf8());
        startup.readDatabaseFolders();
    }

    QString arqDir() const { return dbs.root() + QStringLiteral("/ArqDir.txt"); }

    // StartupUi, ProxyUpdateHost, UpdateReceptionHost
    void MostraMensagem(const QString &text) override { messages << text; }
    void showError(const QString &text) override { messages << QStringLiteral("erro: ") + text; }
    bool showLogin() override { return true; }
    void setClientNames(const ClientNames &) override {}
    void showClientList() override {}
    void FechaTela() override {}
    StartupResult IniciaSistema() override
    {
        events << QStringLiteral("IniciaSistema");
        return startup.IniciaSistema();
    }
    void MostraPainelAtualizacaoGeral() override { events << QStringLiteral("painel geral"); }
    void MostraPainelVendedores() override
    {
        events << QStringLiteral("painel vendedores");
        dm->QVen.setSql({QStringLiteral("SELECT  Nome, Codigo FROM VENDEDOR"), QStringLiteral(" ORDER BY NOME")});
        dm->QVen.open();
    }
    void MostraClienteAtual(int code) override { events << QStringLiteral("cliente %1").arg(code); }
    void EscondePainelGeral() override { events << QStringLiteral("esconde painel geral"); }

    // The start of the program on this computer, up to its update check.
    ProxyUpdateReport start(const QString &dropbox)
    {
        EXPECT_EQ(startup.IniciaSistema(), StartupResult::Ready);
        ProxyUpdate check(*dm, fields, *this, notifications);
        return check.run(readLocalStamp(fields.GuardaCaminhoTrans), dropbox);
    }

    UpdateReception reception() { return UpdateReception(*dm, fields, *this, notifications); }

    // The sales person the user picks in the panel's grid.
    void pick(int code) { ASSERT_TRUE(dm->QVen.locate(QStringLiteral("Codigo"), code)); }

    QVariant value(FbConnection &c, const QString &sql) { return scalar(c, sql); }
    QStringList temporaryFiles() const
    {
        return QDir(dbs.folder()).entryList({QStringLiteral("*.novo"), QStringLiteral("*.anterior"),
                                             QStringLiteral("*.troca"), QStringLiteral("*.copiando")},
                                            QDir::Files);
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    MainWindowFields fields;
    ClientList clients{*dm};
    Startup startup{*dm, fields, clients, *this, arqDir()};
    QStringList events;
    QStringList messages;
    RecordedNotifications notifications{events};
};

class UpdateExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QDir().mkpath(dropbox);
        for (FbConnection *c : {&central->DalmorQuib, &central->DalmorQuibTransFB, &central->DalmorLocalFB})
            c->open();
        SharedQuery &q = central->QServ;
        insertRow(q, schemaTable(QStringLiteral("CLIENTE")),
                  {{"CODIGO", 1}, {"NOME", QStringLiteral("CLIENTE DA CENTRAL")},
                   {"CGC", QStringLiteral("11.222.333/0001-81")}, {"SITUACAO", 0}});
        SharedQuery master(QStringLiteral("Cadastro"), central->DalmorQuibTransFB);
        for (const auto &[code, name] : {std::pair{7, "ANA"}, std::pair{8, "BIA"}})
            insertRow(master, schemaTable(QStringLiteral("VENDEDOR")), {{"CODIGO", code}, {"NOME", QString::fromLatin1(name)}});
        insertRow(master, schemaTable(QStringLiteral("VENSEN")),
                  {{"CODVEN", 7}, {"NOME", QStringLiteral("ANA")}, {"SENHA", hashLoginPassword(QStringLiteral("SEGREDO"))}});
        insertRow(master, schemaTable(QStringLiteral("VENSEN")),
                  {{"CODVEN", 999}, {"NOME", QStringLiteral("CENTRAL")},
                   {"SENHA", hashLoginPassword(QStringLiteral("GERAL123"))}});
    }

    void TearDown() override { QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).clear(); }

    PublicationReport publish(const QString &vendedor, const QDateTime &moment = kFirst, bool soPro = false,
                              DatabaseCopier copier = plainDatabaseCopier())
    {
        UpdatePublisher publisher(*central, dropbox);
        publisher.setClock([moment] { return moment; });
        publisher.setCopier(std::move(copier));
        return publisher.publish({vendedor, soPro, false, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")});
    }

    QString centralStamp() const
    {
        return QString::fromLatin1(contentsOf(QFileInfo(centralDbs.path(Database::MasterData)).absolutePath()
                                              + QStringLiteral("/DatAtuLoc.txt")));
    }

    QTemporaryDir settingsDir;
    QTemporaryDir cloud;
    const QString dropbox = cloud.filePath(QStringLiteral("Dropbox/AtualizacaoRemotaQuib/"));
    TestDatabases centralDbs;
    std::unique_ptr<TDMTab> central = centralDbs.dataModule();
};

TEST_F(UpdateExchangeTest, APublicationForASalesPersonWritesItsFileTheMasterDataCopyAndTheStamps)
{
    // Left by earlier publications: a general one, an older file of this sales person, orders.
    for (const char *old : {"DALMORQUIB_FB.FDB", "DALMORQUIBLOCAL_FB.FDB", "VEN007/VEN007.Txt", "VEN007/velho.txt",
                            "PEDIDOS/ArqEnv_1.rar", "GERAL/GERAL.Txt", "VEN008/VEN008.Txt"})
        writeFile(dropbox + QString::fromLatin1(old), "antigo");

    const PublicationReport report = publish(QStringLiteral("007 - ANA"));
    ASSERT_EQ(report.result, PublicationResult::Published) << report.error.toStdString();
    EXPECT_EQ(report.name.folder, QStringLiteral("VEN007"));

    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("VEN007/VEN007.Txt")), QByteArray("999\r\n"));
    EXPECT_EQ(filesIn(dropbox + QStringLiteral("VEN007")), QStringList{QStringLiteral("VEN007.Txt")});
    EXPECT_EQ(filesIn(dropbox), (QStringList{QStringLiteral("DALMORQUIBTRANS_FB.FDB"), QStringLiteral("DatAtu.txt")}))
        << "the copies of an earlier general publication are gone";
    for (const char *kept : {"PEDIDOS/ArqEnv_1.rar", "GERAL/GERAL.Txt", "VEN008/VEN008.Txt"})
        EXPECT_EQ(contentsOf(dropbox + QString::fromLatin1(kept)), QByteArray("antigo")) << kept;
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("DatAtu.txt")), QByteArray("11/03/202409:15:30\r\n"));
    EXPECT_EQ(centralStamp(), QStringLiteral("11/03/202409:15:30\r\n"));

    // The copy is a whole database, and the central office goes on working on its own.
    FbConnection copy(QStringLiteral("Copia"));
    copy.setDatabase(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"));
    EXPECT_EQ(scalar(copy, QStringLiteral("select count(*) from VENDEDOR")).toInt(), 2);
    copy.close();
    SharedQuery more(QStringLiteral("Mais"), central->DalmorQuibTransFB);
    EXPECT_NO_THROW(insertRow(more, schemaTable(QStringLiteral("VENDEDOR")), {{"CODIGO", 9}, {"NOME", QStringLiteral("CAIO")}}));
}

TEST_F(UpdateExchangeTest, AnInvalidPeriodOrAMissingFolderStopsBeforeAnythingIsWritten)
{
    UpdatePublisher publisher(*central, dropbox);
    struct Case {
        const char *what;
        PublicationRequest request;
        PublicationResult result;
    };
    const Case cases[] = {
        {"start date", {QStringLiteral("007 - ANA"), false, false, QStringLiteral("32/03/2024"), QStringLiteral("31/03/2024")},
         PublicationResult::InvalidStartDate},
        {"end date", {QStringLiteral("007 - ANA"), false, false, QStringLiteral("01/03/2024"), QStringLiteral("__/__/____")},
         PublicationResult::InvalidEndDate},
        {"an empty combo asks for the period too", {QString(), false, false, QString(), QString()},
         PublicationResult::InvalidStartDate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(publisher.publish(c.request).result, c.result);
        EXPECT_TRUE(QDir(dropbox).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    }
    // Only the products: the period is not looked at.
    EXPECT_EQ(publisher.publish({QStringLiteral("007 - ANA"), true, false, QString(), QString()}).result,
              PublicationResult::Published);
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("VEN007/VEN007.Txt")), QByteArray("999\r\n"));

    UpdatePublisher nowhere(*central, cloud.filePath(QStringLiteral("SemDropbox/")));
    EXPECT_EQ(nowhere.publish({QStringLiteral("007 - ANA"), true, false, QString(), QString()}).result,
              PublicationResult::FolderNotCreated);
    EXPECT_FALSE(QFileInfo::exists(cloud.filePath(QStringLiteral("SemDropbox"))));
}

TEST_F(UpdateExchangeTest, TheGeneralFileCarriesTheStampAndTheHashedGeneralPassword)
{
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    EXPECT_EQ(filesIn(dropbox), (QStringList{QStringLiteral("DALMORQUIBLOCAL_FB.FDB"), QStringLiteral("DALMORQUIBTRANS_FB.FDB"),
                                              QStringLiteral("DALMORQUIB_FB.FDB"), QStringLiteral("DatAtu.txt")}));
    const QList<QByteArray> lines = contentsOf(dropbox + QStringLiteral("GERAL/GERAL.Txt")).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QByteArray("11/03/202409:15:30\r"));
    const GeneralUpdate general = readGeneralUpdate(dropbox);
    EXPECT_TRUE(general.present);
    EXPECT_TRUE(general.password.startsWith(QStringLiteral("H1:$argon2id$")));
    EXPECT_FALSE(general.password.contains(QStringLiteral("GERAL123")));

    // Without the row of the general password the file has the stamp alone.
    central->QServ.close();
    SharedQuery drop(QStringLiteral("Apaga"), central->DalmorQuibTransFB, {QStringLiteral("delete from VENSEN where CODVEN = 999")});
    drop.execSql();
    ASSERT_EQ(publish(QString(), kSecond).result, PublicationResult::Published);
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("GERAL/GERAL.Txt")), QByteArray("12/03/202416:05:02\r\n"));
}

TEST_F(UpdateExchangeTest, AFailedCopyLeavesTheFolderAndTheStampsAsTheyWere)
{
    ASSERT_EQ(publish(QStringLiteral("007 - ANA")).result, PublicationResult::Published);
    const QByteArray masterCopy = contentsOf(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"));

    const DatabaseCopier fullDisk = [](const QString &source, const QString &target, const ChunkCallback &chunk) {
        if (source.endsWith(QStringLiteral("DALMORQUIB_FB.FDB")))
            return CopyResult::failure(target + QStringLiteral(": disco cheio"));
        return plainDatabaseCopier()(source, target, chunk);
    };
    const PublicationReport report = publish(QString(), kSecond, false, fullDisk);
    EXPECT_EQ(report.result, PublicationResult::NotPublished);
    EXPECT_TRUE(report.error.contains(QStringLiteral("disco cheio")));

    EXPECT_EQ(filesIn(dropbox), (QStringList{QStringLiteral("DALMORQUIBTRANS_FB.FDB"), QStringLiteral("DatAtu.txt")}))
        << "no temporary copy is left and nothing was removed";
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB")), masterCopy);
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("DatAtu.txt")), QByteArray("11/03/202409:15:30\r\n"));
    EXPECT_EQ(filesIn(dropbox + QStringLiteral("GERAL")), QStringList()) << "no general file was put in place";
    EXPECT_EQ(filesIn(dropbox + QStringLiteral("VEN007")), QStringList{QStringLiteral("VEN007.Txt")});
    EXPECT_EQ(centralStamp(), QStringLiteral("11/03/202409:15:30\r\n"));
}

TEST_F(UpdateExchangeTest, ASalesPersonTakesTheUpdateWithTheirOwnPasswordOnly)
{
    ASSERT_EQ(publish(QStringLiteral("007 - ANA")).result, PublicationResult::Published);

    RemoteComputer remote;
    const ProxyUpdateReport check = remote.start(dropbox);
    ASSERT_TRUE(check.replaced) << check.error.toStdString();
    EXPECT_EQ(remote.value(remote.dm->DalmorQuibTransFB, QStringLiteral("select count(*) from VENDEDOR")).toInt(), 2);
    const QString localStamp = remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt");

    remote.pick(7);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("ERRADA")), ReceptionResult::WrongPassword);
    EXPECT_EQ(remote.messages.last(), wrongSalesPersonPasswordMessage());
    EXPECT_FALSE(QFileInfo::exists(localStamp)) << "a wrong password takes nothing";

    // A sales person without a password is not let through, unless the owner allows it.
    remote.pick(8);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QString()), ReceptionResult::WrongPassword);
    EXPECT_FALSE(QFileInfo::exists(localStamp));

    remote.pick(7);
    remote.events.clear();
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("SEGREDO")), ReceptionResult::Done);
    EXPECT_EQ(remote.messages.last(), QStringLiteral("ATUALIZAÇÃO EFETIVADA!!!"));
    EXPECT_EQ(remote.events, QStringList{QStringLiteral("cliente 1")});
    EXPECT_EQ(contentsOf(localStamp), contentsOf(dropbox + QStringLiteral("DatAtu.txt")));
    EXPECT_EQ(decideProxyUpdate(readLocalStamp(remote.fields.GuardaCaminhoTrans), readPublishedStamp(dropbox),
                                readGeneralUpdate(dropbox)),
              ProxyUpdateStep::Nothing)
        << "the next start offers nothing until the central office publishes again";

    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).setValue(QStringLiteral("AtualizacaoRemota/VendedorSemSenha"), true);
    ASSERT_EQ(publish(QStringLiteral("008 - BIA"), kSecond, true).result, PublicationResult::Published);
    remote.pick(8);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QString()), ReceptionResult::Done);
}

TEST_F(UpdateExchangeTest, AMissingUpdateFileImportsNothingAndKeepsTheStamp)
{
    ASSERT_EQ(publish(QStringLiteral("007 - ANA")).result, PublicationResult::Published);
    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    QFile::remove(dropbox + QStringLiteral("VEN007/VEN007.Txt"));
    remote.pick(7);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("SEGREDO")), ReceptionResult::Failed);
    EXPECT_TRUE(remote.messages.last().contains(QStringLiteral("VEN007.Txt")));
    EXPECT_FALSE(QFileInfo::exists(remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt")));
}

TEST_F(UpdateExchangeTest, TheGeneralUpdateReplacesAllThreeDatabasesAndLeavesTheSharedFileForTheOthers)
{
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);

    RemoteComputer remote;
    const ProxyUpdateReport check = remote.start(dropbox);
    EXPECT_EQ(check.step, ProxyUpdateStep::General);
    ASSERT_TRUE(check.replaced) << check.error.toStdString();
    const QString localStamp = remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt");
    FbConnection &main = remote.dm->DalmorQuib;
    const QString centralClients = QStringLiteral("select count(*) from CLIENTE where NOME = 'CLIENTE DA CENTRAL'");

    EXPECT_EQ(remote.reception().AtualizaGeral(QStringLiteral("ERRADA")), ReceptionResult::WrongPassword);
    EXPECT_EQ(remote.messages.last(), wrongGeneralPasswordMessage());
    EXPECT_EQ(remote.value(main, centralClients).toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(localStamp));

    remote.events.clear();
    EXPECT_EQ(remote.reception().AtualizaGeral(QStringLiteral("geral123")), ReceptionResult::Done);
    EXPECT_EQ(remote.events, (QStringList{QStringLiteral("aviso: OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX"),
                                          QStringLiteral("esconde painel geral"), QStringLiteral("IniciaSistema")}));
    // The start-up opened the new files: the client list is the central office's.
    ASSERT_TRUE(remote.dm->QCli.isActive());
    EXPECT_EQ(remote.dm->QCli.recordCount(), 1);
    EXPECT_EQ(remote.dm->QCli.asString(QStringLiteral("Nome")), QStringLiteral("CLIENTE DA CENTRAL"));
    EXPECT_EQ(remote.value(main, centralClients).toInt(), 1);
    EXPECT_EQ(remote.temporaryFiles(), QStringList()) << "the old files go once the new set opens";

    EXPECT_TRUE(QFileInfo::exists(dropbox + QStringLiteral("GERAL/GERAL.Txt"))) << "the other computers still find it";
    EXPECT_EQ(contentsOf(localStamp), contentsOf(dropbox + QStringLiteral("DatAtu.txt")));
    EXPECT_EQ(decideProxyUpdate(readLocalStamp(remote.fields.GuardaCaminhoTrans), readPublishedStamp(dropbox),
                                readGeneralUpdate(dropbox)),
              ProxyUpdateStep::Nothing);
}

TEST_F(UpdateExchangeTest, AsAProxyOnlyTheMasterDataIsTakenAndTheSalesPeopleAreOffered)
{
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    remote.events.clear();

    EXPECT_EQ(remote.reception().AtualizaComoPreposto(), ReceptionResult::Done);
    EXPECT_EQ(remote.events, (QStringList{QStringLiteral("aviso: OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX"),
                                          QStringLiteral("esconde painel geral"), QStringLiteral("IniciaSistema"),
                                          QStringLiteral("painel vendedores")}));
    EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 0)
        << "the main database stays this computer's";
    EXPECT_EQ(contentsOf(remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt")),
              contentsOf(dropbox + QStringLiteral("DatAtu.txt")));
}

TEST_F(UpdateExchangeTest, AGeneralUpdateWhoseCopyDoesNotOpenKeepsTheOldFilesAndTheStamp)
{
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    // The cloud client delivered the main copy cut short.
    QFile main(dropbox + QStringLiteral("DALMORQUIB_FB.FDB"));
    ASSERT_TRUE(main.resize(main.size() / 2 + 100));

    EXPECT_EQ(remote.reception().AtualizaGeral(QStringLiteral("GERAL123")), ReceptionResult::Failed);
    EXPECT_TRUE(remote.messages.last().startsWith(dropboxTakeOverFailedMessage(QString())));
    EXPECT_FALSE(QFileInfo::exists(remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt")));
    EXPECT_EQ(remote.temporaryFiles(), QStringList());
    EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 0);
}

// Stores each "001" line as a client and refuses a code that is not a number, as a record
// importer may: the import then keeps nothing of the file.
class ClientCodes : public UpdateRecordImporter {
public:
    bool importRecord(UpdateFileCursor &cursor, UpdateImportContext &context) override
    {
        const std::optional<int> code = readUpdateInteger(UpdateRecordLine(cursor.current()).field(1));
        if (!code)
            throw DbError(QStringLiteral("código inválido"));
        insertRow(context.dm.QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{"CODIGO", *code}, {"NOME", QStringLiteral("IMPORTADO")}, {"SITUACAO", 0}});
        cursor.next();
        return true;
    }
};

TEST_F(UpdateExchangeTest, TheImportOfAFileIsOneTransaction)
{
    const QString path = cloud.filePath(QStringLiteral("VEN007.Txt"));
    const UpdateImporters importers{{"001", std::make_shared<ClientCodes>()}};
    FbConnection &main = central->DalmorQuib;
    const QString count = QStringLiteral("select count(*) from CLIENTE");

    writeFile(path, "001\xA6" "2\r\n001\xA6" "3\r\nLOB\xA6x\r\n999\r\n");
    UpdateImportResult result = ImportaAtualizacaoRemota(*central, path, importers);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.records, 2);
    EXPECT_EQ(result.skipped, 2) << "codes without an importer, the end record among them, are skipped";
    EXPECT_EQ(scalar(main, count).toInt(), 3);

    writeFile(path, "001\xA6" "4\r\n001\xA6" "5\r\n001\xA6X\r\n999\r\n");
    result = ImportaAtualizacaoRemota(*central, path, importers);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("linha 3"))) << result.error.toStdString();
    EXPECT_EQ(scalar(main, count).toInt(), 3) << "nothing of the refused file stays";
}

} // namespace
