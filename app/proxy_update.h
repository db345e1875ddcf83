#pragma once

#include "app/own_accounts.h"
#include "app/proxy_update_decision.h"
#include "app/startup.h"
#include "app/update_stamps.h"
#include "backup/database_swap.h"
#include "data/schema.h"
#include "platform/file_copy.h"

#include <QString>

#include <functional>
#include <vector>

namespace repquib {

class FbConnection;
class NotificationCentre;
class TDMTab;
struct MainWindowFields;

// What the update check of a proxy computer asks of the main window.
class ProxyUpdateHost {
public:
    virtual ~ProxyUpdateHost() = default;
    virtual void MostraPainelAtualizacaoGeral() = 0;
    virtual void MostraPainelVendedores() = 0;
    // The start-up procedure, run again on the replaced database.
    virtual StartupResult IniciaSistema() = 0;
    virtual void MostraMensagem(const QString &text) = 0;
    // A question with Yes and No; true only for Yes.
    virtual bool Confirma(const QString &question) = 0;
};

struct ProxyUpdateReport {
    ProxyUpdateStep step = ProxyUpdateStep::Nothing;
    bool replaced = false;       // the published master data replaced the local file
    bool declined = false;       // the user kept this computer's master data: nothing changed
    QString error;               // why it did not, when it was due
    bool endsActivation = false; // the activation stops here (the current client is not shown)
};

// The update check of a proxy computer at its first activation: compares the stamps of the
// Dropbox folder with the local one and takes over a newer published master-data database.
// The file is replaced only with its connection closed, through a checked temporary copy,
// and the update is announced only after it succeeded. Before, the user is told what the
// central office's master data replace here, table by table with the rows of each side, and
// asked: without a Yes nothing changes (the update is offered again at the next start); after,
// a notice counts what was replaced.
class ProxyUpdate {
public:
    ProxyUpdate(TDMTab &dm, MainWindowFields &fields, ProxyUpdateHost &host, NotificationCentre &notifications);

    // Sets CaminhoDropBox (and SenhaGeral when the general file exists) and runs the check.
    ProxyUpdateReport run(const UpdateStamp &local, const QString &dropboxFolder);
    // The same with the stamp beside the master-data database and this user's Dropbox folder.
    ProxyUpdateReport run();

    void setKeepAlive(ChunkCallback keepAlive) { m_keepAlive = std::move(keepAlive); }

private:
    // Takes the published master data over, once the user agreed.
    bool takeOver(ProxyUpdateReport &report, bool reopen);
    void announce();

    TDMTab &m_dm;
    MainWindowFields &m_fields;
    ProxyUpdateHost &m_host;
    NotificationCentre &m_notifications;
    ChunkCallback m_keepAlive;
};

// "OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX"
QString dropboxUpdateNotice();
// The notice that the published databases were not taken over, with the reason.
QString dropboxTakeOverFailedMessage(const QString &why);

// What taking the published databases over came to.
struct TakeOver {
    enum class Outcome { Replaced, Failed, Declined };
    Outcome outcome = Outcome::Failed;
    QString error;  // why it failed
    QString notice; // what else the user is told (the orders' figures stored again after a mark
                    // that could not be read), whatever the outcome
    bool ok() const { return outcome == Outcome::Replaced; }
};

// Asked once the copies are ready, with the master-data copy that would replace the live file
// (empty when it is not among them) and the accounts of this computer it keeps; false keeps
// everything as it is. It may throw DbError.
using TakeOverConfirmation = std::function<bool(const QString &masterDataCopy, const AccountsKept &kept)>;

// Writes into the copy of a database what must come in with it (or not at all), in the
// transaction that gives the copy this computer's own rows. It may throw DbError.
using CopyPreparation = std::function<void(Database db, FbConnection &copy)>;

// How a take-over goes besides its files.
struct TakeOverSteps {
    bool reopen = false; // the connections that were open are opened again on the new files
    ChunkCallback keepAlive;
    TakeOverConfirmation confirm;
    CopyPreparation prepareCopy;
    SwapStepHook stopSwap; // for tests: stops the swap before a rename, as a crash there would
};

// Replaces databases this computer works on by the copies published in the Dropbox folder
// (under their standard names), all of them or none. Each copy is made beside its live file and
// checked first (the engine opens and reads it whole; the master data must hold the sales people
// and their passwords); then, when asked, the confirmation decides. The copies take this
// computer's own rows (OwnRows: the accounts it uses, its switches) before their connections are
// closed and they are swapped in, so that a crash at any point leaves either the old set or the
// new one with them; the old files are kept until the new ones open. On failure the old files
// stay. The connections are opened again when they were open and reopen is asked, or when the
// swap failed. Master data that come without the main database have the orders here stored again
// by the manufacturers' switches they bring, through a mark a crash leaves to the next start
// (app/taken_over_switches.h).
TakeOver takeOverPublishedDatabases(TDMTab &dm, const QString &dropboxFolder, const std::vector<Database> &databases,
                                    const TakeOverSteps &steps = {});

} // namespace repquib
