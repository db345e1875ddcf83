#pragma once

#include "backup/backup_copy.h"
#include "backup/restore_copy.h"

#include <QFrame>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace repquib {

namespace Ui {
class TelaCopiaPanel;
}

class AnimationSurface;
class BackupDialogs;
class BackupUi;
class TDMTab;
struct MainWindowFields;

// What the backup panel asks of the main window.
class ExitReminderHost {
public:
    virtual ~ExitReminderHost() = default;
    // Fades the main window out, which ends the program.
    virtual void FechaTela() = 0;
    // Brings the main window back to its first page (MostraPagina1, Pag1 checked, Pag2 not,
    // ScrollBox2 at 0) and places the panel at the top of Tela1 − 5 and its left + 150.
    virtual void placeReminderPanel(QWidget &panel) = 0;
    // The panel was put away: the focus goes to the client grid when it is visible, else to
    // the name list.
    virtual void focusClientList() = 0;
};

// The backup panel of the main window, "COPIA DE DADOS" (TelaCopia): offered when the user
// closes the program, with the date of the last copy, the copy itself, and the switches that
// turn the reminder off or accept the risk. It also runs the backup and the restore for the
// function panel. Hidden until needed.
class TelaCopiaPanel : public QFrame {
    Q_OBJECT
public:
    explicit TelaCopiaPanel(QWidget *parent = nullptr);
    ~TelaCopiaPanel() override;

    // Gives the panel the data module, the main window's fields and the main window itself;
    // nothing works before.
    void attach(TDMTab &dm, MainWindowFields &fields, ExitReminderHost &host);
    // Replaces the dialogs of the backup and the restore (null puts the panel's own back).
    void setBackupUi(BackupUi *ui);

    // Whole days since the last copy, set by the reminder; "Fecha o sistema" uses it.
    int NrDias = 0;

    // The click on the close image: closes at once when position 43 of Par says no reminder,
    // otherwise shows the panel with the date of the last copy.
    void LembreteCopia();
    // The backup copy ("Cópia de segurança" of the function panel and "Faz cópia de segurança"
    // here); the panel is put away when it completed.
    BackupResult FazCopiaSeguranca();
    // The restore ("Restaura cópia de segurança"); after a restore the program ends.
    RestoreResult RestauraCopia();

    void BitBtn1Click(); // "Faz cópia de segurança": copy, then close the program
    void BitBtn2Click(); // "Cancela"
    void BitBtn3Click(); // "Fecha o sistema"
    void AvisoClick();   // either check box

    QLabel *Label24() const;
    QLabel *LblSobreCopia() const;
    QLabel *Label25() const;
    QPushButton *BitBtn1() const;
    QPushButton *BitBtn2() const;
    QPushButton *BitBtn3() const;
    QCheckBox *Aviso() const;
    QCheckBox *Risco() const;
    AnimationSurface *Progresso() const;

private:
    BackupUi &backupUi();
    void setBusy(bool busy);

    std::unique_ptr<Ui::TelaCopiaPanel> m_ui;
    std::unique_ptr<BackupDialogs> m_dialogs;
    BackupUi *m_backupUi = nullptr;
    TDMTab *m_dm = nullptr;
    MainWindowFields *m_fields = nullptr;
    ExitReminderHost *m_host = nullptr;
};

} // namespace repquib
