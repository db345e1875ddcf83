// An order with a posting stays as it was posted: printed after its manufacturer's switches
// changed, its paper adds up to what was posted; its items are not changed on any road until its
// invoice is reversed.
#include "tests/figures/kept_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "order_items/order_item_list.h"
#include "orders/cascade_discount.h"
#include "orders/item_save.h"
#include "orders/order_switches.h"
#include "orders/posted_items.h"
#include "registrations/own_company.h"

#include <gtest/gtest.h>

#include <functional>

namespace repquib::testing {

namespace {

// A figure as printed ("1.234,5678", "33,01"), in ten-thousandths; -1 for none.
qint64 printedUnits(const QString &text)
{
    QString figure = text;
    figure.remove(QStringLiteral("R$")).remove(QLatin1Char('.'));
    figure = figure.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = figure.toDouble(&ok);
    return ok ? tenThousandths(value) : -1;
}

} // namespace

class PostedOrders : public KeptFigures {
protected:
    // The own company's order of 3 pieces at 10,0015 on two lines, the first with 10 % of IPI,
    // and 10 % off the order: its line totals, gross and total move with the decimals the line
    // totals print with (position 11) and with position 15.
    RealisticOrder order()
    {
        RealisticInstallation &r = installation();
        const int own = RealisticInstallation::kOwnCompany;
        RealisticOrder made = twoLinesOf(
            own,
            r.addProduct(own, QStringLiteral("QB-LINHA-NYLON40-CNE"),
                         QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"), QStringLiteral("10,0015")),
            r.addProduct(own, QStringLiteral("QB-CADARCO-ENCER-120"),
                         QStringLiteral("CADARÇO ENCERADO REDONDO 120 CM EM ROLO DE CEM METROS"), QStringLiteral("10,0015")),
            QStringLiteral("10"));
        made.orderCascade = {10};
        return made;
    }

    // Every row of the order in the tables that hold it.
    QList<QList<QVariantList>> wholeOrder(int pedido)
    {
        QList<QList<QVariantList>> all;
        for (const char *sql : {"select * from CAPPED where PEDIDO = :PEDIDO",
                                "select * from IMPPED where PEDIDO = :PEDIDO order by ITEM, SEQ",
                                "select * from PERMUL where PEDIDO = :PEDIDO order by ITEM, SEQ",
                                "select * from PERMULFIN where PEDIDO = :PEDIDO order by SEQ"})
            all << rows(QLatin1String(sql), {{QStringLiteral("PEDIDO"), pedido}});
        return all;
    }

    // The item entry that changes the order's first item to 49,00 a piece, as the user
    // typed it.
    ItemEntry firstItemAt49(int pedido, const RealisticOrder &made)
    {
        ItemEntry entry;
        entry.pedido = pedido;
        entry.manufacturer = made.manufacturer;
        entry.codLinha = made.items.front().product.linha;
        entry.codClasse = made.items.front().product.classe;
        entry.seqUsuario = made.items.front().product.seq;
        entry.codDaFabrica = QStringLiteral("QB-LINHA-NYLON40-CNE");
        entry.descricao = QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE");
        entry.unidade = QStringLiteral("PAR");
        entry.valDig = QStringLiteral("49,00");
        entry.desconto = entry.subTri = QStringLiteral("0");
        entry.percIpi = QStringLiteral("10");
        entry.quantity = 4;
        entry.changeExisting = true;
        return entry;
    }
};

// Posted under the switches the own company started with (line totals of two decimals, the cascade
// on the order), the order is printed after each switch that changes how orders add up: the line
// totals to four decimals, the cascade on the items, the order valued at its typed prices. Each
// time its paper prints the lines, gross, discount, taxes and total it was posted with, worked out
// by hand, and they add up on the paper; the order window and the plain text show the same total.
TEST_F(PostedOrders, APostedOrderPrintsAsItWasPostedWhateverSwitchChanges)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    const RealisticOrder made = order();
    const int posted = r.addOrder(made);
    const FiguresByHand asMade = byHand(made, false, QLatin1Char('0'));
    ASSERT_EQ(stored(posted), headerOf(asMade));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9101"), money(asMade.total), QStringLiteral("0,00")), answers).plan);

