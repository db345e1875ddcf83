/*
 * Replaces live databases by copies from a Dropbox folder and drives the update check that decides
 * when to do so. ProxyUpdate::run compares stamps, then takeOver hands takeOverPublishedDatabases
 * a confirmation that counts rows and asks the user. The take-over stages copies, plans and writes
 * the rows to keep, closes the connections and commits the swap. Its result returns as a TakeOver,
 * which is turned into messages and report fields. The order matters: whatever can refuse or fail
 * early does so while the live files are still in place.
 */
#include "app/proxy_update.h"

#include "app/master_data_counts.h"
#include "app/own_rows.h"
#include "app/taken_over_switches.h"
#include "data/main_window_fields.h"
#include "backup/backup_set.h"
#include "backup/database_file_check.h"
#include "backup/restore_database_files.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/dropbox_folder.h"
#include "platform/notifications.h"
#include "platform/secret_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace repquib {

QString dropboxTakeOverFailedMessage(const QString &why)
{
    return QStringLiteral("NÃO FOI POSSÍVEL ATUALIZAR OS DADOS PELO DROPBOX - O SISTEMA CONTINUA COM OS DADOS QUE TINHA\n")
        + why;
}

QString dropboxUpdateNotice()
{
    return QStringLiteral("OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX");
}

namespace {

// Gives the connection object itself, so that closing or opening it acts on the one the data
// module shares. The main database is the result after the switch.
FbConnection &connectionOf(TDMTab &dm, Database db)
{
    switch (db) {
    case Database::MasterData:
        return dm.DalmorQuibTransFB;
    case Database::Local:
        return dm.DalmorLocalFB;
    case Database::Main:
        break;
    }
    return dm.DalmorQuib;
}

} // namespace

