#pragma once

#include "data/query_model.h"

#include <vector>

namespace repquib {

// A grid's model whose amount columns show two decimals in the Brazilian format.
class ModeloComValores : public QueryModel {
    Q_OBJECT
public:
    ModeloComValores(SharedQuery &query, std::vector<Column> columns, std::vector<int> amounts, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::vector<int> m_amounts;
};

// The product list of the product window: the products' columns with the prices
// and rates shown with two decimals.
class ProdutoGradeModel : public ModeloComValores {
    Q_OBJECT
public:
    ProdutoGradeModel(SharedQuery &query, QObject *parent = nullptr);

    // A title click marks the first two columns ("Código *", "Descrição *"), and the
    // description's own title comes back when it was the one clicked; the order stays.
    void marcaTitulos(int clicked);

    static constexpr int kDescricao = 1;
};

// The widths of the list's columns that are set (others keep the grid's).
int larguraColunaProduto(int column);

} // namespace repquib
