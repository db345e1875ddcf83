#pragma once

#include "data/query_model.h"

#include <QStyledItemDelegate>

#include <functional>

namespace repquib {

class TDMTab;

// The instalments of one order in the posting window's grid (QDebCli): an empty
// narrow column, then TITULO, DATAVENCIMENTO, VALOR, NF and DOCUMENTO. A cell edited in
// the grid is stored in DEBCLI at once; a value that cannot be stored is refused with
// the reason, and the cell keeps what DEBCLI holds.
class InstalmentGrid : public QueryModel {
    Q_OBJECT
public:
    explicit InstalmentGrid(TDMTab &dm, QObject *parent = nullptr);

    // Points QDebCli at the order's instalments and shows them.
    void mostraPedido(int pedido);
    // Reads the order's instalments again.
    void atualiza();

    // Told why an edit was refused.
    std::function<void(const QString &reason)> recusado;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    TDMTab &m_dm;
    int m_pedido = 0;
};

// The grid's editors: texts no longer than their columns.
class InstalmentGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace repquib
