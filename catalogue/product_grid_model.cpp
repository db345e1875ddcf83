/*
 * Defines the columns of the product list and shows its amount columns in the Brazilian format.
 * The base query model supplies the cell values, and the amount model rewrites only the display
 * text of the column numbers it was given. Positions tie the code together: the order of the
 * column list, the amount indexes, the description constant and the width switch have to change
 * together.
 */
#include "catalogue/product_grid_model.h"

#include "registrations/brazilian_amount.h"

#include <algorithm>


namespace repquib {

namespace {

std::vector<QueryModel::Column> colunasProduto()
{
    const std::vector<std::pair<const char *, const char *>> list = {
        {"COD_DA_FABRICA", "COD.PRODUTO"}, {"DESCRICAO", "DESCRIÇÃO"}, {"PRECO_VENDA", "PREÇO"},
        {"UNIDADE", "UNIDADE"},            {"EMBALAGEM1", "EMBALAGEM"}, {"LINHA", "COLEÇÃO"},
        {"PERCIPI", "PERC.IPI"},           {"SUBTRI", "SUB.TRIBUTÃRIA"}, {"PERCOM", "PERCOM"},
    };
    std::vector<QueryModel::Column> columns;
    for (const auto &[field, title] : list) {
        QueryModel::Column c;
        c.field = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        columns.push_back(c);
    }
    // Index 2 is PRECO_VENDA in the list above, so a column inserted before it shifts this index
    // too.
    columns[2].alignment = Qt::AlignRight | Qt::AlignVCenter;
    return columns;
}

} // namespace

ModeloComValores::ModeloComValores(SharedQuery &query, std::vector<Column> columns, std::vector<int> amounts,
                                   QObject *parent)
    : QueryModel(query, std::move(columns), parent), m_amounts(std::move(amounts))
{
}

// Counted from zero, columns 2, 6, 7 and 8 are PRECO_VENDA, PERCIPI, SUBTRI and PERCOM.
ProdutoGradeModel::ProdutoGradeModel(SharedQuery &query, QObject *parent)
    : ModeloComValores(query, colunasProduto(), {2, 6, 7, 8}, parent)
{
}

QVariant ModeloComValores::data(const QModelIndex &index, int role) const
{
    const QVariant value = QueryModel::data(index, role);
    if (role != Qt::DisplayRole || !index.isValid() || value.toString().isEmpty()
        || std::find(m_amounts.begin(), m_amounts.end(), index.column()) == m_amounts.end())
        return value;
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok ? QVariant(formatBrazilianAmount(number)) : value;
}

void ProdutoGradeModel::marcaTitulos(int clicked)
{
    column(0).title = QStringLiteral("Código *");
    column(kDescricao).title = QStringLiteral("Descrição *");
    if (clicked == kDescricao)
        column(kDescricao).title = QStringLiteral("DESCRIÇÃO");
    columnsChanged();
}

int larguraColunaProduto(int column)
{
    switch (column) {
    case 1:
        return 341;
    case 2:
        return 86;
    case 4:
        return 99;
    default:
        return 0;
    }
}

} // namespace repquib
