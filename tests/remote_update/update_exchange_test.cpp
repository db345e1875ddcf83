/*
 * Runs updates from end to end on real databases: the central office publishes into a folder
 * standing for Dropbox, and a sales person's computer finds the publication at its start and takes
 * it. The fixture owns the central side; each RemoteComputer owns three databases and records the
 * events, messages and questions of its screens. A test publishes, calls start(), which swaps the
 * master data in, and then runs a reception, which imports a sales person's text file, replaces
 * all three databases or takes the master data alone. DatAtu.txt in the folder and DatAtuLoc.txt
 * beside the databases tell whether an update has been taken.
 */
#include "app/proxy_update.h"
#include "app/startup.h"
#include "app/update_stamps.h"
#include "backup/database_swap.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "data/main_window_fields.h"
#include "data/option_flags.h"
#include "data/table_rows.h"
#include "exchange/ftp_account.h"
#include "exchange/orders_from_central.h"
#include "mail/email_account.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_records.h"
#include "exchange/remote_update/update_reception.h"
#include "main_window/client_list.h"
#include "orders/central_order_mark.h"
#include "orders/order_figures_reading.h"
#include "orders/order_numbering.h"
#include "platform/notifications.h"
#include "platform/secret_box.h"
#include "platform/question_dialog.h"
#include "registrations/client_origin.h"
#include "registrations/password_hash.h"
#include "tests/consistency/consistency_check.h"
#include "tests/test_databases.h"
#include "tests/patience.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace repquib;
using repquib::testing::firstValue;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;
using repquib::testing::kPatienceMs;

namespace {

// Two moments a day apart, so a second publication has a stamp of its own. A stamp is the date and
// the time with nothing between them: kFirst is written as 11/03/202409:15:30 and kSecond as
// 12/03/202416:05:02.
const QDateTime kFirst(QDate(2024, 3, 11), QTime(9, 15, 30));
const QDateTime kSecond(QDate(2024, 3, 12), QTime(16, 5, 2));

// A file that cannot be opened gives a text of its own, so it never passes for an empty one. Two
// absent files do compare as equal, which matters where a test compares one file with another.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(ausente)");
}

// Makes the parent folders too, and replaces what the file held. It returns void because
// ASSERT_TRUE needs that; a failed open leaves this helper, while the test that called it goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Subfolders are left out, so a listing of the Dropbox folder shows the databases and the stamp
// but not VEN007 or PEDIDOS. A folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Notices that reach the desktop, in the order of the other events.
class RecordedNotifications : public NotificationCentre {
public:
    // Keeps a reference to the computer's own list, so a notice takes its place among the screen
    // events and the tests can check the order of both. The list must outlive this object.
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
        // One path per line: main, master data, local. The file has to be there before
        // readDatabaseFolders looks for it, and the members it is built from are complete by the
        // time this body runs.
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
    // Goes into the same list as the passing messages, with a mark in front, so a test can tell a
    // notice that waits for the user from one that closes by itself.
    void MostraMensagemAteFechar(const QString &text) override { messages << QStringLiteral("até fechar: ") + text; }
    // Agrees to every question and keeps its text. Questions that a test answers through
    // setQuestionHandler go to that handler instead.
    bool Confirma(const QString &question) override
    {
        questions << question;
        return true;
    }
    void showError(const QString &text) override { messages << QStringLiteral("erro: ") + text; }
    // Counts the login as done, so the start-up goes on to the databases without a window.
    bool showLogin() override { return true; }
    void setClientNames(const ClientListNames &) override {}
    void showClientList() override {}
    void FechaTela() override {}
    // Records the call and then really starts the system, which is how a reception reopens the
    // databases it has replaced. start() calls the Startup object directly and leaves no such
    // event, so an IniciaSistema in the list comes from a reception.
    StartupResult IniciaSistema() override
    {
        events << QStringLiteral("IniciaSistema");
        return startup.IniciaSistema();
    }
    void MostraPainelAtualizacaoGeral() override { events << QStringLiteral("painel geral"); }
    void MostraPainelVendedores() override
    {
        events << QStringLiteral("painel vendedores");
        // Fills the query that pick() searches, as the panel's grid would: a sales person can be
        // picked from what the master data hold at this moment, so after an update at the start
        // they are the central office's.
        dm->QVen.setSql({QStringLiteral("SELECT  Nome, Codigo FROM VENDEDOR"), QStringLiteral(" ORDER BY NOME")});
        dm->QVen.open();
    }
    void MostraClienteAtual(int code) override { events << QStringLiteral("cliente %1").arg(code); }
    void EscondePainelGeral() override { events << QStringLiteral("esconde painel geral"); }

    // The start of the program on this computer, up to its update check.
    ProxyUpdateReport start(const QString &dropbox)
    {
        // The start-up must come first: the update check works on its open databases and on the
        // fields it has filled, GuardaCaminhoTrans among them, where the local stamp is looked
        // for.
        EXPECT_EQ(startup.IniciaSistema(), StartupResult::Ready);
        ProxyUpdate check(*dm, fields, *this, notifications);
        return check.run(readLocalStamp(fields.GuardaCaminhoTrans), dropbox);
    }

    // A new object for each call, on the same databases, fields and screens, so what one reception
    // leaves for the next is what it stored or displayed, not something kept in the object.
    UpdateReception reception() { return UpdateReception(*dm, fields, *this, notifications); }

    // The sales person the user picks in the panel's grid.
    void pick(int code) { ASSERT_TRUE(dm->QVen.locate(QStringLiteral("Codigo"), code)); }

    QVariant value(FbConnection &c, const QString &sql) { return scalar(c, sql); }
    // The names a take-over gives to its files while it works. An empty list after a reception
    // means that it either finished or cleaned up after itself.
    QStringList temporaryFiles() const
    {
        return QDir(dbs.folder()).entryList({QStringLiteral("*.novo"), QStringLiteral("*.anterior"),
                                             QStringLiteral("*.troca"), QStringLiteral("*.copiando")},
                                            QDir::Files);
    }

    // The order of these members is the order they are built in: dm needs dbs, clients needs dm,
    // and startup takes dm, fields and clients. The notifications refer to events, which therefore
    // stands before them.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    MainWindowFields fields;
    ClientList clients{*dm};
    Startup startup{*dm, fields, clients, *this, arqDir()};
    QStringList events;
    QStringList messages;
    QStringList questions;
    RecordedNotifications notifications{events};
};

// The accounts the laptop uses, saved through their windows' stores under its own key.
ContaFtp laptopFtp()
{
    // The password member stays empty here: the password goes to grava as an argument of its own,
    // which seals it under the key.
    return {QStringLiteral("ftp.vendas-sul.com.br"), 2121, QStringLiteral("vendedor7"), {}};
}

EmailAccount laptopMail()
{
    EmailAccount mail;
    mail.email = QStringLiteral("ana.vendas@provedor.com.br");
    mail.nomeRemetente = QStringLiteral("ANA - REPRESENTANTE");
    mail.smtp = QStringLiteral("smtp.provedor.com.br");
    mail.porta = 465;
    mail.servidor = Gmail;
    return mail;
}

// Opens the databases itself, because the tests call it before start(). The FTP account is kept in
// the master data and the e-mail account in the main database, which decides the update that could
// overwrite each: the one at the start brings master data only, the general one brings both.
void giveTheLaptopItsAccounts(RemoteComputer &remote, const SecretBox &key)
{
    remote.dm->DalmorQuibTransFB.open();
    remote.dm->DalmorQuib.open();
    ContasFtp(*remote.dm, key).grava(laptopFtp(), QStringLiteral("SENHA-DO-NOTE"));
    EmailAccounts(*remote.dm, key).save(laptopMail(), QStringLiteral("EMAIL-DO-NOTE"));
}

// The FTP account as the order export window (042) loads it.
void expectTheLaptopsFtp(RemoteComputer &remote, const SecretBox &key, const char *after)
{
    const ContaFtp own = laptopFtp();
    // Loaded with the laptop's key. An account sealed under the central office's key would come
    // back marked as unreadable, so the first check tells a foreign account from one with merely
    // different values.
    const ContaFtp read = ContasFtp(*remote.dm, key).carrega();
    EXPECT_FALSE(read.senhaIlegivel) << after;
    EXPECT_EQ(read.Senha, QStringLiteral("SENHA-DO-NOTE")) << after;
    EXPECT_EQ(read.Servidor, own.Servidor) << after;
    EXPECT_EQ(read.Porta, own.Porta) << after;
    EXPECT_EQ(read.Usuario, own.Usuario) << after;
}

