/*
 * Runs the update check against two sets of temporary databases, one for this computer and one for
 * the central office, and compares what it reports, what the user sees and which rows end up in
 * the local database. A test publishes a stamp file, and where needed a general file or a damaged
 * database, into a Dropbox folder below the live root, then calls check with the local stamp. The
 * host and the notification centre write to one shared list, so a single comparison covers their
 * order. The last two tests use no fixture and cover the message window fallback and the folder
 * path.
 */
#include "data/main_window_fields.h"
#include "app/proxy_update.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"
#include "orders/order_numbering.h"
#include "platform/dropbox_folder.h"
#include "platform/notifications.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

// Records the order of what the check does on the main window and the desktop.
class Recorder : public ProxyUpdateHost {
public:
    explicit Recorder(TDMTab &dm) : m_dm(dm) {}

    void MostraPainelAtualizacaoGeral() override { events << QStringLiteral("painel geral"); }
    void MostraPainelVendedores() override { events << QStringLiteral("painel vendedores"); }
    // Opens the master data on the fixture's own data module, so a test that reads after the
    // restart uses the same connection.
    StartupResult IniciaSistema() override
    {
        events << QStringLiteral("IniciaSistema");
        m_dm.DalmorQuibTransFB.open();
        return StartupResult::Ready;
    }
    void MostraMensagem(const QString &text) override { events << QStringLiteral("mensagem: ") + text; }
    // Keeps the wording apart from the events: the list shows when the question came, while
    // questions holds its text. The reply is whatever the test set beforehand.
    bool Confirma(const QString &question) override
    {
        events << QStringLiteral("pergunta");
        questions << question;
        return answer;
    }

    // Also written to by DesktopNotifications, through a reference.
    QStringList events;
    QStringList questions;
    bool answer = true;

private:
    TDMTab &m_dm;
};

// Returns true, as a desktop that showed the notice would. The base is built with an empty message
// function, so this class has no second way to show the text.
class DesktopNotifications : public NotificationCentre {
public:
    explicit DesktopNotifications(QStringList &events) : NotificationCentre({}), m_events(events) {}

protected:
    bool presentOnDesktop(const Notification &n) override
    {
        m_events << QStringLiteral("aviso: %1 / %2 / %3").arg(n.name, n.title, n.text);
        return true;
    }

private:
    QStringList &m_events;
};

