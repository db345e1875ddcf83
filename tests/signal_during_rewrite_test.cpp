// A request of the system to end the program (SIGTERM) while the first start after an older
// version writes a big database anew: the program ends between two steps, or at once inside the
// engine's backup or restore under way (held there as a very slow disk would hold it, by
// engine_write_hold), not after the whole rewrite, and leaves the database as it was, with the mark
// that makes the next start do it; the next start does it.
#include "app/arqdir_writer.h"
#include "app/old_password_pages.h"
#include "backup/database_rewrite.h"
#include "backup/database_swap.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/statement.h"
#include "mail/email_account.h"
#include "tests/patience.h"
#include "tests/program_run.h"
#include "tests/test_databases.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/types.h>

using namespace repquib;
using repquib::testing::catchesSignal;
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

ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The database an older version left, with the data folder naming it.
struct OlderInstallation {
    OlderInstallation()
    {
        writeArqDir(runtime.filePath(QStringLiteral("ArqDir.txt")), dbs.folder());
        const FirebirdCredentials credentials = firebirdCredentials();
        main.setCredentials(credentials.user, credentials.password);
        main.setDatabase(mainFile);
        makeOlderMainDatabase(main);
        main.close();
    }

    QTemporaryDir runtime;
    const TestDatabases dbs;
    const QString mainFile = dbs.path(Database::Main);
    FbConnection main{QStringLiteral("Teste")};
};

// The program's environment with the engine held at its first write into the file named.
QProcessEnvironment holdingWritesTo(const QString &fileName)
{
    QProcessEnvironment env;
    const QString loaded = qEnvironmentVariable("LD_PRELOAD"); // the run-time recorder of `make test`
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(REPQUIB_ENGINE_WRITE_HOLD)
                                                 + (loaded.isEmpty() ? QString() : QLatin1Char(':') + loaded));
    env.insert(QStringLiteral("REPQUIB_HOLD_WRITES_TO"), QLatin1Char('/') + fileName);
    return env;
}

bool waitForFile(const QString &path, QProcess &process)
{
    QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(2);
    }
    return false;
}

} // namespace

TEST(Program, ASignalDuringTheRewriteEndsTheRunAfterTheStepUnderWay)
{
    OlderInstallation older;
    const QString &mainFile = older.mainFile;
    const ino_t before = inodeOf(mainFile);

    ProgramRun run(older.runtime, {}, false);
    ASSERT_TRUE(run.process.waitForStarted(kPatienceMs));
    ASSERT_TRUE(catchesSignal(run.process, SIGTERM));
    ASSERT_TRUE(waitForFile(rewriteFolderOf(mainFile), run.process))
        << "no rewrite began: " << run.process.readAllStandardError().toStdString();
    ReactionClock ending(run.process);
    ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), SIGTERM), 0);

    ASSERT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
    EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);

    EXPECT_EQ(inodeOf(mainFile), before) << "the rewrite went on to its end";
    EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(mainFile)));
    for (const QString &leftover : {stagedNameOf(mainFile), swapMarkerOf(mainFile)})
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    EXPECT_EQ(scalar(older.main, QStringLiteral("select count(*) from CLIENTE")).toInt(), kClientsOfTheOlderDatabase);
}

// The engine's backup, and its restore, held as a very slow disk holds them on a big database: the
// request to end is asked inside the step, whose work is left as a kill would leave it. The program
// ends at once, the database as it was and its mark kept; the next start sweeps what the step left
// and writes the database anew.
TEST(Program, ASignalInsideTheEnginesBackupOrRestoreEndsTheRunAtOnceAndTheNextStartRewrites)
{
    for (const char *step : {"copia.fbk", "novo.fdb"}) {
        SCOPED_TRACE(step);
        OlderInstallation older;
        const QString &mainFile = older.mainFile;
        const ino_t before = inodeOf(mainFile);
        const QString held = QDir(rewriteFolderOf(mainFile)).filePath(QLatin1String(step));
        {
            ProgramRun run(older.runtime, holdingWritesTo(QLatin1String(step)), false);
            ASSERT_TRUE(run.process.waitForStarted(kPatienceMs));
            ASSERT_TRUE(catchesSignal(run.process, SIGTERM));
            ASSERT_TRUE(waitForFile(held + QStringLiteral(".retida"), run.process))
                << "the step never began: " << run.process.readAllStandardError().toStdString();
            ReactionClock ending(run.process);
            ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), SIGTERM), 0);
            ASSERT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
            EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text();
            EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.process.exitCode(), 0);
        }
        EXPECT_EQ(inodeOf(mainFile), before);
        EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(mainFile)));
        EXPECT_EQ(scalar(older.main, QStringLiteral("select count(*) from CLIENTE")).toInt(),
                  kClientsOfTheOlderDatabase);
        older.main.close();

        // The next start, nothing held: the rewrite is done, and the program goes on to end as asked.
        ProgramRun next(older.runtime, {}, false);
        ASSERT_TRUE(next.process.waitForStarted(kPatienceMs));
        ASSERT_TRUE(catchesSignal(next.process, SIGTERM));
        ReactionClock rewriting(next.process);
        ASSERT_TRUE(rewriting.waitFor([&mainFile] { return !QFileInfo::exists(oldPasswordPagesMarkOf(mainFile)); }))
            << "the next start did not write the database anew: "
            << next.process.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(next.process.processId()), SIGTERM), 0);
        ASSERT_TRUE(ReactionClock(next.process).waitForEnd());
        EXPECT_NE(inodeOf(mainFile), before) << "written anew";
        for (const QString &leftover : {rewriteFolderOf(mainFile), stagedNameOf(mainFile), swapMarkerOf(mainFile)})
            EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
        EXPECT_EQ(scalar(older.main, QStringLiteral("select count(*) from CLIENTE")).toInt(),
                  kClientsOfTheOlderDatabase);
    }
}
