// A database written anew through the engine's backup and restore: it can be stopped between its
// long steps with nothing lost, and what it makes on the way is nobody's to read but the owner's.
#include "backup/backup_set.h"
#include "backup/database_rewrite.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

struct FileState {
    bool exists = false;
    ino_t inode = 0;
    mode_t mode = 0; // the rights of owner, group and others
};

FileState stateOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, status.st_ino, status.st_mode & 0777};
}

// The umask of the process, as given, while this lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_previous;
};

class DatabaseRewriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int code = 1; code <= 3; ++code)
            insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")), {{QStringLiteral("CODIGO"), code}});
        dm->DalmorQuib.close();
    }

    int clients()
    {
        const int rows = scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt();
        dm->DalmorQuib.close();
        return rows;
    }

    DatabaseRewriteOutcome rewrite(const StopRequest &stop)
    {
        return rewriteDatabaseFile(file, knownTableOf(Database::Main), stop);
    }

    void expectNothingBeside()
    {
        for (const QString &leftover : {rewriteFolderOf(file), stagedNameOf(file), swapMarkerOf(file),
                                        previousNameOf(file)})
            EXPECT_FALSE(stateOf(leftover).exists) << leftover.toStdString();
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    const QString file = dbs.path(Database::Main);
};

// Asked before the backup, the restore, each table the checks count (in the file and in its new
// copy) and the swap, each long on a big database: the rewrite stopped at any of them leaves the
// same file with the same rows, and nothing beside it.
TEST_F(DatabaseRewriteTest, StoppedBeforeAnyOfItsStepsItLeavesTheFileAsItWas)
{
    const ino_t original = stateOf(file).inode;
    const int tables = static_cast<int>(schemaTables(Database::Main).size());
    const int backup = 1;
    const int restore = 2;
    const int firstTableOfTheFile = 3;
    const int firstTableOfTheCopy = firstTableOfTheFile + tables;
    const int swap = firstTableOfTheCopy + tables;
    for (const int stopAt : {backup, restore, firstTableOfTheFile, firstTableOfTheCopy, swap - 1, swap}) {
        SCOPED_TRACE(stopAt);
        int asked = 0;
        const DatabaseRewriteOutcome outcome = rewrite([&asked, stopAt] { return ++asked == stopAt; });

        EXPECT_TRUE(outcome.stopped);
        EXPECT_FALSE(outcome.result.ok);
        EXPECT_FALSE(outcome.leftForRecovery);
        EXPECT_EQ(asked, stopAt);
        EXPECT_EQ(stateOf(file).inode, original);
        EXPECT_EQ(clients(), 3);
        expectNothingBeside();
    }

    int asked = 0;
    const DatabaseRewriteOutcome outcome = rewrite([&asked, swap] { return ++asked > swap; });
    EXPECT_TRUE(outcome.result.ok) << outcome.result.error.toStdString();
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(asked, swap);
    EXPECT_NE(stateOf(file).inode, original);
    EXPECT_EQ(clients(), 3);
    expectNothingBeside();
}

// The engine makes its backup with the rights the umask leaves (all of them here) and its new
// database file with its group's too; the rewrite keeps both in a folder only the owner can enter,
// and the new file beside the database is the owner's alone until it goes in with the old file's
// rights.
TEST_F(DatabaseRewriteTest, WhatItMakesOnTheWayIsTheOwnersAlone)
{
    const ScopedUmask openToAll(0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    int foldersSeen = 0;
    int newFilesSeen = 0;
    const DatabaseRewriteOutcome outcome = rewrite([&] {
        if (const FileState folder = stateOf(rewriteFolderOf(file)); folder.exists) {
            ++foldersSeen;
            EXPECT_EQ(folder.mode, 0700u);
        }
        if (const FileState staged = stateOf(stagedNameOf(file)); staged.exists) {
            ++newFilesSeen;
            EXPECT_EQ(staged.mode, 0600u);
        }
        return false;
    });

    // Asked before the backup, the restore, each table counted in the file and in its copy, the swap.
    const int tables = static_cast<int>(schemaTables(Database::Main).size());
    ASSERT_TRUE(outcome.result.ok) << outcome.result.error.toStdString();
    EXPECT_EQ(foldersSeen, 1 + 2 * tables + 1) << "the folder is there from the backup to the swap";
    EXPECT_EQ(newFilesSeen, 2 * tables + 1) << "the new file waits beside the database for the checks and the swap";
    EXPECT_EQ(stateOf(file).mode, 0640u);
    expectNothingBeside();
}

} // namespace
