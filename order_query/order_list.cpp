/*
 * A table model over a list of orders kept sorted by number. m_linhas holds all orders, and
 * m_visiveis holds the indexes of those that the marked-only filter lets through. Row numbers
 * given by views and callers are positions in m_visiveis, which linha() turns into an order;
 * m_atual is such a position too, or -1 for none. Changes to the set of shown rows happen inside a
 * model reset, and atualMudou is emitted after it, so that listeners meet the new state.
 */
#include "order_query/order_list.h"

#include "data/empty_mark.h"
#include "platform/shown_number.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

#include <algorithm>

namespace repquib {

ListaPedidos::ListaPedidos(QList<Coluna> colunas, QObject *parent) : QAbstractTableModel(parent), m_colunas(std::move(colunas))
{
}

void ListaPedidos::limpa()
{
    beginResetModel();
    // The filter setting is not touched: if it is on, orders added later show only when marked.
    m_linhas.clear();
    m_visiveis.clear();
    m_atual = -1;
    endResetModel();
    Q_EMIT atualMudou(m_atual);
}

void ListaPedidos::acrescenta(const PedidoListado &pedido)
{
    beginResetModel();
    // After the rows of the same number, as an index that allows repeats keeps them.
    const auto place = std::upper_bound(m_linhas.begin(), m_linhas.end(), pedido.PEDIDO,
                                        [](int numero, const PedidoListado &row) { return numero < row.PEDIDO; });
    // Taken before the insertion, which may invalidate the iterator. With 5, 7, 7, 9 in the list,
    // another 7 goes to index 3.
    const int index = static_cast<int>(place - m_linhas.begin());
    m_linhas.insert(place, pedido);
    // The insertion shifts the later orders, so the stored indexes must be rebuilt.
    refiltra();
    endResetModel();
    const auto shown = std::find(m_visiveis.begin(), m_visiveis.end(), index);
    // The new order becomes the current one: index 3 with visible indexes 1 and 3 gives position
    // 1. If the filter hides it, the first visible row is taken, or -1 when there is none.
    m_atual = shown == m_visiveis.end() ? (m_visiveis.empty() ? -1 : 0) : static_cast<int>(shown - m_visiveis.begin());
    Q_EMIT atualMudou(m_atual);
}

const PedidoListado &ListaPedidos::linha(int visivel) const
{
    // Two steps: the visible position gives an index, the index gives the order. The position must
    // lie between 0 and quantidade() - 1.
    return m_linhas.at(static_cast<std::size_t>(m_visiveis.at(static_cast<std::size_t>(visivel))));
}

const PedidoListado *ListaPedidos::linhaAtual() const
{
    if (m_atual < 0 || m_atual >= quantidade())
        return nullptr;
    // The pointer leads into m_linhas, so it must not be kept across a change to the list.
    return &linha(m_atual);
}

bool ListaPedidos::irPara(int visivel)
{
    // A position outside the list leaves the current row as it is and emits nothing.
    if (visivel < 0 || visivel >= quantidade())
        return false;
    m_atual = visivel;
    Q_EMIT atualMudou(m_atual);
    return true;
}

Marcacao ListaPedidos::alternaMarca(int visivel)
{
    if (visivel < 0 || visivel >= quantidade())
        return Marcacao::Recusado;
    PedidoListado &row = m_linhas.at(static_cast<std::size_t>(m_visiveis.at(static_cast<std::size_t>(visivel))));
    if (row.cancelado())
        return Marcacao::Recusado;
    const bool marcar = !row.marcado();
    row.SEL = marcar ? QStringLiteral("X") : QString();
    // Only this row is repainted and the filter is not applied again, so a row unmarked under the
    // filter stays visible until the next refiltra().
    Q_EMIT dataChanged(index(visivel, 0), index(visivel, columnCount() - 1));
    return marcar ? Marcacao::Marcado : Marcacao::Desmarcado;
}

void ListaPedidos::marcaTudo(const QString &marca)
{
    beginResetModel();
    // The filter goes off first, so that clearing the marks does not leave an empty view.
    m_soMarcados = false;
    for (PedidoListado &row : m_linhas) {
        if (!row.cancelado())
            row.SEL = marca;
    }
    refiltra();
    endResetModel();
    // The last row becomes current; an empty list gives 0 - 1 = -1, the value for none.
    m_atual = quantidade() - 1;
    Q_EMIT atualMudou(m_atual);
}

void ListaPedidos::marcaTodos()
{
    marcaTudo(QStringLiteral("X"));
}

void ListaPedidos::tiraSelecao()
{
    marcaTudo(QString());
}

void ListaPedidos::defineMarca(int pedido, const QString &marca)
{
    bool changed = false;
    // Runs to the end after a match, since an order number may occur more than once.
    for (PedidoListado &row : m_linhas) {
        if (row.PEDIDO == pedido && !row.cancelado()) {
            row.SEL = marca;
            changed = true;
        }
    }
    if (!changed)
        return;
    beginResetModel();
    const int current = m_atual;
    refiltra();
    endResetModel();
    // Keeps the position, not the order: if row 4 of five was current and one row drops out, row 3
    // becomes current.
    m_atual = std::min(current, quantidade() - 1);
    Q_EMIT atualMudou(m_atual);
}

QList<PedidoListado> ListaPedidos::marcados() const
{
    QList<PedidoListado> rows;
    // Goes through all orders, not just the visible ones, and so returns them by rising number
    // whatever the filter.
    for (const PedidoListado &row : m_linhas) {
        if (row.marcado())
            rows << row;
    }
    return rows;
}

void ListaPedidos::filtraMarcados(bool ligado)
{
    beginResetModel();
    m_soMarcados = ligado;
    refiltra();
    endResetModel();
    m_atual = vazia() ? -1 : 0;
    Q_EMIT atualMudou(m_atual);
}

// Call it between beginResetModel() and endResetModel(), as it changes the row count without
// telling the views.
void ListaPedidos::refiltra()
{
    m_visiveis.clear();
    for (int i = 0; i < static_cast<int>(m_linhas.size()); ++i) {
        if (!m_soMarcados || m_linhas.at(static_cast<std::size_t>(i)).marcado())
            m_visiveis.push_back(i);
    }
}

int ListaPedidos::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : quantidade();
}

