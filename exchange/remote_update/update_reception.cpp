/*
 * Takes a published update into this computer's databases, either record by record from one sales
 * person's file or by replacing whole database files with the published copies. Each entry point
 * returns a ReceptionResult and tells the user through the host why it stopped. Passwords and
 * orders at risk, where a path checks them, are settled before anything is replaced. The published
 * stamp is taken only once the import or the swap has succeeded, so that a failed update is
 * offered again. The two swapping paths build their options with takeOverSteps, which carries the
 * progress tick and the stop hook.
 */
#include "exchange/remote_update/update_reception.h"

#include "app/proxy_update.h"
#include "app/update_stamps.h"
#include "backup/database_swap.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/firebird_settings.h"
#include "data/main_window_fields.h"
#include "exchange/orders_from_central.h"
#include "exchange/received_order_figures.h"
#include "exchange/remote_update/listed_lines.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_password.h"
#include "orders/central_order_mark.h"
#include "platform/notifications.h"
#include "platform/question_dialog.h"
#include "registrations/client_origin.h"
#include "registrations/sales_people.h"

#include <QSettings>

namespace repquib {

namespace {

// The heading ends in a line break, so the reason, such as a database error's text, stands on a
// line of its own.
QString importFailedMessage(const QString &why)
{
    return QStringLiteral("A ATUALIZAÇÃO NÃO FOI FEITA - OS DADOS CONTINUAM COMO ESTAVAM\n") + why;
}

} // namespace

QString droppedRecordsMessage(const QStringList &dropped)
{
    return listedLinesMessage(QStringLiteral("REGISTROS NÃO IMPORTADOS:"), dropped);
}

QString unheldTextsMessage(const QStringList &unheld)
{
    return listedLinesMessage(QStringLiteral("TEXTOS QUE PODEM TER CHEGADO COM \"?\" NO LUGAR DE CARACTERES QUE O "
                                             "ARQUIVO DE ATUALIZAÇÃO NÃO LEVA (CONFIRA E CORRIJA NA CENTRAL):"),
                              unheld);
}

QString wrongSalesPersonPasswordMessage()
{
    return QStringLiteral("SENHA DO VENDEDOR INCORRETA - ESTA SENHA É DIFINIDA NO CADASTRO DE VENDEDOR");
}

QString wrongGeneralPasswordMessage()
{
    return QStringLiteral("SENHA DO ACESSO GERAL INCORRETA - ESTA SENHA É DIFINIDA NO CADASTRO REPRESENTANTE");
}

bool salesPeopleWithoutPasswordAdmitted()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    // An absent key falls to the false given here. A stored text is converted by toBool, for which
    // an empty text, "0" and "false" are false and other texts are true.
    return settings.value(QStringLiteral("AtualizacaoRemota/VendedorSemSenha"), false).toBool();
}

// The object keeps references, not copies, so all four must outlive it. A folder or general
// password changed in the fields is therefore seen at the next call.
UpdateReception::UpdateReception(TDMTab &dm, MainWindowFields &fields, UpdateReceptionHost &host,
                                 NotificationCentre &notifications)
    : m_dm(dm), m_fields(fields), m_host(host), m_notifications(notifications)
{
}

// Fills entry as a side effect, before the password is looked at, so it is set even when the
// answer is no. It stays as it came in when QVen has no current row.
bool UpdateReception::salesPersonAdmitted(const QString &typedPassword, QString &entry)
{
    int code = 0;
    bool chosen = false;
    try {
        SharedQuery &salesPeople = m_dm.QVen;
        if (salesPeople.hasCurrentRow()) {
            code = salesPeople.asInteger(QStringLiteral("Codigo"));
            entry = salesPersonEntry(code, salesPeople.asString(QStringLiteral("Nome")));
            chosen = true;
        }
    } catch (const DbError &) {
        // A row that cannot be read counts as no choice. Errors from the password lookups below
        // are not caught here; they end in AtualizaVendedor's handler as a failed update.
        chosen = false;
    }
    SalesPeople passwords(m_dm);
    // chosen is tested first, so the initial code 0 is never looked up. With no row or no stored
    // password the typed text is ignored and the setting alone decides.
    if (!chosen || !passwords.hasPassword(code))
        return salesPeopleWithoutPasswordAdmitted();
    return passwords.passwordMatches(code, typedPassword);
}

