/*
 * Turns a typed quantity into a database write and keeps the grid in step with the shared query.
 * Both flags() and setData() ask editavel(), so a cell that cannot be opened cannot be written
 * either. m_aberta only tells what held when the lines were read; gravaQuantidadeCarga checks the
 * load again in the database, and its answer wins.
 */
#include "stock/load_grid_model.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "stock/load_lists.h"

namespace repquib {

namespace {

const QString kQuantidade = QStringLiteral("QTDPED");

} // namespace

LoadGridModel::LoadGridModel(TDMTab &dm, SharedQuery &query, const std::vector<Coluna> &columns, QObject *parent)
    : StockGridModel(query, columns, parent), m_dm(dm)
{
}

void LoadGridModel::setCargaAberta(bool aberta)
{
    m_aberta = aberta;
}

bool LoadGridModel::editavel(const QModelIndex &index) const
{
    return m_aberta && index.isValid() && index.row() < rowCount()
        && column(index.column()).field.compare(kQuantidade, Qt::CaseInsensitive) == 0;
}

QVariant LoadGridModel::data(const QModelIndex &index, int role) const
{
    // The editor starts from the very text the cell shows, the same text setData compares with to
    // leave an unchanged cell unwritten.
    return StockGridModel::data(index, role == Qt::EditRole ? static_cast<int>(Qt::DisplayRole) : role);
}

Qt::ItemFlags LoadGridModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = StockGridModel::flags(index);
    return editavel(index) ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable;
}

bool LoadGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !editavel(index))
        return false;
    SharedQuery &q = query();
    const QString texto = value.toString();
    if (texto == data(index, Qt::DisplayRole).toString())
        return false;
    try {
        const std::optional<QVariant> valor = valorDigitado(QStringLiteral("CARGA"), kQuantidade, texto);
        if (!valor)
            return false;
        // Taken before the query is opened again: afterwards this row number may belong to another
        // line, while the ID still finds the one written.
        const int id = q.value(index.row(), q.fieldIndex(QStringLiteral("ID"))).toInt();
        const bool gravada = gravaQuantidadeCarga(m_dm, id, *valor);
        q.open();
        q.locate(QStringLiteral("ID"), id);
        if (!gravada) {
            // Lowered before the reload, so that flags() already answers read-only when the cells
            // are asked for again.
            m_aberta = false;
            reload();
            Q_EMIT falhou(quantidadeDeCargaEfetivadaMessage());
            return false;
        }
    } catch (const DbError &error) {
        Q_EMIT falhou(error.message());
        return false;
    }
    Q_EMIT dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
    Q_EMIT gravado(q.recNo());
    return true;
}

} // namespace repquib
