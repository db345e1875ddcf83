#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QTableView;

namespace repquib {

class ClientSegments;
class QueryModel;
class SharedQuery;
class TDMTab;

// All segments on the left, the client's segments on the right, and the buttons that
// attach the segment chosen on the left ("ASSOCCIA") or detach the one chosen on the
// right ("DESFAZ ASSOCIAÇÃO"). As the client window's floating panel it also offers
// "SAIR" and "CADASTRA SEGMENTOS".
class ClientSegmentsPanel : public QFrame {
    Q_OBJECT
public:
    // floating: the client window's panel, with its closing and registration buttons.
    ClientSegmentsPanel(TDMTab &dm, QWidget *parent, bool floating = true);
    ~ClientSegmentsPanel() override;

    QTableView *DBGrid1 = nullptr; // all segments
    QTableView *DBGrid2 = nullptr; // the client's
    QPushButton *SpeedButton21 = nullptr; // "ASSOCCIA"
    QPushButton *SpeedButton20 = nullptr; // "DESFAZ ASSOCIAÇÃO"
    QPushButton *SpeedButton22 = nullptr; // "SAIR"
    QPushButton *SpeedButton30 = nullptr; // "CADASTRA SEGMENTOS"

    // Shows the panel for a client, docked to the right of its parent.
    void abre(int client);
    // The client whose segments are shown (the list window changes it as it moves).
    void setClient(int client);
    int client() const { return m_client; }
    void AtualizaSegmentosCliente();

    void SpeedButton21Click();
    void SpeedButton20Click();
    void SpeedButton22Click();

Q_SIGNALS:
    void fechado();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraListas();

    TDMTab &m_dm;
    std::unique_ptr<ClientSegments> m_segments;
    QueryModel *m_all = nullptr;
    QueryModel *m_client_segments = nullptr;
    int m_client = 0;
    bool m_floating;
};

} // namespace repquib
