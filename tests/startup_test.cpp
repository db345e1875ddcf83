/*
 * Checks the program's start-up from reading ArqDir.txt to showing the client list, on scratch
 * databases and with a fake in place of the windows. A test fills the databases, writes ArqDir.txt
 * and calls start(), then compares the result, the recorded windows, the main window's fields and
 * the stored rows. The data module, fields and fake persist between two starts in one test, so
 * counters and messages add up unless cleared. Two plain tests cover the path helpers and the
 * computer's flag string without any database.
 */
#include "app/arqdir.h"
#include "backup/backup_set.h"
#include "backup/restore_database_files.h"
#include "data/computer_flags.h"
#include "data/schema.h"
#include "data/statement.h"
#include "app/startup.h"
#include "main_window/client_list.h"
#include "data/table_rows.h"
#include "platform/secret_box.h"
#include "registrations/password_hash.h"
#include "tests/startup_fake_ui.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <tuple>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

using FakeUi = repquib::testing::FakeStartupUi;

// Gives each test its own databases and the objects a start-up works on. No ArqDir.txt exists
// until a test writes one, which is how the case without it is produced.
class StartupTest : public ::testing::Test {
protected:
    // The file stands in the scratch root, apart from the folder with the databases, so a count of
    // the files in that folder does not include it.
    QString arqDirPath() const { return dbs.root() + QStringLiteral("/ArqDir.txt"); }

    // Truncates the file, so a test can call it again with other lines. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void writeArqDir(const QStringList &lines)
    {
        QFile file(arqDirPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    void writeStandardArqDir()
    {
        // The order is fixed by position: main database, master data, local. The file ends after
        // these three lines, so settings from later lines keep their built-in values.
        writeArqDir({dbs.path(Database::Main), dbs.path(Database::MasterData), dbs.path(Database::Local)});
    }

    // Each call builds a new Startup over the same data module, fields and fake, as if the program
    // were started again. When the folders cannot be read, IniciaSistema is not reached and the
    // result is Ending.
    StartupResult start()
    {
        Startup startup(*dm, fields, clients, ui, arqDirPath());
        if (!startup.readDatabaseFolders())
            return StartupResult::Ending;
        return startup.IniciaSistema();
    }

    // Binds parameters by name, which lets a test pass values such as a hash without quoting them
    // into the SQL.
    void exec(FbConnection &connection, const QString &sql, const QVariantMap &params = {})
    {
        SharedQuery q(QStringLiteral("Teste"), connection, {sql});
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execSql();
    }

    // Situation 0 puts the client in the start-up's list; the tests use 1 for a client that must
    // stay out of it.
    void addClient(int code, const QString &name, int situation = 0)
    {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name},
                   {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                   {QStringLiteral("SITUACAO"), situation}});
    }

    // The password is stored in clear, so a start with such a user also goes through the hashing
    // of passwords. A folder of "." means that the user has no local database of his own.
    void addUser(int code, const QString &name, const QString &folder)
    {
        insertRow(dm->QTransf, schemaTable(QStringLiteral("USUSEN")),
                  {{QStringLiteral("CODUSU"), code}, {QStringLiteral("NOME"), name},
                   {QStringLiteral("SENHA"), QStringLiteral("ABC")}, {QStringLiteral("PASTA"), folder}});
    }

    // The client list keeps to the data module it is built from, so it is declared after it; the
    // databases come first and are destroyed last.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    MainWindowFields fields;
    ClientList clients{*dm};
    FakeUi ui;
};

} // namespace

