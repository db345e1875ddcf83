// The order's arithmetic as the item and final screens give it: taxes on the typed price
// whatever the form of the discount, percentages that are no percentages refused where
// they are typed, the order's discount in value typed with its comma, and amounts shown
// as the printout prints them.
#include "orders/order_recalculation.h"
#include "platform/report/display_format.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_items_window_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::kItemsPedido;
using repquib::testing::kItemsRep;
using repquib::testing::NoticeCatcher;
using repquib::testing::OrderFixture;

namespace {

class OrderArithmeticWindowTest : public repquib::testing::OrderItemsWindowTest {
protected:
    // An item of a product typed by its code: quantity, price and IPI as given, ST
    // and both discounts typed as well, each field left with Enter.
    void typeItem(TRepForDet037 &w, const QString &code, const QString &quantity, const QString &price,
                  const QString &ipi, const QString &st, const QString &discount, const QString &valueDiscount)
    {
        typeAndEnter(w, "COD_DA_FABRICA", code);
        typeAndEnter(w, "T1", quantity);
        typeAndEnter(w, "ValDig", price);
        typeAndEnter(w, "PercIpi", ipi);
        typeAndEnter(w, "SubTri", st);
        typeAndEnter(w, "Desconto", discount);
        typeAndEnter(w, "ValDes", valueDiscount);
    }
    // What a user pastes into a field, then Enter.
    void pasteAndEnter(TRepForDet037 &w, const char *field, const QString &pasted)
    {
        QLineEdit *e = edit(w, field);
        e->setFocus(Qt::TabFocusReason);
        settle(w);
        e->setText(pasted);
        QTest::keyClick(e, Qt::Key_Return);
        settle(w);
    }
    QVariantList itemColumns(const QString &columns, int item)
    {
        QSqlQuery query(f.dm().DalmorQuib.sqlDatabase());
        query.prepare(QStringLiteral("select %1 from IMPPED where PEDIDO = ? and ITEM = ?").arg(columns));
        query.addBindValue(kItemsPedido);
        query.addBindValue(item);
        EXPECT_TRUE(query.exec());
        QVariantList row;
        if (query.next()) {
            for (int c = 0; c < columns.count(QLatin1Char(',')) + 1; ++c)
                row << query.value(c);
        }
        return row;
    }
};

// Two items of 100,00 x 2 with IPI 10 % and ST 5 %: one with 1,00 off each unit, the
// other 1 % off. Both are taxed on the typed 100,00 and come to the same value.
TEST_F(OrderArithmeticWindowTest, AValueAndAPercentageDiscountOfOneAmountAreTaxedAlike)
{
    addProduct(4, QStringLiteral("TEN1"), QStringLiteral("TÊNIS"), 100.0, 0);
    addProduct(5, QStringLiteral("TEN2"), QStringLiteral("TÊNIS LISO"), 100.0, 0);
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    const struct {
        const char *code;
        const char *discount;
        const char *valueDiscount;
    } items[] = {{"TEN1", "0", "1"}, {"TEN2", "1", "0"}};
    for (const auto &item : items) {
        SCOPED_TRACE(item.code);
        typeItem(w, QString::fromLatin1(item.code), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("10"),
                 QStringLiteral("5"), QString::fromLatin1(item.discount), QString::fromLatin1(item.valueDiscount));
        EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("228,00")) << "198,00 + IPI 20,00 + ST 10,00";
        find<QPushButton>(w, "GravaItem")->click();
        settle(w);
    }
    EXPECT_EQ(label(w, "TotPedItem"), QStringLiteral("R$ 456,00"));

    RecalculationInput input;
    input.pedido = kItemsPedido;
    const OrderTotals totals = OrderRecalculation(f.dm()).recalculate(input);
    EXPECT_DOUBLE_EQ(totals.totIpi, 40.0);
    EXPECT_DOUBLE_EQ(totals.totSubTri, 20.0);
    EXPECT_DOUBLE_EQ(totals.valorPedido, 456.0);
    for (int item = 1; item <= 2; ++item)
        EXPECT_EQ(itemColumns(QStringLiteral("PRECOUNITARIO, PRECOTOTAL, VALLIQCOMIMP"), item),
                  (QVariantList{114.0, 228.0, 228.0}))
            << item;
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    leaveBeforeTheCalculation(w);
}

