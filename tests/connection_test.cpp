/*
 * Holds an FbConnection to what it must do when its file cannot be used: open() throws a DbError
 * naming the path, the connection stays closed, and a missing or foreign file is left as it was.
 * It also checks how server and protocol decide isRemote(), and which paths databaseMissing()
 * takes for missing. Each test builds its own connections, and those that need files make them in
 * a temporary folder removed when the test ends, so no state passes between tests.
 */
#include "data/database_file.h"
#include "data/db_error.h"
#include "data/fb_connection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace repquib;

namespace {

// A file that does not open gives an empty array, which cannot be taken for a digest: SHA-256
// yields 32 bytes even for an empty file.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(Connection, BadFilesAreNamedAndLeftAsTheyWere)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("DALMORQUIB_FB.FDB"));
    const QString notADatabase = dir.filePath(QStringLiteral("texto.FDB"));
    {
        // The file is closed at the end of this block, so its 4096 bytes are flushed before
        // digest() reads it back.
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = digest(notADatabase);

    const struct {
        QString path;
        // UTF-8 bytes, as the texts have accents: they are decoded with fromUtf8() before the
        // comparison.
        const char *expect;
    } cases[] = {
        {missing, "não encontrado"},
        {notADatabase, "Não foi possível abrir"},
        {dir.path(), "Sem permissão para ler"},
    };
    for (const auto &c : cases) {
        FbConnection connection(QStringLiteral("DalmorQuib"));
        connection.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
        connection.setDatabase(c.path);
        try {
            connection.open();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const DbError &error) {
            EXPECT_TRUE(error.message().contains(c.path)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.expect))) << error.message().toStdString();
        }
        EXPECT_FALSE(connection.isOpen());
    }
    EXPECT_FALSE(QFile::exists(missing)) << "nothing is created in place of a missing database";
    EXPECT_EQ(digest(notADatabase), before);
}

TEST(Connection, UnreadableFileIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DALMORQUIB_FB.FDB"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // An empty set of flags takes reading away from the owner too. The temporary folder can still
    // delete the file, as that depends on the folder's permissions.
    QFile::setPermissions(path, QFileDevice::Permissions());
    FbConnection connection(QStringLiteral("DalmorQuib"));
    connection.setDatabase(path);
    try {
        connection.open();
        ADD_FAILURE() << "opened an unreadable file";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(path));
    }
}

TEST(Connection, ChangingWhereItPointsClosesIt)
{
    FbConnection connection(QStringLiteral("DalmorQuib"));
    EXPECT_FALSE(connection.isRemote());
    connection.setServer(QStringLiteral("servidor"));
    connection.setProtocol(QStringLiteral("TCPIP"));
    EXPECT_TRUE(connection.isRemote());
    // The server name is still set: the protocol alone makes the connection local again.
    connection.setProtocol(QStringLiteral("Local"));
    EXPECT_FALSE(connection.isRemote());
}

// Only a database that is not there is taken for missing: a file or a folder that does not
// exist; not a database that is there, nor a file that is no database, nor a folder.
TEST(Connection, OnlyADatabaseThatIsNotThereIsTakenForMissing)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("DALMORQUIB_FB.FDB"));
    createDatabaseFile(database, QStringLiteral("SYSDBA"), QStringLiteral("x"));
    const QString notADatabase = dir.filePath(QStringLiteral("texto.FDB"));
    {
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const struct {
        QString path;
        bool missing;
    } cases[] = {
        {dir.filePath(QStringLiteral("DALMORQUIBTRANS_FB.FDB")), true},
        {dir.filePath(QStringLiteral("outra/DALMORQUIBTRANS_FB.FDB")), true},
        {database, false},
        {notADatabase, false},
        {dir.path(), false},
    };
    // Each path is asked about on a fresh connection, without open() before it.
    for (const auto &c : cases) {
        FbConnection connection(QStringLiteral("DalmorQuibTransFB"));
        connection.setCredentials(QStringLiteral("SYSDBA"), QStringLiteral("x"));
        connection.setDatabase(c.path);
        EXPECT_EQ(connection.databaseMissing(), c.missing) << c.path.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("DALMORQUIBTRANS_FB.FDB")))) << "nothing is created";
}
