#pragma once

#include "backup/database_rewrite.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>

namespace repquib {

class FbConnection;
class TDMTab;

// The mark beside a database file that its pages may still hold passwords an older version kept in
// clear (".reescrever"): the file is to be written anew.
QString oldPasswordPagesMarkOf(const QString &database);

// The databases of this computer (the main and the master-data ones) whose pages may still hold
// the passwords an older version kept in clear. The protection at start-up replaces them in their
// columns, but the engine keeps the old texts in its pages (old versions of the rows, then freed
// space) until the file is written anew: each database whose passwords are replaced is rewritten
// through the engine's backup and restore (rewriteDatabaseFile) before the program goes on. A mark
// beside the file, written before its passwords are replaced and removed once it is rewritten,
// lets the next start finish what a crash or a failure left.
class OldPasswordPages {
public:
    // Told as the rewrite of each database begins: its file, its number among those to rewrite
    // (from 1) and how many they are.
    using Progress = std::function<void(const QString &database, int number, int count)>;

    struct Watch {
        Progress progress;
        // Asked between the steps of each rewrite and as the engine's backup, restore and validation
        // run: true stops there, and the rest of the rewrites is left to the next start.
        StopRequest stop;
        // Stops a swap as a crash would (for tests).
        SwapStepHook hook;
    };

    struct Report {
        QStringList notices; // what could not be done, for the user
        bool stopped = false;
    };

    // Takes over the marks that an earlier start left.
    explicit OldPasswordPages(TDMTab &dm);

    // To be called before the passwords of a database are replaced (BeforeProtecting).
    void aboutToProtect(FbConnection &db);

    // Rewrites each local database marked, its connection closed meanwhile and opened again. The
    // work on the files runs off the window thread, whose windows stay painted. A database another
    // program holds open, or whose rewrite failed or was stopped, keeps its mark for the next
    // start; one on a server is the server administrator's to rewrite. Throws DbError when a swap
    // was left for the next start to mend (the files must not be opened before).
    Report rewrite(const Watch &watch = {});

private:
    QString rewriteOne(FbConnection &db, const Watch &watch, bool &stopped);

    TDMTab &m_dm;
    std::set<FbConnection *> m_due;
};

} // namespace repquib
