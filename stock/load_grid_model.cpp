#include "stock/load_grid_model.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "stock/load_lists.h"

namespace repquib {

LoadGridModel::LoadGridModel(TDMTab &dm, SharedQuery &query, QString tabela, const std::vector<Coluna> &columns,
                             QObject *parent)
    : StockGridModel(query, columns, parent), m_dm(dm), m_tabela(std::move(tabela))
{
}

QVariant LoadGridModel::data(const QModelIndex &index, int role) const
{
    return StockGridModel::data(index, role == Qt::EditRole ? static_cast<int>(Qt::DisplayRole) : role);
}

Qt::ItemFlags LoadGridModel::flags(const QModelIndex &index) const
{
    return StockGridModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool LoadGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    SharedQuery &q = query();
    const QString coluna = column(index.column()).field;
    const QString texto = value.toString();
    if (texto == data(index, Qt::DisplayRole).toString())
        return false;
    int antes = 0;
    try {
        const std::optional<QVariant> valor = valorDigitado(m_tabela, coluna, texto);
        if (!valor)
            return false;
        const int id = q.value(index.row(), q.fieldIndex(QStringLiteral("ID"))).toInt();
        gravaCampoCarga(m_dm, m_tabela, coluna, id, *valor);
        antes = rowCount();
        q.open();
        const int novoId = coluna.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ? valor->toInt() : id;
        q.locate(QStringLiteral("ID"), novoId);
    } catch (const DbError &error) {
        Q_EMIT falhou(error.message());
        return false;
    }
    if (q.recordCount() == antes) {
        if (antes > 0)
            Q_EMIT dataChanged(this->index(0, 0), this->index(antes - 1, columnCount() - 1));
        Q_EMIT gravado(q.recNo());
    } else {
        // The row left the list (a load marked effectuated while only open ones are
        // shown): the grid is rebuilt once its editor has closed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                reload();
                Q_EMIT gravado(query().recNo());
            },
            Qt::QueuedConnection);
    }
    return true;
}

} // namespace repquib
