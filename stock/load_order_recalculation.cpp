#include "stock/load_order_recalculation.h"

#include "data/column_widths.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/cascade_rule.h"
#include "orders/manufacturer_flags.h"
#include "orders/money_text.h"
#include "orders/order_figures.h"
#include "orders/posted_figures.h"
#include "orders/sender_figures.h"

#include <vector>

namespace repquib {

QString RecalculoPedidoCarga::flagsDe(int fornecedor)
{
    const auto found = m_flags.constFind(fornecedor);
    if (found != m_flags.constEnd())
        return *found;
    const QString flags = loadManufacturerFlags(m_dm, fornecedor);
    m_flags.insert(fornecedor, flags);
    return flags;
}

OrderTotals RecalculoPedidoCarga::RecalculaPedido(int pedido)
{
    FbConnection &main = m_dm.DalmorQuib;
    Statement cabecalho(main, QStringLiteral("select CODIGOFORNECEDOR, VALDESDIG from CAPPED where PEDIDO = ?"));
    cabecalho.exec({pedido});
    if (!cabecalho.next())
        return {};
    // An order without a manufacturer counts with no switch on.
    const bool semFornecedor = cabecalho.isNull(0);
    const int fornecedor = cabecalho.value(0).toInt();
    const double descontoEmValor = cabecalho.number(1);
    cabecalho.close();

    FigureTerms terms;
    Statement cascataPedido(main, QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
    cascataPedido.exec({pedido});
    while (cascataPedido.next())
        terms.orderCascade.push_back(cascataPedido.value(0).toDouble());
    cascataPedido.close();

    OrderTotals totals;
    std::vector<FigureLine> linhas;
    Statement itens(main, QStringLiteral("select QTDTOTAL, VALORDIGITADO, PRECOUNITARIO, VALDES, IPIPER, SUBTRI "
                                         "from IMPPED where PEDIDO = ? order by ITEM"));
    itens.exec({pedido});
    while (itens.next()) {
        const double q = itens.value(0).toDouble();
        const double v = itens.value(1).toDouble();
        totals.qtdTotal += q;
        totals.totIpi += roundMoney(v * itens.value(4).toDouble() / 100) * q;
        totals.totSubTri += roundMoney(v * itens.value(5).toDouble() / 100) * q;
        linhas.push_back({q, v, itens.value(2).toDouble(), itens.value(3).toDouble()});
    }
    itens.close();
    totals.desMul = cascadeText(terms.orderCascade, CascadeTextStyle::NonZeroPercents);

    OrderFigures figures; // all 0 for an order without items
    if (!linhas.empty()) {
        const ManufacturerFlags flags(semFornecedor ? ManufacturerFlags::blank() : flagsDe(fornecedor));
        terms.cascadeInPrices = flags.cascadeOnItems();
        terms.valuedAtTypedPrices = flags.valuedAtTypedPrices();
        terms.lineDecimals = flags.fourDecimalValues() ? 4 : 2;
        terms.ipi = totals.totIpi;
        terms.st = totals.totSubTri;
        terms.valueDiscount = descontoEmValor;
        figures = orderFigures(linhas, terms);
    }
    // Worked out from its lines, an order that kept the sender's figures keeps them no more.
    if (!keepPostedFigures(main, pedido, figures))
        forgetSenderFigures(main, pedido);
    totals.valorPedido = figures.total;
    totals.totDes = figures.discount;
    totals.totIpi = figures.ipi;
    totals.totSubTri = figures.st;

    // A cascade too long for its column is kept as far as it fits.
    const int largura = columnWidth(QStringLiteral("CAPPED"), QStringLiteral("DESMUL"));
    Statement(main, QStringLiteral("update CAPPED set VALORPEDIDO = ?, TOTIPI = ?, TOTSUBTRI = ?, TOTDES = ?, "
                                   "DESMUL = ?, QTDTOTAL = ? where PEDIDO = ?"))
        .exec({totals.valorPedido, totals.totIpi, totals.totSubTri, totals.totDes, totals.desMul.left(largura), totals.qtdTotal,
               pedido});
    return totals;
}

} // namespace repquib
