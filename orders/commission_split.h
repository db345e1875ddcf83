#pragma once

#include <QList>
#include <QString>

namespace repquib {

class TDMTab;

// One sales person's share of an order's commission, as the split panel edits it.
struct CommissionShare {
    int codigoVendedor = 0;
    QString vendedor;        // code + " - " + name, as shown
    double percentual = 0;
};

// The commission split of an order among sales people (RATCOM).
class CommissionSplit {
public:
    explicit CommissionSplit(TDMTab &dm) : m_dm(dm) {}

    // Every sales person by name, each with his stored percentage for the order
    // (0 without a row). Throws DbError.
    QList<CommissionShare> load(int pedido);

    // Whether the order's header is stored, so a split can belong to it. Throws DbError.
    bool orderStored(int pedido);

    // Stores the edited split in one transaction: a share set to 0 loses its row, a
    // new share gets one, a changed share is updated; rows are never stored with 0.
    // False (and nothing written) when the order is not stored. Throws DbError.
    bool save(int pedido, const QList<CommissionShare> &shares);

private:
    TDMTab &m_dm;
};

// The order's two commission percentages from the texts of the adjustment panel;
// a text that is not a number (an empty field left by Esc included) counts as 0.
struct OrderCommissions {
    double perComRep = 0;
    double perComVen = 0;
};
OrderCommissions commissionsFromTexts(const QString &perComRep, const QString &perComVen);

// The order's stored percentages; 0 for a value that cannot be read. Throws DbError.
OrderCommissions storedCommissions(TDMTab &dm, int pedido);

// The manufacturer's own printout layout (REPRES.TIPORELATORIO, 0 to 12); 0 when it
// cannot be read. Throws DbError.
int manufacturerLayout(TDMTab &dm, int codRep);

// GravaAjustes: stores both percentages of the order in one statement. False when
// the order is not stored. Throws DbError.
bool GravaAjustes(TDMTab &dm, int pedido, const OrderCommissions &commissions);

} // namespace repquib
