#pragma once

#include "orders/order_figures.h"
#include "printout/query_data_set.h"

namespace repquib {

class SharedQuery;

// The order header as the layouts print it (frxDBDataset1 over QCapPed): every column of
// CAPPED and the order's totals as the printout prints them, worked out from its item lines
// by the rule the order window shows them by: "TotalBruto", "TotalDesconto",
// "TotalSemImpostos", "TotalIpi", "TotalSubTri" and "TotalPedido".
class OrderHeaderDataSet : public QueryDataSet {
public:
    OrderHeaderDataSet(QString name, SharedQuery &query);

    // The totals of the order printed, worked out once it is loaded.
    void setFigures(const OrderFigures &figures) { m_figures = figures; }

    QStringList fieldNames() const override;
    QVariant value(const QString &field) const override;

private:
    OrderFigures m_figures;
};

} // namespace repquib