    const struct {
        const char *step;
        std::function<void()> change;
    } steps[] = {
        {"line totals of four decimals in the own company's window",
         [&] { r.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::CasaDecimalValor, true); }); }},
        {"the order window's \"incida sobre os itens\"",
         [&] { storeManufacturerSwitch(dm(), own, ManufacturerSwitch::IncItens, true); }},
        {"the own company's window valuing the orders at their typed prices with taxes",
         [&] { r.changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::SemIpiST, true); }); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        EXPECT_EQ(stored(posted), headerOf(asMade));
        EXPECT_EQ(shownAndPrinted(posted), QStringList(4, money(asMade.total)));

        const std::optional<PrintedOrder> paper = printedOnPaper(posted);
        ASSERT_TRUE(paper);
        ASSERT_EQ(paper->items.size(), asMade.lines.size());
        for (std::size_t i = 0; i < asMade.lines.size(); ++i) {
            const PrintedItemLine &line = paper->items[i];
            EXPECT_EQ(printedUnits(line.quantity.text), asMade.lines[i].quantity) << line.quantity.text.toStdString();
            // A unit price prints with the places it holds.
            EXPECT_EQ(printedUnits(line.unitPrice.text), asMade.lines[i].unitPrice) << line.unitPrice.text.toStdString();
            EXPECT_EQ(printedUnits(line.lineTotal.text), asMade.lines[i].total) << line.lineTotal.text.toStdString();
        }
        const qint64 gross = printedUnits(paper->gross.text);
        const qint64 discount = printedUnits(paper->discount.text);
        const qint64 net = printedUnits(paper->net.text);
        const qint64 ipi = printedUnits(paper->ipi.text);
        const qint64 total = printedUnits(paper->total.text);
        EXPECT_EQ(gross, asMade.gross) << paper->gross.text.toStdString();
        EXPECT_EQ(discount, asMade.discount) << paper->discount.text.toStdString();
        EXPECT_EQ(net, asMade.net) << paper->net.text.toStdString();
        EXPECT_EQ(ipi, asMade.ipi) << paper->ipi.text.toStdString();
        EXPECT_EQ(total, asMade.total) << paper->total.text.toStdString();
        // As a reader adds them up on the paper.
        EXPECT_EQ(gross - discount, net);
        EXPECT_EQ(net + ipi, total);
    }
}

// The order posted at 132,00's road: its first item changed to 49,00 a piece, four of them, by the
// item save; a new item; the item list's deletion, typed quantity and step; a step on the order;
// the order's cascade put on the items and the order calculated. Each is refused naming the
// invoice, and the order's rows stay whole as posted. Once the invoice is reversed, the order is
// stored by the switches in place (the cascade now on the items) and its items change again.
TEST_F(PostedOrders, TheItemsOfAPostedOrderStayAsPostedUntilItsInvoiceIsReversed)
{
    RealisticInstallation &r = installation();
    const int own = RealisticInstallation::kOwnCompany;
    const RealisticOrder made = order();
    const int posted = r.addOrder(made);
    const FiguresByHand asMade = byHand(made, false, QLatin1Char('0'));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(posted, QStringLiteral("NF-9201"), money(asMade.total), QStringLiteral("0,00")), answers).plan);
    const QList<QList<QVariantList>> asPosted = wholeOrder(posted);
    ASSERT_EQ(asPosted.at(1).size(), 2);

    const auto namesTheInvoice = [](const QString &refusal) {
        return refusal.contains(QStringLiteral("NF NF-9201")) ? QString() : refusal;
    };
    const auto refusedThrown = [&](const std::function<void()> &change) {
        try {
            change();
        } catch (const PostedItemsRefusal &refusal) {
            return namesTheInvoice(refusal.message());
        }
        return QStringLiteral("not refused");
    };
    const struct {
        const char *road;
        std::function<QString()> change; // what is wrong; empty when refused naming the invoice
    } roads[] = {
        {"the first item saved at 49,00 x 4",
         [&] {
             const ItemSaveResult saved = ItemSave(dm()).save(firstItemAt49(posted, made));
             return saved.saved ? QStringLiteral("saved") : namesTheInvoice(saved.message);
         }},
        {"a new item",
         [&] {
             ItemEntry entry = firstItemAt49(posted, made);
             entry.changeExisting = false;
             entry.corP = QStringLiteral("AZUL");
             const ItemSaveResult saved = ItemSave(dm()).save(entry);
             return saved.saved ? QStringLiteral("saved") : namesTheInvoice(saved.message);
         }},
        {"the item list deleting an item",
         [&] {
             OrderItemList list(dm(), posted);
             return refusedThrown([&] { list.deleteItem(list.items().front()); });
         }},
        {"the item list's quantity typed",
         [&] {
             OrderItemList list(dm(), posted);
             return refusedThrown([&] { list.updateCell(1, QStringLiteral("QTDTOTAL"), QStringLiteral("4")); });
         }},
        {"the item list's step",
         [&] {
             OrderItemList list(dm(), posted);
             return refusedThrown([&] { list.addStep(list.items().front(), 5); });
         }},
        {"a step on the order",
         [&] { return refusedThrown([&] { CascadeDiscounts(dm(), posted).addOrderPercent(5); }); }},
        {"the cascade put on the items, then the calculation",
         [&] {
             storeManufacturerSwitch(dm(), own, ManufacturerSwitch::IncItens, true);
             calculate(posted);
             return QString();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        EXPECT_EQ(road.change(), QString());
        EXPECT_EQ(wholeOrder(posted), asPosted);
    }

    reverse(posted, QStringLiteral("NF-9201"));
    const FiguresByHand onTheItems = byHand(made, false, QLatin1Char('S'));
    EXPECT_EQ(unitPrices(posted), unitPricesOf(onTheItems));
    EXPECT_EQ(stored(posted), headerOf(onTheItems));
    EXPECT_EQ(tenThousandths(value(QStringLiteral("select SALDOPEDIDO from CAPPED where PEDIDO = :PEDIDO"),
                                   {{QStringLiteral("PEDIDO"), posted}})
                                 .toDouble()),
              onTheItems.total);
    EXPECT_EQ(shownAndPrinted(posted), QStringList(4, money(onTheItems.total)));
    EXPECT_TRUE(ItemSave(dm()).save(firstItemAt49(posted, made)).saved);
    // The save is what this test looks at; the calculation after it is not.
    allowOrderAwaitingCalculation(databasesFolder(), posted);
}

} // namespace repquib::testing