TEST(ArqDirLines, FoldersAndClientLibrary)
{
    const QString line = QStringLiteral("D:\\Dados\\DALMORQUIB_FB.FDB");
    // The folder keeps its closing separator, so a file name can be appended directly. Backslashes
    // and slashes are both accepted, whatever system the test runs on.
    EXPECT_EQ(folderOfMainDatabase(line), QStringLiteral("D:\\Dados\\"));
    EXPECT_EQ(clientLibraryBeside(line, QStringLiteral("antes")), QStringLiteral("D:\\Dados\\fbclient.dll"));
    EXPECT_EQ(folderOfOtherDatabase(QStringLiteral("/srv/dados/DALMORQUIBTRANS_FB.FDB")), QStringLiteral("/srv/dados/"));
    EXPECT_EQ(clientLibraryBeside(QString(), QStringLiteral("antes")), QStringLiteral("antes"))
        << "an empty line leaves the library alone";
    // A line without a folder gives an empty string, not the line itself.
    EXPECT_EQ(folderOfMainDatabase(QStringLiteral("curto")), QString());

    const ArqDir eleven = ArqDir::fromLines({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                             QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                             QStringLiteral("10"), QStringLiteral("11")});
    EXPECT_EQ(eleven.lineCount(), 9) << "lines beyond the ninth are ignored";
    // Lines count from 1. A line that is absent gives no value, which differs from a line that is
    // present but empty.
    EXPECT_FALSE(ArqDir::fromLines({QStringLiteral("1")}).line(2).has_value());
    EXPECT_FALSE(ArqDir::read(QStringLiteral("/nao/existe/ArqDir.txt")).has_value());
}

TEST(ComputerFlagsTest, PositionsCountFromOneAndShortStringsAreNotSet)
{
    // Positions count from 1 and string indexes from 0, so position 38 is par[37]. Only a capital
    // S sets the flag; a small s counts as unset.
    QString par(70, QLatin1Char('N'));
    const struct {
        int position;
        QChar value;
        int preposto;
    } cases[] = {{38, QLatin1Char('S'), 1}, {38, QLatin1Char('s'), 0}, {38, QLatin1Char('N'), 0}};
    for (const auto &c : cases) {
        par[37] = c.value;
        EXPECT_EQ(souPreposto(par), c.preposto) << QString(c.value).toStdString();
    }
    // keyboardOff looks at position 63. With 62 letters that position does not exist and reads as
    // unset, although every letter there is S; one more letter sets it.
    EXPECT_FALSE(ComputerFlags(QString(62, QLatin1Char('S'))).keyboardOff()) << "a string shorter than 63 leaves 63 unset";
    EXPECT_TRUE(ComputerFlags(QString(63, QLatin1Char('S'))).keyboardOff());
    EXPECT_FALSE(ComputerFlags(QString()).holds(1, QLatin1Char('S')));
}

TEST_F(StartupTest, WithoutArqDirTheNoticeIsShownAndTheProgramEnds)
{
    // ArqDir.txt was never written. The start must show the notice, close once and leave JaFez at
    // 0.
    EXPECT_EQ(start(), StartupResult::Ending);
    EXPECT_EQ(ui.messages, QStringList{semArqDirMessage()});
    EXPECT_EQ(ui.closed, 1);
    EXPECT_EQ(fields.JaFez, 0);
}

TEST_F(StartupTest, FreshDatabasesStartWithoutLoginOnTheFirstClientByName)
{
    // The codes run against the names, so a list sorted by code would fail. The inactive client
    // would come first by name if she were not left out.
    addClient(1, QStringLiteral("ZULMIRA"));
    addClient(2, QStringLiteral("BETO"));
    addClient(3, QStringLiteral("ANA INATIVA"), 1);
    // A row as an earlier session might leave it: the start must empty this table, which is
    // checked near the end.
    exec(dm->DalmorLocalFB, QStringLiteral("insert into PROGRAMASABERTOS values (7, 'RepForDet014')"));
    exec(dm->DalmorQuibTransFB, QStringLiteral("update USUARIO set NUMPOR = 8080 where CODIGO = 1"));
    writeStandardArqDir();

    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.logins, 0) << "no users registered";
    EXPECT_EQ(ui.shown, 1);
    EXPECT_EQ(fields.JaFez, 1);
    EXPECT_EQ(fields.Tipo, 1);
    EXPECT_EQ(fields.CampoT, QStringLiteral("Nome"));
    EXPECT_EQ(fields.PorSer, 8080);
    EXPECT_EQ(fields.SouPreposto, 0);
    EXPECT_EQ(fields.GuardaCaminho, dbs.folder() + QLatin1Char('/'));
    EXPECT_EQ(fields.CaminhoTrans, dbs.path(Database::MasterData));
    // Names and codes are parallel lists: BETO comes first with code 2, then ZULMIRA with code 1.
    // The query must also stand on that first client, not merely hold the two rows.
    EXPECT_EQ(ui.names.names, (QStringList{QStringLiteral("BETO"), QStringLiteral("ZULMIRA")}));
    EXPECT_EQ(ui.names.codes, (std::vector<int>{2, 1}));
    EXPECT_EQ(dm->QCli.recordCount(), 2);
    EXPECT_EQ(dm->QCli.asInteger(QStringLiteral("Codigo")), 2);
    EXPECT_EQ(scalar(dm->DalmorLocalFB, QStringLiteral("select count(*) from PROGRAMASABERTOS")).toInt(), 0);
    EXPECT_FALSE(dm->ClienteInadiplente_Amazon.isOpen());
}

