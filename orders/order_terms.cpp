/*
 * Answers small questions about the terms of an order, such as which header field is still to be
 * filled or what average term a payment condition has, and stores freight and payment form.
 * Nothing is kept between calls, and no transaction is opened here.
 */
#include "orders/order_terms.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/manufacturer_flags.h"
#include "orders/money_text.h"
#include "orders/order_header_fields.h"
#include "orders/order_loading.h"

namespace repquib {

namespace {

bool blankOrDot(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral(".");
}

} // namespace

QString quickHeaderChainFocus(const QString &parEmp, const QString &colecao, const QString &condicaoPagamento,
                              const QString &referencia, bool fromCollection)
{
    // The first gap wins: with collection and price table both asked for and blank, "Colecao"
    // comes back. A dot counts as blank, and fromCollection skips this first test only.
    if (!fromCollection && ManufacturerFlags(parEmp).asksCollection() && blankOrDot(colecao))
        return QStringLiteral("Colecao");
    if (ManufacturerFlags(parEmp).asksPaymentCondition() && blankOrDot(condicaoPagamento))
        return QStringLiteral("CondicaoPagamento");
    if (ManufacturerFlags(parEmp).asksPriceTable() && blankOrDot(referencia))
        return QStringLiteral("Referencia");
    return QString();
}

std::optional<QString> averageTerm(TDMTab &dm, const QString &codigoFornecedor, const QString &condicaoPagamento)
{
    int rep = 0;
    if (!readInteger(codigoFornecedor.trimmed(), rep))
        return std::nullopt;
    Statement q(dm.DalmorQuibTransFB,
                QStringLiteral("SELECT PRAZOMEDIO FROM CONPGT where Rep = ? and  Descricao = ?"));
    q.exec({rep, condicaoPagamento});
    if (!q.next())
        return std::nullopt;
    // A condition found with an empty PRAZOMEDIO gives an empty text, unlike one not found, which
    // gives nothing.
    return q.value(0).toString();
}

int nextNrBloco(TDMTab &dm, int codRep)
{
    const QVariant pedSeq =
        Statement(dm.DalmorQuibTransFB, QStringLiteral("select PEDSEQ from REPRES where CODIGO = ?")).scalar({codRep});
    bool ok = false;
    const int last = pedSeq.toInt(&ok);
    // Only reads the sequence, so calls repeat the same number until PEDSEQ is advanced: 41 gives
    // 42, and a missing row or null gives 1.
    return (ok ? last : 0) + 1;
}

QString orderTotalText(const QString &typed)
{
    return formatAmount(typedNumberOrZero(withoutThousandsDots(typed)));
}

bool freightIsCif(const QString &frete)
{
    return frete == QStringLiteral("CIF") || frete == QStringLiteral("CIF PAGO");
}

bool storeFreight(TDMTab &dm, int pedido, const QString &frete)
{
    Statement update(dm.DalmorQuib, QStringLiteral("update  CapPed set  FRETE = ? Where PEDIDO = ?"));
    update.exec({frete, pedido});
    return update.rowsAffected() > 0;
}

bool storeFormaPagamento(TDMTab &dm, int pedido, const QString &formaPagamento)
{
    // "is distinct from" compares null as a value, so an order with no payment form yet is
    // updated, while storing the same text again touches no row and returns false.
    Statement update(dm.DalmorQuib, QStringLiteral("update  CapPed set  FORMAPAGAMENTO = ? Where PEDIDO = ? "
                                                   "and FORMAPAGAMENTO is distinct from ?"));
    update.exec({formaPagamento, pedido, formaPagamento});
    return update.rowsAffected() > 0;
}

} // namespace repquib
