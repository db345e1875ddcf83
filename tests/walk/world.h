#pragma once

#include "tests/walk/installation.h"
#include "tests/walk/site.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

namespace repquib::testing {
class LocalFirebirdServer;
class LocalFtpServer;
}

namespace repquib::testing::walk {

// The three computers of one walk, copied from the template into a folder of their own, with
// what they share: the FTP server's "/PEDIDOS" (emptied for each walk), a cloud folder both
// offices name, and the Firebird server through which a laptop reaches the central office's
// database (started once for the test program, on first use).
class World {
public:
    World();
    // The computers of a walk made already in that folder, as its clock stands: for a step run
    // in a process of its own. Nothing is copied or emptied.
    World(const QString &root, const QDateTime &now);
    ~World();
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    Installation &site(Site site) { return *m_sites[static_cast<std::size_t>(siteIndex(site))]; }
    QString root() const { return m_rootPath; }
    // The cloud folder ("AtualizacaoRemotaQuib"), with its "PEDIDOS".
    QString cloud() const;
    QString cloudOrders() const;
    // The database where the phones' clients and orders wait on the central office's server.
    QString phoneDatabase() const;
    // The folder of the replica of the central office's master data, on its Firebird server.
    QString replicaFolder() const;

    LocalFtpServer &ftp();
    LocalFirebirdServer &firebird();
    // Waits until no other process (a server, a step's process and what it started) holds a
    // database of the computer any longer: each opens here again. Held: the computer keeps them
    // open until its observers are let go (Installation::holdDatabases).
    enum class Afterwards { Close, Hold };
    void awaitDatabasesFree(Site site, Afterwards afterwards = Afterwards::Close);

    // The walk's own clock: each step a minute after the last, from 02/03/2026 08:00.
    QDateTime now() const { return m_now; }
    void tick() { m_now = m_now.addSecs(60); }

private:
    std::optional<QTemporaryDir> m_root;
    QString m_rootPath;
    std::array<std::unique_ptr<Installation>, 3> m_sites;
    QDateTime m_now;
};

// The FTP server of the test program, started on first use.
LocalFtpServer &sharedFtpServer();

} // namespace repquib::testing::walk