TEST_F(StartupTest, ShortArqDirKeepsTheBuiltInValues)
{
    writeStandardArqDir();
    // Read before the start, so the comparison is with the built-in value and not with one the
    // start has set.
    const QString remote = dm->ClienteInadiplente_Amazon.database();
    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_EQ(dm->ClienteInadiplente_Amazon.database(), remote);
    EXPECT_EQ(dm->DalmorQuib.port(), 3050);
    EXPECT_TRUE(dm->DalmorQuib.server().isEmpty());
    EXPECT_FALSE(dm->DalmorQuib.isRemote());
}

TEST_F(StartupTest, UnusableFirstLineStopsWithTheErrorAndCreatesNothing)
{
    // A file with the right name but the wrong content, so the name alone cannot make the start
    // accept it.
    const QString notADatabase = dbs.root() + QStringLiteral("/DALMORQUIB_FB.FDB");
    {
        // The inner block closes the file, which puts its bytes on disk before the start tries to
        // open it.
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("isto nao e um banco de dados");
    }
    const struct {
        QString line;
        const char *mention;
    } cases[] = {
        {QString(), "não informado"},
        {notADatabase, "DALMORQUIB_FB.FDB"},
        {dbs.root() + QStringLiteral("/outra/DALMORQUIB_FB.FDB"), "não encontrado"},
    };
    for (const auto &c : cases) {
        ui.errors.clear();
        // The second and third lines stay good, so the first is the only cause of each failure.
        writeArqDir({c.line, dbs.path(Database::MasterData), dbs.path(Database::Local)});
        EXPECT_EQ(start(), StartupResult::Failed) << c.line.toStdString();
        ASSERT_EQ(ui.errors.size(), 1);
        EXPECT_TRUE(ui.errors.front().contains(QString::fromUtf8(c.mention))) << ui.errors.front().toStdString();
        EXPECT_EQ(fields.JaFez, 0);
        EXPECT_EQ(ui.shown, 0);
    }
    // The library path follows the last line tried, even though its folder does not exist and the
    // start failed.
    EXPECT_EQ(dm->VendorLib, dbs.root() + QStringLiteral("/outra/fbclient.dll"));
    EXPECT_FALSE(QDir(dbs.root() + QStringLiteral("/outra")).exists());
    // The file must hold the same bytes as before: a failed opening may not replace it with a new
    // database.
    QFile file(notADatabase);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("isto nao e um banco de dados"));
}

TEST_F(StartupTest, RegisteredUsersMustLogIn)
{
    // One registered user is enough to require a login; the fake then answers as acceptLogin says.
    addUser(1, QStringLiteral("MARIA"), QStringLiteral("."));
    writeStandardArqDir();

    // A refused login gives Ending and leaves ConUsu at 1. The second start runs on the same
    // fields and must bring it back to 0 once the login is accepted.
    ui.acceptLogin = false;
    EXPECT_EQ(start(), StartupResult::Ending);
    EXPECT_EQ(ui.logins, 1);
    EXPECT_EQ(ui.closed, 1) << "giving up ends the program";
    EXPECT_EQ(ui.shown, 0);
    EXPECT_EQ(fields.ConUsu, 1);

    ui.acceptLogin = true;
    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_EQ(fields.ConUsu, 0);
    EXPECT_EQ(dm->DalmorLocalFB.database(), dbs.path(Database::Local)) << "no folder of its own";
}

