#pragma once

// The databases of a commit over the main and the master-data databases cut short: a child process
// that writes in both in one transaction and dies where it is told, the program's start-up that
// settles what it left, and what the two databases hold afterwards.
#include "app/startup.h"
#include "data/dmtab.h"
#include "tests/commit_refusal.h"
#include "tests/startup_fake_ui.h"
#include "tests/test_databases.h"

#include <QProcess>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace repquib::testing {

// Where the child process dies (see InterruptedCommitChild): once the main database prepared the
// commit and before the master-data one did; once both prepared it; between the two databases'
// commits; or a number: at that page write of the engine from the moment both prepared it.
inline const QString kBetweenThePrepares = QStringLiteral("prepares");
inline const QString kOncePrepared = QStringLiteral("phases");
inline const QString kBetweenTheCommits = QStringLiteral("commits");

// What the child writes: the client kClient in the main database and its segment in the master-data
// one, or (kChildOrder set) the calculation of that order as the order window's "CALCULA" runs it.
inline constexpr char kChildFolder[] = "REPQUIB_INTERRUPTED_COMMIT_FOLDER";
inline constexpr char kChildServerPort[] = "REPQUIB_INTERRUPTED_COMMIT_SERVER_PORT";
inline constexpr char kChildDeath[] = "REPQUIB_INTERRUPTED_COMMIT_DEATH";
inline constexpr char kChildOrder[] = "REPQUIB_INTERRUPTED_COMMIT_ORDER";
inline constexpr int kClient = 501;

// The databases of a folder, in-process or (with a port) through the Firebird server on this computer.
std::unique_ptr<TDMTab> dataModuleOn(const QString &folder, int serverPort);

// The program's account on the test's Firebird server while it lives (for child processes too).
struct ServerAccount {
    ServerAccount();
    ~ServerAccount();
    QSettings settings{QStringLiteral("RepQuib"), QStringLiteral("RepQuib")};
};

class InterruptedCommitTest : public ::testing::Test {
protected:
    // Starts the child process on the databases of a folder, to die where `death` says; with an
    // order, it calculates that order.
    std::unique_ptr<QProcess> startChild(const QString &folder, const QString &death, int order = 0) const;
    // Whether the child was killed; false when the commit went through before.
    static bool killed(QProcess &child);
    // The child on the test databases.
    bool killWhileCommitting(const QString &death, int order = 0) { return killed(*startChild(dbs->folder(), death, order)); }

    // Whether either database holds a transaction in limbo. (It waits for a process still holding one.)
    bool inLimbo() const;
    // Ends the transaction in limbo in one of the databases only, as the second phase would have:
    // what a kill right after that leaves.
    void endInOneDatabaseOnly(FbConnection TDMTab::*database, bool commit);

    // The databases where they are now.
    std::unique_ptr<TDMTab> dataModule() const { return dataModuleOn(movedTo.isEmpty() ? dbs->folder() : movedTo, serverPort); }

    // The start-up brings the system up saying nothing, the client and its segment read as given
    // ("1/1" both stored, "0/0" neither), and no database holds anything in limbo (the next start
    // has nothing to do).
    void expectSettledByTheStartUp(const char *expected);
    // The three databases of the folder, and the server when there is one.
    void writeArqDir(const QString &folder);
    // The program's start-up on the databases ArqDir.txt names.
    StartupResult start(FakeStartupUi &ui);
    // The client and its segment as the two databases hold them: "1/1" when both do, "0/0" when
    // neither. A row in limbo throws.
    QString stored();
    QString arqDirPath() const { return dbs->root() + QStringLiteral("/ArqDir.txt"); }
    // What the administrator of the server runs on a database to settle what it holds in limbo,
    // answering "commit" when gfix asks.
    void settleAsTheServersAdministrator(Database db);

    std::unique_ptr<TestDatabases> dbs = std::make_unique<TestDatabases>();
    QString movedTo; // the folder the databases were moved to, if they were
    int serverPort = 0;
};

} // namespace repquib::testing
