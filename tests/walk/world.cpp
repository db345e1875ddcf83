/*
 * Sets up and tears down the computers of a walk. A fresh world copies a prepared template into a
 * temporary folder, builds an installation over each copied home and resets what the computers
 * share; a world given a folder only attaches to what stands there. Both servers are function
 * statics, so they outlive single worlds and serve one walk after another. Between steps, the wait
 * at the end probes a computer's databases until they open here.
 */
#include "tests/walk/world.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/patience.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/walk/world_template.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QDeadlineTimer>
#include <QSettings>
#include <QThread>

#include <stdexcept>

namespace repquib::testing::walk {

namespace {

void copyFolder(const QString &from, const QString &to)
{
    // Only files are visited, so an empty folder of the source is not recreated. The path below
    // the source is kept: "a/b.txt" under from becomes "a/b.txt" under to.
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy never overwrites, so a file already at the target ends the walk's setup too.
        if (!QFile::copy(file, target))
            throw std::runtime_error("walk: the template cannot be copied");
    }
}

void emptyFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

} // namespace

LocalFtpServer &sharedFtpServer()
{
    static LocalFtpServer server;
    if (!server.started())
        throw std::runtime_error("walk: the FTP server did not start: " + server.startError().toStdString());
    return server;
}

World::World() : m_root(std::in_place), m_rootPath(m_root->path()), m_now(QDate(2026, 3, 2), QTime(8, 0))
{
    if (!m_root->isValid())
        throw std::runtime_error("walk: no folder");
    // The template is asked for with the FTP server's port, so that server is running before the
    // template is.
    const WorldTemplate &made = worldTemplate(sharedFtpServer().port());
    // The servers start before any database here is open: a process started while one is open
    // holds its lock for as long as it runs.
    firebird();
    for (const Site site : kSites) {
        const QString home = QDir(m_rootPath).filePath(siteName(site));
        copyFolder(QDir(made.folder).filePath(siteName(site)), home);
        // The home is copied first, so the installation finds its files in place.
        m_sites[static_cast<std::size_t>(siteIndex(site))] = std::make_unique<Installation>(site, home);
    }
    copyFolder(QDir(made.folder).filePath(QStringLiteral("phones")), QDir(m_rootPath).filePath(QStringLiteral("phones")));
    emptyFolder(sharedFtpServer().path(QStringLiteral("PEDIDOS")));
    QDir().mkpath(cloudOrders());
    // This setting is kept per user and application, not per walk: a second world in the same
    // account would replace it.
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Dropbox/Pasta"), cloud());
}

// m_root stays empty here, which tells the destructor that the folder and the cloud setting belong
// to another world.
World::World(const QString &root, const QDateTime &now) : m_rootPath(root), m_now(now)
{
    for (const Site site : kSites)
        m_sites[static_cast<std::size_t>(siteIndex(site))] =
            std::make_unique<Installation>(site, QDir(m_rootPath).filePath(siteName(site)));
}

World::~World()
{
    // The installations go first, while their files still exist; the temporary folder is deleted
    // afterwards, with the members.
    for (auto &installation : m_sites)
        installation.reset();
    if (m_root)
        QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).remove(QStringLiteral("Dropbox"));
}

QString World::cloud() const
{
    return QDir(m_rootPath).filePath(QStringLiteral("nuvem/AtualizacaoRemotaQuib"));
}

QString World::cloudOrders() const
{
    return QDir(cloud()).filePath(QStringLiteral("PEDIDOS"));
}

QString World::phoneDatabase() const
{
    return QDir(m_rootPath).filePath(QStringLiteral("phones/DALMORQUIB_FB.FDB"));
}

QString World::replicaFolder() const
{
    return QDir(m_rootPath).filePath(QStringLiteral("replica"));
}

LocalFtpServer &World::ftp()
{
    return sharedFtpServer();
}

LocalFirebirdServer &World::firebird()
{
    static LocalFirebirdServer server;
    if (!server.started())
        throw std::runtime_error("walk: the Firebird server did not start: " + server.startError().toStdString());
    return server;
}

} // namespace repquib::testing::walk

namespace repquib::testing::walk {

void World::awaitDatabasesFree(Site site, Afterwards afterwards)
{
    // One deadline covers all three databases together, not each of them.
    QDeadlineTimer patience(kPatienceMs);
    std::vector<std::unique_ptr<FbConnection>> opened;
    for (const char *file : {"DALMORQUIB_FB.FDB", "DALMORQUIBTRANS_FB.FDB", "DALMORQUIBLOCAL_FB.FDB"}) {
        for (;;) {
            auto probe = std::make_unique<FbConnection>(
                QStringLiteral("WalkProbe_%1_%2").arg(siteName(site), QLatin1String(file)));
            const FirebirdCredentials credentials = firebirdCredentials();
            probe->setCredentials(credentials.user, credentials.password);
            probe->setDatabase(this->site(site).databaseFile(QLatin1String(file)));
            try {
                probe->open();
                // A database that opened stays open while the next are tried.
                opened.push_back(std::move(probe));
                break;
            } catch (const DbError &error) {
                // Checked only after a failed attempt, so each database reached is tried at least
                // once, even past the deadline.
                if (patience.hasExpired())
                    throw std::runtime_error("walk: another process kept the database: " + error.message().toStdString());
            }
            QThread::msleep(20);
        }
    }
    // Otherwise the connections close as the list goes out of scope.
    if (afterwards == Afterwards::Hold)
        this->site(site).holdDatabases(std::move(opened));
}

} // namespace repquib::testing::walk