TEST_F(StartupTest, AUserWithAFolderOfHisOwnGetsItsLocalDatabase)
{
    // A second set of databases plays the user's own folder. Its flags carry S at position 38, so
    // they can be recognised after the start.
    const TestDatabases other;
    auto otherDm = other.dataModule();
    QString flags(70, QLatin1Char('N'));
    flags[37] = QLatin1Char('S');
    GravaParametro(*otherDm, flags);
    // Releases the connections to the other set before the start opens its local database.
    otherDm.reset();

    addUser(1, QStringLiteral("JOÃO"), other.folder() + QLatin1Char('/'));
    writeStandardArqDir();
    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_EQ(dm->DalmorLocalFB.database(), other.path(Database::Local));
    // The flags must be those of the user's own local database, so they have to be read after the
    // connection has moved there.
    EXPECT_EQ(fields.Par, flags);
}

TEST_F(StartupTest, UnreadableManufacturerSettingsEndTheProgramBeforeTheList)
{
    // With a user registered, a login would normally be asked. That none is counted shows the
    // start ended before that step.
    addUser(1, QStringLiteral("MARIA"), QStringLiteral("."));
    {
        // The drop is committed within this block, so the start finds the table gone.
        FbTransaction transaction(dm->DalmorQuibTransFB);
        exec(dm->DalmorQuibTransFB, QStringLiteral("drop table PAREMP"));
        transaction.commit();
    }
    writeStandardArqDir();
    EXPECT_EQ(start(), StartupResult::Ending);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.front().contains(QStringLiteral("PARÂMETROS DAS REPRESENTADAS")));
    EXPECT_EQ(ui.closed, 1);
    EXPECT_EQ(ui.logins, 0);
    EXPECT_EQ(ui.shown, 0) << "the client list is never opened unguarded";
}

TEST_F(StartupTest, PositionSixtyThreeLoadsThePlainGridWithoutNames)
{
    addClient(1, QStringLiteral("ZULMIRA"));
    // Seventy S letters set every position at once: 63 leaves the names out of the list, and 38
    // makes SouPreposto 1. The client is still loaded into the query.
    GravaParametro(*dm, QString(70, QLatin1Char('S')));
    writeStandardArqDir();
    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_TRUE(ui.names.names.isEmpty());
    EXPECT_EQ(fields.SouPreposto, 1);
    EXPECT_EQ(dm->QCli.recordCount(), 1);
}

// A restore cut short by a crash between its renames is finished before anything opens the
// files: the program starts on the whole new set, with nothing left beside it.
TEST_F(StartupTest, ARestoreCutShortIsFinishedBeforeTheDatabasesOpen)
{
    const QString set = dbs.root() + QStringLiteral("/Copia");
    ASSERT_TRUE(QDir().mkpath(set));
    // Each entry pairs a copy with the database file it is to replace and a table known to be in
    // that database. The copies are made before the client is added, so a count of 0 later proves
    // that the restored set is in use.
    std::vector<DatabaseFilesReplacement::Entry> entries;
    for (Database db : {Database::Main, Database::Local, Database::MasterData}) {
        const QString copy = QDir(set).filePath(databaseFileName(db));
        ASSERT_TRUE(copyFileContents(dbs.path(db), copy).ok);
        entries.push_back({copy, dbs.path(db), knownTableOf(db)});
    }
    addClient(1, QStringLiteral("ZULMIRA")); // not in the set
    // The main database is about to be renamed, so its connection is closed first.
    dm->DalmorQuib.close();
    {
        DatabaseFilesReplacement replacement(std::move(entries));
        ASSERT_TRUE(replacement.stage());
        int renames = 0;
        // The hook lets two renames through and refuses the third, so commit stops halfway with
        // new and old files mixed, as a crash would leave them.
        replacement.setStepHook([&](const QString &, const QString &) { return ++renames <= 2; });
        ASSERT_FALSE(replacement.commit().ok); // the main file is in, the local one not yet aside
    }
    writeStandardArqDir();

    EXPECT_EQ(start(), StartupResult::Ready);

    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 0);
    // Exactly the three databases may remain: a staged copy or an old file set aside would raise
    // the count.
    EXPECT_EQ(QDir(dbs.folder()).entryList(QDir::Files).size(), 3);
}

