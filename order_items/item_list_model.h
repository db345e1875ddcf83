#pragma once

#include "order_items/order_item_list.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace repquib {

// The item list of the order as the window's grid shows it: ITEM, product,
// description, complement, prices, taxes, the fifteen size columns and the
// colour. Cells are typed in place and written to their item at once.
class ItemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ItemListModel(OrderItemList &list, QObject *parent = nullptr);

    // The IMPPED column shown in a grid column.
    static const QStringList &columns();
    static int columnOf(const QString &field);

    // Reads the order's items again; an error leaves the list as it was.
    void reload();
    int itemAt(int row) const;
    int rowOfItem(int item) const; // -1 when not listed

    // Titles and editability of T1..T15 for the current item's product.
    void setSizeColumns(const ListSizeColumns &sizes);
    const ListSizeColumns &sizeColumns() const { return m_sizes; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    OrderItemList &m_list;
    std::vector<QVariantList> m_rows;
    ListSizeColumns m_sizes;
};

// "##,###,##0.00", "##0.00" and "##0.000" of the list and its grids.
QString moneyText(const QVariant &value);
QString twoDecimals(const QVariant &value);
QString threeDecimals(const QVariant &value);

} // namespace repquib