// The e-mail account as the composer loads it.
void expectTheLaptopsMail(RemoteComputer &remote, const SecretBox &key, const char *after)
{
    const EmailAccount own = laptopMail();
    const std::optional<EmailAccount> mail = EmailAccounts(*remote.dm, key).load();
    // An ASSERT, since the lines below read through the optional.
    ASSERT_TRUE(mail.has_value()) << after;
    EXPECT_FALSE(mail->senhaIlegivel) << after;
    EXPECT_EQ(mail->senha, QStringLiteral("EMAIL-DO-NOTE")) << after;
    EXPECT_EQ(mail->email, own.email) << after;
    EXPECT_EQ(mail->nomeRemetente, own.nomeRemetente) << after;
    EXPECT_EQ(mail->smtp, own.smtp) << after;
    EXPECT_EQ(mail->porta, own.porta) << after;
    EXPECT_EQ(mail->servidor, own.servidor) << after;
}

class UpdateExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the user's settings at a temporary folder before anything reads them, so a test
        // neither sees nor changes those of the person running it. TearDown clears them, which
        // keeps a switch set by one test, such as the one that allows sales people without a
        // password, out of the next.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QDir().mkpath(dropbox);
        for (FbConnection *c : {&central->DalmorQuib, &central->DalmorQuibTransFB, &central->DalmorLocalFB})
            c->open();
        SharedQuery &q = central->QServ;
        insertRow(q, schemaTable(QStringLiteral("CLIENTE")),
                  {{"CODIGO", 1}, {"NOME", QStringLiteral("CLIENTE DA CENTRAL")},
                   {"CGC", QStringLiteral("11.222.333/0001-81")}, {"SITUACAO", 0}});
        insertRow(q, schemaTable(QStringLiteral("CAPPED")), {{"PEDIDO", 77}, {"DATAPEDIDO", QDate(2024, 3, 1)}, {"PEDIDOVENDEDOR", 0}});
        SharedQuery master(QStringLiteral("Cadastro"), central->DalmorQuibTransFB);
        // Two sales people, but a password row for the first alone: sales person 8 is the one
        // without a password in the tests below.
        for (const auto &[code, name] : {std::pair{7, "ANA"}, std::pair{8, "BIA"}})
            insertRow(master, schemaTable(QStringLiteral("VENDEDOR")), {{"CODIGO", code}, {"NOME", QString::fromLatin1(name)}});
        insertRow(master, schemaTable(QStringLiteral("VENSEN")),
                  {{"CODVEN", 7}, {"NOME", QStringLiteral("ANA")}, {"SENHA", hashLoginPassword(QStringLiteral("SEGREDO"))}});
        // CODVEN 999 is not a sales person: this row holds the password of the general update.
        // Both passwords here are hashed by hashLoginPassword, the form that is compared in
        // capitals.
        insertRow(master, schemaTable(QStringLiteral("VENSEN")),
                  {{"CODVEN", 999}, {"NOME", QStringLiteral("CENTRAL")},
                   {"SENHA", hashLoginPassword(QStringLiteral("GERAL123"))}});
    }

    void TearDown() override { QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).clear(); }

    // Publishes at a fixed moment, so the stamps can be compared as bytes, and with a copier the
    // test may replace to make a copy fail. No section writers are set, so a sales person's file
    // has the closing 999 record and nothing else; a test that needs clients or orders in it
    // builds its own publisher.
    PublicationReport publish(const QString &vendedor, const QDateTime &moment = kFirst, bool soPro = false,
                              DatabaseCopier copier = plainDatabaseCopier())
    {
        UpdatePublisher publisher(*central, dropbox);
        publisher.setClock([moment] { return moment; });
        publisher.setCopier(std::move(copier));
        return publisher.publish({vendedor, soPro, false, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")});
    }

    // The central office keeps a local stamp beside its own master data, as a sales person's
    // computer does.
    QString centralStamp() const
    {
        return QString::fromLatin1(contentsOf(QFileInfo(centralDbs.path(Database::MasterData)).absolutePath()
                                              + QStringLiteral("/DatAtuLoc.txt")));
    }

    // cloud must be declared before dropbox, which is made from it. The path ends in a slash
    // because the tests append file names to it directly.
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

    // A sales person's publication brings a text file and a copy of the master data. It empties
    // that person's folder of older files and removes the main and local copies that an earlier
    // general publication left, which would otherwise lie beside newer master data. The orders
    // waiting in PEDIDOS and the other recipients' files are not its business and must keep their
    // bytes.
    const PublicationReport report = publish(QStringLiteral("007 - ANA"));
    ASSERT_EQ(report.result, PublicationResult::Published) << report.error.toStdString();
    EXPECT_EQ(report.name.folder, QStringLiteral("VEN007"));

    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("VEN007/VEN007.Txt")), QByteArray("999\r\n"));
    EXPECT_EQ(filesIn(dropbox + QStringLiteral("VEN007")), QStringList{QStringLiteral("VEN007.Txt")});
    EXPECT_EQ(filesIn(dropbox), (QStringList{QStringLiteral("DALMORQUIBTRANS_FB.FDB"), QStringLiteral("DatAtu.txt")}))
        << "the copies of an earlier general publication are gone";
    for (const char *kept : {"PEDIDOS/ArqEnv_1.rar", "GERAL/GERAL.Txt", "VEN008/VEN008.Txt"})
        EXPECT_EQ(contentsOf(dropbox + QString::fromLatin1(kept)), QByteArray("antigo")) << kept;
    // The same bytes go to the shared folder and beside the central office's own database.
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("DatAtu.txt")), QByteArray("11/03/202409:15:30\r\n"));
    EXPECT_EQ(centralStamp(), QStringLiteral("11/03/202409:15:30\r\n"));

    // The copy is a whole database, and the central office goes on working on its own.
    FbConnection copy(QStringLiteral("Copia"));
    // Opened through a connection of its own, since a file of the right name and size could still
    // be no database.
    copy.setDatabase(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"));
    EXPECT_EQ(scalar(copy, QStringLiteral("select count(*) from VENDEDOR")).toInt(), 2);
    copy.close();
    SharedQuery more(QStringLiteral("Mais"), central->DalmorQuibTransFB);
    // A row is added after the publication to show that copying has not left the central office's
    // master data locked or closed.
    EXPECT_NO_THROW(insertRow(more, schemaTable(QStringLiteral("VENDEDOR")), {{"CODIGO", 9}, {"NOME", QStringLiteral("CAIO")}}));
}

TEST_F(UpdateExchangeTest, AnInvalidPeriodOrAMissingFolderStopsBeforeAnythingIsWritten)
{
    // One publisher serves every case, so a refused request must also leave it fit for the next
    // one, down to the request that succeeds.
    UpdatePublisher publisher(*central, dropbox);
    struct Case {
        const char *what;
        PublicationRequest request;
        PublicationResult result;
    };
    // 32/03/2024 has the right shape but is no date, and the end date is a mask with nothing typed
    // in. The start is looked at first: with both empty, the answer is InvalidStartDate.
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
        // Looks for folders as well as files: not even VEN007 may be made before the period is
        // accepted.
        EXPECT_TRUE(QDir(dropbox).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    }
    // Only the products: the period is not looked at.
    EXPECT_EQ(publisher.publish({QStringLiteral("007 - ANA"), true, false, QString(), QString()}).result,
              PublicationResult::Published);
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("VEN007/VEN007.Txt")), QByteArray("999\r\n"));

    // The parent folder exists and SemDropbox does not. The publisher reports this and does not
    // create it, since a folder made here would be filled without any cloud client carrying it on.
    UpdatePublisher nowhere(*central, cloud.filePath(QStringLiteral("SemDropbox/")));
    EXPECT_EQ(nowhere.publish({QStringLiteral("007 - ANA"), true, false, QString(), QString()}).result,
              PublicationResult::FolderNotCreated);
    EXPECT_FALSE(QFileInfo::exists(cloud.filePath(QStringLiteral("SemDropbox"))));
}

