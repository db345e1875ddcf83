/*
 * Turns one CAPPED row and the rows its codes point to into the texts of a LoadedOrder.
 * CarregaPedido reads the order first, then its client, sales person, manufacturer and carriers,
 * and last the figures and the uncalculated mark. It works through the shared queries of TDMTab,
 * and cap has to stay on the order's row to the end, because nearly every step takes a column from
 * it. A missing order or manufacturer ends the reading early; a missing client does not. The
 * format functions give amounts, prices and piece counts one look for all callers.
 */
#include "orders/order_loading.h"
#include "orders/uncalculated_order.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_figures_reading.h"
#include "orders/order_header_store.h"
#include "platform/shown_number.h"
#include "ui/template/period_dates.h"

namespace repquib {

namespace {

// A text column, "." when it cannot be read.
QString textOr(const SharedQuery &q, const QString &field, const QString &fallback = QStringLiteral("."))
{
    // Only a null takes the fallback; a text stored empty does not become ".".
    const QVariant value = q.value(field);
    return value.isNull() ? fallback : SharedQuery::textOf(value);
}

// Both outputs are cleared first, so a null code or a code without a TRANSP row leaves them empty
// and never with an earlier carrier's texts.
void readCarrier(TDMTab &dm, const QVariant &code, QString &codTra, QString &lTra)
{
    codTra.clear();
    lTra.clear();
    if (code.isNull())
        return;
    SharedQuery &q = dm.QTra;
    q.setSql({QStringLiteral("select * from TRANSP"), QStringLiteral(" Where Codigo = :Codigo")});
    q.setParam(QStringLiteral("Codigo"), code.toInt());
    q.open();
    if (!q.hasCurrentRow())
        return;
    codTra = q.asString(QStringLiteral("Codigo"));
    lTra = q.asString(QStringLiteral("Descricao"));
}

} // namespace

QString formatAmount(double value)
{
    return shownNumber(value, 2);
}

QString formatCurrency(double value)
{
    return QStringLiteral("R$ ") + formatAmount(value);
}

QString formatPieces(double value)
{
    return shownQuantity(value);
}

QString formatPrice(double value)
{
    QString text = shownNumber(value, 4);
    // Drops trailing zeros but keeps at least two decimals. "12,5000" has its comma at 2 and size
    // 7, so 2 < 4 chops; it stops at "12,50", where 2 < 2 fails. "12,3450" ends as "12,345".
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char(',')) < text.size() - 3)
        text.chop(1);
    return text;
}

void showFigures(const OrderFigures &figures, QString &lTotPed, QString &lTodDes, QString &lTotPcs)
{
    lTotPed = formatCurrency(figures.total);
    lTodDes = formatCurrency(figures.discount);
    lTotPcs = formatPieces(figures.quantity);
}

