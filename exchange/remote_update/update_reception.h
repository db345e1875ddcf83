#pragma once

#include "app/startup.h"
#include "backup/database_swap.h"
#include "exchange/remote_update/update_import.h"

#include <QString>

namespace repquib {

class NotificationCentre;
class TDMTab;
struct TakeOverSteps;
struct MainWindowFields;

// What the reception asks of the main window.
class UpdateReceptionHost {
public:
    virtual ~UpdateReceptionHost() = default;
    virtual void MostraMensagem(const QString &text) = 0;
    // A notice that carries the only word of something the user must not miss: it stays until
    // the user closes it.
    virtual void MostraMensagemAteFechar(const QString &text) = 0;
    // The start-up procedure, run again on the new database files.
    virtual StartupResult IniciaSistema() = 0;
    virtual void MostraPainelVendedores() = 0;
    virtual void MostraClienteAtual(int code) = 0;
    // Hides the general-update panel (TelaConGer).
    virtual void EscondePainelGeral() = 0;
};

enum class ReceptionResult {
    Done,
    WrongPassword, // the message was shown; nothing was copied or imported
    Failed,        // the message was shown; the computer keeps what it had
    Declined,      // the user would not let the update go on: nothing changed
};

// The reception of a published update on a sales person's or a proxy's computer: the handlers
// of the main window's update panels. A stamp is taken over (DatAtu.txt copied to DatAtuLoc.txt)
// only once the update it marks is in place.
class UpdateReception {
public:
    UpdateReception(TDMTab &dm, MainWindowFields &fields, UpdateReceptionHost &host, NotificationCentre &notifications);

    void setProgress(UpdateProgress progress) { m_progress = std::move(progress); }
    // For tests: stops the swap of the databases before a rename, as a crash there would.
    void setSwapStepHook(SwapStepHook hook) { m_stopSwap = std::move(hook); }

    // "ATUALIZAR VENDEDOR": the sales person on the current row of QVen, with the password typed
    // in PassTxt, imports the update file published for them. The records left out, the orders
    // stored under other numbers or staying, and the texts that may have lost characters on the
    // way are told in notices that stay until the user closes them.
    ReceptionResult AtualizaVendedor(const QString &typedPassword);
    // "DESEJO ATUALIZAR COMO PREPOSTO": takes the published master data without a password and
    // goes on to the sales-person panel.
    ReceptionResult AtualizaComoPreposto();
    // "ATUALIZAR GERAL": with the general password typed in Edit2, all three databases are
    // replaced by the published ones. When this computer holds orders not sent to the central
    // office yet, which the new main database would not have, the user is asked first, each
    // order named; without a Yes nothing changes.
    ReceptionResult AtualizaGeral(const QString &typedPassword);

private:
    bool salesPersonAdmitted(const QString &typedPassword, QString &entry);
    TakeOverSteps takeOverSteps(bool reopen);
    void takeStamp();

    TDMTab &m_dm;
    MainWindowFields &m_fields;
    UpdateReceptionHost &m_host;
    NotificationCentre &m_notifications;
    UpdateProgress m_progress;
    SwapStepHook m_stopSwap;
};

// The records of an imported file that were left out, one per line (the first twenty).
QString droppedRecordsMessage(const QStringList &dropped);
// The texts that may have come with "?" in place of characters the file cannot carry, one per
// line (the first twenty).
QString unheldTextsMessage(const QStringList &unheld);

// "SENHA DO VENDEDOR INCORRETA - ESTA SENHA É DIFINIDA NO CADASTRO DE VENDEDOR"
QString wrongSalesPersonPasswordMessage();
// "SENHA DO ACESSO GERAL INCORRETA - ESTA SENHA É DIFINIDA NO CADASTRO REPRESENTANTE"
QString wrongGeneralPasswordMessage();

// Whether a sales person without a password may take an update: the setting
// "AtualizacaoRemota/VendedorSemSenha" (false unless the owner sets it).
bool salesPeopleWithoutPasswordAdmitted();

// The longest password the registration windows take; the panels' password fields take as much.
inline constexpr int kRemotePasswordLength = 20;

} // namespace repquib