TEST_F(StartupTest, ClearTextPasswordsAreHashedBeforeTheLogin)
{
    const QString hashed = hashLoginPassword(QStringLiteral("XYZ"));
    // The four states a stored password can be in: clear in capitals, clear in small letters,
    // already hashed and missing.
    const struct {
        int code;
        QVariant stored;
    } users[] = {{1, QStringLiteral("ABC")}, {2, QStringLiteral("def")}, {3, hashed}, {4, QVariant()}};
    for (const auto &u : users)
        insertRow(dm->QTransf, schemaTable(QStringLiteral("USUSEN")),
                  {{QStringLiteral("CODUSU"), u.code}, {QStringLiteral("NOME"), QStringLiteral("U%1").arg(u.code)},
                   {QStringLiteral("SENHA"), u.stored}, {QStringLiteral("PASTA"), QStringLiteral(".")}});
    const auto stored = [this](int code) {
        return scalar(dm->DalmorQuibTransFB, QStringLiteral("select SENHA from USUSEN where CODUSU = %1").arg(code));
    };

    // A rewrite the database refuses is reported, changes nothing and stops no one.
    {
        FbTransaction transaction(dm->DalmorQuibTransFB);
        // The trigger refuses the update of user 2 only. User 1 could be rewritten by itself, so
        // finding its password still in clear shows that the rewrites stand or fall together.
        exec(dm->DalmorQuibTransFB, QStringLiteral("create exception SEM_SENHA 'senhas bloqueadas'"));
        exec(dm->DalmorQuibTransFB, QStringLiteral("create trigger USUSEN_BLOQUEIO for USUSEN before update as "
                                                   "begin if (new.CODUSU = 2) then exception SEM_SENHA; end"));
        transaction.commit();
    }
    writeStandardArqDir();
    EXPECT_EQ(start(), StartupResult::Ready);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.front().startsWith(QStringLiteral("NÃO FOI POSSÍVEL PROTEGER AS SENHAS DOS USUÁRIOS")));
    EXPECT_TRUE(ui.messages.front().contains(QStringLiteral("senhas bloqueadas"))) << "the engine's own words follow";
    EXPECT_EQ(stored(1).toString(), QStringLiteral("ABC")) << "all or none are rewritten";
    // The failed rewrite does not skip the login: it is still asked, once.
    EXPECT_EQ(ui.logins, 1);

    {
        FbTransaction transaction(dm->DalmorQuibTransFB);
        exec(dm->DalmorQuibTransFB, QStringLiteral("drop trigger USUSEN_BLOQUEIO"));
        transaction.commit();
    }
    // The fake keeps the first start's message, which would otherwise make the next check fail.
    ui.messages.clear();
    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_TRUE(ui.messages.isEmpty());
    // User 2 was stored as "def" and must match "DEF", so the change to a hash keeps logins
    // independent of the small letters in the old value.
    for (const auto &[code, typed] : {std::pair{1, "ABC"}, {2, "DEF"}, {3, "XYZ"}}) {
        const QVariant value = stored(code);
        EXPECT_TRUE(isPasswordHash(value.toString())) << code;
        EXPECT_EQ(matchLoginPassword(value, QString::fromLatin1(typed)), PasswordMatch::Yes) << code;
    }
    EXPECT_EQ(stored(3).toString(), hashed) << "a hash is left as it is";
    EXPECT_TRUE(stored(4).isNull()) << "a missing password stays missing";
}

