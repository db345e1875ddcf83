/*
 * Edits the mail account of the installation. Opening the window loads the stored row into the
 * fields, leaving the address field recognises the provider and may fill in presets, and saving
 * gathers the fields into an account and writes it. The provider buttons and the check box for no
 * encryption together form one stored server value, split on loading and joined on saving. The
 * password goes one way: typed text is saved, but a loaded password is not put in its field, where
 * a hint tells that one exists.
 */
#include "mail/email_settings_window_066.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "mail/mail_fields.h"
#include "platform/error_dialog.h"
#include "platform/secret_box.h"
#include "ui/template/column_edit.h"
#include "ui/template/entry_colours.h"
#include "ui/template/focus_reason.h"

#include "ui_email_settings_window_066.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <stdexcept>

namespace repquib {

TRepForDet066 *RepForDet066 = nullptr;

TRepForDet066::TRepForDet066(TDMTab &dm, QWidget *parent)
    : TelaEmail(dm, QStringLiteral("Configuração do email - 066"), QStringLiteral("RepForDet066"), parent),
      m_ui(std::make_unique<Ui::EmailSettingsPanel066>())
{
    RepForDet066 = this;
    placeForm(*m_ui);

    m_ui->GraCli1->setAutoDefault(false);
    m_ui->SpeedButton7->setAutoDefault(false);
    keepLowerCase(m_ui->Email);
    keepLowerCase(m_ui->Smtp);
    for (const auto &[field, column] : {std::pair{m_ui->Email, "EMAIL"}, std::pair{m_ui->NomRem, "NOMEREMETENTE"},
                                        std::pair{m_ui->Smtp, "SMTP"}})
        limitToColumn(field, QStringLiteral("CONFEMAIL"), QLatin1String(column));
    acceptDigitsOnly(m_ui->Porta);
    m_tipoEmail = new QButtonGroup(this);
    // The button ids are the Servidor values, so the checked id can be stored directly. With no
    // button checked the group reports -1, which is NenhumServidor.
    m_tipoEmail->addButton(m_ui->TipoEmail0, Gmail);
    m_tipoEmail->addButton(m_ui->TipoEmail1, Hotmail);
    m_tipoEmail->addButton(m_ui->TipoEmail2, Yahoo);
    m_tipoEmail->addButton(m_ui->TipoEmail3, Proprio);
    // Either control can change the state of the check box and its warning, so both signals run
    // the same refresh. The direct call after them sets the starting state.
    connect(m_tipoEmail, &QButtonGroup::idToggled, this, [this] { mostraSemCriptografia(); });
    connect(m_ui->SemCriptografia, &QCheckBox::toggled, this, [this] { mostraSemCriptografia(); });
    mostraSemCriptografia();

    for (QLineEdit *field : {m_ui->Email, m_ui->Porta, m_ui->NomRem, m_ui->Smtp, m_ui->Senha})
        field->installEventFilter(this);
    connect(m_ui->GraCli1, &QPushButton::clicked, this, [this] { GraCli1Click(); });
    connect(m_ui->SpeedButton7, &QPushButton::clicked, this, [this] { FechaTela(); });
}

TRepForDet066::~TRepForDet066()
{
    // Another window of this class may have replaced the pointer since, and its entry must
    // survive.
    if (RepForDet066 == this)
        RepForDet066 = nullptr;
}

QLineEdit *TRepForDet066::Email() const { return m_ui->Email; }
QLineEdit *TRepForDet066::Porta() const { return m_ui->Porta; }
QLineEdit *TRepForDet066::NomRem() const { return m_ui->NomRem; }
QLineEdit *TRepForDet066::Smtp() const { return m_ui->Smtp; }
QLineEdit *TRepForDet066::Senha() const { return m_ui->Senha; }
QCheckBox *TRepForDet066::ReqAut() const { return m_ui->ReqAut; }
QCheckBox *TRepForDet066::ReqCon() const { return m_ui->ReqCon; }
QPushButton *TRepForDet066::GraCli1() const { return m_ui->GraCli1; }

int TRepForDet066::tipoEmail() const
{
    return m_tipoEmail->checkedId();
}

QCheckBox *TRepForDet066::SemCriptografia() const { return m_ui->SemCriptografia; }
QLabel *TRepForDet066::AvisoSemCriptografia() const { return m_ui->AvisoSemCriptografia; }

int TRepForDet066::servidor() const
{
    const int tipo = tipoEmail();
    // The box counts only with the own server: PRÓPRIO gives 4 when it is ticked and 3 when not,
    // while Gmail stays 0.
    return tipo == Proprio && m_ui->SemCriptografia->isChecked() ? ProprioSemCriptografia : tipo;
}

void TRepForDet066::setServidor(int servidor)
{
    const bool semCriptografia = servidor == ProprioSemCriptografia;
    // The provider has to be chosen before the box is ticked, because mostraSemCriptografia
    // unticks it while another provider is selected. A stored 4 thus selects button 3 and then
    // ticks the box.
    setTipoEmail(semCriptografia ? Proprio : servidor);
    m_ui->SemCriptografia->setChecked(semCriptografia);
}

void TRepForDet066::mostraSemCriptografia()
{
    // Only the own server may go without encryption, and only by the user's explicit choice.
    const bool proprio = tipoEmail() == Proprio;
    // Unticking fires the toggled signal and enters this method once more; the box is clear by
    // then, so the nested call ends there.
    if (!proprio)
        m_ui->SemCriptografia->setChecked(false);
    m_ui->SemCriptografia->setEnabled(proprio);
    m_ui->AvisoSemCriptografia->setVisible(m_ui->SemCriptografia->isChecked());
}

void TRepForDet066::setTipoEmail(int index)
{
    // An id without a button, such as -1 for no provider, gives null here and goes on to clear the
    // choice.
    if (QAbstractButton *item = m_tipoEmail->button(index)) {
        item->setChecked(true);
        return;
    }
    // No item chosen: an exclusive group only lets go of its choice while it is not exclusive.
    m_tipoEmail->setExclusive(false);
    for (QAbstractButton *item : m_tipoEmail->buttons())
        item->setChecked(false);
    // Exclusivity has to return, or the user could check several providers at once.
    m_tipoEmail->setExclusive(true);
}

void TRepForDet066::pointB()
{
    UsuEma = kSemUsuario;
    MostraConfEmail();
    m_ui->Email->setFocus();
}

void TRepForDet066::MostraConfEmail()
{
    Cond = 0;
    std::optional<EmailAccount> account;
    // A database error leaves the account empty and so takes the same path as a missing row.
    try {
        const SecretBox secrets;
        account = EmailAccounts(dm(), secrets).load(UsuEma);
    } catch (const DbError &) {
    }
    if (!account) {
        showPasswordHint(false, false);
        // The message waits for the event loop, so that this method and the focus change made
        // after it in pointB finish first. Tying the timer to the window drops the message if the
        // window is gone by then.
        QTimer::singleShot(0, this, [this] { MostraMensagem(QStringLiteral("VAMOS CONFIGURAR O EMAIL")); });
        return;
    }
    Cond = 1;
    UsuEma = account->usuario;
    m_ui->Email->setText(account->email);
    m_ui->Porta->setText(QString::number(account->porta));
    m_ui->NomRem->setText(account->nomeRemetente);
    m_ui->Smtp->setText(account->smtp);
    m_ui->Senha->clear();
    // The password text is empty both when none is stored and when it cannot be opened; the second
    // argument tells these apart.
    showPasswordHint(!account->senha.isEmpty(), account->senhaIlegivel);
    m_ui->ReqAut->setChecked(account->requerAutenticacao);
    m_ui->ReqCon->setChecked(account->conexaoSegura);
    setServidor(account->servidor);
}

void TRepForDet066::showPasswordHint(bool stored, bool unreadable)
{
    if (unreadable)
        m_ui->Senha->setPlaceholderText(QStringLiteral("Digite a senha novamente"));
    else if (stored)
        m_ui->Senha->setPlaceholderText(QStringLiteral("Em branco mantém a senha gravada"));
    else
        m_ui->Senha->setPlaceholderText(QString());
}

void TRepForDet066::EmailExit()
{
    colourEntry(m_ui->Email, kIdleEntry);
    TipEma = recognisedProvider(m_ui->Email->text());
    // TipEma is updated at each exit, but presets are filled in only while the port is empty, so
    // loaded or typed settings are not overwritten. A Gmail address gives TipEma 1, port 465,
    // Gmail's host and both boxes ticked. An unknown one gives 0, port 587 and PRÓPRIO, and leaves
    // the host alone.
    if (!m_ui->Porta->text().isEmpty())
        return;
    const ProviderPreset preset = providerPreset(TipEma);
    m_ui->Porta->setText(preset.porta);
    if (preset.smtp)
        m_ui->Smtp->setText(*preset.smtp);
    m_ui->ReqAut->setChecked(preset.caixas);
    m_ui->ReqCon->setChecked(preset.caixas);
    setTipoEmail(preset.servidor);
}

void TRepForDet066::GraCli1Click()
{
    bool ok = false;
    // The conversion also fails for an empty field and for a number too large for an int; nothing
    // is saved in these cases.
    const int porta = m_ui->Porta->text().toInt(&ok);
    if (!ok) {
        showErrorDialog(QStringLiteral("'%1' não é um valor inteiro válido").arg(m_ui->Porta->text()));
        return;
    }
    EmailAccount account;
    account.usuario = UsuEma;
    account.porta = porta;
    account.nomeRemetente = m_ui->NomRem->text();
    account.email = m_ui->Email->text();
    account.requerAutenticacao = m_ui->ReqAut->isChecked();
    account.conexaoSegura = m_ui->ReqCon->isChecked();
    account.smtp = m_ui->Smtp->text();
    account.servidor = servidor();
    // An empty field is passed on as no new password rather than an empty one, which makes save
    // keep the stored text.
    const std::optional<QString> newPassword =
        m_ui->Senha->text().isEmpty() ? std::nullopt : std::optional<QString>(m_ui->Senha->text());
    AccountSaved saved = AccountSaved::Inserted;
    try {
        const SecretBox secrets;
        saved = EmailAccounts(dm(), secrets).save(account, newPassword);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    } catch (const std::runtime_error &error) {
        showErrorDialog(QStringLiteral("A senha não pôde ser guardada: ") + QString::fromLocal8Bit(error.what()));
        return;
    }
    // The row exists now: a second "GRAVA" changes it.
    Cond = 1;
    m_ui->Senha->clear();
    // When nothing was typed, the stored password is unchanged and the present hint still applies.
    if (newPassword)
        showPasswordHint(!newPassword->isEmpty(), false);
    MostraMensagem(saved == AccountSaved::Inserted ? QStringLiteral("PARÂMETROS INCLUIDOS")
                                                   : QStringLiteral("PARÂMETROS ALTERADOS"));
    m_ui->Email->setFocus();
}

bool TRepForDet066::eventFilter(QObject *watched, QEvent *event)
{
    // The shared chain sees each event first, and an event it consumes does not reach the check
    // for leaving the address field.
    if (chainFieldEvent(watched, event, {m_ui->Email, m_ui->Porta, m_ui->NomRem, m_ui->Smtp, m_ui->Senha}))
        return true;
    // Only a focus change made by the user counts as leaving the field, so other losses of focus
    // do not fill in presets.
    if (watched == m_ui->Email && event->type() == QEvent::FocusOut && userMovedFocus(event))
        EmailExit();
    return TelaEmail::eventFilter(watched, event);
}

} // namespace repquib
