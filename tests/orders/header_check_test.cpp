// The checks a header passes before it is stored, first failing check first.
#include "orders/header_check.h"
#include "orders/manufacturer_flags.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace repquib;
using repquib::testing::OrderFixture;

namespace {

// A header that passes when no flag is set; a case starts from it and alters at most one field.
// DataEntrega and CondicaoPagamento at ".", Colecao and Referencia empty, and DataEntregaD at
// kBlankDateText count as not typed, so a flag that requires one of them is enough to have the
// header refused.
OrderHeaderFields goodHeader()
{
    OrderHeaderFields f;
    f.Pedido = QStringLiteral("43");
    f.PedidoRep = QStringLiteral("58");
    f.CodigoFornecedor = QStringLiteral("5");
    f.CodigoVendedor = QStringLiteral("2");
    // Dates are written day first. The impossible date among the cases, 31/02/2024, has the right
    // shape but names no day of the calendar, and is refused for that.
    f.DataPedido = QStringLiteral("10/05/2024");
    f.DataEntrega = QStringLiteral(".");
    f.DataEntregaD = kBlankDateText;
    f.Comprador = QStringLiteral("Ana");
    f.CondicaoPagamento = QStringLiteral(".");
    f.Colecao = QString();
    f.Referencia = QString();
    f.OrdCom = QStringLiteral(".");
    f.ValTotPed = QStringLiteral("0");
    return f;
}

} // namespace