ReceptionResult UpdateReception::AtualizaVendedor(const QString &typedPassword)
{
    QString entry;
    try {
        if (!salesPersonAdmitted(typedPassword, entry)) {
            m_host.MostraMensagem(wrongSalesPersonPasswordMessage());
            return ReceptionResult::WrongPassword;
        }
    } catch (const DbError &error) {
        m_host.MostraMensagem(importFailedMessage(error.message()));
        return ReceptionResult::Failed;
    }

    // The file name comes from the entry found during admission, so the password checked and the
    // file read belong to the same row of QVen.
    const QString path = updateFilePath(m_fields.CaminhoDropBox, updateFileNameFor(entry));
    const UpdateImportResult imported = ImportaAtualizacaoRemota(
        m_dm, path, m_progress, [](const QString &question) { return askQuestion(question) == Answer::Yes; });
    if (!imported.ok) {
        // A declined import shows its own text without the failure heading; the caller gets Failed
        // either way.
        m_host.MostraMensagem(imported.declined ? imported.error : importFailedMessage(imported.error));
        return ReceptionResult::Failed;
    }
    // Stands after the failure return on purpose: a stamp taken earlier would mark as received an
    // update that was not imported.
    takeStamp();
    // Left-out records get a notice of their own ahead of the closing one, and the result is still
    // Done.
    if (!imported.dropped.isEmpty())
        m_host.MostraMensagemAteFechar(droppedRecordsMessage(imported.dropped));
    QStringList closing{QStringLiteral("ATUALIZAÇÃO EFETIVADA!!!")};
    closing << imported.moved << imported.placed;
    if (const QString kept = receivedAsSentNotice(imported.retyped); !kept.isEmpty())
        closing << kept;
    if (const QString kept = keptAsSentNotice(imported.keptAsSent); !kept.isEmpty())
        closing << kept;
    if (!imported.unheld.isEmpty())
        closing << unheldTextsMessage(imported.unheld);
    // Lines in placed or unheld choose the notice that stays open; with both lists empty the
    // ordinary message is used.
    if (imported.placed.isEmpty() && imported.unheld.isEmpty())
        m_host.MostraMensagem(closing.join(QLatin1Char('\n')));
    else
        m_host.MostraMensagemAteFechar(closing.join(QLatin1Char('\n')));
    m_host.MostraClienteAtual(1);
    return ReceptionResult::Done;
}

ReceptionResult UpdateReception::AtualizaComoPreposto()
{
    // Only the master data is swapped, so the orders in the main database are not touched and no
    // question about them is needed.
    const TakeOver taken =
        takeOverPublishedDatabases(m_dm, m_fields.CaminhoDropBox, {Database::MasterData}, takeOverSteps(true));
    // Shown before success is tested, so what the take-over has to report reaches the user on
    // failure too.
    if (!taken.notice.isEmpty())
        m_host.MostraMensagem(taken.notice);
    if (!taken.ok()) {
        m_host.MostraMensagem(dropboxTakeOverFailedMessage(taken.error));
        return ReceptionResult::Failed;
    }
    takeStamp();
    m_notifications.notify(dropboxUpdateNotice());
    m_host.EscondePainelGeral();
    // The panel opens only when the start-up ends Ready. Any other result still returns Done, as
    // the new file is already in place.
    if (m_host.IniciaSistema() == StartupResult::Ready)
        m_host.MostraPainelVendedores();
    return ReceptionResult::Done;
}