TEST_F(UpdateExchangeTest, TheGeneralFileCarriesTheStampAndTheHashedGeneralPassword)
{
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    // A general publication copies all three databases, where a sales person's brings the master
    // data alone.
    EXPECT_EQ(filesIn(dropbox), (QStringList{QStringLiteral("DALMORQUIBLOCAL_FB.FDB"), QStringLiteral("DALMORQUIBTRANS_FB.FDB"),
                                              QStringLiteral("DALMORQUIB_FB.FDB"), QStringLiteral("DatAtu.txt")}));
    const QList<QByteArray> lines = contentsOf(dropbox + QStringLiteral("GERAL/GERAL.Txt")).split('\n');
    // Three parts for two lines: splitting at the line feed leaves an empty part after the last
    // one, and a carriage return at the end of the others.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QByteArray("11/03/202409:15:30\r"));
    const GeneralUpdate general = readGeneralUpdate(dropbox);
    EXPECT_TRUE(general.present);
    // "H1:" is followed by the hash itself, without the mark of exact comparison, because the row
    // was stored by hashLoginPassword and is published as it stands.
    EXPECT_TRUE(general.password.startsWith(QStringLiteral("H1:$argon2id$")));
    EXPECT_FALSE(general.password.contains(QStringLiteral("GERAL123")));

    // Without the row of the general password the file has the stamp alone.
    central->QServ.close();
    SharedQuery drop(QStringLiteral("Apaga"), central->DalmorQuibTransFB, {QStringLiteral("delete from VENSEN where CODVEN = 999")});
    drop.execSql();
    ASSERT_EQ(publish(QString(), kSecond).result, PublicationResult::Published);
    // With no row for 999 there is no second line at all, which a reader can tell from a line that
    // says there is no password.
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("GERAL/GERAL.Txt")), QByteArray("12/03/202416:05:02\r\n"));
}

TEST_F(UpdateExchangeTest, AFailedCopyLeavesTheFolderAndTheStampsAsTheyWere)
{
    // A good publication first, so the folder and both stamps have known contents that the failed
    // one could spoil.
    ASSERT_EQ(publish(QStringLiteral("007 - ANA")).result, PublicationResult::Published);
    const QByteArray masterCopy = contentsOf(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"));

    // Fails for the main database alone and copies the others for real, so the publication has to
    // clean up whatever it had copied, in whichever order it works.
    const DatabaseCopier fullDisk = [](const QString &source, const QString &target, const ChunkCallback &chunk) {
        if (source.endsWith(QStringLiteral("DALMORQUIB_FB.FDB")))
            return CopyResult::failure(target + QStringLiteral(": disco cheio"));
        return plainDatabaseCopier()(source, target, chunk);
    };
    const PublicationReport report = publish(QString(), kSecond, false, fullDisk);
    EXPECT_EQ(report.result, PublicationResult::NotPublished);
    EXPECT_TRUE(report.error.contains(QStringLiteral("disco cheio")));

    // VEN007 and the master data copy belong to the first publication and stay; the main and local
    // copies of the failed one must not appear, under their final names or temporary ones.
    EXPECT_EQ(filesIn(dropbox), (QStringList{QStringLiteral("DALMORQUIBTRANS_FB.FDB"), QStringLiteral("DatAtu.txt")}))
        << "no temporary copy is left and nothing was removed";
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB")), masterCopy);
    EXPECT_EQ(contentsOf(dropbox + QStringLiteral("DatAtu.txt")), QByteArray("11/03/202409:15:30\r\n"));
    EXPECT_EQ(filesIn(dropbox + QStringLiteral("GERAL")), QStringList()) << "no general file was put in place";
    EXPECT_EQ(filesIn(dropbox + QStringLiteral("VEN007")), QStringList{QStringLiteral("VEN007.Txt")});
    // Still kFirst and not kSecond: the stamps may change only once everything else is in place,
    // or the laptops would be offered an update that is not there.
    EXPECT_EQ(centralStamp(), QStringLiteral("11/03/202409:15:30\r\n"));
}

TEST_F(UpdateExchangeTest, ASalesPersonTakesTheUpdateWithTheirOwnPasswordOnly)
{
    ASSERT_EQ(publish(QStringLiteral("007 - ANA")).result, PublicationResult::Published);

    RemoteComputer remote;
    // The start already swaps the master data in, before any password is asked; the count of two
    // shows the central office's sales people, the ones the panel then offers. Their password rows
    // come along, so the entry below is checked against what the central office published.
    const ProxyUpdateReport check = remote.start(dropbox);
    ASSERT_TRUE(check.replaced) << check.error.toStdString();
    EXPECT_EQ(remote.value(remote.dm->DalmorQuibTransFB, QStringLiteral("select count(*) from VENDEDOR")).toInt(), 2);
    // A reception writes this file on success. While it is missing, the next start offers the
    // update again, so its absence is the proof that a refusal took nothing.
    const QString localStamp = remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt");

    remote.pick(7);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("ERRADA")), ReceptionResult::WrongPassword);
    EXPECT_EQ(remote.messages.last(), wrongSalesPersonPasswordMessage());
    EXPECT_FALSE(QFileInfo::exists(localStamp)) << "a wrong password takes nothing";

    // A sales person without a password is not let through, unless the owner allows it.
    remote.pick(8);
    // The empty entry would match an empty password, so sales person 8 has to be refused by a rule
    // of its own, which the setting further down lifts.
    EXPECT_EQ(remote.reception().AtualizaVendedor(QString()), ReceptionResult::WrongPassword);
    EXPECT_FALSE(QFileInfo::exists(localStamp));

    remote.pick(7);
    remote.events.clear();
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("SEGREDO")), ReceptionResult::Done);
    EXPECT_EQ(remote.messages.last(), QStringLiteral("ATUALIZAÇÃO EFETIVADA!!!"));
    // A text file is imported into the databases as they stand, so there is no IniciaSistema among
    // the events, as there is after a general update; the one thing recorded is the client list's
    // current client being shown again.
    EXPECT_EQ(remote.events, QStringList{QStringLiteral("cliente 1")});
    EXPECT_EQ(contentsOf(localStamp), contentsOf(dropbox + QStringLiteral("DatAtu.txt")));
    // Asks the start's own decision rule with the stamps now on disk: both are equal, so there is
    // nothing to do.
    EXPECT_EQ(decideProxyUpdate(readLocalStamp(remote.fields.GuardaCaminhoTrans), readPublishedStamp(dropbox),
                                readGeneralUpdate(dropbox)),
              ProxyUpdateStep::Nothing)
        << "the next start offers nothing until the central office publishes again";

    // The setting that lets a sales person without a password take an update. The same empty entry
    // that was refused above now passes.
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).setValue(QStringLiteral("AtualizacaoRemota/VendedorSemSenha"), true);
    ASSERT_EQ(publish(QStringLiteral("008 - BIA"), kSecond, true).result, PublicationResult::Published);
    remote.pick(8);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QString()), ReceptionResult::Done);
}

// A client new to the laptop whose name the update file cannot carry arrives as the file carries
// it, and the closing notice names it and stays until the user closes it; an update with nothing
// of the kind closes as usual.
TEST_F(UpdateExchangeTest, ANewClientWhoseNameTheFileCannotCarryIsNamedInANoticeThatStays)
{
    // Client 2 belongs to sales person 7, so it goes into that person's file. Its name mixes four
    // characters that Windows-1252 lacks with an accent that it has, and only the first four may
    // be lost.
    insertRow(central->QServ, schemaTable(QStringLiteral("CLIENTE")),
              {{"CODIGO", 2}, {"NOME", QStringLiteral("東京商店 CALÇADOS")}, {"CGC", QStringLiteral("45.678.912/0001-49")},
               {"CODVEN", 7}, {"SITUACAO", 0}});
    // A publisher of its own, because the fixture's publish() sets no section writers and its file
    // would bring no client.
    UpdatePublisher publisher(*central, dropbox);
    publisher.setClock([] { return kFirst; });
    publisher.setSectionWriters(salesPersonFileWriters());
    ASSERT_EQ(publisher.publish({QStringLiteral("007 - ANA"), false, false, QStringLiteral("01/03/2024"),
                                 QStringLiteral("31/03/2024")})
                  .result,
              PublicationResult::Published);

    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    remote.pick(7);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("SEGREDO")), ReceptionResult::Done);
    // The notice gives the client's code, the name as it arrived and the column to correct. The
    // prefix shows that it came through the call that waits for the user.
    EXPECT_EQ(remote.messages.last(),
              QStringLiteral("até fechar: ATUALIZAÇÃO EFETIVADA!!!\nTEXTOS QUE PODEM TER CHEGADO COM \"?\" NO LUGAR DE "
                             "CARACTERES QUE O ARQUIVO DE ATUALIZAÇÃO NÃO LEVA (CONFIRA E CORRIJA NA CENTRAL):\n"
                             "CLIENTE 2 - ???? CALÇADOS: NOME"));
    EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 2")).toString(),
              QStringLiteral("???? CALÇADOS"));

    // Published again: the laptop holds that name now, and nothing more is said.
    ASSERT_EQ(publisher.publish({QStringLiteral("007 - ANA"), false, false, QStringLiteral("01/03/2024"),
                                 QStringLiteral("31/03/2024")})
                  .result,
              PublicationResult::Published);
    // The question marks are still in the file, but the laptop already holds the same text, so the
    // update changes nothing in that name and the ordinary message is displayed.
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("SEGREDO")), ReceptionResult::Done);
    EXPECT_EQ(remote.messages.last(), QStringLiteral("ATUALIZAÇÃO EFETIVADA!!!"));
}