// The order of the members matters: dm comes from live, host refers to *dm, and notifications
// refers to host.events. Members are built in the order of declaration and destroyed in reverse,
// so each one finds what it refers to alive.
class ProxyUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm->DalmorQuibTransFB.open();
        fields.GuardaCaminhoTrans = live.folder() + QLatin1Char('/');
        dropbox = live.root() + QStringLiteral("/Dropbox/AtualizacaoRemotaQuib/");
        QDir().mkpath(dropbox);

        // The central office's master data hold one sales person.
        {
            // The block ends the query and the connection before the file is copied below, so that
            // the copy is taken from a database nobody here has open.
            FbConnection central(QStringLiteral("Central"));
            central.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
            central.setDatabase(published.path(Database::MasterData));
            SharedQuery insert(QStringLiteral("Insert"), central);
            insertRow(insert, schemaTable(QStringLiteral("VENDEDOR")),
                      {{QStringLiteral("CODIGO"), 3}, {QStringLiteral("NOME"), QStringLiteral("PUBLICADO")}});
        }
        // QFile::copy does not overwrite, so this also fails if the folder already holds the file.
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QFile::copy(published.path(Database::MasterData), dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB")));
    }

    // The stamp is a date directly followed by a time, as in 11/03/2024 and 07:00:00. Without the
    // second argument Geral.txt is neither written nor removed.
    void publish(const QByteArray &stamp, const QByteArray &general = {})
    {
        write(dropbox + QStringLiteral("DatAtu.txt"), stamp + "\r\n");
        if (!general.isEmpty())
            write(dropbox + QStringLiteral("GERAL/Geral.txt"), general);
    }

    // Creates the folder on the way, GERAL for instance. The file is closed when the function
    // returns, so the check can read the bytes. The ASSERT_ leaves this function but does not stop
    // the test that called it.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Builds a new ProxyUpdate for each call, so two calls in one test act like two starts of the
    // program; what carries over is in the databases, fields and host.
    ProxyUpdateReport check(const char *localStamp)
    {
        ProxyUpdate update(*dm, fields, host, notifications);
        return update.run(UpdateStamp::fromLine(QString::fromLatin1(localStamp)), dropbox);
    }

    // Tells which master data are in place: the fresh local database has 0 sales people, the
    // central one has 1. It opens the connection first, so it does not depend on the state the
    // check left.
    int publishedSalesPeople()
    {
        dm->DalmorQuibTransFB.open();
        return scalar(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from VENDEDOR")).toInt();
    }

    TestDatabases live;
    TestDatabases published;
    std::unique_ptr<TDMTab> dm = live.dataModule();
    MainWindowFields fields;
    QString dropbox;
    Recorder host{*dm};
    DesktopNotifications notifications{host.events};
    // Put together in the pattern of presentOnDesktop: name, title, text. The comparison is exact,
    // including the two spaces before DROPBOX.
    const QString announced = QStringLiteral("aviso: Windows10Notification / SISTEMA QUIB / OS DADOS DO SEU SISTEMA "
                                             "FORAM ATUALIZADOS PELO  DROPBOX");
    // A fresh database here, the central office's with its one sales person; each with its company.
    const QString replacedNotice = QStringLiteral("mensagem: CADASTROS SUBSTITUÍDOS PELOS DA CENTRAL:\n"
                                                  "- VENDEDORES: 0 ANTES, 1 AGORA\n- DADOS DA EMPRESA: 1 ANTES, 1 AGORA");
};

// The 11th against a local stamp of the 10th is a later day, although 07:00 is earlier than 08:00:
// the date decides before the time.
TEST_F(ProxyUpdateTest, APublicationOfALaterDayIsTakenOverAndAnnouncedBeforeTheRestart)
{
    publish("11/03/202407:00:00");
    const ProxyUpdateReport report = check("10/03/202408:00:00");

    EXPECT_EQ(report.step, ProxyUpdateStep::NewDay);
    EXPECT_TRUE(report.replaced);
    EXPECT_TRUE(report.endsActivation);
    EXPECT_EQ(fields.CaminhoDropBox, dropbox);
    EXPECT_EQ(fields.AtuVen, 0);
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("pergunta"), replacedNotice, announced,
                                         QStringLiteral("IniciaSistema"), QStringLiteral("painel vendedores")}));
    EXPECT_EQ(publishedSalesPeople(), 1);
    EXPECT_EQ(QDir(live.folder()).entryList(QDir::Files).size(), 3); // no temporary copy left
}

// Both stamps are of the 10th and differ by 09:30 against 08:00. Compared with a new day, the
// notice and IniciaSistema change places and AtuVen becomes 1.
TEST_F(ProxyUpdateTest, APublicationOfTheSameDayAtAnotherTimeSetsAtuVenAndRestartsBeforeTheNotice)
{
    publish("10/03/202409:30:00");
    const ProxyUpdateReport report = check("10/03/202408:00:00");

    EXPECT_EQ(report.step, ProxyUpdateStep::SameDayNewTime);
    EXPECT_TRUE(report.replaced);
    EXPECT_EQ(fields.AtuVen, 1);
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("pergunta"), replacedNotice, QStringLiteral("IniciaSistema"),
                                         announced, QStringLiteral("painel vendedores")}));
    EXPECT_EQ(publishedSalesPeople(), 1);
}