// The account passwords an older version left in clear are sealed (the program must use them
// again), the remote-access ones hashed (they are only compared): nothing readable stays, and
// each opens as it did.
TEST_F(StartupTest, PasswordsLeftInClearInTheDatabasesAreSealedOrHashedAtStartUp)
{
    // One row for each place where a password can stand in clear, spread over two databases. Each
    // has its own text except the general one, which is stored both in VENSEN under 999 and in
    // USUARIO.
    exec(dm->DalmorQuibTransFB, QStringLiteral("insert into CONREM (Codigo, Servidor, Porta, Usuario, Senha) "
                                               "values (1, 'ftp.exemplo.com.br', 21, 'quib', 'Ftp#2024')"));
    exec(dm->DalmorQuib, QStringLiteral("insert into CONFEMAIL (USUARIO, PORTA, EMAIL, SENHA) "
                                        "values ('SEM USUARIO', 587, 'loja@exemplo.com.br', 'Mail!9')"));
    exec(dm->DalmorQuibTransFB, QStringLiteral("insert into VENSEN (CODVEN, NOME, SENHA) values (7, 'ANA', 'Ana123')"));
    exec(dm->DalmorQuibTransFB, QStringLiteral("insert into VENSEN (CODVEN, NOME, SENHA) values (999, 'GERAL', 'Geral1')"));
    exec(dm->DalmorQuibTransFB, QStringLiteral("update USUARIO set SENHA = 'Geral1' where CODIGO = 1"));
    // The sales person's password as an older version copied it from the server.
    insertRow(dm->QTransf, schemaTable(QStringLiteral("VENDEDOR")),
              {{QStringLiteral("CODIGO"), 7}, {QStringLiteral("NOME"), QStringLiteral("ANA")},
               {QStringLiteral("SENHA"), QStringLiteral("Ven7x")}, {QStringLiteral("PERMITEENVIO"), 0}});
    // Already hashed before the start. Hashing it a second time would make the real password stop
    // matching.
    const QString hashed = hashRemotePassword(QStringLiteral("Bia456"));
    exec(dm->DalmorQuibTransFB, QStringLiteral("insert into VENSEN (CODVEN, NOME, SENHA) values (8, 'BIA', :SENHA)"),
         {{QStringLiteral("SENHA"), hashed}});
    const auto stored = [this](FbConnection &db, const char *sql) { return scalar(db, QLatin1String(sql)).toString(); };

    writeStandardArqDir();
    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();

    // A new box, not the one used by the start, must be able to open the sealed values, as a later
    // run of the program has to.
    const SecretBox secrets;
    for (const auto &[db, sql, clear] :
         {std::tuple{&dm->DalmorQuibTransFB, "select Senha from CONREM", "Ftp#2024"},
          std::tuple{&dm->DalmorQuib, "select SENHA from CONFEMAIL", "Mail!9"}}) {
        const QString value = stored(*db, sql);
        EXPECT_TRUE(SecretBox::isSealed(value)) << sql;
        EXPECT_EQ(secrets.reveal(value), std::optional<QString>(QLatin1String(clear))) << sql;
    }
    for (const auto &[sql, clear] : {std::pair{"select SENHA from VENSEN where CODVEN = 7", "Ana123"},
                                     std::pair{"select SENHA from VENSEN where CODVEN = 999", "Geral1"},
                                     std::pair{"select SENHA from USUARIO where CODIGO = 1", "Geral1"},
                                     std::pair{"select SENHA from VENDEDOR where CODIGO = 7", "Ven7x"}}) {
        const QString value = stored(dm->DalmorQuibTransFB, sql);
        EXPECT_TRUE(isRemotePasswordHash(value)) << sql;
        EXPECT_TRUE(remotePasswordMatches(value, QLatin1String(clear))) << sql;
        // Case counts here, unlike for the login passwords: ANA123 must not open what was stored
        // as Ana123.
        EXPECT_FALSE(remotePasswordMatches(value, QString::fromLatin1(clear).toUpper())) << sql << ": compared exactly";
    }
    // Compared as text, so even a fresh hash of the same password would fail.
    EXPECT_EQ(stored(dm->DalmorQuibTransFB, "select SENHA from VENSEN where CODVEN = 8"), hashed) << "a hash stays as it is";
}

