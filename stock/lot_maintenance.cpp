/*
 * Saves and deletes LOTE rows. Each call opens an OrderWrite before its first statement and
 * commits it as its last step, so an error thrown on the way skips the commit.
 */
#include "stock/lot_maintenance.h"

#include "data/dmtab.h"
#include "orders/order_write.h"

namespace repquib {

LotMaintenance::Gravado LotMaintenance::grava(const Lote &lote, bool alteraEstoqueProduto)
{
    OrderWrite write(m_dm);
    Lotes lotes(m_dm.DalmorQuib);
    Gravado gravado;
    if (const std::optional<Lote> existing = lotes.doProduto(lote.codigoFornecedor, lote.lote, lote.codPro)) {
        Lote changed = lote;
        // altera finds its row by ID, so the copy takes the id just found; the lot window passes 0
        // there.
        changed.id = existing->id;
        lotes.altera(changed);
        gravado.id = existing->id;
    } else {
        gravado.id = lotes.inclui(lote);
        gravado.incluido = true;
    }
    if (alteraEstoqueProduto) {
        // The product's other lots are not counted: its code's stock becomes this lot's.
        ProductStock products(m_dm.DalmorQuibTransFB);
        if (const std::optional<StockProduct> produto = products.doFornecedor(lote.codigoFornecedor, lote.codPro)) {
            if (products.fixaEstoque(produto->key, lote.estoque))
                gravado.produtoAlterado = products.produto(produto->key);
        }
    }
    write.commit();
    return gravado;
}

void LotMaintenance::elimina(int id)
{
    OrderWrite write(m_dm);
    Lotes(m_dm.DalmorQuib).elimina(id);
    write.commit();
}

} // namespace repquib
