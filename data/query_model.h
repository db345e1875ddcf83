#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <vector>

namespace repquib {

class SharedQuery;

// Shows chosen fields of a shared query's rows (those that pass its filter) to a grid.
// Call reload() after the query was opened, filtered or closed. A grid repainted before that
// (another window opened the query with other columns) still shows each column's own field.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        QColor titleBackground;   // invalid: the style's own
        QColor foreground;        // of the title and the cells; invalid: the style's own
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    QueryModel(SharedQuery &query, std::vector<Column> columns, QObject *parent = nullptr);

    SharedQuery &query() const { return m_query; }
    void reload();

    Column &column(int index) { return m_columns.at(static_cast<std::size_t>(index)); }
    const Column &column(int index) const { return m_columns.at(static_cast<std::size_t>(index)); }
    // Tells the grid that titles or colours changed.
    void columnsChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Per column, the place of its field in the rows of the query's last open; -1 for none.
    const std::vector<int> &fieldIndexes() const;

    SharedQuery &m_query;
    std::vector<Column> m_columns;
    mutable std::vector<int> m_fieldIndex;
    mutable int m_fieldsOfOpen = -1; // the query's open the field places were taken from
};

} // namespace repquib