// One table drives all the states: a case sets its flags, changes a good header and names the
// problem it expects. Only the first problem is reported, which the case with flags 4 and 23
// shows: forecast and collection are both missing, and the answer is the forecast's message and
// field.
TEST(ConfereCapaPedido, HeaderStatesAndTheirMessages)
{
    const struct {
        const char *name;
        // The flags decide which field must be filled: 4 alone asks for DataEntrega, 4 together
        // with 22 for DataEntregaD instead, 23 for Colecao, 3 for CondicaoPagamento and 20 for
        // Referencia. The checks on numbers and on the order date need no flag.
        QString flags;
        std::function<void(OrderHeaderFields &)> change;
        QString message; // empty: the header passes
        // Name of the control that is to receive the focus. It is compared only when a message is
        // expected, so passing cases leave it empty.
        QString focus;
    } cases[] = {
        {"nothing required", emptyManufacturerFlags(), [](OrderHeaderFields &) {}, {}, {}},
        {"forecast required, none typed", OrderFixture::flagsWith({4}), [](OrderHeaderFields &) {},
         QStringLiteral("PREVISÃO DE ENTREGA NÃO FOI PREENCHIDA  "), QStringLiteral("DataEntrega")},
        {"forecast required, typed", OrderFixture::flagsWith({4}),
         [](OrderHeaderFields &f) { f.DataEntrega = QStringLiteral("15 dias"); }, {}, {}},
        {"forecast date required, none typed", OrderFixture::flagsWith({4, 22}), [](OrderHeaderFields &) {},
         QStringLiteral("PREVISÃO DE ENTREGA NÃO FOI PREENCHIDA  "), QStringLiteral("DataEntregaD")},
        {"forecast date required, typed", OrderFixture::flagsWith({4, 22}),
         [](OrderHeaderFields &f) { f.DataEntregaD = QStringLiteral("20/06/2024"); }, {}, {}},
        {"collection required", OrderFixture::flagsWith({23}), [](OrderHeaderFields &) {},
         QStringLiteral("Coleção  NÃO FOI PREENCHIDA "), QStringLiteral("Colecao")},
        {"collection required and typed", OrderFixture::flagsWith({23}),
         [](OrderHeaderFields &f) { f.Colecao = QStringLiteral("Verão"); }, {}, {}},
        {"payment condition required", OrderFixture::flagsWith({3}), [](OrderHeaderFields &) {},
         QStringLiteral("CONDIÇÃO DE PAGAMENTO NÃO FOI PREENCHIDA "), QStringLiteral("CondicaoPagamento")},
        {"price table required", OrderFixture::flagsWith({20}),
         [](OrderHeaderFields &f) { f.CondicaoPagamento = QStringLiteral("30 dias"); },
         QStringLiteral("TABELA DE PREÇO NÃO FOI PREENCHIDA "), QStringLiteral("Referencia")},
        {"the forecast is checked before the collection", OrderFixture::flagsWith({4, 23}), [](OrderHeaderFields &) {},
         QStringLiteral("PREVISÃO DE ENTREGA NÃO FOI PREENCHIDA  "), QStringLiteral("DataEntrega")},
        {"manufacturer 0", emptyManufacturerFlags(), [](OrderHeaderFields &f) { f.CodigoFornecedor = QStringLiteral("0"); },
         kNoManufacturerMessage, QStringLiteral("SpeedButton3")},
        {"manufacturer empty", emptyManufacturerFlags(), [](OrderHeaderFields &f) { f.CodigoFornecedor.clear(); },
         kNoManufacturerMessage, QStringLiteral("SpeedButton3")},
        {"manufacturer not a number", emptyManufacturerFlags(),
         [](OrderHeaderFields &f) { f.CodigoFornecedor = QStringLiteral("5 or 1=1"); },
         kNoManufacturerMessage, QStringLiteral("SpeedButton3")},
        {"sales person not a number", emptyManufacturerFlags(),
         [](OrderHeaderFields &f) { f.CodigoVendedor = QStringLiteral("2a"); },
         QStringLiteral("CÓDIGO VENDEDOR INVÁLIDO!!!! "), QStringLiteral("CodigoVendedor")},
        {"sales person empty", emptyManufacturerFlags(), [](OrderHeaderFields &f) { f.CodigoVendedor.clear(); },
         QStringLiteral("CÓDIGO VENDEDOR INVÁLIDO!!!! "), QStringLiteral("CodigoVendedor")},
        {"no order number", emptyManufacturerFlags(), [](OrderHeaderFields &f) { f.Pedido.clear(); },
         QStringLiteral("DEVE ESTABELECER O PEDIDO"), QStringLiteral("Pedido")},
        {"impossible order date", emptyManufacturerFlags(),
         [](OrderHeaderFields &f) { f.DataPedido = QStringLiteral("31/02/2024"); }, QStringLiteral("Data Inválida"),
         QStringLiteral("DataPedido")},
        {"Nr Bloco not a number", emptyManufacturerFlags(), [](OrderHeaderFields &f) { f.PedidoRep = QStringLiteral("5x"); },
         QStringLiteral("NR BLOCO INVÁLIDO!!!! "), QStringLiteral("PedidoRep")},
        {"Nr Bloco empty is taken from the counter", emptyManufacturerFlags(),
         [](OrderHeaderFields &f) { f.PedidoRep.clear(); }, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so a field changed by one case does not reach the next.
        OrderHeaderFields fields = goodHeader();
        c.change(fields);
        const auto problem = ConfereCapaPedido(fields, c.flags);
        if (c.message.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, which is exactly
            // when problem holds a value to read.
            EXPECT_FALSE(problem.has_value()) << problem->message.toStdString();
            continue;
        }
        // Ends the test before the two lines below would read an empty optional.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->focus, c.focus);
    }
}

// In an amount the dots group thousands and the comma starts the decimals, so "1.234,50" is
// 1234.5, and text that is no number gives 0. An integer may hold digits only: a sign or a leading
// blank has it refused.
TEST(ConfereCapaPedido, AmountsAndIntegersAreReadStrictly)
{
    EXPECT_DOUBLE_EQ(readAmount(QStringLiteral("1.234,50")), 1234.5);
    EXPECT_DOUBLE_EQ(readAmount(QStringLiteral("1.234.567,89")), 1234567.89);
    EXPECT_DOUBLE_EQ(readAmount(QStringLiteral("abc")), 0.0);
    // A start value that no accepted text gives, so the 42 at the end must have been written by
    // the last call.
    int value = -1;
    EXPECT_FALSE(readInteger(QStringLiteral("-3"), value));
    EXPECT_FALSE(readInteger(QStringLiteral(" 3"), value));
    // All digits, but above 2147483647, the largest value of a 32-bit int, so it is refused rather
    // than cut.
    EXPECT_FALSE(readInteger(QStringLiteral("99999999999"), value));
    // Leading zeros are allowed and do not switch to octal, in which 0042 would be 34.
    EXPECT_TRUE(readInteger(QStringLiteral("0042"), value));
    EXPECT_EQ(value, 42);
}
