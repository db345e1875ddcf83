#pragma once

#include <QDialog>

#include <memory>

namespace repquib {

namespace Ui {
class TRepForDet015;
}

class QueryModel;
class TDMTab;
class WindowFader;

// The login window: pick a user and type the password; a match closes the window
// with ConUsu 0, "Cancela" with ConUsu 1. A wrong password is not announced.
class TRepForDet015 : public QDialog {
    Q_OBJECT
public:
    explicit TRepForDet015(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet015() override;

    // 0: a user logged in; 1: cancelled (the program ends).
    int ConUsu = 1;
    QString Par;

    // Starts the fade-out that closes the window.
    void FechaTela();
    WindowFader &fader() const { return *m_fader; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void PassTxtChange(const QString &text);
    void SpeedButtonCancelaClick();
    void syncCurrentUser();

    TDMTab &m_dm;
    std::unique_ptr<Ui::TRepForDet015> m_ui;
    QueryModel *m_users = nullptr;
    WindowFader *m_fader = nullptr;
};

// The open login window, null while none is open.
extern TRepForDet015 *RepForDet015;

} // namespace repquib
