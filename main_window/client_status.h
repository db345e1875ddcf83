#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace repquib {

class TDMTab;

// What the footer of the client panel shows for the current client: its situation
// at the left, its group at the right, and the footer's colour.
struct ClientStatus {
    int situation = 0;                    // SITUACAO of the current client (0 when unreadable)
    std::optional<QString> situationText; // none: the situation label keeps its text
    QColor situationColour;               // navy, or red for a client that is not active
    QColor footerColour;                  // white, or #FFEAEA for a client that is not active
    QString groupText;                    // "SEM GRUPO" or "Grup: " + the group's description
};

// The situation side of the footer for one situation; the group text is left empty.
ClientStatus statusForSituation(int situation);

// The footer for the current row of dm.QCli; its group is read through dm.QGruCli.
// Every read is guarded: what cannot be read counts as 0, and nothing is thrown.
ClientStatus MostraSituacaoCliente(TDMTab &dm);

// Writes a status into the footer's labels and colours the footer.
void applyClientStatus(const ClientStatus &status, QLabel *situacaoCliente, QLabel *gruCli, QWidget *rodaPeTela1);

} // namespace repquib
