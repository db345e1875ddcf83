/*
 * Turns the values of a shared query into the text shown in a grid. The constructor gives
 * QueryModel the fields, titles and alignment and keeps the formats by column position; data()
 * uses that position to format a cell. Plain text columns and roles other than display are left to
 * QueryModel.
 */
#include "stock/stock_grid_model.h"

#include "data/shared_query.h"
#include "orders/money_text.h"
#include "registrations/brazilian_amount.h"

#include <QDate>

namespace repquib {

namespace {

std::vector<QueryModel::Column> columnsOf(const std::vector<StockGridModel::Coluna> &columns)
{
    std::vector<QueryModel::Column> result;
    for (const StockGridModel::Coluna &c : columns) {
        QueryModel::Column column;
        column.field = QString::fromLatin1(c.field);
        column.title = c.title;
        if (c.formato == StockGridModel::Formato::Quantidade || c.formato == StockGridModel::Formato::Dinheiro)
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        result.push_back(column);
    }
    return result;
}

} // namespace

StockGridModel::StockGridModel(SharedQuery &query, const std::vector<Coluna> &columns, QObject *parent)
    : QueryModel(query, columnsOf(columns), parent)
{
    // Kept in the order of the columns, because data() finds a format by column number.
    for (const Coluna &c : columns)
        m_formats.push_back(c.formato);
}

QVariant StockGridModel::data(const QModelIndex &index, int role) const
{
    const Formato formato = index.isValid() ? m_formats.at(static_cast<std::size_t>(index.column())) : Formato::Texto;
    if (role != Qt::DisplayRole || formato == Formato::Texto || index.row() >= rowCount())
        return QueryModel::data(index, role);
    const SharedQuery &q = query();
    const int field = q.fieldIndex(column(index.column()).field);
    if (field < 0)
        return {};
    const QVariant value = q.value(index.row(), field);
    if (value.isNull())
        return QString();
    switch (formato) {
    case Formato::Quantidade:
        return plainNumberText(value.toDouble());
    case Formato::Dinheiro:
        return formatBrazilianAmount(value.toDouble());
    case Formato::Data:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case Formato::Texto:
        break;
    }
    return QueryModel::data(index, role);
}

} // namespace repquib
