#pragma once

#include "printout/loaded_item_marks.h"
#include "printout/query_data_set.h"

#include <QStringList>

#include <map>
#include <utility>

namespace repquib {

class TDMTab;

// The order's items as the layouts print them (frxDBDataset2 over QImpPed): every
// column of IMPPED and, for the layouts whose size grid has fewer columns than an item
// may have sizes, the fields "Tamanho1" to "Tamanho15": the title of that size in the
// item's grid and its quantity ("42: 9"), nothing when the quantity is 0. A size
// without a title in the grid (none, ".", or no such grid) is named by its place ("9º").
// "TotalLinha" is the line's total as a reader works it out from the line: its quantity
// times its unit price, exactly, which the layout's mask rounds once. "Carregado" is what a
// layout prints under the description of an item a load carried other pieces of than its sizes
// ordered (printout/loaded_item_marks.h), on a line of its own: a line break, then "CARREGADO 8 DE
// 10", its count held together; nothing for any other item.
class OrderItemDataSet : public QueryDataSet {
public:
    static constexpr int SizeCount = 15;

    OrderItemDataSet(QString name, TDMTab &dm);

    QStringList fieldNames() const override;
    QVariant value(const QString &field) const override;

private:
    QVariant lineTotal() const;
    QString loadedMark() const;
    QString sizeText(int size) const;
    // The titles T1 to T15 of a manufacturer's grid, read once per printout.
    const QStringList &gridTitles(int manufacturer, int grid) const;

    TDMTab &m_dm;
    QStringList m_sizeFields;
    mutable std::map<std::pair<int, int>, QStringList> m_titles;
    mutable LoadedItemMarks m_marks;
};

} // namespace repquib