// The program ended (SIGTERM at a shut-down) after an item's save, before the order's calculation:
// order 40 holds 3 pieces of 50,00 with an order cascade of 10 % and a header at 0 and 0, as the
// save left it. The next start calculates it from its items (150,00 less 15,00: 135,00, TOTDES
// 15,00, 3 pieces), takes its stock and says so. An order typed with its total only keeps it.
TEST_F(StartupTest, AnOrderLeftUncalculatedIsCalculatedFromItsItemsAtTheNextStart)
{
    addClient(1, QStringLiteral("ZULMIRA"));
    insertRow(dm->QTransf, schemaTable(QStringLiteral("PRODUTO")),
              {{QStringLiteral("COD_LINHA"), 5}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), 1},
               {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("REF1")}, {QStringLiteral("ESTOQUE"), 10}});
    const auto header = [this](int pedido, double value) {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CAPPED")),
                  {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOCLIENTE"), 1},
                   {QStringLiteral("CODIGOFORNECEDOR"), 5}, {QStringLiteral("DATAPEDIDO"), QDate(2026, 3, 2)},
                   {QStringLiteral("VALORPEDIDO"), value}, {QStringLiteral("QTDTOTAL"), 0.0},
                   {QStringLiteral("VALDESDIG"), 0.0}});
    };
    // Writes the item as saved but not calculated: the quantity and unit price are there, while
    // its total price is still 0. The 10 % discount goes into a table of its own, keyed by the
    // order.
    const auto item = [this](int pedido) {
        insertRow(dm->QServ, schemaTable(QStringLiteral("IMPPED")),
                  {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5}, {QStringLiteral("CLASSE"), 1},
                   {QStringLiteral("SEQUSUARIO"), 1}, {QStringLiteral("COR"), QStringLiteral(".")},
                   {QStringLiteral("SEQ"), 1}, {QStringLiteral("ITEM"), 1}, {QStringLiteral("PRODUTO"), QStringLiteral("REF1")},
                   {QStringLiteral("QTDTOTAL"), 3.0}, {QStringLiteral("T1"), 3.0}, {QStringLiteral("PRECOUNITARIO"), 50.0},
                   {QStringLiteral("PRECOTOTAL"), 0.0}, {QStringLiteral("VALORDIGITADO"), 50.0},
                   {QStringLiteral("PERCDES"), 0.0}, {QStringLiteral("IPIPER"), 0.0}, {QStringLiteral("SUBTRI"), 0.0},
                   {QStringLiteral("VALDES"), 0.0}});
        insertRow(dm->QServ, schemaTable(QStringLiteral("PERMULFIN")),
                  {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("SEQ"), 1}, {QStringLiteral("PERCENTUAL"), 10.0}});
    };
    header(40, 0);
    item(40);
    // Order 41 has a value but no item, so calculating it from its items would wipe out the 80.
    header(41, 80); // typed with its total only
    repquib::testing::allowOrderTypedByItsTotal(dbs.folder(), 41);
    writeStandardArqDir();

    EXPECT_EQ(start(), StartupResult::Ready);
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join(QLatin1Char('\n')).toStdString();
    // Only 40 stands in the list of orders, which shows that 41 was not counted among the
    // uncalculated ones.
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("O SISTEMA FOI FECHADO ANTES DO CÁLCULO DO(S) PEDIDO(S) 40 - "
                                                    "ELE(S) FOI(RAM) CALCULADO(S) AGORA PELOS SEUS ITENS")))
        << ui.messages.join(QLatin1Char('\n')).toStdString();
    // Returns value, discount and pieces in that order. An order that is not found gives an empty
    // list, which cannot equal the expected figures.
    const auto figures = [this](int pedido) {
        Statement read(dm->DalmorQuib, QStringLiteral("select VALORPEDIDO, TOTDES, QTDTOTAL from CAPPED where PEDIDO = ?"));
        read.exec({pedido});
        return read.next() ? QVariantList{read.number(0), read.number(1), read.number(2)} : QVariantList();
    };
    EXPECT_EQ(figures(40), (QVariantList{135.0, 15.0, 3.0}));
    // The item's total is 3 x 50 = 150, before the order's discount; the 10 % comes off in the
    // header only.
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select PRECOTOTAL from IMPPED where PEDIDO = 40")).toDouble(), 150.0);
    // 10 pieces less the 3 ordered leave 7, so the stock is taken once.
    EXPECT_EQ(scalar(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where COD_DA_FABRICA = 'REF1'"))
                  .toDouble(),
              7.0);
    EXPECT_EQ(figures(41), (QVariantList{80.0, 0.0, 0.0}));
}
