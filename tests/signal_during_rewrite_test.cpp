// A request of the system to end the program (SIGTERM) while the first start after an older
// version protects its passwords and writes a big database anew: the program ends between two
// passwords or two steps, or at once inside the engine's backup, restore or checks of the new file
// under way (held or slowed there as a very slow disk would, by engine_write_hold), not after the
// whole rewrite, and leaves the database as it was, with the mark that makes the next start do it;
// the next start does it.
#include "app/arqdir_writer.h"
#include "app/old_password_pages.h"
#include "backup/database_rewrite.h"
#include "backup/database_swap.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/statement.h"
#include "mail/email_account.h"
#include "platform/secret_box.h"
#include "registrations/password_hash.h"
#include "tests/patience.h"
#include "tests/program_run.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

using namespace repquib;
using repquib::testing::catchesSignal;
using repquib::testing::firstValue;
using repquib::testing::kEndingMs;
using repquib::testing::kPatienceMs;
using repquib::testing::ProgramRun;
using repquib::testing::ReactionClock;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

// Enough clients that each step of the rewrite (the engine's backup, its restore, the checks) takes
// a while, and the whole rewrite much longer than it takes to see it begin.
constexpr int kClientsOfTheOlderDatabase = 20000;
// Enough sales people that hashing their passwords (each slow on purpose) takes many seconds.
constexpr int kSalesPeopleOfTheOlderDatabase = 80;

void runStatement(FbConnection &connection, const QString &sql, const QVariantList &values = {})
{
    FbTransaction transaction(connection);
    Statement(connection, sql).exec(values);
    transaction.commit();
}

// The main database as an older version left it: many clients, and the mail account's password
// kept as it was typed.
void makeOlderMainDatabase(FbConnection &main)
{
    runStatement(main, QStringLiteral("execute block as declare i integer = 1; begin "
                                      "while (i <= %1) do begin "
                                      "insert into CLIENTE (CODIGO, NOME, NOMEFAN, CIDADE, TELEFONE, CGC, EMAIL) "
                                      "values "
                                      "(:i, 'CLIENTE ' || :i, 'FANTASIA ' || :i, 'CIDADE ' || mod(:i, 977), "
                                      "'(11) ' || :i, :i, 'cliente' || :i || '@exemplo.com.br'); "
                                      "i = i + 1; end end")
                           .arg(kClientsOfTheOlderDatabase));
    runStatement(main, QStringLiteral("insert into CONFEMAIL (USUARIO, PORTA, SENHA) values (?, 587, ?)"),
                 {kSemUsuario, QStringLiteral("Mail!9zq")});
}

// The remote-access password of a sales person as an older version kept it, in clear.
QString clearPasswordOfSalesPerson(int code)
{
    return QStringLiteral("Vend#%1x").arg(code);
}

// The master-data database as an older version left it: sales people, each with a remote-access
// password of his own kept as it was typed. Each is hashed on purpose slowly, so that protecting
// them all takes a while.
void addSalesPeopleWithClearPasswords(FbConnection &masterData, int count)
{
    for (int code = 1; code <= count; ++code)
        runStatement(masterData, QStringLiteral("insert into VENSEN (CODVEN, NOME, SENHA) values (?, ?, ?)"),
                     {code, QStringLiteral("VENDEDOR %1").arg(code), clearPasswordOfSalesPerson(code)});
}

ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The databases an older version left, with the data folder naming them; the master-data one with
// as many sales people as asked.
struct OlderInstallation {
    explicit OlderInstallation(int salesPeople = 0)
    {
        writeArqDir(runtime.filePath(QStringLiteral("ArqDir.txt")), dbs.folder());
        const FirebirdCredentials credentials = firebirdCredentials();
        for (FbConnection *connection : {&main, &masterData})
            connection->setCredentials(credentials.user, credentials.password);
        main.setDatabase(mainFile);
        makeOlderMainDatabase(main);
        main.close();
        masterData.setDatabase(masterDataFile);
        addSalesPeopleWithClearPasswords(masterData, salesPeople);
        masterData.close();
    }

    QTemporaryDir runtime;
    const TestDatabases dbs;
    const QString mainFile = dbs.path(Database::Main);
    const QString masterDataFile = dbs.path(Database::MasterData);
    FbConnection main{QStringLiteral("Teste")};
    FbConnection masterData{QStringLiteral("TesteCadastros")};
};

// The program's environment with engine_write_hold loaded.
QProcessEnvironment withTheHoldLoaded()
{
    QProcessEnvironment env;
    const QString loaded = qEnvironmentVariable("LD_PRELOAD"); // the run-time recorder of `make test`
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REPQUIB_ENGINE_WRITE_HOLD)
                                                 + (loaded.isEmpty() ? QString() : QLatin1Char(':') + loaded));
    return env;
}

