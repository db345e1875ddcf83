#pragma once

#include "main_window/credit_limit.h"
#include "platform/error_dialog.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;

namespace repquib {

namespace Ui {
class TelaContatos;
}

class QueryModel;
class TDMTab;

// The contacts and credit limit panel (TelaContatos): the contacts of the current
// client and its credit limit, which can be changed and saved.
class ContactsPanel : public QFrame {
    Q_OBJECT
public:
    explicit ContactsPanel(TDMTab &dm, QWidget *parent = nullptr);
    ~ContactsPanel() override;

    // Reports errors and amounts that are not numbers (the platform's error dialog
    // unless replaced).
    std::function<void(const QString &)> showError = showErrorDialog;

    // The panel is shown over this widget (the client panel): same left edge, 10
    // pixels lower.
    void setAnchor(QWidget *tela1) { m_anchor = tela1; }

    // F7 and "Cont/lim - F7": shows the panel with the contacts and the credit limit
    // of the current client of dm.QCli, the focus on the contacts grid.
    void MostraContatosLimite();

Q_SIGNALS:
    // The panel was closed ("Retorna", Esc in the grid): the client list takes the focus.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void focusMoved(QWidget *now);
    void LimCreEnter();
    void LimCreExit();
    bool LimCreKeyPress(const QKeyEvent *key);
    void GravaItemClick();
    void SPRetClick();
    void swipe(bool up);

    TDMTab &m_dm;
    std::unique_ptr<Ui::TelaContatos> m_ui;
    CreditLimit m_limit;
    QueryModel *m_contacts = nullptr;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_focus; // the control of the window that has the focus
    QMetaObject::Connection m_focusHandler;
    int m_key2 = 0; // last key typed in LimCre; Esc leaves its text as typed
    int m_stopSwipe = 0;
};

} // namespace repquib
