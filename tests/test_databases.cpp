#include "tests/test_databases.h"

#include "data/firebird_settings.h"
#include "data/fresh_databases.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlError>
#include <QThread>

#include <firebird/Interface.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace repquib::testing {

namespace {

const Database allDatabases[] = {Database::Main, Database::MasterData, Database::Local};

// The page cache a test's database is opened with: its databases hold a few hundred pages, and each
// open of one zeroes the cache it is given (2.048 pages, 16 MB, by default), a twentieth of a test's
// time where a test opens its sets again and again.
constexpr int kTestPageBuffers = 256;

// Sets one template database up for tests. Its synchronous writes go off: a test's databases live as
// long as the test and never outlive a crash of the machine, while a synchronous page write waits for
// the disk (milliseconds each, and a test that saves much writes thousands of pages). And it keeps a
// page cache of its size (kTestPageBuffers).
void setUpTemplateForTests(const QString &path)
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IXpbBuilder *dpb = nullptr;
    Firebird::IProvider *provider = nullptr;
    bool done = false;
    try {
        const FirebirdCredentials credentials = firebirdCredentials();
        const QByteArray user = credentials.user.toUtf8();
        const QByteArray password = credentials.password.toUtf8();
        dpb = master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, user.constData());
        dpb->insertString(&status, isc_dpb_password, password.constData());
        dpb->insertInt(&status, isc_dpb_force_write, 0);
        dpb->insertInt(&status, isc_dpb_set_page_buffers, kTestPageBuffers);
        provider = master->getDispatcher();
        const QByteArray file = QFile::encodeName(path);
        Firebird::IAttachment *attachment =
            provider->attachDatabase(&status, file.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        attachment->detach(&status);
        done = true;
    } catch (const Firebird::FbException &) {
    }
    if (provider)
        provider->release();
    if (dpb)
        dpb->dispose();
    status.dispose();
    if (!done)
        throw std::runtime_error("the template database cannot be set up for tests");
}

// Copies a template database as QFile::copy does, but without waiting for the copy to reach the
// disk (QFile::copy syncs it): like the databases' own writes, a test's copy never outlives a crash
// of the machine, and the three syncs took a test a fifth of a second on a busy disk.
bool copyWithoutWaitingForTheDisk(const QString &from, const QString &to)
{
    std::error_code error;
    return std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(from).toStdString()),
                                      std::filesystem::path(QFile::encodeName(to).toStdString()), error);
}

// Making the three databases takes seconds of engine work, and every test runs in a
// process of its own. So each build of the schema code makes them once, in a folder of
// the build shared by every test program, and every test copies that set. The folder
// holds the time and size of the library holding the schema, and the page cache the set is
// given: a new build of either makes a new set.
QString templateFolder()
{
    const QFileInfo schemaCode(QStringLiteral(REPQUIB_SCHEMA_LIBRARY));
    if (!schemaCode.exists())
        throw std::runtime_error("the library holding the schema is missing");
    const QByteArray stamp = QByteArray::number(schemaCode.lastModified().toMSecsSinceEpoch()) + ' '
                             + QByteArray::number(schemaCode.size()) + " buffers "
                             + QByteArray::number(kTestPageBuffers);
    const QString folder = QStringLiteral(REPQUIB_DATABASE_TEMPLATES);

    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(5 * 60 * 1000);
    if (!lock.lock())
        throw std::runtime_error("the database templates are locked");

    QFile stampFile(QDir(folder).filePath(QStringLiteral("stamp")));
    if (stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == stamp)
        return folder;
    stampFile.close();

    // The stamp is written last: a set left half made by a crash is made again.
    QDir(folder).removeRecursively();
    createFreshDatabases(folder);
    for (Database db : allDatabases)
        setUpTemplateForTests(QDir(folder).filePath(databaseFileName(db)));
    if (!stampFile.open(QIODevice::WriteOnly) || stampFile.write(stamp) != stamp.size())
        throw std::runtime_error("the database template stamp cannot be written");
    return folder;
}

} // namespace

TestDatabases::TestDatabases() : m_folder(m_dir.path() + QStringLiteral("/DadosFB")), m_check(m_folder)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    if (!QCoreApplication::instance()) {
        createFreshDatabases(m_folder);
        return;
    }
    const QDir source(templateFolder());
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error("no folder for the test databases");
    for (Database db : allDatabases) {
        const QString name = databaseFileName(db);
        if (!copyWithoutWaitingForTheDisk(source.filePath(name), QDir(m_folder).filePath(name)))
            throw std::runtime_error("a template database cannot be copied");
    }
}

QString TestDatabases::path(Database db) const
{
    return QDir(m_folder).filePath(databaseFileName(db));
}

std::unique_ptr<TDMTab> TestDatabases::dataModule() const
{
    auto dm = std::make_unique<TDMTab>();
    dm->useDatabasesIn(m_folder);
    return dm;
}

QString databasesFolder(const TDMTab &dm)
{
    return QFileInfo(dm.DalmorQuib.database()).absolutePath();
}

QVariant scalar(FbConnection &connection, const QString &sql)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    if (!query.exec(sql) || !query.next())
        throw std::runtime_error(query.lastError().text().toStdString());
    return query.value(0);
}

QVariant firstValue(FbConnection &connection, const QString &sql, const QVariantList &values)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    if (!query.prepare(sql))
        throw std::runtime_error(query.lastError().text().toStdString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    return query.next() ? query.value(0) : QVariant();
}

bool waitForRunningStatement(FbConnection &connection, const QString &sqlStart, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (firstValue(connection, QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE = 1 "
                                                  "and MON$SQL_TEXT starting with cast(? as varchar(200))"),
                       {sqlStart})
                .toInt()
            > 0)
            return true;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return false;
}

QStringList databaseColumns(FbConnection &connection, const QString &table)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    query.prepare(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                                 "where rdb$relation_name = ? order by rdb$field_position"));
    query.addBindValue(table.toUpper());
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList databaseTables(FbConnection &connection)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    if (!query.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                   "where coalesce(rdb$system_flag, 0) = 0 order by 1")))
        throw std::runtime_error(query.lastError().text().toStdString());
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace repquib::testing