// The program's environment with the engine held at its first write into the file named.
QProcessEnvironment holdingWritesTo(const QString &fileName)
{
    QProcessEnvironment env = withTheHoldLoaded();
    env.insert(QStringLiteral("REPQUIB_HOLD_WRITES_TO"), QLatin1Char('/') + fileName);
    return env;
}

// Whose reads of a slowed file wait: every thread's, or only those of the threads that come to it
// after the first reader (the engine's validation, on a thread of its own).
enum class SlowedReaders { All, Others };

// The program's environment with the engine's reads of the file named slowed as on a slow disk:
// work that reads all of it takes seconds even on a small database.
QProcessEnvironment slowingReadsOf(const QString &fileName, SlowedReaders readers = SlowedReaders::All)
{
    QProcessEnvironment env = withTheHoldLoaded();
    env.insert(QStringLiteral("REPQUIB_SLOW_READS_OF"), QLatin1Char('/') + fileName);
    env.insert(QStringLiteral("REPQUIB_SLOW_READ_MS"), QStringLiteral("30"));
    if (readers == SlowedReaders::Others)
        env.insert(QStringLiteral("REPQUIB_SLOW_READS_BY"), QStringLiteral("others"));
    return env;
}

// Asks the program to end once `reached` holds; it must end within what a user expects, as a normal
// exit.
void endWhen(ProgramRun &run, const std::function<bool()> &reached)
{
    ASSERT_TRUE(run.process.waitForStarted(kPatienceMs));
    ASSERT_TRUE(catchesSignal(run.process, SIGTERM));
    ReactionClock reaching(run.process);
    ASSERT_TRUE(reaching.waitFor(reached))
        << "the moment never came: " << run.process.readAllStandardError().toStdString();
    ReactionClock ending(run.process);
    ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), SIGTERM), 0);
    ASSERT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
    EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
}

// Nothing a rewrite works with is left beside the database file.
void expectNothingBeside(const QString &file)
{
    for (const QString &leftover : {rewriteFolderOf(file), stagedNameOf(file), swapMarkerOf(file)})
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
}

// The next start, nothing held or slowed, writes anew each database whose mark was kept; the
// program then goes on, and ends as asked.
void expectTheNextStartRewrites(OlderInstallation &older, const std::vector<QString> &files)
{
    ProgramRun next(older.runtime, {}, false);
    ASSERT_NO_FATAL_FAILURE(endWhen(next, [&files] {
        return std::none_of(files.begin(), files.end(),
                            [](const QString &file) { return QFileInfo::exists(oldPasswordPagesMarkOf(file)); });
    }));
    for (const QString &file : files)
        expectNothingBeside(file);
    EXPECT_EQ(scalar(older.main, QStringLiteral("select count(*) from CLIENTE")).toInt(), kClientsOfTheOlderDatabase);
}

} // namespace

TEST(Program, ASignalDuringTheRewriteEndsTheRunAfterTheStepUnderWay)
{
    OlderInstallation older;
    const QString &mainFile = older.mainFile;
    const ino_t before = inodeOf(mainFile);
    {
        ProgramRun run(older.runtime, {}, false);
        ASSERT_NO_FATAL_FAILURE(
            endWhen(run, [&mainFile] { return QFileInfo::exists(rewriteFolderOf(mainFile)); }));
    }
    EXPECT_EQ(inodeOf(mainFile), before) << "the rewrite went on to its end";
    EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(mainFile)));
    for (const QString &leftover : {stagedNameOf(mainFile), swapMarkerOf(mainFile)})
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    EXPECT_EQ(scalar(older.main, QStringLiteral("select count(*) from CLIENTE")).toInt(), kClientsOfTheOlderDatabase);
}

