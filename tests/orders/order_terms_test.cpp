// The commercial terms of the header: the quick-header chain, the average term as the
// price-table reference, the next Nr Bloco, the order total's text, freight and form.
#include "orders/order_terms.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

// Each row gives the flags and the three header values, and expects the name of the field to
// receive the focus, or an empty name when nothing required is left to fill. A value of "." counts
// as empty, just as a blank one does.
TEST(OrderTerms, TheQuickHeaderChainStopsAtTheFirstRequiredFieldStillEmpty)
{
    const QString all = OrderFixture::flagsWith({3, 20, 23});
    const struct {
        QString flags, colecao, condicao, referencia;
        // When the chain is entered from the collection, that field is passed over even if it
        // still holds ".", so the same values lead on to CondicaoPagamento.
        bool fromCollection;
        QString focus;
    } cases[] = {
        {all, QStringLiteral("."), QStringLiteral("."), QString(), false, QStringLiteral("Colecao")},
        {all, QStringLiteral("."), QStringLiteral("."), QString(), true, QStringLiteral("CondicaoPagamento")},
        {all, QStringLiteral("VERÃO"), QString(), QString(), false, QStringLiteral("CondicaoPagamento")},
        {all, QStringLiteral("VERÃO"), QStringLiteral("30/60"), QStringLiteral("."), false, QStringLiteral("Referencia")},
        {all, QStringLiteral("VERÃO"), QStringLiteral("30/60"), QStringLiteral("T1"), false, QString()},
        {OrderFixture::flagsWith({20}), QString(), QStringLiteral("."), QString(), false, QStringLiteral("Referencia")},
        {OrderFixture::flagsWith({}), QString(), QString(), QString(), false, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quickHeaderChainFocus(c.flags, c.colecao, c.condicao, c.referencia, c.fromCollection), c.focus)
            << c.colecao.toStdString() << '|' << c.condicao.toStdString() << '|' << c.referencia.toStdString();
}

// A term is found only when manufacturer and description both match a row; otherwise the result
// holds no value.
TEST(OrderTerms, TheAverageTermOfTheConditionAndTheNextNrBlocoAreReadWithBoundValues)
{
    OrderFixture f;
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
    execute(f.dm().DalmorQuibTransFB,
            QStringLiteral("insert into CONPGT (REP, CODIGO, DESCRICAO, PRAZOMEDIO) values (5, 1, '30/60/90', '60')"));
    EXPECT_EQ(averageTerm(f.dm(), QStringLiteral("5"), QStringLiteral("30/60/90")), QStringLiteral("60"));
    // Spliced into the SQL text, this quote would turn the condition into one that is true for the
    // stored row. Bound, it is just a description that no row has.
    EXPECT_FALSE(averageTerm(f.dm(), QStringLiteral("5"), QStringLiteral("30' or '1'='1")));
    EXPECT_FALSE(averageTerm(f.dm(), QStringLiteral("6"), QStringLiteral("30/60/90")));
    EXPECT_FALSE(averageTerm(f.dm(), QString(), QStringLiteral("30/60/90")));

    // The next number is the manufacturer's stored one plus one, 57 giving 58; manufacturer 6,
    // which has no row, starts at 1.
    EXPECT_EQ(nextNrBloco(f.dm(), 5), 58);
    EXPECT_EQ(nextNrBloco(f.dm(), 6), 1);
}

TEST(OrderTerms, TheOrderTotalIsShownWithItsGroupsAndTwoDecimals)
{
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {{"1.234.567,89", "1.234.567,89"}, {"1234567", "1.234.567,00"}, {"0", "0,00"},
                 {"12,5", "12,50"},                {"1,2,3", "0,00"},             {"1.2.3.4.5.6", "0,00"}};
    for (const auto &c : cases)
        EXPECT_EQ(orderTotalText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
}

// The result tells whether an order was changed: storing the same form again gives false, and so
// does order 11, which was never added.
TEST(OrderTerms, FreightAndPaymentFormAreStoredAtOnce)
{
    OrderFixture f;
    f.addTypedOrder(10, 1, 5);
    EXPECT_TRUE(storeFreight(f.dm(), 10, QStringLiteral("CIF PAGO")));
    EXPECT_TRUE(storeFormaPagamento(f.dm(), 10, QStringLiteral("DEPÓSITO")));
    EXPECT_FALSE(storeFormaPagamento(f.dm(), 10, QStringLiteral("DEPÓSITO"))) << "the same form changes nothing";
    EXPECT_FALSE(storeFormaPagamento(f.dm(), 11, QStringLiteral("DEPÓSITO")));
    EXPECT_FALSE(storeFreight(f.dm(), 11, QStringLiteral("FOB")));
    EXPECT_EQ(f.orderValue(10, QStringLiteral("FRETE")).toString(), QStringLiteral("CIF PAGO"));
    EXPECT_EQ(f.orderValue(10, QStringLiteral("FORMAPAGAMENTO")).toString(), QStringLiteral("DEPÓSITO"));
    EXPECT_TRUE(freightIsCif(QStringLiteral("CIF")));
    // CIF followed by more words still counts, so a comparison with the bare word would not do.
    EXPECT_TRUE(freightIsCif(QStringLiteral("CIF PAGO")));
    EXPECT_FALSE(freightIsCif(QStringLiteral("FOB")));
}
