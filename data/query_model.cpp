/*
 * Presents the rows of a shared query as a read-only table: each model column names a field, and a
 * cell's text is fetched from the query when a view asks for it. The model stores no rows, only
 * column settings and field positions, so the query must outlive it. Positions are looked up once
 * per generation of the query and then reused for every cell.
 */
#include "data/query_model.h"

#include "data/empty_mark.h"
#include "data/shared_query.h"

#include <QBrush>

namespace repquib {

QueryModel::QueryModel(SharedQuery &query, std::vector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_query(query), m_columns(std::move(columns))
{
    reload();
}

// Forgetting the generation makes the next cell look up its field again, even if the query's
// generation has not changed.
void QueryModel::reload()
{
    beginResetModel();
    m_fieldsOfOpen = -1;
    endResetModel();
}

// A field at place 2 in one open may be at 5 in the next, or absent, so a new generation rebuilds
// the whole list.
const std::vector<int> &QueryModel::fieldIndexes() const
{
    if (m_fieldsOfOpen != m_query.generation()) {
        m_fieldIndex.clear();
        for (const Column &c : m_columns)
            m_fieldIndex.push_back(m_query.isActive() ? m_query.fieldIndex(c.field) : -1);
        m_fieldsOfOpen = m_query.generation();
    }
    return m_fieldIndex;
}

void QueryModel::columnsChanged()
{
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // Without rows there is no bottom right cell to name as the end of the range.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_query.isActive())
        return 0;
    return m_query.recordCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    // The query may have shrunk since the view took this index, so the row is checked against the
    // current count.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Column &c = column(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const int field = fieldIndexes().at(static_cast<std::size_t>(index.column()));
        if (field < 0)
            return {};
        return shownText(m_query.text(index.row(), field).trimmed()); // a cell of an empty text is empty
    }
    case Qt::ForegroundRole:
        return c.foreground.isValid() ? QVariant(QBrush(c.foreground)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Checked before column(), whose at() throws when out of range.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column &c = column(section);
    switch (role) {
    case Qt::DisplayRole:
        return c.title;
    case Qt::BackgroundRole:
        return c.titleBackground.isValid() ? QVariant(QBrush(c.titleBackground)) : QVariant();
    case Qt::ForegroundRole:
        return c.foreground.isValid() ? QVariant(QBrush(c.foreground)) : QVariant();
    default:
        return {};
    }
}

} // namespace repquib
