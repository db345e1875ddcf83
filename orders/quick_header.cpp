/*
 * Proposes the header of a new order and says which field still needs the user. The proposal reads
 * through TDMTab's shared queries: QCli must already stand on the client, while QRep and QVen are
 * reopened here and keep their new position afterwards.
 */
#include "orders/quick_header.h"

#include "data/dmtab.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_dates.h"
#include "ui/template/period_dates.h"

namespace repquib {

namespace {

bool quickBlankOrDot(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral(".");
}

} // namespace

QuickHeaderProposal proposeQuickHeader(TDMTab &dm, int codRep, const QDate &today)
{
    QuickHeaderProposal p;
    SharedQuery &rep = dm.QRep;
    rep.clearFilter();
    rep.setSql({QStringLiteral("select * from REPRES"), QStringLiteral("where Codigo = :Codigo")});
    rep.setParam(QStringLiteral("Codigo"), codRep);
    rep.open();
    p.manufacturerFound = rep.hasCurrentRow();
    p.LR = p.manufacturerFound ? rep.asString(QStringLiteral("NOME")) : QString();
    p.parEmp = loadManufacturerFlags(dm, codRep);
    // Only a proposal: PEDSEQ is not written back here, so a second call before it changes gives
    // the same number.
    p.pedSeq = (p.manufacturerFound ? rep.asInteger(QStringLiteral("PEDSEQ")) : 0) + 1;
    p.DataPedido = formatDate(today);

    SharedQuery &cli = dm.QCli;
    SharedQuery &ven = dm.QVen;
    ven.setSql(QStringLiteral("SELECT *  FROM VENDEDOR"));
    ven.open();
    // Without a current client the search is for sales person 0.
    const int codVen = cli.hasCurrentRow() ? cli.asInteger(QStringLiteral("CODVEN")) : 0;
    if (ven.locate(QStringLiteral("CODIGO"), codVen)) {
        p.CodigoVendedor = QString::number(codVen);
        p.LV = ven.asString(QStringLiteral("NOME"));
    } else {
        p.CodigoVendedor = QStringLiteral("0");
    }

    p.deliveryAsDate = ManufacturerFlags(p.parEmp).forecastIsDate();
    if (p.deliveryAsDate)
        p.DataEntregaD = formatDate(proposedDeliveryDate(today));
    else
        p.DataEntrega = QStringLiteral(".");
    // Independent of the choice above: it replaces the "." or fills the text field beside the date
    // field.
    if (ManufacturerFlags(p.parEmp).programsByForecast())
        p.DataEntrega = formatDate(proposedDelivery(today));
    // The column is looked up first because QCli's select is set elsewhere and may not bring
    // CONTATO.
    const QString contato = cli.hasCurrentRow() && cli.fieldIndex(QStringLiteral("CONTATO")) >= 0
                                ? cli.asString(QStringLiteral("CONTATO"))
                                : QString();
    p.Comprador = contato.isEmpty() ? QStringLiteral(".") : contato;
    return p;
}

QString quickHeaderFocus(const QString &parEmp, const QString &colecao, const QString &condicaoPagamento,
                         const QString &referencia)
{
    if (ManufacturerFlags(parEmp).asksCollection() && quickBlankOrDot(colecao))
        return QStringLiteral("Colecao");
    if ((ManufacturerFlags(parEmp).asksPaymentCondition() || ManufacturerFlags(parEmp).asksPriceTable()) && quickBlankOrDot(condicaoPagamento))
        return QStringLiteral("CondicaoPagamento");
    // Reached only once the payment condition is filled. With a condition typed and "." as
    // reference, the focus goes to Referencia if the average term chooses the table, otherwise
    // back to CondicaoPagamento.
    if (ManufacturerFlags(parEmp).asksPriceTable() && quickBlankOrDot(referencia))
        return ManufacturerFlags(parEmp).averageTermChoosesPriceTable() ? QStringLiteral("Referencia") : QStringLiteral("CondicaoPagamento");
    return QString();
}

} // namespace repquib
