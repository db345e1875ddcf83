#pragma once

#include "stock/stock_grid_model.h"

namespace repquib {

class TDMTab;

// The lines grid of the loads panel over QCarga. Only the quantity to load (QTDPED) of a
// load still open can be typed into; every other cell, and every cell of an effectuated
// load, is read-only. A typed quantity is read with the decimal comma and written into
// its line, found by ID, only while the line's load is open; then the query is read again
// and stays on that row. A text that is no quantity changes nothing.
class LoadGridModel : public StockGridModel {
    Q_OBJECT
public:
    LoadGridModel(TDMTab &dm, SharedQuery &query, const std::vector<Coluna> &columns, QObject *parent = nullptr);

    // Whether the lines shown are those of an open load; set whenever they are read.
    void setCargaAberta(bool aberta);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The row was written and read again (its place in the grid after the new read).
    void gravado(int row);
    // The write was refused (the load was effectuated meanwhile) or failed.
    void falhou(const QString &message);

private:
    bool editavel(const QModelIndex &index) const;

    TDMTab &m_dm;
    bool m_aberta = false;
};

} // namespace repquib