TakeOver takeOverPublishedDatabases(TDMTab &dm, const QString &dropboxFolder, const std::vector<Database> &databases,
                                    const TakeOverSteps &steps)
{
    QString notice;
    // The notice is captured by reference, so a failure reported late still carries text set after
    // this line.
    const auto failure = [&notice](const QString &why) { return TakeOver{TakeOver::Outcome::Failed, why, notice}; };
    std::vector<DatabaseFilesReplacement::Entry> entries;
    for (Database db : databases) {
        // The file the connection works on, whatever ArqDir.txt calls it.
        const QString target = connectionOf(dm, db).database();
        // A missing live file ends the take-over before anything is staged.
        if (!QFileInfo(target).isFile())
            return failure(QStringLiteral("%1: o arquivo em uso não foi encontrado").arg(target));
        // Entries follow the order of the databases, one for each. Later loops rely on this: index
        // i means the same database in databases, entries and own.
        entries.push_back({QDir(dropboxFolder).filePath(databaseFileName(db)), target, knownTableOf(db)});
    }
    DatabaseFilesReplacement replacement(entries, steps.keepAlive);
    if (!replacement.stage()) {
        // The first copy that failed gives the reason; the general text below serves when none of
        // them names one.
        for (const CopyResult &staged : replacement.staged()) {
            if (!staged.ok)
                return failure(staged.error);
        }
        return failure(QStringLiteral("arquivos não preparados"));
    }
    QString masterDataCopy;
    // With Main and MasterData in that order, i = 1 sets the copy's name; without MasterData it
    // stays empty, and the confirmation receives it so.
    for (std::size_t i = 0; i < databases.size(); ++i) {
        if (databases[i] != Database::MasterData)
            continue;
        // The reception reads the sales people's passwords from the new file.
        const DatabaseFilesReplacement::Entry &entry = entries[i];
        masterDataCopy = stagedNameOf(entry.target);
        CopyResult tables = checkDatabaseFile(masterDataCopy, QStringLiteral("VENSEN"));
        // The check names the staged copy; the message names the published file instead, which the
        // user can find.
        if (!tables.ok)
            return failure(tables.error.replace(masterDataCopy, entry.source));
    }

    // The master data coming without the main database bring switches the orders here were not
    // stored under.
    const auto taken = [&databases](Database db) {
        return std::find(databases.begin(), databases.end(), db) != databases.end();
    };
    // MasterData alone gives true; MasterData with Main gives false, because then the orders are
    // replaced too.
    const bool ordersStay = taken(Database::MasterData) && !taken(Database::Main);
    TakenOverSwitches switches;

    // Everything is planned before the question is asked, since the confirmation needs the
    // accounts kept. Planning writes nothing into the copies.
    std::vector<OwnRows> own;
    AccountsKept masterDataAccounts;
    try {
        const SecretBox secrets;
        for (std::size_t i = 0; i < databases.size(); ++i) {
            own.push_back(OwnRows::plan(databases[i], connectionOf(dm, databases[i]), stagedNameOf(entries[i].target),
                                        secrets));
            if (databases[i] == Database::MasterData)
                masterDataAccounts = own.back().accounts();
        }
        // Declining returns here, before the copies are written to and before a connection is
        // closed.
        if (steps.confirm && !steps.confirm(masterDataCopy, masterDataAccounts))
            return {TakeOver::Outcome::Declined, {}, notice};
        for (std::size_t i = 0; i < databases.size(); ++i) {
            std::function<void(FbConnection &)> alsoWrite;
            // The database is captured by value because i moves on; steps outlives the call.
            // Without prepareCopy the function stays empty, which writeInto accepts.
            if (steps.prepareCopy)
                alsoWrite = [&steps, db = databases[i]](FbConnection &copy) { steps.prepareCopy(db, copy); };
            own[i].writeInto(stagedNameOf(entries[i].target), alsoWrite);
        }
        // Both calls work on the old master data, so they come before its connection is closed and
        // its file swapped.
        if (ordersStay) {
            // What an earlier take-over left to store is stored by the switches it brought.
            notice = storeFiguresOfTakenOverSwitches(dm).notice();
            switches = TakenOverSwitches::plan(dm.DalmorQuibTransFB, masterDataCopy);
        }
    } catch (const DbError &error) {
        return failure(error.message());
    }
    // The mark is kept before the swap, so a stop between the swap and the storing still finds it
    // at the next start. If it cannot be kept, the live files are not replaced.
    if (!switches.empty()) {
        if (const CopyResult kept = switches.keep(dm); !kept.ok)
            return failure(kept.error);
    }

    // Which connections were open is noted before closing, as only those are opened again.
    std::vector<FbConnection *> wereOpen;
    for (Database db : databases) {
        FbConnection &connection = connectionOf(dm, db);
        if (connection.isOpen())
            wereOpen.push_back(&connection);
        connection.close();
    }
    replacement.setStepHook(steps.stopSwap);
    const CopyResult swapped = replacement.commit();
    // After a successful swap without reopen the connections stay closed, left to the caller's
    // next steps. A failed swap reopens them regardless, so work goes on.
    if (steps.reopen || !swapped.ok) {
        for (FbConnection *connection : wereOpen) {
            try {
                connection->open();
            } catch (const DbError &) {
                // Every query opens its connection again when it runs, and says then what is wrong.
            }
        }
    }
    // The orders are stored by the new switches; when the old file went back, the orders keep the
    // switches they were stored under and the mark goes. Files left for the next start to mend
    // are not opened, and the mark stays for it.
    if (!switches.empty() && !swapped.ok && !replacement.leftForRecovery())
        QFile::remove(takenOverSwitchesMarkOf(dm.DalmorQuibTransFB.database()));
    if (!switches.empty() && swapped.ok) {
        // Storing may open the master data although reopen was not asked; the state found here is
        // restored afterwards.
        const bool wasOpen = dm.DalmorQuibTransFB.isOpen();
        try {
            // A new text replaces the earlier notice, while an empty one leaves it standing.
            if (const QString said = storeFiguresOfTakenOverSwitches(dm).notice(); !said.isEmpty())
                notice = said;
        } catch (const DbError &) {
            // The mark stays: the next start stores them.
        }
        if (!wasOpen)
            dm.DalmorQuibTransFB.close();
    }
    return swapped.ok ? TakeOver{TakeOver::Outcome::Replaced, {}, notice} : failure(swapped.error);
}

