/*
 * Condenses a product's stock and an order's stock movements into one text, so that a test can
 * compare both at once; the stock is read over one connection and the movements over the other.
 */
#include "tests/order_stock_text.h"

#include "catalogue/product_record.h"
#include "data/dmtab.h"
#include "data/statement.h"

namespace repquib::testing {

QString orderStockText(TDMTab &dm, const ChaveProduto &product, int pedido)
{
    const double stock = Statement(dm.DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where COD_LINHA = ? "
                                                                        "and COD_CLASSE = ? and SEQ_USUARIO = ?"))
                             .scalar({product.linha, product.classe, product.seq})
                             .toDouble();
    Statement out(dm.DalmorQuib, QStringLiteral("select count(*), sum(QTDSAIDA), sum(VALORSAIDA) from MOVESTS "
                                                "where PEDIDO = ?"));
    out.exec({pedido});
    // The query has no grouping, so there is one row even without movements; its null sums then
    // read as 0, giving "0/0/0.00".
    out.next();
    const QString movements = QStringLiteral("%1/%2/%3")
                                  .arg(out.value(0).toInt())
                                  .arg(out.value(1).toDouble())
                                  .arg(out.value(2).toDouble(), 0, 'f', 2);
    return QStringLiteral("%1 %2").arg(stock).arg(movements);
}

} // namespace repquib::testing