// With the order's discounts falling on the items, the item shows and stores its net unit
// price: a price typed below the reference, and a discount in value, come off it.
TEST_F(OrderArithmeticWindowTest, WithTheDiscountsOnTheItemsThePriceBelowTheReferenceIsTheNetShownAndStored)
{
    QString flags = OrderFixture::flagsWith({});
    flags[14] = QLatin1Char('S'); // "incida sobre os itens (des.mult/tot)"
    f.setManufacturerFlags(kItemsRep, flags);
    addProduct(4, QStringLiteral("TEN1"), QStringLiteral("TÊNIS"), 100.0, 0);
    addProduct(5, QStringLiteral("TEN2"), QStringLiteral("TÊNIS LISO"), 100.0, 0);
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    // 90,00 net and IPI 10 % of the typed 90,00; 90,00 net and IPI 10 % of the typed 100,00.
    const struct {
        const char *code;
        const char *price;
        const char *valueDiscount;
        const char *shown;
        QVariantList stored; // VALORDIGITADO, VALDES, PRECOUNITARIO, VALLIQCOMIMP
    } items[] = {{"TEN1", "90", "0", "99,00", {90.0, 0.0, 99.0, 99.0}},
                 {"TEN2", "100", "10", "100,00", {100.0, 10.0, 100.0, 100.0}}};
    int item = 0;
    for (const auto &typed : items) {
        SCOPED_TRACE(typed.code);
        typeItem(w, QString::fromLatin1(typed.code), QStringLiteral("1"), QString::fromLatin1(typed.price),
                 QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QString::fromLatin1(typed.valueDiscount));
        EXPECT_EQ(text(w, "ValLiqDis"), QString::fromLatin1(typed.shown));
        find<QPushButton>(w, "GravaItem")->click();
        settle(w);
        EXPECT_EQ(itemColumns(QStringLiteral("VALORDIGITADO, VALDES, PRECOUNITARIO, VALLIQCOMIMP"), ++item),
                  typed.stored);
    }
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    leaveBeforeTheCalculation(w);
}