TEST_F(UpdateExchangeTest, AMissingUpdateFileImportsNothingAndKeepsTheStamp)
{
    ASSERT_EQ(publish(QStringLiteral("007 - ANA")).result, PublicationResult::Published);
    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    // Removed after the start, so that the check and the panel work as usual and the reception is
    // the first to miss the file. It must fail by naming the file, and leave no stamp, so that the
    // update is offered again.
    QFile::remove(dropbox + QStringLiteral("VEN007/VEN007.Txt"));
    remote.pick(7);
    EXPECT_EQ(remote.reception().AtualizaVendedor(QStringLiteral("SEGREDO")), ReceptionResult::Failed);
    EXPECT_TRUE(remote.messages.last().contains(QStringLiteral("VEN007.Txt")));
    EXPECT_FALSE(QFileInfo::exists(remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt")));
}

// The switches of PARRAMETRO stay this computer's own: a proxy computer goes on taking the
// updates at its start and is still refused the publication.
TEST_F(UpdateExchangeTest, TheGeneralUpdateReplacesAllThreeDatabasesAndLeavesTheSharedFileForTheOthers)
{
    // The two boxes are set one way here and the other way on the laptop, so switches carried over
    // by the copied database would be noticed. The ASSERT_NE below makes sure that the two texts
    // do differ; if they were equal, the comparison at the end would prove nothing.
    ComputerFlags centralFlags = readComputerFlags(*central);
    centralFlags.setBox(ComputerFlags::Preposto, false);
    centralFlags.setBox(ComputerFlags::Touch, false);
    writeComputerFlags(*central, centralFlags);
    // Registered at the central office: its own client there.
    markClientsMadeHere(central->DalmorQuib, {1});
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);

    RemoteComputer remote;
    ComputerFlags own = readComputerFlags(*remote.dm);
    own.setBox(ComputerFlags::Preposto, true);
    own.setBox(ComputerFlags::Touch, true);
    writeComputerFlags(*remote.dm, own);
    ASSERT_NE(own.text(), centralFlags.text());
    const ProxyUpdateReport check = remote.start(dropbox);
    EXPECT_EQ(check.step, ProxyUpdateStep::General);
    ASSERT_TRUE(check.replaced) << check.error.toStdString();
    const QString localStamp = remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt");
    FbConnection &main = remote.dm->DalmorQuib;
    const QString centralClients = QStringLiteral("select count(*) from CLIENTE where NOME = 'CLIENTE DA CENTRAL'");

    // The password is checked before any file is touched: the central office's client has not
    // arrived, and no stamp is written.
    EXPECT_EQ(remote.reception().AtualizaGeral(QStringLiteral("ERRADA")), ReceptionResult::WrongPassword);
    EXPECT_EQ(remote.messages.last(), wrongGeneralPasswordMessage());
    EXPECT_EQ(remote.value(main, centralClients).toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(localStamp));

    // The password kept in capitals before passwords compared exactly opens however it was typed.
    remote.events.clear();
    EXPECT_EQ(remote.reception().AtualizaGeral(QStringLiteral("geral123")), ReceptionResult::Done);
    // The order counts: the notice is given and the panel hidden before the system starts again on
    // the new files.
    EXPECT_EQ(remote.events, (QStringList{QStringLiteral("aviso: OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX"),
                                          QStringLiteral("esconde painel geral"), QStringLiteral("IniciaSistema")}));
    // The start-up opened the new files: the client list is the central office's.
    ASSERT_TRUE(remote.dm->QCli.isActive());
    EXPECT_EQ(remote.dm->QCli.recordCount(), 1);
    EXPECT_EQ(remote.dm->QCli.asString(QStringLiteral("Nome")), QStringLiteral("CLIENTE DA CENTRAL"));
    EXPECT_EQ(remote.value(main, centralClients).toInt(), 1);
    EXPECT_EQ(remote.value(main, QStringLiteral("select list(PEDIDO) from PEDCEN")).toString(), QStringLiteral("77"))
        << "every order of the central office's database is its own";
    EXPECT_EQ(remote.value(main, QStringLiteral("select list(PEDIDO) from PEDCENCHE where CHEGADA is not null")).toString(),
              QStringLiteral("77"))
        << "come now: a sales person's file made before cannot withdraw it";
    // The central office's database came with client 1 marked as made there. Copied as it is, that
    // mark would claim the client for the laptop, so the take-over has to clear it.
    EXPECT_EQ(remote.value(main, QStringLiteral("select count(*) from CLILOC")).toInt(), 0)
        << "and every client: none is this computer's own";
    EXPECT_EQ(readComputerFlags(*remote.dm).text(), own.text());
    // The fields in memory have to follow the database: Par and SouPreposto are what the running
    // program goes by until its next start.
    EXPECT_EQ(remote.fields.Par, own.text());
    EXPECT_EQ(remote.fields.SouPreposto, 1);
    EXPECT_EQ(remote.temporaryFiles(), QStringList()) << "the old files go once the new set opens";

    // A sales person's computer must not delete from the shared folder, and so the local stamp
    // alone keeps the update from being offered to it twice.
    EXPECT_TRUE(QFileInfo::exists(dropbox + QStringLiteral("GERAL/GERAL.Txt"))) << "the other computers still find it";
    EXPECT_EQ(contentsOf(localStamp), contentsOf(dropbox + QStringLiteral("DatAtu.txt")));
    EXPECT_EQ(decideProxyUpdate(readLocalStamp(remote.fields.GuardaCaminhoTrans), readPublishedStamp(dropbox),
                                readGeneralUpdate(dropbox)),
              ProxyUpdateStep::Nothing);
}

// The general update replaces the whole main database: orders taken here and not sent yet would
// go with it, and so would an order sent to the central office that its database does not hold
// yet (the package not received there). Each kind is named in a question of its own, the sent
// ones once the central office's database is copied beside this one's; a No to either keeps
// everything as it is, with what to do. An order sent that the central office's database holds
// (its copy, by the sender's number and sales person) asks nothing.
TEST_F(UpdateExchangeTest, TheGeneralUpdateNamesTheOrdersItWouldLoseAndNoChangesNothing)
{
    // The central office has received the laptop's order 603 as its 78.
    insertRow(central->QServ, schemaTable(QStringLiteral("CAPPED")),
              {{"PEDIDO", 78}, {"DATAPEDIDO", QDate(2024, 3, 22)}, {"PEDIDOVENDEDOR", 603}, {"CODIGOVENDEDOR", 7},
               {"CODIGOCLIENTE", 1}, {"VALORPEDIDO", 0.0}});
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    // Spelled out whole, because the user decides by this text: how many orders, which ones, whose
    // and for how much. The order value 1234.5 has to appear as 1.234,50.
    const QString unsentQuestion = QStringLiteral("ESTE COMPUTADOR TEM 1 PEDIDO(S) AINDA NÃO ENVIADO(S) PARA A CENTRAL, QUE A "
                                                  "ATUALIZAÇÃO GERAL APAGA:\nPEDIDO 601 - CLIENTE 4 LOJA DA ESQUINA - R$ "
                                                  "1.234,50\nDESEJA ATUALIZAR MESMO ASSIM? RESPONDENDO NÃO, NADA É ALTERADO.");
    const QString sentQuestion = QStringLiteral("ESTE COMPUTADOR TEM 1 PEDIDO(S) ENVIADO(S) PARA A CENTRAL QUE A CENTRAL "
                                                "AINDA NÃO RECEBEU, QUE A ATUALIZAÇÃO GERAL APAGA:\nPEDIDO 602 - CLIENTE 4 "
                                                "LOJA DA ESQUINA - R$ 10,00\nDESEJA ATUALIZAR MESMO ASSIM? RESPONDENDO NÃO, "
                                                "NADA É ALTERADO.");
    // The two questions come in a fixed order, so the answers are given by position. A No to the
    // first means that the second is never asked, and each refusal closes with a message of its
    // own.
    const struct {
        const char *what;
        QList<Answer> answers; // to the questions, in turn
        QStringList asked;
        ReceptionResult result;
        QString message; // the last one shown, when declined
    } cases[] = {
        {"No to the unsent order", {Answer::No}, {unsentQuestion}, ReceptionResult::Declined, generalUpdateDeclinedMessage()},
        {"No to the order sent and not received", {Answer::Yes, Answer::No}, {unsentQuestion, sentQuestion},
         ReceptionResult::Declined, generalUpdateAwaitsSentMessage()},
        {"Yes to both", {Answer::Yes, Answer::Yes}, {unsentQuestion, sentQuestion}, ReceptionResult::Done, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new computer for each case, since a Yes replaces its databases; the publication is
        // shared by all three.
        RemoteComputer remote;
        ASSERT_TRUE(remote.start(dropbox).replaced);
        SharedQuery &q = remote.dm->QServ;
        insertRow(q, schemaTable(QStringLiteral("CLIENTE")),
                  {{"CODIGO", 4}, {"NOME", QStringLiteral("LOJA DA ESQUINA")}, {"SITUACAO", 0}});
        // 601 not sent yet; 602 and 603 sent, 603 received at the central office.
        for (const auto &[pedido, bordero, value] : {std::tuple{601, 0, 1234.5}, std::tuple{602, 2, 10.0}, std::tuple{603, 2, 20.0}})
            insertRow(q, schemaTable(QStringLiteral("CAPPED")),
                      {{"PEDIDO", pedido}, {"CODIGOCLIENTE", 4}, {"DATAPEDIDO", QDate(2024, 3, 20)}, {"VALORPEDIDO", value},
                       {"BORDERO", bordero}, {"PEDIDOVENDEDOR", 0}, {"CODIGOVENDEDOR", 7}});
        // These orders have a value but no item rows, which the check of the databases has to be
        // told to accept for each of them.
        for (const int pedido : {601, 602, 603})
            repquib::testing::allowOrderTypedByItsTotal(remote.dbs.folder(), pedido);
        const QString localStamp = remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt");
        // The inner select is ordered because list() joins the rows as they come, and the result
        // is compared as text.
        const QString orders = QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by PEDIDO)");
        QStringList asked;
        // The question is added before the answer is looked up, so the first one reads answer 0. A
        // question beyond the listed answers gets a No, which changes the result and shows in the
        // list.
        setQuestionHandler([&asked, &c](const QString &text, bool) {
            asked << text;
            return c.answers.value(asked.size() - 1, Answer::No);
        });
        const ReceptionResult result = remote.reception().AtualizaGeral(QStringLiteral("GERAL123"));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(result, c.result);
        if (result == ReceptionResult::Declined) {
            EXPECT_EQ(remote.messages.last(), c.message);
            EXPECT_EQ(remote.value(remote.dm->DalmorQuib, orders).toString(), QStringLiteral("601,602,603"));
            EXPECT_FALSE(QFileInfo::exists(localStamp));
            // Asking the second question needs the central office's database copied beside this
            // one, and a No must remove that copy.
            EXPECT_EQ(remote.temporaryFiles(), QStringList()) << "no copy left beside the databases";
        } else {
            // 603 is gone under its own number but lives on as the central office's 78, which is
            // why no question named it.
            EXPECT_EQ(remote.value(remote.dm->DalmorQuib, orders).toString(), QStringLiteral("77,78"))
                << "the central office's database came";
        }
    }
    // The handler holds references to variables of the loop above, so it must not stay installed
    // after them.
    setQuestionHandler({});
}

TEST_F(UpdateExchangeTest, AsAProxyOnlyTheMasterDataIsTakenAndTheSalesPeopleAreOffered)
{
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    // As a proxy the computer takes the master data of a general publication and keeps its own
    // orders and clients, so there is no password and no question about orders to be lost.
    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    remote.events.clear();

    EXPECT_EQ(remote.reception().AtualizaComoPreposto(), ReceptionResult::Done);
    // The first three events are those of the general update; the panel of sales people comes
    // after the restart, since it lists the people who have just arrived.
    EXPECT_EQ(remote.events, (QStringList{QStringLiteral("aviso: OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX"),
                                          QStringLiteral("esconde painel geral"), QStringLiteral("IniciaSistema"),
                                          QStringLiteral("painel vendedores")}));
    EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 0)
        << "the main database stays this computer's";
    EXPECT_EQ(contentsOf(remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt")),
              contentsOf(dropbox + QStringLiteral("DatAtu.txt")));
}

// The master data the update brings carry the central office's reserved order numbers, below the
// laptop's: the laptop's numbers 1 to 3 went out (sent, then replaced by the central office's
// copies under other numbers), and neither the update at the start nor the general update lets
// its numbering give one of them again.
TEST_F(UpdateExchangeTest, TheLaptopNeverNumbersAnOrderAgainWithANumberItAlreadyUsed)
{
    // The central office has reserved number 1 alone. A numbering that went by the rows this
    // brings would give 2 next, a number the laptop has already used.
    Statement(central->DalmorQuibTransFB, QStringLiteral("insert into CONTPED values (?)")).exec({1});
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    RemoteComputer remote;
    for (int expected : {1, 2, 3})
        ASSERT_EQ(OrderNumbering(*remote.dm).reserve(), expected);

    ASSERT_TRUE(remote.start(dropbox).replaced);
    // The three numbers reserved above were in the master data that the start replaced, so the
    // highest has to be carried over into the new file: 3 was used, so 4 comes.
    EXPECT_EQ(OrderNumbering(*remote.dm).reserve(), 4) << "the update at the start";
    ASSERT_EQ(remote.reception().AtualizaGeral(QStringLiteral("GERAL123")), ReceptionResult::Done)
        << remote.messages.join('\n').toStdString();
    // The general update replaces the master data again, and the 4 reserved a moment ago must
    // count as well.
    EXPECT_EQ(OrderNumbering(*remote.dm).reserve(), 5) << "the general update";
    EXPECT_EQ(remote.value(remote.dm->DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED where PEDIDO = 1"))
                  .toInt(),
              1)
        << "the central office's own reservations come along";
}

// Each computer seals the passwords of its accounts under its own key: the central office's,
// which the copies of its databases bring, cannot be opened on the laptop. The laptop keeps the
// FTP account it uses through the update at its start, and its e-mail account too through the
// general update, which brings the main database.
TEST_F(UpdateExchangeTest, EveryUpdateLeavesTheLaptopTheAccountsItCanUse)
{
    QTemporaryDir centralKeys;
    // A key file in a folder of its own makes this a different computer's key; the laptop's box,
    // made without a path, uses the default one.
    const SecretBox centralKey(centralKeys.filePath(QStringLiteral("secret.key")));
    const ContaFtp centralFtp{QStringLiteral("ftp.distribuidoraquib.com.br"), 21, QStringLiteral("central"), {}};
    ContasFtp(*central, centralKey).grava(centralFtp, QStringLiteral("SENHA-CENTRAL"));
    EmailAccount centralMail;
    centralMail.email = QStringLiteral("pedidos@distribuidoraquib.com.br");
    centralMail.smtp = QStringLiteral("smtp.distribuidoraquib.com.br");
    centralMail.porta = 587;
    EmailAccounts(*central, centralKey).save(centralMail, QStringLiteral("EMAIL-CENTRAL"));
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);

    RemoteComputer remote;
    const SecretBox laptopKey; // this computer's own, as the program uses it
    // Before the start, because the accounts have to be in the databases that the update is about
    // to replace.
    giveTheLaptopItsAccounts(remote, laptopKey);

    const ProxyUpdateReport check = remote.start(dropbox);
    ASSERT_TRUE(check.replaced) << check.error.toStdString();
    // Checked after each of the two updates: the start replaces the master data with the FTP
    // account, the general update does so again and brings the main database with the e-mail
    // account.
    expectTheLaptopsFtp(remote, laptopKey, "the update at the start");
    ASSERT_EQ(remote.reception().AtualizaGeral(QStringLiteral("GERAL123")), ReceptionResult::Done);
    expectTheLaptopsFtp(remote, laptopKey, "the general update");
    expectTheLaptopsMail(remote, laptopKey, "the general update");
    EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE where NOME = 'CLIENTE DA CENTRAL'")).toInt(), 1)
        << "the rest of the data is the central office's";

    // A password sealed under the laptop's own key comes as published.
    Statement(central->DalmorQuibTransFB, QStringLiteral("update CONREM set Senha = ? where Codigo = 1"))
        .exec({laptopKey.seal(QStringLiteral("ANTIGA"))});
    // The other side of the rule: the published account is now sealed under the laptop's key, so
    // it can be used there. It replaces the laptop's own, with the central office's user and
    // server and not a mixture of the two.
    ASSERT_EQ(publish(QString(), kSecond).result, PublicationResult::Published);
    ASSERT_EQ(remote.reception().AtualizaComoPreposto(), ReceptionResult::Done);
    const ContaFtp received = ContasFtp(*remote.dm, laptopKey).carrega();
    EXPECT_EQ(received.Senha, QStringLiteral("ANTIGA"));
    EXPECT_EQ(received.Usuario, centralFtp.Usuario);
    EXPECT_EQ(received.Servidor, centralFtp.Servidor);
}

// A central office whose databases bring no account under this computer's key, one without a
// password, or one whose password an older version there left in clear, leaves the laptop its
// own: its FTP account through the update at its start, its
// e-mail account too through the general update. The question before the update counts it.
TEST_F(UpdateExchangeTest, TheLaptopKeepsItsAccountsWhenTheCentralOfficeBringsNoneItCanUse)
{
    const struct {
        const char *what;
        QStringList central; // on the central office's databases: master data, then main
        // The number the question must give for the central office. It counts rows, so an account
        // with an empty or missing password is still 1; only the deleted one is 0.
        int centralRows;
    } cases[] = {
        {"no account at all", {QStringLiteral("delete from CONREM"), QStringLiteral("delete from CONFEMAIL")}, 0},
        {"accounts with an empty password",
         {QStringLiteral("update CONREM set Senha = ''"), QStringLiteral("update CONFEMAIL set SENHA = ''")}, 1},
        {"accounts without a password",
         {QStringLiteral("update CONREM set Senha = null"), QStringLiteral("update CONFEMAIL set SENHA = null")}, 1},
        {"accounts with a password in clear",
         {QStringLiteral("update CONREM set Senha = 'SENHA-CENTRAL'"), QStringLiteral("update CONFEMAIL set SENHA = 'EMAIL-CENTRAL'")},
         1},
    };
    QTemporaryDir centralKeys;
    const SecretBox centralKey(centralKeys.filePath(QStringLiteral("secret.key")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Saved again in each round, which puts back the account that the previous case deleted or
        // stripped of its password before this case spoils it in its own way.
        ContasFtp(*central, centralKey).grava({QStringLiteral("ftp.distribuidoraquib.com.br"), 21, QStringLiteral("central"), {}},
                                              QStringLiteral("SENHA-CENTRAL"));
        EmailAccount centralMail;
        centralMail.email = QStringLiteral("pedidos@distribuidoraquib.com.br");
        EmailAccounts(*central, centralKey).save(centralMail, QStringLiteral("EMAIL-CENTRAL"));
        Statement(central->DalmorQuibTransFB, c.central.at(0)).exec();
        Statement(central->DalmorQuib, c.central.at(1)).exec();
        ASSERT_EQ(publish(QString()).result, PublicationResult::Published);

        RemoteComputer remote;
        const SecretBox laptopKey;
        giveTheLaptopItsAccounts(remote, laptopKey);
        const ProxyUpdateReport check = remote.start(dropbox);
        ASSERT_TRUE(check.replaced) << check.error.toStdString();
        // The start asks once, before replacing the master data, with a line for each kind of
        // record. The FTP line has to give both counts and say that this computer's account is
        // kept.
        ASSERT_EQ(remote.questions.size(), 1);
        EXPECT_TRUE(remote.questions.front().contains(
            QStringLiteral("\n- CONTA DE FTP: 1 NESTE COMPUTADOR, %1 NA CENTRAL, MANTIDA A DESTE COMPUTADOR\n").arg(c.centralRows)))
            << remote.questions.front().toStdString();
        // Searched for by its beginning, since the start may leave other messages in the list; the
        // ASSERT below keeps a missing one from being read.
        const auto notice = std::find_if(remote.messages.begin(), remote.messages.end(), [](const QString &m) {
            return m.startsWith(QStringLiteral("CADASTROS SUBSTITUÍDOS PELOS DA CENTRAL:"));
        });
        ASSERT_NE(notice, remote.messages.end());
        // One before and one now in all four cases, even where the central office sent none.
        EXPECT_TRUE(notice->contains(QStringLiteral("\n- CONTA DE FTP: 1 ANTES, 1 AGORA"))) << notice->toStdString();
        expectTheLaptopsFtp(remote, laptopKey, "the update at the start");

        ASSERT_EQ(remote.reception().AtualizaGeral(QStringLiteral("GERAL123")), ReceptionResult::Done);
        expectTheLaptopsFtp(remote, laptopKey, "the general update");
        expectTheLaptopsMail(remote, laptopKey, "the general update");
        // A single row in each table: the laptop's account takes the place of the one that came
        // and is not added beside it.
        EXPECT_EQ(remote.value(remote.dm->DalmorQuibTransFB, QStringLiteral("select count(*) from CONREM")).toInt(), 1);
        EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select count(*) from CONFEMAIL")).toInt(), 1);
    }
}

// This computer's accounts and switches, and the mark of the central office's orders, go into
// the new files before they replace the old: a general update cut short by a crash between its
// renames is finished at the next start, with the central office's data and orders and the
// laptop's own accounts and switches (still a proxy's).
TEST_F(UpdateExchangeTest, AGeneralUpdateCutShortByACrashComesBackWithTheLaptopsAccountsAndSwitches)
{
    QTemporaryDir centralKeys;
    const SecretBox centralKey(centralKeys.filePath(QStringLiteral("secret.key")));
    ContasFtp(*central, centralKey).grava({QStringLiteral("ftp.distribuidoraquib.com.br"), 21, QStringLiteral("central"), {}},
                                          QStringLiteral("SENHA-CENTRAL"));
    ComputerFlags centralFlags = readComputerFlags(*central);
    centralFlags.setBox(ComputerFlags::Preposto, false);
    writeComputerFlags(*central, centralFlags);
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);

    const struct {
        const char *where;
        // Each database takes two renames, the old file aside and the new one in, in the order
        // master data, main, local. Stopping before the 3rd leaves the master data replaced and
        // nothing else; stopping before the 6th leaves five done, with the old local file aside
        // and its new one not yet in.
        int stopAt; // the rename the crash comes before
    } crashes[] = {
        {"the master data in, the main database not yet moved aside", 3},
        {"every file in but the local database", 6},
    };
    for (const auto &crash : crashes) {
        SCOPED_TRACE(crash.where);
        RemoteComputer remote;
        const SecretBox laptopKey;
        giveTheLaptopItsAccounts(remote, laptopKey);
        ComputerFlags own = readComputerFlags(*remote.dm);
        own.setBox(ComputerFlags::Preposto, true);
        own.setBox(ComputerFlags::Touch, true);
        writeComputerFlags(*remote.dm, own);
        ASSERT_TRUE(remote.start(dropbox).replaced);

        UpdateReception reception = remote.reception();
        int renames = 0;
        // Counts before it compares: with stopAt 3 the first two calls answer true, and the third
        // answers false, so that rename does not happen. The count checked afterwards shows that
        // the reception asked for no further rename once it was stopped.
        reception.setSwapStepHook([&renames, &crash](const QString &, const QString &) { return ++renames < crash.stopAt; });
        EXPECT_EQ(reception.AtualizaGeral(QStringLiteral("GERAL123")), ReceptionResult::Failed);
        ASSERT_EQ(renames, crash.stopAt);
        // The program dies there, and its connections with it.
        for (FbConnection *c : {&remote.dm->DalmorQuib, &remote.dm->DalmorQuibTransFB, &remote.dm->DalmorLocalFB})
            c->close();

        // The next start finds a mixed set of files and has to go forward to the new set, not
        // back: the client of the central office is there and no temporary file is left. This
        // works only if the accounts and switches were written into the new files before the first
        // rename, because nothing after the renames had a chance to run.
        ASSERT_EQ(remote.startup.IniciaSistema(), StartupResult::Ready);
        EXPECT_EQ(remote.value(remote.dm->DalmorQuib,
                               QStringLiteral("select count(*) from CLIENTE where NOME = 'CLIENTE DA CENTRAL'")).toInt(),
                  1)
            << "the central office's data came";
        EXPECT_EQ(remote.temporaryFiles(), QStringList());
        expectTheLaptopsFtp(remote, laptopKey, "the next start");
        expectTheLaptopsMail(remote, laptopKey, "the next start");
        EXPECT_EQ(remote.fields.Par, own.text());
        // Without its own switches the laptop would come back with the central office's, where
        // this box is off, and would stop taking updates.
        EXPECT_EQ(remote.fields.SouPreposto, 1) << "it goes on taking the updates as a proxy's computer";
        EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select list(PEDIDO) from PEDCEN")).toString(),
                  QStringLiteral("77"))
            << "the central office's orders came as its own, never to be sent back as this computer's";
    }
}

