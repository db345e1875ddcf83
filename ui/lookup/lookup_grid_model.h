#pragma once

#include "data/query_model.h"
#include "ui/lookup/grid_titles.h"
#include "ui/lookup/lookup_formats.h"

namespace repquib {

// A lookup grid's rows: the fields of its result query in navy, in each column's
// format, under its titles (which live as long as the grid's model does).
class LookupGridModel : public QueryModel {
    Q_OBJECT
public:
    LookupGridModel(SharedQuery &query, GridTitles titles, const std::vector<Qt::Alignment> &alignments,
                    std::vector<ColumnFormat> formats, QObject *parent = nullptr);

    GridTitles &titles() { return m_titles; }
    const GridTitles &titles() const { return m_titles; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GridTitles m_titles;
    std::vector<ColumnFormat> m_formats;
};

} // namespace repquib
