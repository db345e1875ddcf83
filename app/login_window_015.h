#pragma once

#include "app/login_check.h"
#include "ui/template/screen_template.h"

#include <memory>

namespace repquib {

namespace Ui {
class LoginPanel015;
}

class QueryModel;

// The login window: pick a user and type the password; a match closes the window
// with ConUsu 0, "Cancela" with ConUsu 1. A wrong password is not announced.
class TRepForDet015 : public TelaPadrao {
    Q_OBJECT
public:
    // passwordCheck: how a typed text is checked against a stored password (argon2 unless given).
    explicit TRepForDet015(TDMTab &dm, QWidget *parent = nullptr, LoginPasswordCheck::Verifier passwordCheck = {});
    ~TRepForDet015() override;

    // 0: a user logged in; 1: cancelled (the program ends).
    int ConUsu = 1;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(LoginPasswordCheck::Verifier passwordCheck);
    // Runs at every activation of this window.
    void activationSteps();
    // Asks for the check of the text against the current user's password; the answer
    // comes back in passwordMatched.
    void PassTxtChange(const QString &text);
    void passwordMatched(int codusu);
    void SpeedButtonCancelaClick();
    void syncCurrentUser();

    std::unique_ptr<Ui::LoginPanel015> m_ui;
    QueryModel *m_users = nullptr;
    LoginPasswordCheck *m_check = nullptr;
};

// The open login window, null while none is open.
extern TRepForDet015 *RepForDet015;

} // namespace repquib
