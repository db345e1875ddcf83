#include "backup/backup_set.h"
#include "backup/database_swap_recovery.h"
#include "backup/restore_database_files.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"
#include "tests/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::contentOf;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;
using repquib::testing::writeFile;

namespace {

const Database kSwapOrder[] = {Database::Main, Database::Local, Database::MasterData};

// Live databases and a set of new files for them (the live ones as they were before a row was
// added to each): the swap replaces the three together, and the start after a crash in the
// middle of it finds either all three new or all three old.
class DatabaseSwapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = dbs.root() + QStringLiteral("/Copia");
        ASSERT_TRUE(QDir().mkpath(set));
        for (Database db : kSwapOrder)
            ASSERT_TRUE(copyFileContents(dbs.path(db), newFile(db)).ok);
    }

    QString newFile(Database db) const { return QDir(set).filePath(databaseFileName(db)); }

    // One more row in each live database.
    void addRows()
    {
        ++code;
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")), {{QStringLiteral("CODIGO"), code}});
        insertRow(dm->QTransf, schemaTable(QStringLiteral("VENDEDOR")), {{QStringLiteral("CODIGO"), code}});
        insertRow(dm->QLocal, schemaTable(QStringLiteral("PERMULTEM")), {{QStringLiteral("SEQ"), code}});
        closeAll();
    }

    void closeAll()
    {
        for (FbConnection *c : {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB})
            c->close();
    }

    std::vector<int> rows()
    {
        std::vector<int> counts{scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(),
                                scalar(dm->DalmorLocalFB, QStringLiteral("select count(*) from PERMULTEM")).toInt(),
                                scalar(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from VENDEDOR")).toInt()};
        closeAll();
        return counts;
    }

    QStringList liveFiles() const
    {
        QStringList files;
        for (Database db : kSwapOrder)
            files << dbs.path(db);
        return files;
    }

    // Stages the set and stops the swap before its rename number stopAt (from 0).
    void swapStoppedAt(int stopAt)
    {
        std::vector<DatabaseFilesReplacement::Entry> entries;
        for (Database db : kSwapOrder)
            entries.push_back({newFile(db), dbs.path(db), knownTableOf(db)});
        DatabaseFilesReplacement replacement(std::move(entries));
        ASSERT_TRUE(replacement.stage());
        int renames = 0;
        replacement.setStepHook([&](const QString &, const QString &) { return renames++ != stopAt; });
        EXPECT_FALSE(replacement.commit().ok);
        EXPECT_EQ(renames, stopAt + 1);
    }

    void expectOnlyTheLiveFiles()
    {
        QStringList expected;
        for (Database db : kSwapOrder)
            expected << databaseFileName(db);
        expected.sort();
        EXPECT_EQ(QDir(dbs.folder()).entryList(QDir::Files, QDir::Name), expected);
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    QString set;
    int code = 0;
};

TEST_F(DatabaseSwapTest, ASwapCutShortAtAnyRenameIsFinishedAtTheNextStart)
{
    // Each file is first moved aside, then its new file moved in: six renames in all.
    for (int stopAt = 0; stopAt < 6; ++stopAt) {
        SCOPED_TRACE(stopAt);
        addRows();
        ASSERT_EQ(rows(), (std::vector<int>{1, 1, 1}));
        swapStoppedAt(stopAt);
        const QFileInfo marker(swapMarkerOf(dbs.path(Database::Main)));
        EXPECT_TRUE(marker.exists());
        EXPECT_EQ(marker.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << "it names the files by their full paths: only their owner may read it";

        const SwapRecovery recovery = recoverDatabaseFiles(liveFiles());

        EXPECT_TRUE(recovery.ok()) << recovery.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(recovery.finished, liveFiles());
        EXPECT_EQ(rows(), (std::vector<int>{0, 0, 0}));
        expectOnlyTheLiveFiles();
        // The set is now the live data: make it the new files of the next round.
        for (Database db : kSwapOrder)
            ASSERT_TRUE(copyFileSafely(dbs.path(db), newFile(db), ExistingTarget::Replace).ok);
    }
}

TEST_F(DatabaseSwapTest, ASwapThatCannotBeFinishedIsUndone)
{
    addRows();
    swapStoppedAt(3); // the main file is in, the local one moved aside
    // The new master-data file is lost before the start.
    ASSERT_TRUE(QFile::remove(stagedNameOf(dbs.path(Database::MasterData))));

    const SwapRecovery recovery = recoverDatabaseFiles(liveFiles());

    EXPECT_TRUE(recovery.ok());
    EXPECT_EQ(recovery.undone, liveFiles());
    EXPECT_EQ(rows(), (std::vector<int>{1, 1, 1}));
    expectOnlyTheLiveFiles();
}

TEST_F(DatabaseSwapTest, TheStartSweepsWhatOlderRunsLeftBesideTheLiveFiles)
{
    const QString main = dbs.path(Database::Main);
    const QString local = dbs.path(Database::Local);
    for (const QString &leftover : {main + QStringLiteral(".novo"), main + QStringLiteral(".anterior"),
                                    main + QStringLiteral(".copiando"), local + QStringLiteral(".novo")}) {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("resto");
    }
    // A live file missing beside its old one: the old one goes back rather than anything being lost.
    const QString masterData = dbs.path(Database::MasterData);
    ASSERT_TRUE(QFile::rename(masterData, previousNameOf(masterData)));
    // A marker written only in part: the swap had not begun.
    {
        QFile marker(swapMarkerOf(local));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("{\"arqu");
    }

    const SwapRecovery recovery = recoverDatabaseFiles(liveFiles());

    EXPECT_TRUE(recovery.ok());
    EXPECT_TRUE(recovery.finished.isEmpty());
    EXPECT_TRUE(recovery.undone.isEmpty());
    expectOnlyTheLiveFiles();
    EXPECT_EQ(rows(), (std::vector<int>{0, 0, 0}));
}

// A new file is its owner's alone while it waits beside the live one to be checked (a set copied
// over from a stick or a synchronised folder may be readable by anyone), and it goes in with the
// permissions of the file it replaces.
TEST_F(DatabaseSwapTest, ANewFileGoesInWithThePermissionsOfTheFileItReplaces)
{
    std::vector<DatabaseFilesReplacement::Entry> entries;
    for (Database db : kSwapOrder) {
        ASSERT_TRUE(QFile::setPermissions(newFile(db), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        ASSERT_TRUE(QFile::setPermissions(dbs.path(db), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup));
        entries.push_back({newFile(db), dbs.path(db), knownTableOf(db)});
    }
    DatabaseFilesReplacement replacement(std::move(entries));
    ASSERT_TRUE(replacement.stage());
    const QFileDevice::Permissions mine = QFileDevice::ReadUser | QFileDevice::WriteUser;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (Database db : kSwapOrder)
        EXPECT_EQ(QFileInfo(stagedNameOf(dbs.path(db))).permissions() & ~mine, ownerOnly);

    closeAll();
    ASSERT_TRUE(replacement.commit().ok);
    for (Database db : kSwapOrder)
        EXPECT_EQ(QFileInfo(dbs.path(db)).permissions() & ~mine,
                  ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    expectOnlyTheLiveFiles();
}

// A new file made beside the live one (a rewrite's) that fails its checks is named as it is: the
// live file, which the reasons would otherwise name, was neither written nor found wanting.
TEST_F(DatabaseSwapTest, ANewFileThatFailsItsChecksIsNamedNeverTheLiveFile)
{
    const QString live = dbs.path(Database::Main);
    const QString staged = stagedNameOf(live);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"not a database", QByteArray(16384, 'x')},
        {"cut short", contentOf(live).left(3 * 8192 + 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const StagedFileMaker make = [&c](const QString &target) {
            writeFile(target, c.bytes);
            return CopyResult::success();
        };
        DatabaseFilesReplacement replacement(
            {DatabaseFilesReplacement::Entry(live, knownTableOf(Database::Main), make)});

        EXPECT_FALSE(replacement.stage());
        const QString why = replacement.staged().front().error;
        EXPECT_TRUE(why.contains(staged)) << why.toStdString();
        EXPECT_FALSE(QString(why).remove(staged).contains(live)) << why.toStdString();
        expectOnlyTheLiveFiles();
    }
}

} // namespace
