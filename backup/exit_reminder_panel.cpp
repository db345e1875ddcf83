/*
 * Drives the reminder panel and runs the backup and the restore started from it or from elsewhere.
 * LembreteCopia either ends the program through the host or shows the panel, and stores in NrDias
 * the age that BitBtn3Click later tests. Messages and questions go through backupUi(), which
 * yields the replacement dialogs when some were set and the panel's own otherwise. attach must
 * come first, since the data module, the fields and the host are null until then.
 */
#include "backup/exit_reminder_panel.h"

#include "backup/backup_dialogs.h"
#include "backup/exit_reminder.h"
#include "data/main_window_fields.h"
#include "data/computer_flags.h"
#include "data/db_error.h"

#include "ui_exit_reminder_panel.h"

namespace repquib {

TelaCopiaPanel::TelaCopiaPanel(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::TelaCopiaPanel>())
{
    m_ui->setupUi(this);
    // Progresso exists only after setupUi, so the dialogs are built after it.
    m_dialogs = std::make_unique<BackupDialogs>(this, m_ui->Progresso);
    // A child widget not hidden explicitly would appear together with its parent.
    hide();
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TelaCopiaPanel::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TelaCopiaPanel::BitBtn2Click);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TelaCopiaPanel::BitBtn3Click);
    // clicked fires for the user's clicks but not for setChecked, so clearing Aviso in
    // LembreteCopia saves nothing. Risco shares the slot, and a click on it saves the state of
    // Aviso again.
    connect(m_ui->Aviso, &QCheckBox::clicked, this, &TelaCopiaPanel::AvisoClick);
    connect(m_ui->Risco, &QCheckBox::clicked, this, &TelaCopiaPanel::AvisoClick);
}

// Defined here because the unique_ptr members need the complete types of the form and the dialogs,
// which the header only declares.
TelaCopiaPanel::~TelaCopiaPanel() = default;

void TelaCopiaPanel::attach(TDMTab &dm, MainWindowFields &fields, ExitReminderHost &host)
{
    // Only the addresses are kept; the three objects must outlive the panel's use of them.
    m_dm = &dm;
    m_fields = &fields;
    m_host = &host;
}

void TelaCopiaPanel::setBackupUi(BackupUi *ui)
{
    m_backupUi = ui;
}

BackupUi &TelaCopiaPanel::backupUi()
{
    return m_backupUi ? *m_backupUi : static_cast<BackupUi &>(*m_dialogs);
}

void TelaCopiaPanel::LembreteCopia()
{
    if (!m_dm)
        return;
    try {
        m_fields->Par = LeParametro(*m_dm);
    } catch (const DbError &) {
        // The option string read at start-up still says what this computer wants.
    }
    if (!remindsAtExit(m_fields->Par)) {
        m_host->FechaTela();
        return;
    }
    const LastCopy last = readLastCopy(*m_dm, QDate::currentDate());
    NrDias = last.NrDias;
    // The box is only ever cleared here, not ticked; a copy made today leaves it alone.
    if (last.clearsAviso())
        m_ui->Aviso->setChecked(false);
    m_host->placeReminderPanel(*this);
    show();
    raise();
    m_ui->LblSobreCopia->setText(last.caption());
}

BackupResult TelaCopiaPanel::FazCopiaSeguranca()
{
    if (!m_dm)
        return BackupResult::Cancelled;
    BackupCopy copy(*m_dm, DatabaseFiles::fromConnections(*m_dm), backupUi());
    const BackupReport report = copy.FazCopiaSeguranca();
    // Any other result leaves the panel as it is, so a copy that did not complete can be tried
    // again.
    if (report.result == BackupResult::Completed)
        hide();
    return report.result;
}

RestoreResult TelaCopiaPanel::RestauraCopia()
{
    if (!m_dm)
        return RestoreResult::Cancelled;
    BackupRestore restore(*m_dm, DatabaseFiles::fromConnections(*m_dm), backupUi());
    const RestoreReport report = restore.RestauraCopia();
    // These two results leave the connections closed, so the program cannot go on; after the
    // others it keeps running.
    if (report.result == RestoreResult::Restored || report.result == RestoreResult::Interrupted)
        m_host->FechaTela();
    return report.result;
}

void TelaCopiaPanel::setBusy(bool busy)
{
    // Disabling the whole panel also blocks the two check boxes while a copy runs.
    setEnabled(!busy);
    m_ui->BitBtn1->setText(busy ? QStringLiteral("AGUARDE") : QStringLiteral("Faz cópia de segurança"));
    for (QPushButton *button : {m_ui->BitBtn1, m_ui->BitBtn2, m_ui->BitBtn3})
        button->setEnabled(!busy);
}

void TelaCopiaPanel::BitBtn1Click()
{
    setBusy(true);
    const BackupResult result = FazCopiaSeguranca();
    // The panel stays busy on this path, because the program is already closing.
    if (result == BackupResult::Completed) {
        m_host->FechaTela();
        return;
    }
    // Without a complete copy the program stays, so the user can try again or decide.
    setBusy(false);
}

void TelaCopiaPanel::BitBtn2Click()
{
    hide();
    if (m_host)
        m_host->focusClientList();
}

void TelaCopiaPanel::BitBtn3Click()
{
    // With NrDias at 5 and Risco clear, the message appears and the program stays; ticking Risco,
    // or an age of 3 or less, lets it close.
    if (!mayCloseWithoutCopy(NrDias, m_ui->Risco->isChecked())) {
        backupUi().MostraMensagem(copyRequiredMessage());
        return;
    }
    if (m_host)
        m_host->FechaTela();
}

void TelaCopiaPanel::AvisoClick()
{
    if (!m_dm)
        return;
    try {
        // Par changes only after the save returned; when it throws, the fields keep the previous
        // string.
        m_fields->Par = saveReminderSwitch(*m_dm, m_ui->Aviso->isChecked());
    } catch (const DbError &error) {
        backupUi().showError(error.message());
    }
}

// The widgets returned here and below belong to the panel and must not be deleted by the caller.
QLabel *TelaCopiaPanel::Label24() const { return m_ui->Label24; }
QLabel *TelaCopiaPanel::LblSobreCopia() const { return m_ui->LblSobreCopia; }
QLabel *TelaCopiaPanel::Label25() const { return m_ui->Label25; }
QPushButton *TelaCopiaPanel::BitBtn1() const { return m_ui->BitBtn1; }
QPushButton *TelaCopiaPanel::BitBtn2() const { return m_ui->BitBtn2; }
QPushButton *TelaCopiaPanel::BitBtn3() const { return m_ui->BitBtn3; }
QCheckBox *TelaCopiaPanel::Aviso() const { return m_ui->Aviso; }
QCheckBox *TelaCopiaPanel::Risco() const { return m_ui->Risco; }
AnimationSurface *TelaCopiaPanel::Progresso() const { return m_ui->Progresso; }

} // namespace repquib