int ListaPedidos::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QString ListaPedidos::texto(const PedidoListado &pedido, Campo campo)
{
    const QLocale locale;
    // An invalid date becomes an empty text; DataEntrega needs no such step, being returned as
    // stored.
    const auto date = [&locale](const QDate &value) {
        return value.isValid() ? locale.toString(value, QStringLiteral("dd/MM/yyyy")) : QString();
    };
    switch (campo) {
    case Campo::SEL:
        return pedido.SEL;
    case Campo::PEDIDO:
        return QString::number(pedido.PEDIDO);
    case Campo::PEDIDOVENDEDOR:
        return pedido.PEDIDOVENDEDOR.isNull() ? QString() : pedido.PEDIDOVENDEDOR.toString();
    case Campo::REPRESENTADA:
        return pedido.REPRESENTADA;
    case Campo::CLIENTE:
        return pedido.CLIENTE;
    case Campo::CondicaoPagamento:
        return pedido.CondicaoPagamento;
    case Campo::DataPedido:
        return date(pedido.DataPedido);
    case Campo::DataEntrega:
        return pedido.DataEntrega;
    case Campo::DesMul:
        return pedido.DesMul;
    case Campo::ValorPedido:
        return shownNumber(pedido.ValorPedido, 2);
    case Campo::DataProgramacao:
        return date(pedido.DataProgramacao);
    case Campo::Qtd:
        return shownQuantity(pedido.Qtd);
    case Campo::ValorEntregue:
        return shownNumber(pedido.ValorEntregue, 2);
    case Campo::SaldoPedido:
        return shownNumber(pedido.SaldoPedido, 2);
    }
    return {};
}

QVariant ListaPedidos::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= quantidade() || index.column() >= columnCount())
        return {};
    const PedidoListado &row = linha(index.row());
    const Coluna &coluna = m_colunas.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return shownText(texto(row, coluna.campo)); // an empty text's mark shows as an empty cell
    case Qt::ForegroundRole:
        // The row's red wins over the column's own colour; the test function may be unset, hence
        // the first check.
        if (m_vermelho && m_vermelho(row))
            return QBrush(Qt::red);
        if (coluna.cor.isValid())
            return QBrush(coluna.cor);
        return {};
    case Qt::FontRole:
        if (coluna.negrito) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        return static_cast<int>(coluna.alinhamento);
    default:
        return {};
    }
}

QVariant ListaPedidos::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles go to the base class, which numbers sections from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_colunas.at(section).titulo;
}

} // namespace repquib
