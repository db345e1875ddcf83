#pragma once

#include "mail/email_account.h"
#include "mail/mail_window.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace repquib {

namespace Ui {
class AddressBookPanel072;
}

// The e-mail address book (EMACON): a code ("INC" for a new entry), a name and an
// address per entry; "GRAVA" inserts or updates.
class TRepForDet072 : public TelaEmail {
    Q_OBJECT
public:
    explicit TRepForDet072(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet072() override;

    QString UsuEma = kSemUsuario;
    int Cod = 0;  // the entry on screen; 0 for a new one
    int KEY2 = 0; // the last key pressed in Codigo

    QLineEdit *Codigo() const;
    QLineEdit *Nome() const;
    QLineEdit *EmailCon() const;
    QPushButton *GravaContatos() const;

    void CodigoEnter();
    void CodigoExit();
    void GravaContatosClick();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The code field's keys and focus; true when the event is consumed.
    bool codigoEvent(QEvent *event);

    std::unique_ptr<Ui::AddressBookPanel072> m_ui;
};

extern TRepForDet072 *RepForDet072;

} // namespace repquib
