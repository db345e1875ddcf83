// A request of the system to end the program (SIGTERM) while the start-up builds the
// indexes of an older database with many clients: the database engine must not act on it
// itself, and the program ends at a safe point, with a database the engine's full
// validation finds sound.
#include "app/arqdir.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/schema.h"
#include "tests/program_run.h"
#include "tests/test_databases.h"
#include "tests/patience.h"
#include "tests/private_engine_root.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

using namespace repquib;
using repquib::testing::catchesSignal;
using repquib::testing::kEndingMs;
using repquib::testing::kPatienceMs;
using repquib::testing::privateEngineRoot;
using repquib::testing::ProgramRun;
using repquib::testing::ReactionClock;
using repquib::testing::scalar;

namespace {

// Enough clients that each index build sorts through a file (the test sets the engine so).
constexpr int kClients = 40000;

void execute(FbConnection &connection, const QString &sql)
{
    QSqlDatabase db = connection.sqlDatabase();
    db.transaction();
    QSqlQuery query(db);
    if (!query.exec(sql) || !db.commit())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

// The main database of an installation made before the client indexes existed.
void makeOlderDatabaseWithManyClients(FbConnection &main)
{
    for (const IndexDef *index : schemaIndexes(Database::Main))
        execute(main, QStringLiteral("drop index ") + index->name);
    execute(main, QStringLiteral("execute block as declare i integer = 1; begin "
                                 "while (i <= %1) do begin "
                                 "insert into CLIENTE (CODIGO, NOME, NOMEFAN, CIDADE, TELEFONE, CGC, EMAIL) values "
                                 "(:i, uuid_to_char(gen_uuid()), 'FANTASIA ' || :i, 'CIDADE ' || mod(:i, 977), "
                                 "'(11) ' || :i, :i, 'cliente' || :i || '@exemplo.com.br'); "
                                 "i = i + 1; end end")
                      .arg(kClients));
}

int clientIndexes(FbConnection &main)
{
    return scalar(main, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME starting with "
                                       "'IX_CLIENTE_'"))
        .toInt();
}

// Waits until the process holds a file of the folder open. The engine removes its sort
// files from the folder as soon as it has opened them, so they are found among the
// process's open files.
bool waitForOpenFileIn(const QString &folder, QProcess &process, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(process.processId()));
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (descriptor.symLinkTarget().startsWith(prefix))
                return true;
        }
        QThread::msleep(2);
    }
    return false;
}

} // namespace

TEST(Program, ASignalDuringTheIndexBuildEndsTheRunAtASafePoint)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty()) << "gfix (firebird3.0-utils) is missing";
    QTemporaryDir runtime;
    QTemporaryDir engine;
    repquib::testing::makeInstallation(runtime);
    const QString mainFile = ArqDir::read(runtime.filePath(QStringLiteral("ArqDir.txt")))->line(1).value_or(QString());
    FbConnection main(QStringLiteral("Teste"));
    const FirebirdCredentials credentials = firebirdCredentials();
    main.setCredentials(credentials.user, credentials.password);
    main.setDatabase(mainFile);
    main.open();
    makeOlderDatabaseWithManyClients(main);
    ASSERT_EQ(clientIndexes(main), 0);
    main.close();

    const QString sorts = engine.filePath(QStringLiteral("ordenacao"));
    ASSERT_TRUE(QDir().mkpath(sorts));
    QProcessEnvironment env;
    // Its sorts go through files in the folder as soon as they pass 1 MB, so the test sees an index
    // being built the moment it happens.
    env.insert(QStringLiteral("FIREBIRD"),
               privateEngineRoot(engine.filePath(QStringLiteral("raiz")),
                                 QStringLiteral("TempCacheLimit = 1M\nTempDirectories = %1\n").arg(sorts)));
    ProgramRun run(runtime, env);
    ASSERT_TRUE(run.process.waitForStarted(kPatienceMs));
    ASSERT_TRUE(catchesSignal(run.process, SIGTERM));
    ASSERT_TRUE(waitForOpenFileIn(sorts, run.process, kPatienceMs))
        << "no index was built: " << run.process.readAllStandardError().toStdString();
    ReactionClock ending(run.process);
    ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), SIGTERM), 0);

    ASSERT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
    EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    const QString shown =
        QString::fromLocal8Bit(run.process.readAllStandardOutput() + run.process.readAllStandardError());
    EXPECT_FALSE(shown.contains(QStringLiteral("shutdown"), Qt::CaseInsensitive)) << shown.toStdString();

    // The engine validates the whole file, as gfix -v -full does: not a page amiss.
    QProcess validation;
    validation.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), credentials.user,
                            QStringLiteral("-password"), credentials.password, mainFile});
    ASSERT_TRUE(validation.waitForFinished(kPatienceMs));
    EXPECT_EQ(validation.exitCode(), 0);
    const QString report = QString::fromLocal8Bit(validation.readAllStandardOutput() + validation.readAllStandardError());
    EXPECT_TRUE(report.trimmed().isEmpty()) << report.toStdString();

    // The index under way was finished, the others are left for the next start.
    main.open();
    const int built = clientIndexes(main);
    EXPECT_GE(built, 1);
    EXPECT_LT(built, static_cast<int>(schemaIndexes(Database::Main).size()));
    EXPECT_EQ(scalar(main, QStringLiteral("select count(*) from CLIENTE")).toInt(), kClients);
}
