#pragma once

#include "main_window/client_observations.h"
#include "platform/error_dialog.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;

namespace repquib {

namespace Ui {
class TelaCliObls;
}

class TDMTab;

// The client observation panel (TelaCliObls): the observation of the current client
// for one represented manufacturer (0: for orders of any manufacturer), with its two
// switches, saved or deleted per client and manufacturer.
class ObservationPanel : public QFrame {
    Q_OBJECT
public:
    explicit ObservationPanel(TDMTab &dm, QWidget *parent = nullptr);
    ~ObservationPanel() override;

    // Shows the manufacturer lookup modally and leaves dm.QRep on the pick. Set by
    // the window that holds the panel.
    std::function<void()> openManufacturerLookup;
    // Reports a database error (the platform's error dialog unless replaced).
    std::function<void(const QString &)> showError = showErrorDialog;

    int CodCli = 0; // client of the panel
    int CodRep = 0; // manufacturer of the observation, as taken when Rep was last left

    // F3 and "Obs.cliente - F3": opens the panel on the current client of dm.QCli
    // with the focus on Rep. Without a current client it shows the notice
    // "Cliente não existe!! ..." and returns false.
    bool showForCurrentClient();

    // Puts the observation of the current row of dm.QCliObs into CliObs.
    void LeObservacao();

Q_SIGNALS:
    // The panel was closed (Esc in Rep, "SAIR"): the client list takes the focus.
    void closed();
    // The panel's background was clicked: the on-screen keyboard goes away.
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void focusMoved(QWidget *now);
    void focusLeaves(const QWidget *control);
    void RepEnter();
    void RepExit();
    bool RepKeyPress(const QKeyEvent *key);
    void pickManufacturer(bool fromButton);
    void GraCliObsClick();
    void DelCliObsClick();
    void CanCliObsClick();
    void announceUnknownManufacturer();

    TDMTab &m_dm;
    std::unique_ptr<Ui::TelaCliObls> m_ui;
    ClientObservations m_observations;
    int m_key2 = 0;           // last key typed in Rep; Esc skips the checks on leaving it
    QPointer<QWidget> m_focus; // the control of the window that has the focus
    QMetaObject::Connection m_focusHandler;
    bool m_returning = false;  // Rep gets the focus back after an unknown code
    QString m_announced;      // unknown code already announced, until Rep changes
};

} // namespace repquib
