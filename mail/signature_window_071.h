/*
 * Declares the window for editing a signature, with accessors to its main widgets and handlers
 * that can also be called directly.
 */
#pragma once

#include "mail/email_account.h"
#include "mail/mail_window.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace repquib {

namespace Ui {
class SignaturePanel071;
}

// Edits the signature that the e-mail window adds to new messages (ASSINATURA).
class TRepForDet071 : public TelaEmail {
    Q_OBJECT
public:
    explicit TRepForDet071(TDMTab &dm, QWidget *parent = nullptr);
    // Must be defined where SignaturePanel071 is a complete type, because m_ui deletes it; here it
    // is only forward-declared.
    ~TRepForDet071() override;

    QString UsuEma = kSemUsuario;

    QPlainTextEdit *MemoAss() const;
    QPushButton *GraAssi() const;
    QPushButton *DeletaPerMulFin() const;

    void GraAssiClick();
    void DeletaPerMulFinClick();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::SignaturePanel071> m_ui;
};

extern TRepForDet071 *RepForDet071;

} // namespace repquib
