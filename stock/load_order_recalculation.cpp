#include "stock/load_order_recalculation.h"

#include "data/column_widths.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/cascade_rule.h"
#include "orders/manufacturer_flags.h"
#include "orders/money_text.h"
#include "orders/order_figures_store.h"

#include <vector>

namespace repquib {

namespace {

// A product or colour the item lacks is "*" in its cascade rows; "." is no colour.
QString chaveCascata(const QString &valor, bool ponto)
{
    return valor.isEmpty() || (ponto && valor == QLatin1String(".")) ? QStringLiteral("*") : valor;
}

std::vector<double> percentuais(Statement &select, const QVariantList &valores)
{
    std::vector<double> result;
    select.exec(valores);
    while (select.next())
        result.push_back(select.value(0).toDouble());
    select.close();
    return result;
}

} // namespace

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
    Statement itens(main, QStringLiteral("select FORNECEDOR, PRODUTO, COR, QTDTOTAL, VALORDIGITADO, VALDES, PERCDES, "
                                         "IPIPER, SUBTRI from IMPPED where PEDIDO = ? order by ITEM"));
    Statement cascataItem(main, QStringLiteral("select PERCENTUAL from PERMUL where PEDIDO = ? and PRODUTO = ? "
                                               "and COR = ? order by PEDIDO, SEQ"));
    Statement cascataPedido(main, QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));

    const std::vector<double> doPedido = percentuais(cascataPedido, {pedido});
    OrderTotals totals;
    itens.exec({pedido});
    while (itens.next()) {
        const bool precoDigitado = countsTypedPriceWithTaxes(flagsDe(itens.value(0).toInt()));
        const double q = itens.value(3).toDouble();
        const double vf = itens.value(4).toDouble();
        const double v = roundMoney(vf);
        const double vd = roundMoney(itens.value(5).toDouble());
        const double p = itens.value(6).toDouble();
        const double ipi = itens.value(7).toDouble();
        const double st = itens.value(8).toDouble();

        totals.qtdTotal += q;
        const double dv = roundMoney(vd * q);
        totals.totDes = roundMoney(totals.totDes + roundMoney(roundMoney(v * p / 100) * q) + dv);
        const double liquido = roundMoney(v * (1 - p / 100));

        const QVariantList chave{pedido, chaveCascata(itens.value(1).toString(), false),
                                 chaveCascata(itens.value(2).toString(), true)};
        for (const double percentual : percentuais(cascataItem, chave)) {
            if (percentual != 0)
                totals.totDes = roundMoney(totals.totDes + roundMoney(roundMoney(liquido * percentual / 100) * q));
        }
        double restante = liquido;
        for (const double percentual : doPedido) {
            if (percentual == 0)
                continue;
            totals.totDes = roundMoney(totals.totDes + roundMoney(roundMoney(restante * percentual / 100) * q));
            restante = roundMoney(restante * (1 - percentual / 100));
        }

        const double valorIpi = roundMoney(vf * ipi / 100);
        const double valorSt = roundMoney(vf * st / 100);
        totals.totIpi += valorIpi * q;
        totals.totSubTri += valorSt * q;
        totals.valorPedido += ((precoDigitado ? v : liquido) + valorIpi + valorSt) * q;
        totals.valorPedido -= dv;
    }
    itens.close();
    totals.desMul = cascadeText(doPedido, CascadeTextStyle::NonZeroPercents);

    // A cascade too long for its column is kept as far as it fits.
    const int largura = columnWidth(QStringLiteral("CAPPED"), QStringLiteral("DESMUL"));
    Statement(main, QStringLiteral("update CAPPED set VALORPEDIDO = ?, TOTIPI = ?, TOTSUBTRI = ?, TOTDES = ?, "
                                   "DESMUL = ?, QTDTOTAL = ? where PEDIDO = ?"))
        .exec({totals.valorPedido, totals.totIpi, totals.totSubTri, totals.totDes, totals.desMul.left(largura), totals.qtdTotal,
               pedido});
    // What the order keeps is what its printouts print: its lines at their new quantities
    // added up as they print, its cascade and its discount in value taken to the cent (the
    // sums above stand in where the lines do not carry the value).
    const QVariant fornecedor =
        Statement(main, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?")).scalar({pedido});
    if (fornecedor.isNull())
        return totals;
    const OrderFigures figures = storeOrderFigures(main, pedido, ManufacturerFlags(flagsDe(fornecedor.toInt())));
    totals.valorPedido = figures.total;
    totals.totDes = figures.discount;
    totals.totIpi = figures.ipi;
    totals.totSubTri = figures.st;
    return totals;
}

} // namespace repquib
