#pragma once

#include "orders/order_recalculation.h"

#include <QDate>
#include <QString>

namespace repquib {

class TDMTab;

struct CalculationRequest {
    RecalculationInput recalculation;
    QString parEmp;       // the manufacturer's switch string
    QString codTra;       // the carrier field
    QString dataEntregaD; // the expected delivery date field, "dd/mm/yyyy"
    QString remark;       // the order remark as the window shows it
};

struct CalculationResult {
    bool done = false;
    QString refusal;     // shown in the large red style; focus to the carrier field
    OrderTotals totals;
    bool programmed = false; // the expected delivery date became the programming date
    QString copyError;   // the XML copy failed after the calculation was stored
};

// "Calculo do pedido": recalculates and stores the items and the totals, programs
// the order with its expected delivery date when the manufacturer asks for it, gives
// back the stock of the order's earlier calculation and takes out the stock of its
// current items, all in one transaction per database committed together; then
// writes the order's XML copy. A database error (DbError) leaves both databases as
// they were.
class OrderCalculation {
public:
    explicit OrderCalculation(TDMTab &dm);
    OrderCalculation(TDMTab &dm, QString copyFolder);

    CalculationResult CalPedIDOClick(const CalculationRequest &request);

    static QString missingCarrierMessage();

private:
    TDMTab &m_dm;
    QString m_copyFolder;
};

// The order's figures worked out and stored by the input's switches, and the stock its earlier
// calculation took given back and its items' stock taken out, as "Calculo do pedido" does, inside
// the transactions the caller holds on both databases (OrderWrite). An order with a posting keeps
// its figures (orders/order_recalculation.h). Throws DbError.
OrderTotals calculateWithStockWithin(TDMTab &dm, const RecalculationInput &input);

// A date typed in one of the order window's date fields; invalid when it does not convert.
QDate typedDate(const QString &text);

} // namespace repquib
