#pragma once

#include "orders/order_figures.h"
#include "printout/query_data_set.h"

namespace repquib {

class SharedQuery;

// The order header as the layouts print it (frxDBDataset1 over QCapPed): every column of
// CAPPED and the order's totals as the printout prints them, worked out from its item lines
// by the rule the order window shows them by: "TotalBruto", "TotalDesconto",
// "TotalSemImpostos", "TotalIpi", "TotalSubTri" and "TotalPedido"; and "DescontoMultiplo", the
// order's cascade as the summary prints it: its percentages as stored in DESMUL and, where the
// cascade comes off what the lines come to, the amount it takes ("10% = 1.250,00"), so that the
// lines less that amount make the total printed under them. An order without DESMUL has none.
// "DescontoCapa": the discount in value on the whole order (VALDESDIG) as it comes off after the
// cascade, printed beside it; none when the order has none.
class OrderHeaderDataSet : public QueryDataSet {
public:
    OrderHeaderDataSet(QString name, SharedQuery &query);

    // The totals of the order printed, worked out once it is loaded.
    void setFigures(const OrderFigures &figures) { m_figures = figures; }

    QStringList fieldNames() const override;
    QVariant value(const QString &field) const override;

private:
    QVariant cascadeText() const;

    OrderFigures m_figures;
};

} // namespace repquib
