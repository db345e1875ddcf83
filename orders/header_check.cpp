/*
 * Decides whether an order header may be stored, stopping at the first failed check and returning
 * its message with the name of the field to focus. The first four checks apply only where the
 * manufacturer's flags ask for them; the others hold for every header. Nothing is changed on the
 * way.
 */
#include "orders/header_check.h"

#include "orders/manufacturer_flags.h"
#include "ui/template/period_dates.h"

namespace repquib {

namespace {

// A lone "." counts as not filled in, like an empty text. Spaces are not trimmed, so " " counts as
// filled.
bool blank(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral(".");
}

} // namespace

std::optional<HeaderProblem> ConfereCapaPedido(const OrderHeaderFields &f, const QString &parEmp)
{
    int number = 0;
    // Either the text or the date is enough, whichever kind the manufacturer uses; forecastIsDate
    // only picks the field that gets the focus.
    if (ManufacturerFlags(parEmp).asksDeliveryForecast() && blank(f.DataEntrega) && isEmptyDateText(f.DataEntregaD))
        return HeaderProblem{QStringLiteral("PREVISÃO DE ENTREGA NÃO FOI PREENCHIDA  "),
                             ManufacturerFlags(parEmp).forecastIsDate() ? QStringLiteral("DataEntregaD")
                                                            : QStringLiteral("DataEntrega")};
    if (ManufacturerFlags(parEmp).asksCollection() && blank(f.Colecao))
        return HeaderProblem{QStringLiteral("Coleção  NÃO FOI PREENCHIDA "), QStringLiteral("Colecao")};
    if (ManufacturerFlags(parEmp).asksPaymentCondition() && blank(f.CondicaoPagamento))
        return HeaderProblem{QStringLiteral("CONDIÇÃO DE PAGAMENTO NÃO FOI PREENCHIDA "),
                             QStringLiteral("CondicaoPagamento")};
    if (ManufacturerFlags(parEmp).asksPriceTable() && blank(f.Referencia))
        return HeaderProblem{QStringLiteral("TABELA DE PREÇO NÃO FOI PREENCHIDA "), QStringLiteral("Referencia")};
    if (!readInteger(f.CodigoFornecedor, number) || number == 0)
        return HeaderProblem{kNoManufacturerMessage, QStringLiteral("SpeedButton3")};
    // Unlike the manufacturer code and the order number, a zero passes here.
    if (!readInteger(f.CodigoVendedor, number))
        return HeaderProblem{QStringLiteral("CÓDIGO VENDEDOR INVÁLIDO!!!! "), QStringLiteral("CodigoVendedor")};
    if (!readInteger(f.Pedido, number) || number == 0)
        return HeaderProblem{QStringLiteral("DEVE ESTABELECER O PEDIDO"), QStringLiteral("Pedido")};
    if (!parseDate(f.DataPedido).isValid())
        return HeaderProblem{QStringLiteral("Data Inválida"), QStringLiteral("DataPedido")};
    // Optional: empty or only spaces passes, and anything else must read as an integer once
    // trimmed.
    if (!f.PedidoRep.trimmed().isEmpty() && !readInteger(f.PedidoRep.trimmed(), number))
        return HeaderProblem{QStringLiteral("NR BLOCO INVÁLIDO!!!! "), QStringLiteral("PedidoRep")};
    return std::nullopt;
}

} // namespace repquib
