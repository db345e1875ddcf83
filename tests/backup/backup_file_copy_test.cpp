/*
 * Runs the copy functions on small files in temporary folders, then the database freeze on real
 * test databases. Both parts meet in the second half: a BackupDatabaseLock holds a database still
 * while copyFileContents copies its file, and the copy carries the frozen mark until
 * clearBackupLock removes it. The order freeze, copy, release, clear is therefore what a usable
 * copy needs. The helpers write and read build and inspect the files directly, without the code
 * under test.
 */
#include "backup/backup_database_header.h"
#include "backup/backup_database_lock.h"
#include "data/db_error.h"
#include "data/fb_connection.h"
#include "platform/file_copy.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

// Truncating keeps no tail of a longer earlier content. The file is closed on return, so what
// follows sees all the bytes. A failed ASSERT_TRUE leaves only this helper, not the calling test.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison proves something only against
// content that is not empty.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileCopy, CopiesThroughATemporaryFileAndKeepsOrReplacesTheTarget)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("origem"));
    const QString target = dir.filePath(QStringLiteral("destino"));
    // Chunks of 1 MiB would make three full ones and a last one of 17 bytes, hence at least 4
    // progress calls below.
    const QByteArray content(3 * 1024 * 1024 + 17, 'a'); // more than one chunk
    write(source, content);

    int chunks = 0;
    ASSERT_TRUE(copyFileSafely(source, target, ExistingTarget::Keep, [&] { ++chunks; }).ok);
    EXPECT_EQ(read(target), content);
    EXPECT_GE(chunks, 4);

    // Content other than the source's, so that a refused copy can be told from one that wrote the
    // target again.
    write(target, "antigo");
    const CopyResult kept = copyFileSafely(source, target, ExistingTarget::Keep);
    EXPECT_FALSE(kept.ok);
    EXPECT_EQ(read(target), QByteArray("antigo"));

    ASSERT_TRUE(copyFileSafely(source, target, ExistingTarget::Replace).ok);
    EXPECT_EQ(read(target), content);

    // Even with Replace, a source that cannot be read must cost the target nothing.
    EXPECT_FALSE(copyFileSafely(dir.filePath(QStringLiteral("nada")), target, ExistingTarget::Replace).ok);
    EXPECT_EQ(read(target), content);
    // Two names after four attempts, one refused and one without a source: no temporary file stays
    // beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("destino"), QStringLiteral("origem")}));
}

TEST(FileCopy, SameContentsComparesSizeAndBytes)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    struct Case {
        QByteArray first;
        QByteArray second;
        bool same;
    };
    // "1234" is the beginning of "12345", so only the size tells them apart; "12346" has the same
    // size and differs in its last byte.
    for (const Case &c : {Case{"12345", "12345", true}, Case{"12345", "1234", false}, Case{"12345", "12346", false},
                          Case{"", "", true}}) {
        write(a, c.first);
        write(b, c.second);
        EXPECT_EQ(sameContents(a, b), c.same) << c.first.constData() << " / " << c.second.constData();
    }
    // The last case left the first file empty, so a missing file must not pass for an empty one.
    EXPECT_FALSE(sameContents(a, dir.filePath(QStringLiteral("nada"))));
}

// A copy holds customer data: nobody else can read it while it is written, and at the end it
// has the permissions of its source, whatever the process's file-creation mask.
TEST(FileCopy, TheCopyIsPrivateWhileWrittenAndThenTakesTheSourcesPermissions)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("origem"));
    const QString target = dir.filePath(QStringLiteral("destino"));
    write(source, QByteArray(2 * 1024 * 1024, 'a'));
    // With a mask of 0 the system takes no bits off a requested mode, so a file created too open
    // is seen as such.
    const mode_t mask = ::umask(0);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), mode), 0);
        write(target, "sobra larga"); // a leftover readable by all
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
        mode_t whileWritten = 0;
        const auto look = [&] {
            struct stat info {};
            ::stat(QFile::encodeName(target).constData(), &info);
            // Collects the bits seen at every call: one chunk written under 0644 would be enough
            // to spoil the 0600 expected. Without any call the value stays 0 and the test fails
            // too.
            whileWritten |= info.st_mode & 0777;
        };
        ASSERT_TRUE(copyFileContents(source, target, look).ok);
        EXPECT_EQ(whileWritten, mode_t(0600));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        // 0777 drops the file type bits, which st_mode also holds.
        EXPECT_EQ(info.st_mode & 0777, mode);
    }
    ::umask(mask);
}

// A write that stops short says why (a full disk), not an unknown error.
TEST(FileCopy, AFullDiskIsSaidInSoManyWords)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("origem"));
    write(source, QByteArray(64 * 1024, 'a'));

    // On Linux this device opens like a file and answers each write with "no space left".
    const CopyResult result = copyFileContents(source, QStringLiteral("/dev/full"));

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("disco cheio"))) << result.error.toStdString();
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("/dev/full: ")));
}

// A file copied while its database is frozen opens only after its mark is cleared.
TEST(BackupDatabaseLock, FreezesTheFileAndItsCopyOpensOnceTheMarkIsCleared)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    FbConnection &main = dm->DalmorQuib;
    const QString copy = dbs.root() + QStringLiteral("/copia.fdb");
    {
        BackupDatabaseLock lock(main);
        // 1 is Firebird's state for a frozen file: changes go to a difference file while the main
        // file stays still for copying.
        EXPECT_EQ(scalar(main, QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt(), 1);
        ASSERT_TRUE(copyFileContents(dbs.path(Database::Main), copy).ok);
        lock.release();
    }
    EXPECT_EQ(scalar(main, QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt(), 0);
    // The mark lies in the file itself, so releasing the live database does not change the copy.
    EXPECT_EQ(backupLockState(copy), BackupLockState::Locked);

    FbConnection copied(QStringLiteral("Copia"));
    copied.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
    copied.setDatabase(copy);
    EXPECT_THROW(copied.open(), DbError); // looks for a difference file it does not have

    ASSERT_TRUE(clearBackupLock(copy).ok);
    EXPECT_EQ(backupLockState(copy), BackupLockState::Normal);
    EXPECT_EQ(scalar(copied, QStringLiteral("select count(*) from CONCOP")).toInt(), 1);

    // As long as a whole page but without a database header, so the size alone must not be enough.
    write(copy, QByteArray(8192, 'x'));
    EXPECT_EQ(backupLockState(copy), BackupLockState::NotADatabase);
    EXPECT_FALSE(clearBackupLock(copy).ok);
}

// The statement run directly leaves the state that a copy cut off before its end would leave. The
// lock must then accept state 1 instead of failing, and still bring it back to 0.
TEST(BackupDatabaseLock, ALockLeftByAnInterruptedCopyIsTakenOverAndEnded)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    FbConnection &local = dm->DalmorLocalFB;
    local.open();
    {
        QSqlQuery begin(local.sqlDatabase());
        ASSERT_TRUE(begin.exec(QStringLiteral("ALTER DATABASE BEGIN BACKUP")));
    }
    {
        // Without a call to release(), leaving the block has to end the freeze.
        BackupDatabaseLock lock(local); // no error: the file is already frozen
    }
    EXPECT_EQ(scalar(local, QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt(), 0);
}

} // namespace