TEST_F(ProxyUpdateTest, AGeneralUpdateTakesOverTheMasterDataAndShowsTheGeneralPanel)
{
    // The ordinary stamp of the 9th is older than the local one of the 10th, so it is the stamp of
    // the 11th in Geral.txt that leads to the General step. The second line of that file ends up
    // in SenhaGeral.
    publish("09/03/202409:30:00", "11/03/202408:00:00\r\nSEGREDO\r\n");
    const ProxyUpdateReport report = check("10/03/202408:00:00");

    EXPECT_EQ(report.step, ProxyUpdateStep::General);
    EXPECT_TRUE(report.replaced);
    EXPECT_FALSE(report.endsActivation);
    EXPECT_EQ(fields.SenhaGeral, QStringLiteral("SEGREDO"));
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("pergunta"), replacedNotice, QStringLiteral("painel geral")}));
    // No IniciaSistema took place in this run, so the check itself has to leave the connection
    // open after replacing the file.
    EXPECT_TRUE(dm->DalmorQuibTransFB.isOpen());
    EXPECT_EQ(publishedSalesPeople(), 1);
}

// The published stamp is a day older than the local one. The count of 0 shows that the central
// database, with its one sales person, was not taken.
TEST_F(ProxyUpdateTest, NothingNewerLeavesEverythingAlone)
{
    publish("09/03/202409:30:00");
    const ProxyUpdateReport report = check("10/03/202408:00:00");

    EXPECT_EQ(report.step, ProxyUpdateStep::Nothing);
    EXPECT_FALSE(report.replaced);
    EXPECT_TRUE(host.events.isEmpty());
    EXPECT_EQ(publishedSalesPeople(), 0);
}

// The central office may hold no catalogue: the user is told what this computer's catalogue
// loses, table by table, before anything goes; No keeps it all and the update waits for the next
// start, Yes takes it and counts what was replaced.
TEST_F(ProxyUpdateTest, WhatTheCentralMasterDataReplaceIsToldAndAskedAboutFirst)
{
    // Gives this computer three products, two classes and one size grid, none of which the central
    // database has. The different counts show which table a line of the question was counted from.
    SharedQuery catalogue(QStringLiteral("Catalogo"), dm->DalmorQuibTransFB);
    for (int seq = 1; seq <= 3; ++seq)
        insertRow(catalogue, schemaTable(QStringLiteral("PRODUTO")),
                  {{QStringLiteral("COD_LINHA"), 2}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), seq},
                   {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("SAND-%1").arg(seq)},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("SANDÁLIA %1").arg(seq)}});
    for (int code = 1; code <= 2; ++code)
        insertRow(catalogue, schemaTable(QStringLiteral("CLASSE")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("REPRESENTADA"), 2},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("CLASSE %1").arg(code)}});
    insertRow(catalogue, schemaTable(QStringLiteral("REPTAM")),
              {{QStringLiteral("CODIGOREP"), 2}, {QStringLiteral("SEQ"), 1}, {QStringLiteral("T1"), QStringLiteral("P")}});
    // Queries anew at each call, so it can be used before and after the file is replaced.
    const auto products = [this] {
        return scalar(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from PRODUTO")).toInt();
    };
    // VENDEDORES and DADOS DA EMPRESA are listed too, though nothing is lost there. The line for
    // order numbers is absent, as no number was reserved in this test.
    const QString question = QStringLiteral("A ATUALIZAÇÃO SUBSTITUI OS CADASTROS DESTE COMPUTADOR PELOS DA CENTRAL:\n"
                                            "- PRODUTOS: 3 NESTE COMPUTADOR, 0 NA CENTRAL\n"
                                            "- CLASSES DE PRODUTOS: 2 NESTE COMPUTADOR, 0 NA CENTRAL\n"
                                            "- GRADES DE TAMANHOS: 1 NESTE COMPUTADOR, 0 NA CENTRAL\n"
                                            "- VENDEDORES: 0 NESTE COMPUTADOR, 1 NA CENTRAL\n"
                                            "- DADOS DA EMPRESA: 1 NESTE COMPUTADOR, 1 NA CENTRAL\n"
                                            "DESEJA ATUALIZAR? RESPONDENDO NÃO, NADA É ALTERADO.");
    publish("11/03/202407:00:00");

    host.answer = false;
    const ProxyUpdateReport kept = check("10/03/202408:00:00");
    EXPECT_TRUE(kept.declined);
    EXPECT_FALSE(kept.replaced);
    EXPECT_FALSE(kept.endsActivation);
    EXPECT_EQ(host.questions, QStringList{question});
    EXPECT_EQ(host.events, QStringList{QStringLiteral("pergunta")}) << "no panel, no notice, no restart";
    EXPECT_EQ(products(), 3);
    EXPECT_EQ(publishedSalesPeople(), 0);
    EXPECT_EQ(QDir(live.folder()).entryList(QDir::Files).size(), 3) << "the copy made to count goes";

    host.answer = true;
    // Clears the first run's events so that index 0 is the second question and index 1 the message
    // after it. The publication is not written again: the same stamp has to lead to a new question
    // after a No.
    host.events.clear();
    EXPECT_TRUE(check("10/03/202408:00:00").replaced) << "asked again at the next start";
    ASSERT_GE(host.events.size(), 2);
    EXPECT_EQ(host.events[1], QStringLiteral("mensagem: CADASTROS SUBSTITUÍDOS PELOS DA CENTRAL:\n"
                                             "- PRODUTOS: 3 ANTES, 0 AGORA\n- CLASSES DE PRODUTOS: 2 ANTES, 0 AGORA\n"
                                             "- GRADES DE TAMANHOS: 1 ANTES, 0 AGORA\n- VENDEDORES: 0 ANTES, 1 AGORA\n"
                                             "- DADOS DA EMPRESA: 1 ANTES, 1 AGORA"));
    EXPECT_EQ(products(), 0);
    EXPECT_EQ(publishedSalesPeople(), 1);
}