LoadedOrder CarregaPedido(TDMTab &dm, int pedido)
{
    LoadedOrder order;
    SharedQuery &cap = dm.QCapPed;
    cap.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
    cap.setParam(QStringLiteral("Pedido"), pedido);
    cap.open();
    // A row whose PEDIDO reads as 0 counts as no order too.
    if (!cap.hasCurrentRow() || cap.asInteger(QStringLiteral("PEDIDO")) == 0) {
        order.outcome = LoadedOrder::Outcome::NotFound;
        return order;
    }
    order.sel = cap.value(QStringLiteral("SEL")).toString();

    order.codCli = cap.asInteger(QStringLiteral("CODIGOCLIENTE"));
    SharedQuery &cli = dm.QCli;
    // The query is shared: a filter left on it by an earlier use could hide the client's row.
    cli.clearFilter();
    cli.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where Codigo = :Codigo")});
    cli.setParam(QStringLiteral("Codigo"), order.codCli);
    cli.open();
    // An order whose client is gone is read all the same, so that it can be given a
    // client or deleted; its client stays as stored.
    const bool clientMissing = !cli.hasCurrentRow();
    // Without a client row the name stays empty and clientInactive false, while codCli still holds
    // the stored code.
    if (!clientMissing) {
        const int situacao = cli.asInteger(QStringLiteral("SITUACAO"));
        order.clientInactive = situacao == 1 || situacao == 3;
        order.clientName = cli.asString(QStringLiteral("NOME"));
    }

    // Raw column values, nulls included, not the display texts built below with their fallbacks.
    for (const QString &column : OrderHeaderStore::updatedColumns())
        order.stored.insert(column, cap.value(column));
    OrderHeaderFields &f = order.fields;
    f.Pedido = cap.asString(QStringLiteral("PEDIDO"));
    f.PedidoRep = textOr(cap, QStringLiteral("PEDSEQREP"), QStringLiteral("0"));

    f.CodigoVendedor = textOr(cap, QStringLiteral("CODIGOVENDEDOR"), QStringLiteral("0")); // 0: none
    SharedQuery &ven = dm.QVen;
    ven.setSql(QStringLiteral("SELECT *  FROM VENDEDOR"));
    ven.open();
    // A sales person not found leaves LV empty and the reading goes on, unlike a missing
    // manufacturer.
    if (ven.locate(QStringLiteral("CODIGO"), cap.asInteger(QStringLiteral("CODIGOVENDEDOR"))))
        order.LV = ven.asString(QStringLiteral("NOME"));

    f.CodigoFornecedor = cap.asString(QStringLiteral("CODIGOFORNECEDOR"));
    SharedQuery &rep = dm.QRep;
    rep.clearFilter();
    rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
    rep.open();
    // Returning here leaves the dates, texts, carriers and figures at their defaults. This outcome
    // also hides a missing client, since ClientMissing is set only at the end.
    if (!rep.locate(QStringLiteral("CODIGO"), cap.asInteger(QStringLiteral("CODIGOFORNECEDOR")))) {
        order.outcome = LoadedOrder::Outcome::ManufacturerMissing;
        return order;
    }
    order.LR = rep.asString(QStringLiteral("NOME"));
    order.codRep = rep.asInteger(QStringLiteral("CODIGO"));
    order.tipoRelatorio = rep.asInteger(QStringLiteral("TIPORELATORIO"));
    // Has to come before the delivery forecast and the figures, which both depend on these
    // switches.
    order.parEmp = loadManufacturerFlags(dm, order.codRep);

    const QDate date = cap.value(QStringLiteral("DATAPEDIDO")).toDate();
    // A null or invalid date is shown as this fixed one, so the field is never empty.
    f.DataPedido = date.isValid() ? formatDate(date) : QStringLiteral("01/01/1900");
    // The texts a user types: a column that holds none reads as a null text, which the field
    // shows empty and gives back as none while it is left unchanged.
    if (ManufacturerFlags(order.parEmp).forecastIsDate())
        f.DataEntregaD = textOr(cap, QStringLiteral("DATAENTREGA"), QString());
    else
        f.DataEntrega = textOr(cap, QStringLiteral("DATAENTREGA"), QString());
    // A null stays an empty text, which keeps "no value" apart from a stored zero.
    const QVariant valDesDig = cap.value(QStringLiteral("VALDESDIG"));
    order.VALDESDIG = valDesDig.isNull() ? QString() : formatAmount(valDesDig.toDouble());
    f.Colecao = textOr(cap, QStringLiteral("COLECAO"), QString());
    f.Comprador = textOr(cap, QStringLiteral("COMPRADOR"), QString());
    f.Referencia = textOr(cap, QStringLiteral("REFERENCIA"), QString());
    f.OrdCom = textOr(cap, QStringLiteral("ORDCOM"), QString());
    f.CondicaoPagamento = textOr(cap, QStringLiteral("CONDICAOPAGAMENTO"), QString());
    order.CondicaoPagamentoFinal = textOr(cap, QStringLiteral("CONDICAOPAGAMENTO"), QString());

    // Both calls run on the same QTra, so the second replaces the first's row; the texts are
    // copied out before that.
    readCarrier(dm, cap.value(QStringLiteral("CODIGOTRANSPORTADORA")), order.CodTra, order.LTra);
    readCarrier(dm, cap.value(QStringLiteral("REDESPACHE")), order.CodTraRed, order.LTraRed);
    order.Frete = textOr(cap, QStringLiteral("FRETE"), QString());
    order.ForPag = textOr(cap, QStringLiteral("FORMAPAGAMENTO"), QString());

    // The remark can arrive as bytes, which are decoded as UTF-8, or already as text; a null gives
    // an empty text.
    const QVariant remark = cap.value(QStringLiteral("OBSERVACAO"));
    f.ObsPed = remark.typeId() == QMetaType::QByteArray ? QString::fromUtf8(remark.toByteArray())
                                                         : remark.toString();

    // The header's total is the stored VALORPEDIDO, while the three labels below come from
    // readOrderFigures.
    const double total = cap.asDouble(QStringLiteral("VALORPEDIDO"));
    f.ValTotPed = formatAmount(total);
    showFigures(readOrderFigures(dm.DalmorQuib, pedido, ManufacturerFlags(order.parEmp)), order.LTotPed, order.LTodDes,
                order.LTotPcs);
    order.uncalculated = isUncalculated(dm.DalmorQuib, pedido);
    // Set last: until here the outcome is still the default NotFound.
    order.outcome = clientMissing ? LoadedOrder::Outcome::ClientMissing : LoadedOrder::Outcome::Loaded;
    return order;
}

} // namespace repquib
