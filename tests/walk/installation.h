#pragma once

#include "app/startup.h"
#include "data/fb_connection.h"
#include "data/main_window_fields.h"
#include "tests/consistency/consistency_check.h"
#include "tests/walk/site.h"
#include "tests/walk/stored.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace repquib {
class NotificationCentre;
class TDMTab;
class UpdateReceptionHost;
}

namespace repquib::testing::walk {

// One computer of the walk: its home folder (REPQUIB_HOME, with its work folders), its three
// databases in the home's "DadosFB" named by its ArqDir.txt, and the program on it, which a step
// can end at any moment and start again as a user would.
class Installation {
public:
    Installation(Site site, const QString &home);
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    Site site() const { return m_site; }
    QString name() const { return siteName(m_site); }
    const QString &home() const { return m_home; }
    QString databases() const;
    QString databaseFile(const QString &fileName) const;

    // The program's data module, made on first use: a step may work on the databases without the
    // program's start-up. Ending or starting the program destroys it.
    TDMTab &dm();
    MainWindowFields &fields() { return m_fields; }
    bool running() const { return m_dm != nullptr; }
    // Whether the program went through its start-up since it last ended.
    bool started() const { return m_ui != nullptr; }

    // The program ends as a kill ends it: nothing of what it held open is finished.
    void end();
    // The program starts as the user starts it: the start-up on the databases ArqDir.txt names,
    // and on a laptop the check of the central office's publications. What it says is kept.
    struct Started {
        StartupResult result = StartupResult::Failed;
        bool masterDataTaken = false; // a laptop took the central office's published master data
    };
    Started start();
    // What the program told its user since it was started.
    QStringList takeNotices();

    // The main window's part in the update panels, and its notices. The program must have been
    // started: starting it here would destroy the data module the caller may hold (throws
    // std::logic_error).
    UpdateReceptionHost &receptionHost();
    NotificationCentre &notifications();

    // Steps run with the installation's home as the data folder of the program.
    void enter() const;

    // Closes every connection of the program (a server is to open the files); they open again
    // on their next use.
    void closeConnections();

    // What the computer holds, read on the walk's own connections, and the databases' check;
    // both kept open between steps until a step lets the databases go (a swap of their files, a
    // server that opens them).
    Stored &stored();
    ConsistencySession &consistency() { return m_consistency; }
    // Lets go the observers and the connections held on the databases.
    void releaseObservers();
    // Keeps connections on the computer's databases open, in place of any held before, until the
    // observers are let go: the engine then reads them for the walk's next look without opening
    // them anew.
    void holdDatabases(std::vector<std::unique_ptr<FbConnection>> connections);

    // What the start-up asks and tells: answered by the walk's question handler.
    class Ui;

private:
    Ui &startedUi();

    Site m_site;
    QString m_home;
    CheckedDatabaseSet m_check;
    ConsistencySession m_consistency;
    std::unique_ptr<Stored> m_stored;
    std::vector<std::unique_ptr<FbConnection>> m_held;
    MainWindowFields m_fields;
    std::unique_ptr<TDMTab> m_dm;
    std::unique_ptr<Ui> m_ui;
};

} // namespace repquib::testing::walk