ReceptionResult UpdateReception::AtualizaGeral(const QString &typedPassword)
{
    if (!generalPasswordAccepted(m_fields.SenhaGeral, typedPassword)) {
        m_host.MostraMensagem(wrongGeneralPasswordMessage());
        return ReceptionResult::WrongPassword;
    }
    // Asked before the take-over begins, so a refusal leaves the files alone. With no unsent
    // orders the dialog is skipped, and a query that fails stops the update instead of counting as
    // none.
    try {
        if (const QList<int> unsent = unsentLocalOrders(m_dm.DalmorQuib);
            !unsent.isEmpty() && askQuestion(generalUpdateUnsentQuestion(m_dm.DalmorQuib, unsent)) != Answer::Yes) {
            m_host.MostraMensagem(generalUpdateDeclinedMessage());
            return ReceptionResult::Declined;
        }
    } catch (const DbError &error) {
        m_host.MostraMensagem(importFailedMessage(error.message()));
        return ReceptionResult::Failed;
    }
    // The new files come with this computer's accounts and switches in them, and every order and
    // client of the new main database the central office's. An order sent from here that the new
    // main database lacks (its package not received there yet) would go: the user is asked first.
    TakeOverSteps steps = takeOverSteps(false);
    // Tells the refusal given in confirm from other declined outcomes. The lambda holds it by
    // reference, so steps must not be used after this method returns.
    bool sentOrdersKept = false;
    steps.confirm = [this, &sentOrdersKept](const QString &, const AccountsKept &) {
        // Opens the staged main database through its own connection and compares it with the one
        // still in use. If orders 41 and 57 were sent and the copy holds only 41, the question
        // names 57; any answer but Yes sets sentOrdersKept and makes confirm return false.
        FbConnection copy(QStringLiteral("CopiaGeral"));
        const FirebirdCredentials credentials = firebirdCredentials();
        copy.setCredentials(credentials.user, credentials.password);
        copy.setDatabase(stagedNameOf(m_dm.DalmorQuib.database()));
        const QList<int> sent = sentOrdersNotHeldBy(m_dm.DalmorQuib, copy);
        sentOrdersKept = !sent.isEmpty() && askQuestion(generalUpdateSentQuestion(m_dm.DalmorQuib, sent)) != Answer::Yes;
        return !sentOrdersKept;
    };
    steps.prepareCopy = [](Database db, FbConnection &copy) {
        // Works on the copy, not on the database in use. The master data and local copies pass
        // this step unchanged.
        if (db == Database::Main) {
            markEveryOrderFromCentral(copy);
            forgetClientsMadeHere(copy);
        }
    };
    const TakeOver taken = takeOverPublishedDatabases(
        m_dm, m_fields.CaminhoDropBox, {Database::MasterData, Database::Main, Database::Local}, steps);
    // Comes before the general test so that the user's own refusal gets its own message and
    // Declined, not the failure text below.
    if (taken.outcome == TakeOver::Outcome::Declined && sentOrdersKept) {
        m_host.MostraMensagem(generalUpdateAwaitsSentMessage());
        return ReceptionResult::Declined;
    }
    if (!taken.ok()) {
        m_host.MostraMensagem(dropboxTakeOverFailedMessage(taken.error));
        return ReceptionResult::Failed;
    }
    m_notifications.notify(dropboxUpdateNotice());
    m_host.EscondePainelGeral();
    // The steps asked for no reopening, so this start-up run is what goes on to the new files.
    m_host.IniciaSistema();
    // The general file stays in the shared folder for the other computers; this one is not
    // offered it again, its stamp now being the published one.
    takeStamp();
    return ReceptionResult::Done;
}

// keepAlive captures this, so the steps must not outlive the reception. The stop hook is copied:
// one set later does not reach steps already made.
TakeOverSteps UpdateReception::takeOverSteps(bool reopen)
{
    TakeOverSteps steps;
    steps.reopen = reopen;
    steps.keepAlive = [this] { m_progress.tick(); };
    steps.stopSwap = m_stopSwap;
    return steps;
}

// A stamp that cannot be written neither undoes the update nor changes the caller's result; the
// user is only told of it.
void UpdateReception::takeStamp()
{
    const CopyResult taken = takePublishedStamp(m_fields.CaminhoDropBox, m_fields.GuardaCaminhoTrans);
    if (!taken.ok)
        m_host.MostraMensagem(QStringLiteral("A DATA DA ATUALIZAÇÃO NÃO PÔDE SER GRAVADA - ESTA ATUALIZAÇÃO SERÁ "
                                             "OFERECIDA DE NOVO NA PRÓXIMA ENTRADA\n")
                              + taken.error);
}

} // namespace repquib
