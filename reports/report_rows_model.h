#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace repquib {

class ReportRows;

// Shows chosen fields of a report's rows to a grid, numbers in their display format.
// Call reload() after the rows changed.
class ReportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        QString format; // a number mask ("##,###,##0.00"); empty: as the value prints
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    ReportRowsModel(const ReportRows &rows, std::vector<Column> columns, QObject *parent = nullptr);

    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ReportRows &m_rows;
    std::vector<Column> m_columns;
};

} // namespace repquib
