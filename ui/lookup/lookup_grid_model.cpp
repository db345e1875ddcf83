/*
 * Feeds a grid from the result query while keeping the titles' captions and colours itself. Cells
 * are formatted on each request, and headers are read from the live titles, so a title change
 * needs only a header refresh, with no new query.
 */
#include "ui/lookup/lookup_grid_model.h"

#include "data/shared_query.h"

#include <QBrush>

namespace repquib {

namespace {

std::vector<QueryModel::Column> modelColumns(const GridTitles &titles, const std::vector<Qt::Alignment> &alignments)
{
    std::vector<QueryModel::Column> columns;
    for (int i = 0; i < titles.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        columns.push_back({titles.field(i), titles.look(i).caption, {}, {},
                           at < alignments.size() ? alignments[at] : Qt::AlignLeft | Qt::AlignVCenter});
    }
    return columns;
}

} // namespace

// The base class is initialised first, so modelColumns reads titles before they are moved into
// m_titles.
LookupGridModel::LookupGridModel(SharedQuery &query, GridTitles titles, const std::vector<Qt::Alignment> &alignments,
                                 std::vector<ColumnFormat> formats, QObject *parent)
    : QueryModel(query, modelColumns(titles, alignments), parent), m_titles(std::move(titles)), m_formats(std::move(formats))
{
    // One format per column: missing ones become Text and surplus ones are dropped, which lets
    // data() index by column.
    m_formats.resize(static_cast<std::size_t>(m_titles.count()), ColumnFormat::Text);
}

QVariant LookupGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::ForegroundRole)
        return QBrush(titleNavy());
    const ColumnFormat format = m_formats.at(static_cast<std::size_t>(index.column()));
    if (role == Qt::DisplayRole && format != ColumnFormat::Text) {
        // The field is found by name on each call; one the result lacks gives an empty cell.
        const int field = query().fieldIndex(column(index.column()).field);
        return field < 0 ? QVariant() : QVariant(formatValue(query().value(index.row(), field), format));
    }
    return QueryModel::data(index, role);
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.count())
        return QueryModel::headerData(section, orientation, role);
    const TitleLook &look = m_titles.look(section);
    switch (role) {
    case Qt::DisplayRole:
        return look.caption;
    case Qt::BackgroundRole:
        // An invalid colour becomes an empty QVariant, which leaves the choice to the view's
        // style.
        return look.background.isValid() ? QVariant(QBrush(look.background)) : QVariant();
    case Qt::ForegroundRole:
        return look.font.isValid() ? QVariant(QBrush(look.font)) : QVariant();
    default:
        return QueryModel::headerData(section, orientation, role);
    }
}

} // namespace repquib
