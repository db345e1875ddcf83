#pragma once

#include "backup/backup_set.h"
#include "backup/database_swap.h"

#include <QStringList>

#include <vector>

namespace repquib {

class BackupUi;
class FbConnection;
class TDMTab;

enum class RestoreResult {
    Cancelled,    // the folder dialog was closed without a choice
    FilesMissing, // the chosen folder lacks one of the three files; nothing was touched
    Declined,     // the user said No to the confirmation
    Failed,       // a file could not be restored; all three are as they were and connected again
    Restored,     // all three were replaced; the connections stay closed and the program must end
    Interrupted,  // the swap could neither finish nor be undone; the connections stay closed, the
                  // program must end and the next start mends the files
};

struct RestoreReport {
    RestoreResult result = RestoreResult::Cancelled;
    QString folder;
    QStringList problems;
    bool checkedByteForByte = false; // the set carried the sums of its files
};

// Restores a backup set: the three files of the chosen folder replace the live ones, all three
// or none, with the connections closed. Each file must match the sum the set lists for it and
// pass the engine's full validation; a set made before sets listed sums is checked by the
// engine only, and the confirmation says so. After a restore the program ends (FechaTela), so
// the next start opens the restored files.
class BackupRestore {
public:
    BackupRestore(TDMTab &dm, DatabaseFiles files, BackupUi &ui);

    RestoreReport RestauraCopia();

    // Stops the swap before a chosen rename (for tests).
    void setSwapStepHook(SwapStepHook hook) { m_hook = std::move(hook); }

private:
    // Closes the three local connections; returns those that were open.
    std::vector<FbConnection *> closeConnections();
    static void reopen(const std::vector<FbConnection *> &connections, QStringList &problems);

    TDMTab &m_dm;
    DatabaseFiles m_files;
    BackupUi &m_ui;
    SwapStepHook m_hook;
};

// "O ARQUIVO DALMORQUIB_FB.FDB NÃO FOI RESTARUADO", as the notice of a file that was not restored reads.
QString notRestoredMessage(const QString &fileName);
// Leads the confirmation of a restore from a set without the list of sums.
QString uncheckedSetNotice();

} // namespace repquib
