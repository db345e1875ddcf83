#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The cancellation mark of an order (panel TelCan): who cancelled it and why. The
// order keeps its items, totals and stock.
struct CancellationMark {
    int bordero = 0;
    int cancelado = 0;
    QString motivo;
};

class OrderCancellation {
public:
    explicit OrderCancellation(TDMTab &dm) : m_dm(dm) {}

    // The order's stored mark. Throws DbError.
    CancellationMark mark(int pedido);

    // "GRAVA": quem is the choice of "O Cliente", "O Representante", "A Representada"
    // (0 to 2), -1 with none; stores CANCELADO 4 to 6 (3 with none), BORDERO 3 and the
    // reason. Throws DbError (a reason longer than MOTIVO is refused).
    void store(int pedido, int quem, const QString &motivo);
    // "Desfazer": BORDERO 1, CANCELADO 0 and a single blank as the reason.
    void undo(int pedido);

    // The party to show for a stored header: the choice, or -1 when the order is not
    // cancelled (BORDERO other than 3) or the party is not known.
    static int shownParty(int bordero, int cancelado);

private:
    void write(int pedido, int bordero, const QString &motivo, int cancelado);

    TDMTab &m_dm;
};

} // namespace repquib