// "2.5", "150" and "12.345" pasted into each percentage field of the item: a number
// with a decimal point or grouped in thousands is none, and a discount over 100 % is
// none either; a rate of 150 % is a rate. A refusal says why, keeps the focus in the
// field and leaves the item's value as it was; the save refuses what the field holds.
TEST_F(OrderArithmeticWindowTest, WhatIsNoPercentageIsRefusedInEachPercentageField)
{
    noItemSaved();
    const QString noNumber = QStringLiteral(": PERCENTUAL INVÁLIDO - DIGITE SÓ NÚMEROS, COM VÍRGULA NOS DECIMAIS (EX.: 2,5)");
    const QString overHundred = QStringLiteral("Desc.(%): O DESCONTO DEVE SER DE 0 A 100%");
    const struct {
        const char *field;
        const char *label;
        const char *valid; // what the field holds again after the case
        const char *pasted;
        bool refused;
        const char *value; // "Valor Líquido" afterwards
    } cases[] = {
        {"Desconto", "Desc.(%)", "0", "2.5", true, "66,00"},
        {"Desconto", "Desc.(%)", "0", "150", true, "66,00"},
        {"Desconto", "Desc.(%)", "0", "12.345", true, "66,00"},
        {"PercIpi", "Perc.Ipi", "10", "2.5", true, "66,00"},
        {"PercIpi", "Perc.Ipi", "10", "150", false, "150,00"},
        {"PercIpi", "Perc.Ipi", "10", "12.345", true, "66,00"},
        {"SubTri", "Perc.St.", "0", "2.5", true, "66,00"},
        {"SubTri", "Perc.St.", "0", "150", false, "156,00"},
        {"SubTri", "Perc.St.", "0", "12.345", true, "66,00"},
    };
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeItem(w, QStringLiteral("BON1"), QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("10"),
             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_EQ(text(w, "ValLiqDis"), QStringLiteral("66,00"));
    ASSERT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.pasted);
        const qsizetype before = catcher.notices.size();
        pasteAndEnter(w, c.field, QString::fromLatin1(c.pasted));
        EXPECT_EQ(text(w, "ValLiqDis"), QString::fromLatin1(c.value));
        if (c.refused) {
            ASSERT_EQ(catcher.notices.size(), before + 1);
            const QString expected = QString::fromLatin1(c.pasted) == QLatin1String("150")
                                         ? overHundred
                                         : QString::fromUtf8(c.label) + noNumber;
            EXPECT_EQ(catcher.notices.last(), expected);
            EXPECT_TRUE(edit(w, c.field)->hasFocus());
            EXPECT_EQ(text(w, c.field), QString::fromLatin1(c.pasted)) << "kept for the user to mend";
        } else {
            EXPECT_EQ(catcher.notices.size(), before);
        }
        pasteAndEnter(w, c.field, QString::fromLatin1(c.valid));
        EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("66,00"));
    }

    // "GRAVA ITEM" with a pasted discount that is none: refused, nothing stored.
    edit(w, "Desconto")->setText(QStringLiteral("2.5"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Desc.(%)") + noNumber);
    EXPECT_TRUE(edit(w, "Desconto")->hasFocus());
    EXPECT_TRUE(storedItem(QStringLiteral("ITEM")).isEmpty());
    leaveBeforeTheCalculation(w);
}

// "Desconto em valor" of the final screen typed key by key: the comma and the
// thousands separators are the money form the item fields take.
TEST_F(OrderArithmeticWindowTest, TheOrdersDiscountInValueIsTypedWithItsComma)
{
    noItemSaved();
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    w.MostraTela3();
    settle(w);
    QLineEdit *field = edit(w, "VALDESDIG");
    const struct {
        const char *typed;
        const char *shown;
        double stored;
    } cases[] = {{"10,50", "10,50", 10.5}, {"1.500,00", "1.500,00", 1500.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        field->setFocus(Qt::TabFocusReason);
        settle(w);
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed)); // key by key
        QTest::keyClick(field, Qt::Key_Return);
        settle(w);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        EXPECT_DOUBLE_EQ(f.orderValue(kItemsPedido, QStringLiteral("VALDESDIG")).toDouble(), c.stored);
    }
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();

    // A pasted figure with a decimal point is no amount: refused, the stored one kept.
    field->setFocus(Qt::TabFocusReason);
    settle(w);
    field->setText(QStringLiteral("10.50"));
    QTest::keyClick(field, Qt::Key_Return);
    settle(w);
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral(
                                   "Desconto em valor: VALOR INVÁLIDO - DIGITE SÓ NÚMEROS, COM VÍRGULA NOS CENTAVOS "
                                   "(EX.: 10,50)")});
    EXPECT_TRUE(field->hasFocus());
    EXPECT_DOUBLE_EQ(f.orderValue(kItemsPedido, QStringLiteral("VALDESDIG")).toDouble(), 1500.0);
    field->setText(QStringLiteral("0"));
    leaveBeforeTheCalculation(w);
}

// The item's value shown on the screen is rounded as the printout prints it: 628,425
// shows 628,43, as a printed amount does.
TEST_F(OrderArithmeticWindowTest, TheItemsValueShowsAsThePrintoutPrintsIt)
{
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeItem(w, QStringLiteral("BON1"), QStringLiteral("1"), QStringLiteral("558,60"), QStringLiteral("12,5"),
             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("628,43")) << "558,60 + 69,825";
    EXPECT_EQ(text(w, "ValLiqDis"), report::formatNumber(628.425, QStringLiteral("##,###,##0.00")));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_NEAR(itemColumns(QStringLiteral("VALLIQCOMIMP"), 1).value(0).toDouble(), 628.425, 1e-9);
    EXPECT_EQ(label(w, "TotPedItem"), QStringLiteral("R$ 628,43"));
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    leaveBeforeTheCalculation(w);
}

} // namespace
