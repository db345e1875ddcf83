#pragma once

#include "data/query_model.h"

#include <vector>

namespace repquib {

// A stock window's grid over a shared query: each column shows its field as text, as a
// quantity ("2,5"), as money ("1.234,50") or as a date (dd/mm/yyyy).
class StockGridModel : public QueryModel {
    Q_OBJECT
public:
    enum class Formato { Texto, Quantidade, Dinheiro, Data };
    struct Coluna {
        const char *field;
        QString title;
        Formato formato = Formato::Texto;
    };

    StockGridModel(SharedQuery &query, const std::vector<Coluna> &columns, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Formato> m_formats;
};

} // namespace repquib
