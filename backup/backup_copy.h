#pragma once

#include "backup/backup_set.h"
#include "backup/database_copy.h"
#include "platform/file_copy.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

namespace repquib {

class BackupUi;
class TDMTab;

enum class BackupResult {
    Cancelled,        // the folder dialog was closed without a choice
    FolderNotCreated, // the backup set's folder could not be made
    Incomplete,       // a file was not copied (declined, failed or not equal to its original)
    Failed,           // the database refused something; the error dialog said what
    Completed,        // the three files are in the set and CONCOP holds the date
};

struct BackupReport {
    BackupResult result = BackupResult::Cancelled;
    QString folder;       // the backup set's folder
    QStringList problems; // one line per file that did not reach the set
};

// The backup copy: the three database files into a new folder of the user's choice, named
// after the moment of the copy. Each database is frozen for the copy so the program can go on
// working, every copy is compared with its original byte for byte, and only when all three
// reached the set is the list of their SHA-256 sums written into it (VERIFICACAO.SHA256) and
// its date recorded in CONCOP.
class BackupCopy {
public:
    // Copies source into target (the copy's temporary name).
    using Copier = DatabaseCopier;
    using Clock = std::function<QDateTime()>;

    BackupCopy(TDMTab &dm, DatabaseFiles files, BackupUi &ui);

    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setCopier(Copier copier) { m_copier = std::move(copier); }
    // The pause after the band starts, 3000 ms.
    void setSettleDelay(int milliseconds) { m_settleDelay = milliseconds; }

    BackupReport FazCopiaSeguranca();

private:
    void copyAll(const QString &folder, QStringList &problems);
    CopyResult copyOne(const QString &source, const QString &target, ExistingTarget mode);
    void recordCopyDate(const QDate &date);

    TDMTab &m_dm;
    DatabaseFiles m_files;
    BackupUi &m_ui;
    QMap<QString, QByteArray> m_sums; // SHA-256 of each file copied into the set
    Clock m_clock;
    Copier m_copier;
    int m_settleDelay = 3000;
};

// The date of the last backup copy, row 1 of CONCOP; nothing when there is none.
std::optional<QDate> lastBackupDate(TDMTab &dm);

} // namespace repquib
