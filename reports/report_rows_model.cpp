/*
 * Adapts a report's rows to Qt's table model, so that a grid can show chosen fields of them. The
 * model holds a reference to the rows and looks up each cell by field name when the view asks, so
 * the rows must outlive the model. Views learn that the rows changed only through reload().
 */
#include "reports/report_rows_model.h"

#include "platform/report/display_format.h"
#include "reports/report_rows.h"

namespace repquib {

ReportRowsModel::ReportRowsModel(const ReportRows &rows, std::vector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(std::move(columns))
{
}

void ReportRowsModel::reload()
{
    // The rows have already changed by now; the empty reset makes attached views drop their old
    // counts and indexes.
    beginResetModel();
    endResetModel();
}

int ReportRowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int ReportRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ReportRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Column &column = m_columns.at(static_cast<std::size_t>(index.column()));
    if (role == Qt::DisplayRole)
        return report::displayText(m_rows.value(index.row(), column.field), column.format);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    return {};
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const Column &column = m_columns.at(static_cast<std::size_t>(section));
    if (role == Qt::DisplayRole)
        return column.title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    return {};
}

} // namespace repquib
