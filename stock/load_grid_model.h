#pragma once

#include "stock/stock_grid_model.h"

namespace repquib {

class TDMTab;

// A grid of the loads panel over its shared query (QNomeCarga or QCarga) whose cells
// can be typed into: a typed cell is read as its column's type and written into its
// row of the table, found by ID; then the query is read again and stays on that row.
// A text that cannot be read changes nothing.
class LoadGridModel : public StockGridModel {
    Q_OBJECT
public:
    LoadGridModel(TDMTab &dm, SharedQuery &query, QString tabela, const std::vector<Coluna> &columns,
                  QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The row was written and read again (its place in the grid after the new read).
    void gravado(int row);
    // The database refused the write.
    void falhou(const QString &message);

private:
    TDMTab &m_dm;
    QString m_tabela;
};

} // namespace repquib