// The engine's backup and restore held, and the checks of the new file slowed, as a very slow disk
// holds them on a big database: the request to end is asked inside the step (the engine's own work
// left as a kill would leave it) or between the tables it counts. The program ends at once, the
// database as it was and its mark kept, nothing of the new file beside it; the next start sweeps
// what the step left and writes the database anew.
TEST(Program, ASignalInsideALongStepOfTheRewriteEndsTheRunAtOnceAndTheNextStartRewrites)
{
    struct Moment {
        const char *step;
        std::function<QProcessEnvironment(const QString &mainFile)> environment;
        std::function<QString(const QString &mainFile)> reached; // a file that appears then
    };
    const auto heldAt = [](const char *name) {
        return Moment{name, [name](const QString &) { return holdingWritesTo(QLatin1String(name)); },
                      [name](const QString &mainFile) {
                          return QDir(rewriteFolderOf(mainFile)).filePath(QLatin1String(name))
                              + QStringLiteral(".retida");
                      }};
    };
    const auto slowingTheStagedFile = [](SlowedReaders readers) {
        return [readers](const QString &mainFile) {
            return slowingReadsOf(QFileInfo(stagedNameOf(mainFile)).fileName(), readers);
        };
    };
    const Moment moments[] = {
        heldAt("copia.fbk"),
        heldAt("novo.fdb"),
        // The new file is checked under its staged name, from the moment it gets there to the swap:
        // its rows counted, then the engine's validation, on a thread of the engine's own (the count
        // left at full speed, so that the validation comes soon).
        {"checks of the new file", slowingTheStagedFile(SlowedReaders::All),
         [](const QString &mainFile) { return stagedNameOf(mainFile); }},
        {"validation of the new file", slowingTheStagedFile(SlowedReaders::Others),
         [](const QString &mainFile) { return stagedNameOf(mainFile) + QStringLiteral(".outra-linha"); }},
    };
    for (const Moment &moment : moments) {
        SCOPED_TRACE(moment.step);
        OlderInstallation older;
        const QString &mainFile = older.mainFile;
        const ino_t before = inodeOf(mainFile);
        {
            ProgramRun run(older.runtime, moment.environment(mainFile), false);
            const QString reached = moment.reached(mainFile);
            ASSERT_NO_FATAL_FAILURE(endWhen(run, [&reached] { return QFileInfo::exists(reached); }));
        }
        EXPECT_EQ(inodeOf(mainFile), before);
        EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(mainFile)));
        for (const QString &leftover : {stagedNameOf(mainFile), swapMarkerOf(mainFile)})
            EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
        EXPECT_EQ(scalar(older.main, QStringLiteral("select count(*) from CLIENTE")).toInt(),
                  kClientsOfTheOlderDatabase);
        older.main.close();

        ASSERT_NO_FATAL_FAILURE(expectTheNextStartRewrites(older, {mainFile}));
        EXPECT_NE(inodeOf(mainFile), before) << "written anew";
    }
}

// Asked to end just after the first mark is written, while the passwords of the other database are
// hashed: the program ends between two of them, the databases as they were but for the passwords
// protected in full, each such database marked. The next start protects the rest and writes both
// databases anew, and the passwords still open (the first and the last tried: each try is slow on
// purpose).
TEST(Program, ASignalWhileThePasswordsAreProtectedEndsTheRunAndTheNextStartFinishes)
{
    OlderInstallation older(kSalesPeopleOfTheOlderDatabase);
    const QString &mainFile = older.mainFile;
    const QString &masterDataFile = older.masterDataFile;
    const ino_t mainBefore = inodeOf(mainFile);
    const ino_t masterDataBefore = inodeOf(masterDataFile);
    const QString hashedSalesPeople =
        QStringLiteral("select count(*) from VENSEN where SENHA starting with 'E1:'");
    {
        ProgramRun run(older.runtime, {}, false);
        ASSERT_NO_FATAL_FAILURE(
            endWhen(run, [&mainFile] { return QFileInfo::exists(oldPasswordPagesMarkOf(mainFile)); }));
    }
    EXPECT_EQ(inodeOf(mainFile), mainBefore);
    EXPECT_EQ(inodeOf(masterDataFile), masterDataBefore);
    EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(mainFile)));
    // A database whose passwords were replaced is marked to be written anew.
    if (scalar(older.masterData, hashedSalesPeople).toInt() > 0) {
        EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(masterDataFile)));
    }
    for (const QString &file : {mainFile, masterDataFile})
        expectNothingBeside(file);
    older.main.close();
    older.masterData.close();

    ASSERT_NO_FATAL_FAILURE(expectTheNextStartRewrites(older, {mainFile, masterDataFile}));
    EXPECT_NE(inodeOf(mainFile), mainBefore) << "written anew";
    EXPECT_NE(inodeOf(masterDataFile), masterDataBefore) << "written anew";
    EXPECT_EQ(scalar(older.masterData, hashedSalesPeople).toInt(), kSalesPeopleOfTheOlderDatabase);
    for (const int code : {1, kSalesPeopleOfTheOlderDatabase}) {
        const QVariant stored =
            firstValue(older.masterData, QStringLiteral("select SENHA from VENSEN where CODVEN = ?"), {code});
        EXPECT_TRUE(remotePasswordMatches(stored, clearPasswordOfSalesPerson(code))) << code;
        // The program hashes with the full work, whatever the test programs take for their own.
        const PasswordHashWork work = interactivePasswordHashWork();
        EXPECT_TRUE(stored.toString().contains(QStringLiteral("$m=%1,t=%2,").arg(work.memory / 1024).arg(work.operations)))
            << stored.toString().toStdString();
    }
    EXPECT_TRUE(SecretBox::isSealed(
        firstValue(older.main, QStringLiteral("select SENHA from CONFEMAIL where USUARIO = ?"), {kSemUsuario})
            .toString()));
}
