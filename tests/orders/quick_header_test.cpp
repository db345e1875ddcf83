// What a quick header proposes for a new order, and where it leaves the focus.
#include "orders/quick_header.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::OrderFixture;

TEST(QuickHeader, ProposesTheManufacturersNextNrBlocoTheClientsPeopleAndTheForecast)
{
    OrderFixture f;
    f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
    f.addSalesPerson(2, QStringLiteral("Rui"));
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
    f.addManufacturer(6, QStringLiteral("Malhas Norte"), 0);
    // Manufacturer 6 gets both flags and manufacturer 5 none, so the two proposals below differ in
    // how they state the delivery.
    f.setManufacturerFlags(6, OrderFixture::flagsWith({19, 22}));
    // The client is not an argument: the proposal takes it from the current row of this shared
    // query, which must be open before the call.
    SharedQuery &cli = f.dm().QCli;
    cli.setSql(QStringLiteral("select * from CLIENTE"));
    cli.open();
    const QDate friday(2024, 5, 10);

    const QuickHeaderProposal plain = proposeQuickHeader(f.dm(), 5, friday);
    EXPECT_TRUE(plain.manufacturerFound);
    EXPECT_EQ(plain.LR, QStringLiteral("Calçados Sul"));
    // The stored number is 57 and the proposal is the next one; manufacturer 6, stored with 0,
    // starts at 1.
    EXPECT_EQ(plain.pedSeq, 58);
    EXPECT_EQ(plain.DataPedido, QStringLiteral("10/05/2024"));
    EXPECT_EQ(plain.CodigoVendedor, QStringLiteral("2"));
    EXPECT_EQ(plain.LV, QStringLiteral("Rui"));
    EXPECT_FALSE(plain.deliveryAsDate);
    EXPECT_EQ(plain.DataEntrega, QStringLiteral("."));
    EXPECT_EQ(plain.Comprador, QStringLiteral("Márcia"));
    EXPECT_EQ(f.manufacturerFlags(5), QString(70, QLatin1Char('0'))); // added when missing

    const QuickHeaderProposal dated = proposeQuickHeader(f.dm(), 6, friday);
    EXPECT_EQ(dated.pedSeq, 1);
    EXPECT_TRUE(dated.deliveryAsDate);
    // Thirty days after 10 May, counted over the 31 days of that month, is 9 June.
    EXPECT_EQ(dated.DataEntregaD, QStringLiteral("09/06/2024"));
    EXPECT_EQ(dated.DataEntrega, QStringLiteral("16/05/2024"));

    // A sales person the client names but nobody has: "0".
    f.addClient(3, QStringLiteral("Loja Nova"), 0, 99);
    cli.setSql(QStringLiteral("select * from CLIENTE"));
    cli.open();
    // The query is opened again to see the new client, then moved to it; otherwise the proposal
    // would be made for whichever row is current.
    cli.locate(QStringLiteral("CODIGO"), 3);
    const QuickHeaderProposal unknown = proposeQuickHeader(f.dm(), 5, friday);
    EXPECT_EQ(unknown.CodigoVendedor, QStringLiteral("0"));
    EXPECT_TRUE(unknown.LV.isEmpty());
    EXPECT_FALSE(proposeQuickHeader(f.dm(), 77, friday).manufacturerFound);
}

TEST(QuickHeader, LeavesTheFocusInTheFirstFieldTheManufacturerRequires)
{
    // The collection comes before the payment condition: with flags 3 and 23 and both fields
    // unfilled, Colecao gets the focus. Flag 20 holds it on CondicaoPagamento even when "30 dias"
    // is filled in, unless flag 25 is set as well. Then it moves on to Referencia, and a reference
    // already given leaves no field to visit.
    const struct {
        std::initializer_list<int> flags;
        const char *colecao;
        const char *condicao;
        const char *referencia;
        // An empty name means that no field claims the focus.
        QString focus;
    } cases[] = {
        {{}, "", ".", "", QString()},
        {{23}, "", ".", "", QStringLiteral("Colecao")},
        {{23}, "Verão", ".", "", QString()},
        {{3}, "", ".", "", QStringLiteral("CondicaoPagamento")},
        {{20}, "", ".", "", QStringLiteral("CondicaoPagamento")},
        {{20}, "", "30 dias", "", QStringLiteral("CondicaoPagamento")},
        {{20, 25}, "", "30 dias", "", QStringLiteral("Referencia")},
        {{20, 25}, "", "30 dias", "A", QString()},
        {{3, 23}, "", ".", "", QStringLiteral("Colecao")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus.toStdString());
        EXPECT_EQ(quickHeaderFocus(OrderFixture::flagsWith(c.flags), QString::fromUtf8(c.colecao),
                                   QString::fromUtf8(c.condicao), QString::fromUtf8(c.referencia)),
                  c.focus);
    }
}