ProxyUpdate::ProxyUpdate(TDMTab &dm, MainWindowFields &fields, ProxyUpdateHost &host,
                         NotificationCentre &notifications)
    : m_dm(dm), m_fields(fields), m_host(host), m_notifications(notifications)
{
}

ProxyUpdateReport ProxyUpdate::run()
{
    return run(readLocalStamp(m_fields.GuardaCaminhoTrans), dropboxUpdateFolder());
}

ProxyUpdateReport ProxyUpdate::run(const UpdateStamp &local, const QString &dropboxFolder)
{
    m_fields.CaminhoDropBox = dropboxFolder;
    const std::optional<UpdateStamp> published = readPublishedStamp(dropboxFolder);
    const GeneralUpdate general = readGeneralUpdate(dropboxFolder);
    // Without a general file the password already held is kept.
    if (general.present)
        m_fields.SenhaGeral = general.password;

    ProxyUpdateReport report;
    report.step = decideProxyUpdate(local, published, general);
    switch (report.step) {
    case ProxyUpdateStep::Nothing:
        return report;

    case ProxyUpdateStep::General:
        // The connections are reopened because no start-up procedure follows in this case, unlike
        // the two below.
        if (takeOver(report, true))
            m_host.MostraPainelAtualizacaoGeral();
        return report;

    case ProxyUpdateStep::NewDay:
    case ProxyUpdateStep::SameDayNewTime: {
        // Declined or failed, the report leaves endsActivation false, so the activation is not
        // stopped.
        if (!takeOver(report, false))
            return report;
        report.endsActivation = true;
        StartupResult started = StartupResult::Ready;
        // A new day announces first and then starts the system; a new time on the same day sets
        // AtuVen before starting and announces last.
        if (report.step == ProxyUpdateStep::NewDay) {
            announce();
            started = m_host.IniciaSistema();
        } else {
            m_fields.AtuVen = 1;
            started = m_host.IniciaSistema();
            announce();
        }
        // The sales people's panel is shown only after a start-up that ended Ready.
        if (started == StartupResult::Ready)
            m_host.MostraPainelVendedores();
        return report;
    }
    }
    return report;
}

// True means the master data was replaced. Otherwise the report says whether the user declined or
// what the error was.
bool ProxyUpdate::takeOver(ProxyUpdateReport &report, bool reopen)
{
    // Filled by the confirmation and read again for the final notice, so both show the same
    // figures. The capture by reference holds because the take-over runs the confirmation before
    // it returns.
    std::vector<MasterDataCount> counts;
    TakeOverSteps steps;
    steps.reopen = reopen;
    steps.keepAlive = m_keepAlive;
    steps.confirm = [this, &counts](const QString &masterDataCopy, const AccountsKept &kept) {
        // Counted while the old file is still live; after the swap its rows could no longer be
        // compared with the copy's.
        counts = countMasterDataRows(m_dm.DalmorQuibTransFB, masterDataCopy, kept);
        return m_host.Confirma(masterDataReplacementQuestion(counts));
    };
    const TakeOver taken = takeOverPublishedDatabases(m_dm, m_fields.CaminhoDropBox, {Database::MasterData}, steps);
    // Shown ahead of the outcome, since a declined or failed take-over can carry a notice too.
    if (!taken.notice.isEmpty())
        m_host.MostraMensagem(taken.notice);
    switch (taken.outcome) {
    case TakeOver::Outcome::Declined:
        report.declined = true;
        return false;
    case TakeOver::Outcome::Failed:
        report.error = taken.error;
        m_host.MostraMensagem(dropboxTakeOverFailedMessage(taken.error));
        return false;
    case TakeOver::Outcome::Replaced:
        break;
    }
    report.replaced = true;
    m_host.MostraMensagem(masterDataReplacedNotice(counts));
    return true;
}

void ProxyUpdate::announce()
{
    m_notifications.notify(dropboxUpdateNotice());
}

} // namespace repquib
