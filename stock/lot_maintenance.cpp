#include "stock/lot_maintenance.h"

#include "data/dmtab.h"
#include "orders/order_write.h"
#include "stock/product_stock.h"

namespace repquib {

LotMaintenance::Gravado LotMaintenance::grava(const Lote &lote, bool alteraEstoqueProduto)
{
    OrderWrite write(m_dm);
    Lotes lotes(m_dm.DalmorQuib);
    Gravado gravado;
    if (const std::optional<Lote> existing = lotes.doProduto(lote.codigoFornecedor, lote.lote, lote.codPro)) {
        Lote changed = lote;
        changed.id = existing->id;
        lotes.altera(changed);
        gravado.id = existing->id;
    } else {
        gravado.id = lotes.inclui(lote);
        gravado.incluido = true;
    }
    if (alteraEstoqueProduto) {
        // The product's other lots are not counted: its stock becomes this lot's.
        gravado.produtosAlterados =
            ProductStock(m_dm.DalmorQuibTransFB).fixaEstoque(lote.codigoFornecedor, lote.codPro, lote.estoque);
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
