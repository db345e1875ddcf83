/*
 * Carries out a load built earlier, in a single write: it takes the allocated quantities from the
 * lots, copies the loaded quantities into the order items, marks the header and then recalculates
 * each order and its stock. efetivaUmaVez fixes the order of these steps and hands one
 * CargaEfetivada through them, which brings the allocation to baixaLotes and collects counts and
 * notices for the caller. The checks that fail along the way throw DbError before the commit is
 * reached.
 */
#include "stock/load_effectuation.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/numbered_insert.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "orders/posted_items.h"
#include "stock/load_order_recalculation.h"
#include "stock/lots.h"

#include <QSet>

#include <algorithm>

namespace repquib {

namespace {

const QString kEfetivada = QStringLiteral("S");

// The lines of the load by ID, as they were written.
std::vector<const LinhaCarga *> linhasPorId(const std::vector<PedidoDaCarga> &pedidos)
{
    std::vector<const LinhaCarga *> linhas;
    for (const PedidoDaCarga &pedido : pedidos) {
        for (const LinhaCarga &linha : pedido.linhas)
            linhas.push_back(&linha);
    }
    std::sort(linhas.begin(), linhas.end(), [](const LinhaCarga *a, const LinhaCarga *b) { return a->id < b->id; });
    return linhas;
}

} // namespace

QString cargaJaEfetivadaMessage()
{
    return QStringLiteral("ESTA ORDEM DE CARGA JÁ FOI EFETIVADA");
}

QString cargaConcorrenteMessage(const QString &nome)
{
    return QStringLiteral("A ordem de carga %1 não foi efetivada: outro computador gravou os seus pedidos ou lotes "
                          "ao mesmo tempo; tente de novo.")
        .arg(nome);
}

QString efetivacaoQuestionText(const NomeCarga &carga)
{
    // Must use the same test as efetivaUmaVez, where only type 1 reaches baixaLotes; otherwise the
    // question would promise the user something else than what happens.
    if (carga.tipo == 1) {
        return QStringLiteral("Efetiva a ordem de carga %1? Os lotes, o estoque dos produtos e os pedidos da carga "
                              "serão alterados.")
            .arg(carga.descricaoNomeCarga);
    }
    return QStringLiteral("Efetiva a ordem de carga %1? O estoque dos produtos e os pedidos da carga serão alterados; "
                          "nenhum lote é alterado (carga por produto).")
        .arg(carga.descricaoNomeCarga);
}

CargaEfetivada EfetivacaoCarga::efetiva(const QString &nome)
{
    // The callable covers the whole write, from opening it to the commit, and its result object is
    // created inside, so no partial result is kept in this object.
    return withPlainConflict(cargaConcorrenteMessage(nome), [&] { return efetivaUmaVez(nome); });
}

CargaEfetivada EfetivacaoCarga::efetivaUmaVez(const QString &nome)
{
    CargaEfetivada carga;
    // Opened before the header, the orders and the lots are read, so the decisions below rest on
    // values read after the write began.
    OrderWrite escrita(m_dm);
    LeituraCarga leitura(m_dm);
    const std::optional<NomeCarga> cabecalho = leitura.cabecalho(nome);
    // An unknown name returns the default result, with nothing changed.
    if (!cabecalho)
        return carga;
    carga.cabecalho = *cabecalho;
    if (cabecalho->efetivado == kEfetivada) {
        carga.resultado = CargaEfetivada::Resultado::JaEfetivada;
        return carga;
    }

    const std::vector<PedidoDaCarga> pedidos = leitura.pedidos(nome);
    carga.resumo = RemontaCargaProduto(pedidos);
    if (cabecalho->tipo == 1) {
        // The allocation is made here from the lots as they stand now, not from the time the load
        // was built. LinhaLote holds values and no pointers to lots, so the temporary list may go
        // once the call returns.
        carga.alocacao = RemontaCargaClasse(pedidos, Lotes(m_dm.DalmorQuib).comEstoque(), leitura.classes(pedidos));
        baixaLotes(carga);
    }
    // Comes before recalculaPedidos, so that the orders are recalculated with the loaded
    // quantities already in their items.
    ajustaQuantidades(pedidos, carga);
    // Marked first, in the same write: its items count the pieces loaded from here on, in the
    // calculation of its orders too.
    marcaEfetivada(*cabecalho);
    recalculaPedidos(pedidos, carga);
    escrita.commit();
    // This copy was read before the mark, so it is brought up to date by hand, and only once the
    // commit has succeeded.
    carga.cabecalho.efetivado = kEfetivada;
    carga.resultado = CargaEfetivada::Resultado::Efetivada;
    return carga;
}

void EfetivacaoCarga::baixaLotes(CargaEfetivada &carga)
{
    FbConnection &main = m_dm.DalmorQuib;
    NumberedInsert registro(main, QStringLiteral("LOTEEFETIVADO"),
                            QStringLiteral("insert into LoteEfetivado values (?, ?, ?, ?, ?, ?)"));
    // The lot gives what was allocated from it only while it still holds that much.
    Statement baixa(main, QStringLiteral("update LOTE set ESTOQUE = ESTOQUE - ? where ID = ? and ESTOQUE >= ?"));
    // Read only for the error message, when the guarded update found too little stock.
    Statement estoque(main, QStringLiteral("select ESTOQUE from LOTE where ID = ?"));
    for (const LinhaLote &row : carga.alocacao.TLote) {
        // A shortage names no lot, no order and no item.
        if (row.Lote == LinhaLote::falta() || !row.Pedido)
            continue;
        // A "SEMLOTE" row has an order but no lot ID: it is registered with quantity 0 and
        // counted, and no lot is updated for it.
        const double quantidade = row.IdLote ? roundMoney(row.Carga) : 0.0;
        registro.insert({*row.Pedido, row.Produto, row.Lote, quantidade, row.ItemPed ? QVariant(*row.ItemPed) : QVariant()});
        ++carga.lotesBaixados;
        if (!row.IdLote || quantidade <= 0)
            continue;
        // The quantity is bound twice, to subtract and to compare. Taking 4 from a lot of 10
        // leaves 6; if the lot has dropped to 3, no row matches, rowsAffected is 0 and the load is
        // refused.
        baixa.exec({quantidade, *row.IdLote, quantidade});
        if (baixa.rowsAffected() == 1)
            continue;
        // Null means the lot's row is gone, and it is shown as 0. The throw leaves before the
        // commit, so the rows handled earlier in this loop are not committed either.
        const QVariant resta = estoque.scalar({*row.IdLote});
        throw DbError(QStringLiteral("O lote %1 do produto %2 não tem mais o estoque que a carga toma dele "
                                     "(carregar %3, em estoque %4). Nada foi efetivado.")
                          .arg(row.Lote, row.Produto, plainNumberText(quantidade),
                               resta.isNull() ? QStringLiteral("0") : plainNumberText(resta.toDouble())));
    }
}

void EfetivacaoCarga::ajustaQuantidades(const std::vector<PedidoDaCarga> &pedidos, CargaEfetivada &carga)
{
    FbConnection &main = m_dm.DalmorQuib;
    // An order with a posting keeps the items it was posted with: the load takes its lots and
    // stock as built, and the user is told which orders kept their quantities.
    QSet<int> faturados;
    // A non-empty text marks the order as posted, and the same text is passed on as the notice.
    // All orders are checked before the first item changes.
    for (const PedidoDaCarga &pedido : pedidos) {
        if (const QString aviso = postedItemsRefusal(main, pedido.pedido); !aviso.isEmpty()) {
            faturados.insert(pedido.pedido);
            carga.pedidosMantidos << aviso;
        }
    }
    Statement item(main, QStringLiteral("select first 1 FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, QTDTOTAL from IMPPED "
                                        "where PEDIDO = ? and ITEM = ? order by ITEM"));
    // The sizes stay as the client ordered them: the quantity loaded is the item's from now on
    // (orders/loaded_items.h).
    Statement altera(main, QStringLiteral("update IMPPED set QTDTOTAL = ? where PEDIDO = ? and FORNECEDOR = ? "
                                          "and CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
    // When two lines name the same item, the one with the higher ID is written last and its
    // quantity remains.
    for (const LinhaCarga *linha : linhasPorId(pedidos)) {
        if (faturados.contains(linha->pedido))
            continue;
        item.exec({linha->pedido, linha->itemPed});
        // One missing item stops the whole load. Items of posted orders are not looked up at all,
        // so a missing one there does not.
        if (!item.next()) {
            throw DbError(QStringLiteral("O item %1 do pedido %2 da carga não existe mais. Nada foi efetivado.")
                              .arg(linha->itemPed)
                              .arg(linha->pedido));
        }
        // The order and the five key columns, in the order of the update's where clause. They are
        // copied out before the cursor is closed.
        const QVariantList chave{linha->pedido, item.value(0), item.value(1), item.value(2), item.value(3),
                                 item.value(4)};
        const double atual = item.value(5).toDouble();
        item.close();
        // Compared after rounding, so 2.00001 against 2 counts as unchanged and is neither written
        // nor counted.
        if (roundMoney(linha->qtdPed) == roundMoney(atual))
            continue;
        altera.exec(QVariantList{linha->qtdPed} + chave);
        ++carga.itensAlterados;
    }
}

void EfetivacaoCarga::recalculaPedidos(const std::vector<PedidoDaCarga> &pedidos, CargaEfetivada &carga)
{
    RecalculoPedidoCarga recalculo(m_dm);
    OrderStock estoque(m_dm);
    for (const PedidoDaCarga &pedido : pedidos) {
        if (progresso)
            progresso(pedido.pedido);
        // Runs for each order of both kinds of load, including those whose quantities were kept.
        // The recalculation goes first, then the reversal, then the new posting; posting before
        // reversing would undo the new figures.
        recalculo.RecalculaPedido(pedido.pedido);
        estoque.EstornaEstoquePedido(pedido.pedido);
        estoque.BaixaEstoquePedido(pedido.pedido);
        carga.pedidos << pedido.pedido;
    }
}

void EfetivacaoCarga::marcaEfetivada(const NomeCarga &cabecalho)
{
    Statement marca(m_dm.DalmorQuib,
                    QStringLiteral("update NOMECARGA set EFETIVADO = ? where ID = ? and coalesce(EFETIVADO, '') <> ?"));
    // Repeats the earlier check inside the update itself, which catches a load marked since the
    // header was read. coalesce is needed because null <> 'S' is not true in SQL, and a header
    // with null would look already done.
    marca.exec({kEfetivada, cabecalho.id, kEfetivada});
    if (marca.rowsAffected() < 1) {
        throw DbError(QStringLiteral("A ordem de carga %1 foi efetivada em outro computador. Nada foi efetivado.")
                          .arg(cabecalho.descricaoNomeCarga));
    }
}

} // namespace repquib