// The central office's numbering is behind this computer's: the user is told its last number
// stays, and the count told afterwards is the one stored, so that the next order gets the number
// after this computer's last.
TEST_F(ProxyUpdateTest, ThisComputersLastOrderNumberIsToldAsKeptAndCountedAsStored)
{
    // Leaves 3 as this computer's last reserved number.
    for (int expected : {1, 2, 3})
        ASSERT_EQ(OrderNumbering(*dm).reserve(), expected);
    {
        // Changes the copy already lying in the Dropbox folder, not the database it was copied
        // from. The block closes the connection before the check reads the file.
        FbConnection copy(QStringLiteral("CopiaCentral"));
        copy.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
        copy.setDatabase(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"));
        SharedQuery insert(QStringLiteral("Insert"), copy);
        insertRow(insert, schemaTable(QStringLiteral("CONTPED")), {{QStringLiteral("PEDIDO"), 1}});
    }
    publish("11/03/202407:00:00");

    ASSERT_TRUE(check("10/03/202408:00:00").replaced);
    ASSERT_EQ(host.questions.size(), 1);
    // The line breaks at both ends make this match a whole line, ending included.
    EXPECT_TRUE(host.questions[0].contains(
        QStringLiteral("\n- NÚMEROS DE PEDIDO RESERVADOS: 3 NESTE COMPUTADOR, 1 NA CENTRAL, MANTIDA A DESTE COMPUTADOR\n")))
        << host.questions[0].toStdString();
    dm->DalmorQuibTransFB.open();
    // Counts rows, not the highest number: the central row 1 and the kept row 3 make 2, so the
    // message has to read 3 ANTES, 2 AGORA. The next reservation is still 4, since it follows the
    // highest number; with the central row alone it would be 2.
    const int stored = scalar(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED")).toInt();
    EXPECT_EQ(stored, 2) << "the central office's reservation and this computer's last";
    ASSERT_GE(host.events.size(), 2);
    EXPECT_TRUE(host.events[1].contains(QStringLiteral("\n- NÚMEROS DE PEDIDO RESERVADOS: 3 ANTES, %1 AGORA").arg(stored)))
        << host.events[1].toStdString();
    EXPECT_EQ(OrderNumbering(*dm).reserve(), 4);
}

// The local database stays when the published one cannot be taken over, and no update is announced.
TEST_F(ProxyUpdateTest, APublishedDatabaseThatCannotBeTakenOverKeepsTheLocalOne)
{
    struct Case {
        const char *what;
        QByteArray publishedFile; // empty: the file is missing
    };
    // Read before the loop, which removes the file. The block closes the handle first.
    QByteArray whole;
    {
        QFile file(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        whole = file.readAll();
    }
    // A file the cloud folder has only partly synchronised, or garbled past its header.
    const qsizetype page = 8192;
    // The garbled case keeps the first 8192 bytes and fills the rest with zeros up to the old
    // length, so neither the header nor the size gives it away. The half file has a good header
    // but ends too early.
    const Case cases[] = {{"missing", {}},
                          {"not a database", QByteArray(16384, 'x')},
                          {"half synchronised", whole.left(whole.size() / 2)},
                          {"garbled", whole.left(page) + QByteArray(whole.size() - page, char(0))}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first makes the missing case a real one, as write would otherwise be
        // the sole way to change what the previous case left.
        QFile::remove(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"));
        if (!c.publishedFile.isEmpty())
            write(dropbox + QStringLiteral("DALMORQUIBTRANS_FB.FDB"), c.publishedFile);
        publish("11/03/202407:00:00");
        // The cases share one fixture, so the events of the previous case have to go.
        host.events.clear();

        const ProxyUpdateReport report = check("10/03/202408:00:00");

        // The step names the publication that was found, not whether it was taken over; replaced
        // tells that.
        EXPECT_EQ(report.step, ProxyUpdateStep::NewDay);
        EXPECT_FALSE(report.replaced);
        EXPECT_FALSE(report.endsActivation);
        // A single event means the user was not asked either: the failure shows before the
        // question. It is an ASSERT_ because first() needs a list that is not empty.
        ASSERT_EQ(host.events.size(), 1);
        EXPECT_TRUE(host.events.first().startsWith(QStringLiteral("mensagem: NÃO FOI POSSÍVEL ATUALIZAR")));
        EXPECT_TRUE(dm->DalmorQuibTransFB.isOpen());
        EXPECT_EQ(publishedSalesPeople(), 0);
        EXPECT_EQ(QDir(live.folder()).entryList(QDir::Files).size(), 3);
    }
}

TEST(Notifications, WithoutANotificationAreaTheMessageWindowShowsTheText)
{
    QStringList shown;
    // Uses the base class itself, whose message function is the fallback when the desktop shows
    // nothing.
    NotificationCentre centre([&](const QString &text) { shown << text; });
    const Notification n = systemNotification(QStringLiteral("HÁ PEDIDOS"));
    EXPECT_EQ(n.name, QStringLiteral("Windows10Notification"));
    EXPECT_EQ(n.title, QStringLiteral("SISTEMA QUIB"));
    // The notice is due ten seconds from now. The tolerance of one covers the time that passes
    // between the two clock readings and the whole seconds secsTo returns.
    EXPECT_NEAR(QDateTime::currentDateTime().secsTo(n.fireDate), 10, 1);

    EXPECT_FALSE(centre.present(n)); // no desktop here (offscreen)
    EXPECT_EQ(shown, QStringList{QStringLiteral("HÁ PEDIDOS")});
}

TEST(DropboxFolder, LiesBelowTheDataFolderAndEndsWithItsSeparator)
{
    // The environment belongs to the whole process, so the old value is put back for later tests.
    // The check in between is an EXPECT_, which lets the function go on to that step even when it
    // fails.
    const QByteArray before = qgetenv("REPQUIB_HOME");
    qputenv("REPQUIB_HOME", "/srv/repquib");
    EXPECT_EQ(dropboxUpdateFolder(QStringLiteral("ana")),
              QStringLiteral("/srv/repquib/Users/ana/Dropbox/AtualizacaoRemotaQuib/"));
    // A null array means the variable was not set; one set to an empty text is restored as empty.
    if (before.isNull())
        qunsetenv("REPQUIB_HOME");
    else
        qputenv("REPQUIB_HOME", before);
}

} // namespace
