#pragma once

#include "mail/email_account.h"
#include "mail/mail_window.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace repquib {

namespace Ui {
class EmailSettingsPanel066;
}

// The installation's mail account (CONFEMAIL): sender, server, port, password and the
// provider, whose presets fill in the server when a known address is typed. The
// password is never shown: an empty field keeps the stored one.
class TRepForDet066 : public TelaEmail {
    Q_OBJECT
public:
    explicit TRepForDet066(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet066() override;

    QString UsuEma = kSemUsuario;
    int Cond = 0;   // 1 when the account's row exists
    int TipEma = 0; // the provider recognised in the address

    QLineEdit *Email() const;
    QLineEdit *Porta() const;
    QLineEdit *NomRem() const;
    QLineEdit *Smtp() const;
    QLineEdit *Senha() const;
    QCheckBox *ReqAut() const;
    QCheckBox *ReqCon() const;
    QPushButton *GraCli1() const;
    // The chosen provider item, -1 when none is chosen.
    int tipoEmail() const;
    void setTipoEmail(int index);
    // "PRÓPRIO sem criptografia": only with PRÓPRIO chosen; ticked, a warning shows beside it.
    QCheckBox *SemCriptografia() const;
    QLabel *AvisoSemCriptografia() const;
    // What GRAVA stores in SERVIDOR: the provider, or the own server without encryption.
    int servidor() const;
    void setServidor(int servidor);

    void MostraConfEmail();
    void EmailExit();
    void GraCli1Click();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPasswordHint(bool stored, bool unreadable);
    void mostraSemCriptografia();

    std::unique_ptr<Ui::EmailSettingsPanel066> m_ui;
    QButtonGroup *m_tipoEmail = nullptr;
};

extern TRepForDet066 *RepForDet066;

} // namespace repquib