TEST_F(UpdateExchangeTest, AGeneralUpdateWhoseCopyDoesNotOpenKeepsTheOldFilesAndTheStamp)
{
    ASSERT_EQ(publish(QString()).result, PublicationResult::Published);
    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    // The cloud client delivered the main copy cut short.
    QFile main(dropbox + QStringLiteral("DALMORQUIB_FB.FDB"));
    // Only the main database's copy is cut, in the middle, and the other two are whole. Replacing
    // those two alone would leave databases that do not belong together, so the update is refused
    // for all three.
    ASSERT_TRUE(main.resize(main.size() / 2 + 100));

    EXPECT_EQ(remote.reception().AtualizaGeral(QStringLiteral("GERAL123")), ReceptionResult::Failed);
    // Called with an empty reason, the function gives the fixed beginning of the message, which is
    // compared while the cause after it is left open.
    EXPECT_TRUE(remote.messages.last().startsWith(dropboxTakeOverFailedMessage(QString())));
    EXPECT_FALSE(QFileInfo::exists(remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt")));
    EXPECT_EQ(remote.temporaryFiles(), QStringList());
    // Zero clients is the laptop's own database still in use; the central office's would have
    // brought one.
    EXPECT_EQ(remote.value(remote.dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 0);
}

// A file spoilt one way, written apart from the program (DAMAGE empty: the whole file).
void writeIndependentFile(const QString &path, const QString &damage = {})
{
    // Runs a Python script, whose path the build gives in the macro, to write the file. The reader
    // is so tested against bytes that do not come from UpdateFileWriter, where one mistake in both
    // could cancel out. The script's error output is displayed when it fails; the ASSERTs leave
    // this helper, not the test.
    QProcess writer;
    QStringList arguments{QStringLiteral(REPQUIB_UPDATE_FILE_WRITER), path};
    if (!damage.isEmpty())
        arguments << damage;
    writer.start(QStringLiteral("/usr/bin/python3"), arguments);
    ASSERT_TRUE(writer.waitForFinished(kPatienceMs));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
}

// Each table the import writes, as the sorted digests of its rows.
QMap<QString, QStringList> rowChecksums(TDMTab &dm)
{
    // One table's rows become a sorted list of digests, so two states of the database compare with
    // a single EXPECT_EQ whatever the order the rows come in. A changed, added or missing row
    // alters the list of its table.
    QMap<QString, QStringList> sums;
    for (const char *table : {"CLIENTE", "CAPPED", "IMPPED", "PERMUL", "PERMULFIN", "PEDCEN"}) {
        QStringList rows;
        Statement select(dm.DalmorQuib, QStringLiteral("select * from %1").arg(QString::fromLatin1(table)));
        select.exec();
        while (select.next()) {
            QByteArray row;
            // Each value is followed by a separator, a letter for null or not, and an end mark.
            // Without the letter a null and an empty text would look the same, and without the
            // marks "ab" and "c" would give the digest of "a" and "bc".
            for (int column = 0; column < static_cast<int>(schemaTable(QString::fromLatin1(table)).columns.size()); ++column)
                row += select.value(column).toString().toUtf8() + '\x1F' + (select.isNull(column) ? "N" : "V") + '\x1E';
            rows << QString::fromLatin1(QCryptographicHash::hash(row, QCryptographicHash::Sha256).toHex());
        }
        rows.sort();
        sums.insert(QString::fromLatin1(table), rows);
    }
    return sums;
}

TEST_F(UpdateExchangeTest, ADamagedFileIsRefusedWholeNamingItsLineAndNothingChanges)
{
    // Makes sales person 8's folder and the stamps; the file in it is then overwritten by each
    // case, while the publication itself stays the same.
    ASSERT_EQ(publish(QStringLiteral("008 - BIA")).result, PublicationResult::Published);
    RemoteComputer remote;
    ASSERT_TRUE(remote.start(dropbox).replaced);
    // Sales person 8 has no password, which spares a hash check per file.
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).setValue(QStringLiteral("AtualizacaoRemota/VendedorSemSenha"), true);
    // The sales person's computer holds the period's orders: 501 as the central office sent it
    // before, with its item and discounts, and 601 of its own, not sent yet.
    SharedQuery &q = remote.dm->QServ;
    insertRow(q, schemaTable(QStringLiteral("CLIENTE")), {{"CODIGO", 1}, {"NOME", QStringLiteral("ANTIGO")}, {"SITUACAO", 0}});
    insertRow(q, schemaTable(QStringLiteral("CAPPED")),
              {{"PEDIDO", 501}, {"DATAPEDIDO", QDate(2024, 3, 5)}, {"VALORPEDIDO", 100.0}, {"BORDERO", 2}, {"PEDIDOVENDEDOR", 0}});
    insertRow(q, schemaTable(QStringLiteral("IMPPED")),
              {{"PEDIDO", 501}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 11}, {"COR", "Preto"}, {"SEQ", 1},
               {"PRODUTO", "SAND-101"}, {"QTDTOTAL", 12}});
    insertRow(q, schemaTable(QStringLiteral("PERMUL")),
              {{"PEDIDO", 501}, {"ITEM", 1}, {"PRODUTO", "SAND-101"}, {"COR", "Preto"}, {"SEQ", 1}, {"PERCENTUAL", 8.0}});
    insertRow(q, schemaTable(QStringLiteral("PERMULFIN")), {{"PEDIDO", 501}, {"SEQ", 1}, {"PERCENTUAL", 3.0}});
    insertRow(q, schemaTable(QStringLiteral("CAPPED")),
              {{"PEDIDO", 601}, {"DATAPEDIDO", QDate(2024, 3, 20)}, {"VALORPEDIDO", 50.0}, {"BORDERO", 0}, {"PEDIDOVENDEDOR", 0}});
    // Marks 501 as the central office's, which leaves 601 as the one order here that the laptop
    // would lose.
    markOrdersFromCentral(remote.dm->DalmorQuib, {501});
    const QMap<QString, QStringList> before = rowChecksums(*remote.dm);
    const QString localStamp = remote.fields.GuardaCaminhoTrans + QStringLiteral("DatAtuLoc.txt");
    const QString file = dropbox + QStringLiteral("VEN008/VEN008.Txt");
    QStringList questions;
    // Agrees to everything, so a damaged file that got as far as a question would go on to be
    // imported; the empty list checked in the loop shows that none did.
    setQuestionHandler([&questions](const QString &text, bool) {
        questions << text;
        return Answer::Yes;
    });

    struct Case {
        const char *damage;
        const char *where; // what the refusal names
    };
    const Case cases[] = {
        {"cut", "VEN008.Txt, linha 13 (registro 007): o registro tem"},
        {"no-end", "VEN008.Txt, linha 22 (registro 007): o arquivo termina sem o registro final 999"},
        {"utf8", "VEN008.Txt, linha 1 (registro 001): o texto está em UTF-8"},
        {"utf8-bom", "VEN008.Txt, linha 1: o arquivo está em UTF-8"},
        {"field-too-many", "VEN008.Txt, linha 13 (registro 007): o registro tem 37 campo(s); devem ser 36"},
        {"field-too-few", "VEN008.Txt, linha 8 (registro 006): o registro tem 55 campo(s); devem ser 56"},
        {"decimal-point", "VEN008.Txt, linha 8 (registro 006), campo 13 (VALORPEDIDO): \"1736.79\" não é"},
        {"order-number", "VEN008.Txt, linha 8 (registro 006), campo 1 (PEDIDO): \"5O1\" não é um número inteiro"},
        {"empty-amount", "VEN008.Txt, linha 13 (registro 007), campo 10 (PRECOUNITARIO): \"\" não é"},
        {"runs-out-of-order", "VEN008.Txt, linha 3 (registro LCO): linha de texto fora do seu lugar"},
        {"remark-astray", "VEN008.Txt, linha 2 (registro OBS): linha de observação fora do seu lugar"},
        {"discount-without-item", "VEN008.Txt, linha 9 (registro 088): desconto de item que não segue um item"},
        {"discount-of-another-colour", "VEN008.Txt, linha 14 (registro 088), campo 4 (COR): o desconto é da cor Azul"},
        {"item-of-another-order", "VEN008.Txt, linha 13 (registro 007), campo 1 (PEDIDO): item do pedido 502"},
        {"negative-pieces",
         "VEN008.Txt, linha 13 (registro 007), campo 9 (QTDTOTAL): o item do pedido 501 tem quantidade negativa"},
        {"order-outside-period", "VEN008.Txt, linha 8 (registro 006), campo 8 (DATAPEDIDO): o pedido 501 é de 05/04/2024"},
        {"unknown-code", "VEN008.Txt, linha 8 (registro 005): código de registro desconhecido"},
        {"order-twice", "VEN008.Txt, linha 23 (registro 006), campo 1 (PEDIDO): o pedido 502 já veio na linha 21"},
        {"text-too-long", "VEN008.Txt, linha 1 (registro 001), campo 11 (UF): O campo UF aceita no máximo 2"},
        {"undefined-byte", "VEN008.Txt, linha 6 (registro 001): o byte 0x81 não é um caractere do Windows-1252"},
        {"after-end", "VEN008.Txt, linha 24 (registro 001): há linhas depois do registro final 999"},
        {"period-twice", "VEN008.Txt, linha 8 (registro 006): o período dos pedidos já veio antes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        writeIndependentFile(file, QString::fromLatin1(c.damage));
        remote.pick(8);
        EXPECT_EQ(remote.reception().AtualizaVendedor(QString()), ReceptionResult::Failed);
        EXPECT_TRUE(remote.messages.last().contains(QString::fromUtf8(c.where))) << remote.messages.last().toStdString();
        // Much of the damage lies far down the file, after good clients and even a good order. The
        // tables still have to match the state from before the loop, so the good records in front
        // must not be left stored.
        EXPECT_EQ(rowChecksums(*remote.dm), before);
        EXPECT_FALSE(QFileInfo::exists(localStamp)) << "the update is offered again";
        EXPECT_TRUE(questions.isEmpty()) << "nothing is asked of a file that is refused";
    }

    // The whole file imports row for row, the discounts sent after each item of a product and
    // colour stored once.
    writeIndependentFile(file);
    remote.pick(8);
    ASSERT_EQ(remote.reception().AtualizaVendedor(QString()), ReceptionResult::Done)
        << remote.messages.last().toStdString();
    EXPECT_EQ(remote.messages.last(), QStringLiteral("ATUALIZAÇÃO EFETIVADA!!!"));
    // One question, about 601: it falls in the period that the file replaces, was made here and
    // has not been sent, so the import would delete it. 501 is the central office's and is
    // replaced without asking.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral(": 601\n"))) << questions[0].toStdString();
    EXPECT_EQ(contentsOf(localStamp), contentsOf(dropbox + QStringLiteral("DatAtu.txt")));
    FbConnection &main = remote.dm->DalmorQuib;
    // The rows of a select, each as its values joined by "|" (a null as nothing).
    const auto rows = [&main](const QString &sql, int columns) {
        Statement select(main, sql);
        select.exec();
        QStringList out;
        while (select.next()) {
            QStringList row;
            for (int column = 0; column < columns; ++column)
                row << select.value(column).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    };
    // The memo lines sent as separate records come back each closed by CR LF, the last one too.
    // Client 1, held here as ANTIGO, has the published name, and client 2 is new.
    EXPECT_EQ(rows(QStringLiteral("select CODIGO, NOME, CGC, UF, CODVEN, REFERENCIACOMERCIAL, REFERENCIAREPRESENTANTE, "
                                  "OBSERVACAO from CLIENTE order by CODIGO"), 8),
              (QStringList{QStringLiteral("1|CLIENTE UM LTDA|12.345.678/0001-95|SP|7|Loja Azul - ótima\r\n|"
                                          "Conhece desde 2010\r\nPaga em dia\r\n|Entregar só de manhã\r\n"),
                           QStringLiteral("2|JOSÉ CALÇADOS|11.222.333/0001-81|SP|7|||")}));
    EXPECT_EQ(rows(QStringLiteral("select PEDIDO, PEDIDOREP, DATAPEDIDO, COLECAO, PERCOMVEN, "
                                  "DATAPROGRAMACAO, OBSERVACAO from CAPPED order by PEDIDO"), 7),
              (QStringList{QStringLiteral("501|39|2024-03-05|VERÃO|2.5||Primeira linha\r\nSegunda ção\r\n"),
                           QStringLiteral("502|0|2024-03-31|VERÃO|2.5||")}))
        << "601 went, as the user agreed; no programming date came as \".\", and none is stored";
    // Each order stored as this computer shows it from its items, by its switches (manufacturer 7
    // has all off, as at the central office), and that is what is left to deliver: 501's three
    // lines of 12 pieces at 52,50 less 3 %, their cascades and 10 % IPI print 582,74, 582,74 and
    // 660,35; without the IPI of 189 that is 1636,83, less its cascade of 4 % (65,47) and 1,5 %
    // (23,57): 1547,79 and 1736,79 with the IPI, 342,21 off the gross of 1890. 502's one line
    // prints 674,10 with its IPI of 63, 18,90 off the gross of 630.
    const struct {
        int pedido;
        double value, discount, ipi;
    } expected[] = {{501, 1736.79, 342.21, 189}, {502, 674.10, 18.90, 63}};
    for (const auto &[pedido, value, discount, ipi] : expected) {
        SCOPED_TRACE(pedido);
        // The stored figures are compared twice: with what the program works out from the stored
        // items, and with amounts worked out by hand. The first alone would pass if both sides had
        // the same mistake, the second alone would not show a header that disagrees with its
        // items.
        const OrderFigures shown = readOrderFigures(main, pedido, ManufacturerFlags());
        const auto stored = [&](const char *column) {
            return firstValue(main, QStringLiteral("select %1 from CAPPED where PEDIDO = ?").arg(QLatin1String(column)), {pedido})
                .toDouble();
        };
        EXPECT_NEAR(stored("VALORPEDIDO"), shown.total, 0.00005);
        EXPECT_NEAR(stored("TOTDES"), shown.discount, 0.00005);
        // Nothing has been delivered yet, so the balance equals the whole value.
        EXPECT_NEAR(stored("SALDOPEDIDO"), shown.total, 0.00005);
        EXPECT_NEAR(stored("VALORPEDIDO"), value, 0.00005);
        EXPECT_NEAR(stored("TOTDES"), discount, 0.00005);
        EXPECT_NEAR(stored("TOTIPI"), ipi, 0.00005);
    }
    EXPECT_EQ(rows(QStringLiteral("select PEDIDO, ITEM, PRODUTO, COR, QTDTOTAL, cast(PRECOUNITARIO as varchar(30)), T1, T4 from IMPPED "
                                  "order by PEDIDO, ITEM"), 8),
              (QStringList{QStringLiteral("501|1|SAND-101|Preto|12|48.5617|3|3"), QStringLiteral("501|2|SAND-101|Preto|12|48.5617|3|3"),
                           QStringLiteral("501|3|SAND-102|.|12|55.0292|3|3"), QStringLiteral("502|1|SAND-101|Azul|12|56.1750|3|3")}));
    // All four items: the "." sent for a size with no value must be stored as null and not as
    // zero.
    EXPECT_EQ(firstValue(main, QStringLiteral("select count(*) from IMPPED where T5 is null and T15 is null")), QVariant(4));
    // The earlier discount of 8 % on 501 is gone, replaced by those of the file. The line with no
    // colour has "." in IMPPED and "*" in PERMUL.
    EXPECT_EQ(rows(QStringLiteral("select PEDIDO, ITEM, PRODUTO, COR, SEQ, PERCENTUAL from PERMUL order by ITEM, SEQ"), 6),
              (QStringList{QStringLiteral("501|1|SAND-101|Preto|1|10"), QStringLiteral("501|2|SAND-101|Preto|1|5.5"),
                           QStringLiteral("501|3|SAND-102|*|1|2.25")}));
    // The same for the discounts on the whole order: the old 3 % gives way to 4 % and 1,5 %, in
    // that sequence.
    EXPECT_EQ(rows(QStringLiteral("select PEDIDO, SEQ, PERCENTUAL from PERMULFIN order by SEQ"), 3),
              (QStringList{QStringLiteral("501|1|4"), QStringLiteral("501|2|1.5")}));
    // 502, which the laptop did not have before, is marked as the central office's along with 501.
    EXPECT_EQ(rows(QStringLiteral("select PEDIDO from PEDCEN order by PEDIDO"), 1), (QStringList{QStringLiteral("501"), QStringLiteral("502")}));
    // The handler refers to the local list of questions, so it is removed before that list goes.
    setQuestionHandler({});
}

} // namespace
