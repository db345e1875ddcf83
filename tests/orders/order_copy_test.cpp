/*
 * Copies orders and makes follow-ups of them, then compares the new rows with the source's in the
 * order, item, discount, commission and stock tables. The tests start from sourceOrder(), which
 * leaves a calculated order full of values that a copy has to carry, reset or drop. OrderCopy and
 * OrderProgramming are then run on it, and their refusals and failures are checked against counts
 * and the order counter read beforehand. Those readings have to come after sourceOrder(), because
 * it writes orders, items and stock itself.
 */
#include "orders/order_calculation.h"
#include "orders/order_copy.h"
#include "orders/order_programming.h"
#include "orders/order_recalculation.h"
#include "tests/orders/order_operations_fixture.h"

#include "data/db_error.h"

#include <QDate>
#include <QTemporaryDir>

#include <algorithm>

namespace repquib::testing {
namespace {

class OrderCopyTest : public OrderOperationsTest {
protected:
    // A calculated order: sent, cancelled and programmed, with two items (one without
    // colour), item and order cascades, a commission split and its stock taken out.
    int sourceOrder()
    {
        // Two new product numbers per call, 301 and 302 first, then 303 and 304, so no order made
        // here shares its stock with another. product() and stock(m_product) mean something only
        // after this has run.
        m_product = s_nextProduct;
        s_nextProduct += 2;
        addProduct(m_product, QStringLiteral("P%1").arg(m_product), 50);
        addProduct(m_product + 1, QStringLiteral("P%1").arg(m_product + 1), 50);
        const int pedido = newOrder(kManufacturer);
        addItem(pedido, 1, m_product, QStringLiteral("P%1").arg(m_product), 2);
        addItem(pedido, 2, m_product + 1, QStringLiteral("P%1").arg(m_product + 1), 3, QStringLiteral("AZUL"));
        // The sequence numbers leave gaps on purpose, 2 and 7 here and 1, 3, 4 for the whole
        // order, so that a copy that renumbers them can be told from one that repeats them.
        insertPerMul(pedido, 1, QStringLiteral("P%1").arg(m_product), QStringLiteral("*"), 2, 5);
        insertPerMul(pedido, 1, QStringLiteral("P%1").arg(m_product), QStringLiteral("*"), 7, 3);
        insertPerMul(pedido, 2, QStringLiteral("P%1").arg(m_product + 1), QStringLiteral("AZUL"), 1, 4);
        insertPerMulFin(pedido, 1, 10);
        insertPerMulFin(pedido, 3, 5);
        insertPerMulFin(pedido, 4, 2);
        addRow(QStringLiteral("RATCOM"), {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("VENDEDOR"), 3},
                                          {QStringLiteral("COMISSAO"), 2.5}});
        CalculationRequest request;
        request.recalculation.pedido = pedido;
        request.parEmp = QString(70, QLatin1Char('0'));
        // An EXPECT, because a fatal ASSERT returns without a value and cannot be used in a
        // function that returns the order's number.
        EXPECT_TRUE(OrderCalculation(dm(), m_copies.path()).CalPedIDOClick(request).done);
        // Set after the calculation and directly in the table, so the header holds a cancelled,
        // programmed order with no buyer, whatever the calculation wrote. The copy test relies on
        // these values differing from the ones a new order starts with.
        runMain(QStringLiteral("update CAPPED set BORDERO = 2, CANCELADO = 4, MOTIVO = 'sem credito', PROGRAMADO = ?, "
                               "DATAPROGRAMACAO = '2026-01-05', COMPRADOR = null, CODIGOVENDEDOR = 9, "
                               "CONDICAOPAGAMENTO = '30/60' where PEDIDO = ?"),
                {pedido, pedido});
        return pedido;
    }

    // The items as texts; an empty complement reads as its copy's "..".
    static std::vector<QStringList> itemRows(int pedido)
    {
        // Texts make two orders comparable with a single ==, and a failure prints readable rows.
        // PEDIDO is left out of the columns because it is bound to differ between an order and its
        // copy.
        std::vector<QStringList> texts;
        for (const QVariantList &row :
             rows(QStringLiteral("FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO, QTDTOTAL, PRECOUNITARIO, "
                                 "PRECOTOTAL, DESCRICAO, TIPO, T1, DES, coalesce(COMPLEMENTO, '..')"),
                  QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"))) {
            QStringList line;
            for (const QVariant &value : row)
                line << value.toString();
            texts.push_back(line);
        }
        return texts;
    }

    // The offset picks the item's product: 0 for the colourless first item, 1 for the one in AZUL.
    QString product(int offset = 0) const { return QStringLiteral("P%1").arg(m_product + offset); }

    QTemporaryDir m_copies;
    int m_product = 0; // the first item's product
    // Shared by all tests of the class, as each test gets a new fixture object and a plain member
    // would start at 301 again.
    static inline int s_nextProduct = 301;
};

TEST_F(OrderCopyTest, CopyCarriesHeaderItemsAndDiscountsButNoCommissionSplitOrStock)
{
    const int source = sourceOrder();
    const int seqBefore = pedSeq();
    // The source has already taken its 2 pieces out, so this is 48 of 50, and the copy must leave
    // it there.
    const double stockBefore = stock(m_product);

    const OrderCopyResult result = OrderCopy(dm()).copy(source, kManufacturer, kOtherClient, 2, QStringLiteral("nova obs"));
    ASSERT_TRUE(result.done) << result.refusal.toStdString();
    const int copy = result.pedido;
    EXPECT_GT(copy, 0);
    // The copy takes exactly one number from the counter, and the same number goes into its
    // PEDSEQREP below.
    EXPECT_EQ(result.pedSeq, seqBefore + 1);
    EXPECT_EQ(pedSeq(), seqBefore + 1);

    const QVariantMap from = header(source);
    const QVariantMap to = header(copy);
    EXPECT_EQ(to.value(QStringLiteral("CODIGOCLIENTE")).toInt(), kOtherClient);
    EXPECT_EQ(to.value(QStringLiteral("DATAPEDIDO")).toDate(), QDate::currentDate());
    EXPECT_EQ(to.value(QStringLiteral("PEDSEQREP")).toInt(), seqBefore + 1);
    EXPECT_EQ(to.value(QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("nova obs"));
    // Seller 9 and terms 30/60 were written into the source after its calculation, so finding them
    // here shows they come from its header.
    for (const char *same : {"CODIGOVENDEDOR", "CODIGOFORNECEDOR", "CONDICAOPAGAMENTO", "VALORPEDIDO", "QTDTOTAL",
                             "TOTDES", "DESMUL"})
        EXPECT_EQ(to.value(QString::fromLatin1(same)), from.value(QString::fromLatin1(same))) << same;
    // The source has other values in BORDERO, CANCELADO, PROGRAMADO and MOTIVO, so these have to
    // be reset rather than carried over.
    const std::vector<std::pair<const char *, QVariant>> fixed{
        {"BORDERO", 0}, {"CANCELADO", 0}, {"PROGRAMADO", 0}, {"LANCADO", 0}, {"TABIND", 0},
        {"MOTIVO", QStringLiteral(".")}, {"SEL", QStringLiteral(".")}, {"PEDIDOREP", QStringLiteral("0")},
        {"COMPRADOR", QStringLiteral("..")}, // empty in the source
    };
    // Trimmed, since a fixed-width text column comes back padded with blanks.
    for (const auto &[column, value] : fixed)
        EXPECT_EQ(to.value(QString::fromLatin1(column)).toString().trimmed(), value.toString()) << column;
    EXPECT_TRUE(to.value(QStringLiteral("DATAPROGRAMACAO")).isNull());

    // The copy writes ".." for an empty complement and the source keeps its null; itemRows() reads
    // both as "..", so the two lists can be equal.
    EXPECT_EQ(itemRows(copy), itemRows(source));
    // The source's discounts 1, 3 and 4 become 1, 2 and 3, their percentages still in the same
    // order.
    EXPECT_EQ(rows(QStringLiteral("SEQ, PERCENTUAL"), QStringLiteral("PERMULFIN"), copy, QStringLiteral("SEQ")),
              (std::vector<QVariantList>{{1, 10.0}, {2, 5.0}, {3, 2.0}}));
    // Item cascades renumbered per product and colour; the colourless item's under "*".
    const std::vector<QVariantList> discounts =
        rows(QStringLiteral("ITEM, PRODUTO, COR, SEQ, PERCENTUAL"), QStringLiteral("PERMUL"), copy, QStringLiteral("PRODUTO, SEQ"));
    ASSERT_EQ(discounts.size(), 3u);
    // Sequences 2 and 7 of the first product become 1 and 2, and the AZUL item starts again at 1.
    // The order of the percentages has to hold, 5 before 3.
    EXPECT_EQ(discounts[0], (QVariantList{1, product(), QStringLiteral("*"), 1, 5.0}));
    EXPECT_EQ(discounts[1], (QVariantList{1, product(), QStringLiteral("*"), 2, 3.0}));
    EXPECT_EQ(discounts[2], (QVariantList{2, product(1), QStringLiteral("AZUL"), 1, 4.0}));

    EXPECT_EQ(mainValue(QStringLiteral("select count(*) from RATCOM where PEDIDO = ?"), {copy}).toInt(), 0);
    // A copy takes stock out only when it is calculated itself, so right after copying it has no
    // movements.
    EXPECT_EQ(movementCount(copy), 0);
    EXPECT_DOUBLE_EQ(stock(m_product), stockBefore);
    // The whole header is compared, so a column touched in the source by the copying would show.
    EXPECT_EQ(header(source), from) << "the source is not changed";
}

// A copy and a follow-up do not carry the source's discount in value on the whole order:
// each keeps the value its own lines print, the source's and that discount.
TEST_F(OrderCopyTest, CopiesKeepTheValueTheirOwnLinesPrint)
{
    const int source = sourceOrder();
    // The discount goes into the header and into the request alike, so the stored value and the
    // calculated one agree.
    runMain(QStringLiteral("update CAPPED set VALDESDIG = 7.5 where PEDIDO = ?"), {source});
    CalculationRequest request;
    request.recalculation.pedido = source;
    request.recalculation.orderValueDiscount = 7.5;
    request.parEmp = QString(70, QLatin1Char('0'));
    ASSERT_TRUE(OrderCalculation(dm(), m_copies.path()).CalPedIDOClick(request).done);
    // Read once, after the calculation, as the measure for both new orders.
    const QVariantMap from = header(source);

    const OrderCopyResult copy = OrderCopy(dm()).copy(source, kManufacturer, kOtherClient, 2, QStringLiteral("nova obs"));
    ASSERT_TRUE(copy.done) << copy.refusal.toStdString();
    const FollowUpResult followUp =
        OrderProgramming(dm()).CriaPedidoProgramado(source, kManufacturer, QDate(2027, 2, 1), QStringLiteral("segue"), true);
    ASSERT_TRUE(followUp.done);
    for (const int pedido : {copy.pedido, followUp.pedido}) {
        const QVariantMap to = header(pedido);
        EXPECT_DOUBLE_EQ(to.value(QStringLiteral("VALDESDIG")).toDouble(), 0.0);
        // The source's value is its lines less 7.5, so without that discount the new order is
        // worth 7.5 more, and its total of discounts is 7.5 less.
        EXPECT_DOUBLE_EQ(to.value(QStringLiteral("VALORPEDIDO")).toDouble(),
                         from.value(QStringLiteral("VALORPEDIDO")).toDouble() + 7.5) << pedido;
        EXPECT_DOUBLE_EQ(to.value(QStringLiteral("TOTDES")).toDouble(), from.value(QStringLiteral("TOTDES")).toDouble() - 7.5)
            << pedido;
    }
}

TEST_F(OrderCopyTest, RefusalsWriteNothing)
{
    // The two checks that need no database: first whether there is an order at all, then its
    // second argument, where 999 refuses and 0 passes with an empty text.
    EXPECT_EQ(OrderCopy::refusal(false, 0), QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"));
    EXPECT_EQ(OrderCopy::refusal(true, 999), QStringLiteral("PEDIDO NÃO FOI CALCULADO"));
    EXPECT_TRUE(OrderCopy::refusal(true, 0).isEmpty());

    const int source = sourceOrder();
    const int seqBefore = pedSeq();
    const int orders = mainValue(QStringLiteral("select count(*) from CAPPED")).toInt();
    // Client situations 1 and 3 refuse; the other tests copy with 2 and get past this check with
    // 0.
    for (const int situacao : {1, 3}) {
        const OrderCopyResult result = OrderCopy(dm()).copy(source, kManufacturer, kOtherClient, situacao, {});
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.refusal, QStringLiteral("ESTE CLIENTE NÃO ESTÁ ATIVO!!!!"));
    }
    // A refused copy must not use up a number either, or the sequence would have a hole.
    EXPECT_EQ(pedSeq(), seqBefore);
    EXPECT_EQ(mainValue(QStringLiteral("select count(*) from CAPPED")).toInt(), orders);
}

TEST_F(OrderCopyTest, FailureMidwayLeavesBothDatabasesAndTheNumbersAsTheyWere)
{
    const int source = sourceOrder();
    // A second discount on the AZUL item. The failure comes from copying this row, so the source
    // itself is valid and can still be calculated.
    insertPerMul(source, 2, product(1), QStringLiteral("AZUL"), 2, 66); // its copy fails
    // The source priced with it.
    OrderRecalculation(dm()).recalculate({.pedido = source, .switches = {}, .orderValueDiscount = 0.0, .sizesAsStored = false});
    const int seqBefore = pedSeq();
    const int orders = mainValue(QStringLiteral("select count(*) from CAPPED")).toInt();
    const int items = mainValue(QStringLiteral("select count(*) from IMPPED")).toInt();
    // CONTPED is in the master database while orders and items are in the main one, so the counts
    // cover both sides of the write.
    const int reserved = masterValue(QStringLiteral("select count(*) from CONTPED")).toInt();

    EXPECT_THROW(OrderCopy(dm()).copy(source, kManufacturer, kOtherClient, 0, {}), DbError);
    // A follow-up with items copies the same discounts and has to fail and roll back in the same
    // way. The readings below are taken after both attempts.
    EXPECT_THROW(OrderProgramming(dm()).CriaPedidoProgramado(source, kManufacturer, QDate(2027, 1, 1), {}, true),
                 DbError);

    EXPECT_EQ(pedSeq(), seqBefore);
    EXPECT_EQ(mainValue(QStringLiteral("select count(*) from CAPPED")).toInt(), orders);
    EXPECT_EQ(mainValue(QStringLiteral("select count(*) from IMPPED")).toInt(), items);
    EXPECT_EQ(masterValue(QStringLiteral("select count(*) from CONTPED")).toInt(), reserved);
}

TEST_F(OrderCopyTest, FollowUpOrdersPointBackToTheirOriginAndAreUndone)
{
    const int origin = sourceOrder();
    // sourceOrder() leaves the order programmed from itself; cleared here, so that the checks
    // below see programThis() set it.
    runMain(QStringLiteral("update CAPPED set PROGRAMADO = 0, DATAPROGRAMACAO = null where PEDIDO = ?"), {origin});
    OrderProgramming programming(dm());

    // The origin itself.
    EXPECT_EQ(programming.programThis(origin, QDate()), QStringLiteral("DATA PROGRAMAÇÃO INVÁLIDA"));
    EXPECT_EQ(header(origin).value(QStringLiteral("PROGRAMADO")).toInt(), 0);
    EXPECT_TRUE(programming.programThis(origin, QDate(2019, 5, 10)).isEmpty());
    EXPECT_EQ(header(origin).value(QStringLiteral("PROGRAMADO")).toInt(), origin);
    EXPECT_EQ(header(origin).value(QStringLiteral("DATAPROGRAMACAO")).toDate(), QDate(2019, 5, 10));

    // Two follow-ups, one with items and one without.
    EXPECT_EQ(programming.CriaPedidoProgramado(origin, kManufacturer, QDate(), {}, true).refusal,
              QStringLiteral("DATA PROGRAMAÇÃO INVÁLIDA"));
    const FollowUpResult withItems =
        programming.CriaPedidoProgramado(origin, kManufacturer, QDate(2027, 2, 1), QStringLiteral("segue"), true);
    const FollowUpResult withoutItems =
        programming.CriaPedidoProgramado(origin, kManufacturer, QDate(2027, 3, 1), {}, false);
    ASSERT_TRUE(withItems.done);
    ASSERT_TRUE(withoutItems.done);
    // Consecutive numbers: nothing between the two calls took another one.
    EXPECT_EQ(withoutItems.pedido, withItems.pedido + 1);
    for (const auto &[pedido, date] : {std::pair{withItems.pedido, QDate(2027, 2, 1)},
                                       std::pair{withoutItems.pedido, QDate(2027, 3, 1)}}) {
        const QVariantMap h = header(pedido);
        // PROGRAMADO holds the origin's number, not the follow-up's own; programmedFrom() and
        // undo() are given that same origin.
        EXPECT_EQ(h.value(QStringLiteral("PROGRAMADO")).toInt(), origin);
        EXPECT_EQ(h.value(QStringLiteral("DATAPROGRAMACAO")).toDate(), date);
        EXPECT_EQ(h.value(QStringLiteral("DATAPEDIDO")).toDate(), QDate::currentDate());
        EXPECT_EQ(h.value(QStringLiteral("CODIGOCLIENTE")), header(origin).value(QStringLiteral("CODIGOCLIENTE")));
        // The value and the three order discounts come from the origin's header even for the
        // follow-up without items.
        EXPECT_EQ(h.value(QStringLiteral("VALORPEDIDO")), header(origin).value(QStringLiteral("VALORPEDIDO")));
        EXPECT_EQ(rows(QStringLiteral("SEQ, PERCENTUAL"), QStringLiteral("PERMULFIN"), pedido, QStringLiteral("SEQ")).size(), 3u);
    }
    EXPECT_EQ(header(withItems.pedido).value(QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("segue"));
    EXPECT_EQ(itemRows(withItems.pedido), itemRows(origin));
    EXPECT_EQ(itemRows(withoutItems.pedido).size(), 0u);

    std::vector<int> listed;
    // The origin is in the list too, since its own PROGRAMADO points to itself. Both lists are
    // sorted because the order of the rows is not part of what is checked.
    for (const ProgrammedOrder &order : programming.programmedFrom(origin))
        listed.push_back(order.pedido);
    std::sort(listed.begin(), listed.end());
    std::vector<int> expected{origin, withItems.pedido, withoutItems.pedido};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    // A calculated follow-up is undone as a deletion: its stock comes back.
    CalculationRequest request;
    request.recalculation.pedido = withItems.pedido;
    request.parEmp = QString(70, QLatin1Char('0'));
    const double stockBefore = stock(m_product);
    // Creating the follow-up took no stock. It has to be calculated first, taking out the 2 pieces
    // of its first item, or undoing it would have nothing to give back.
    ASSERT_TRUE(OrderCalculation(dm(), m_copies.path()).CalPedIDOClick(request).done);
    EXPECT_DOUBLE_EQ(stock(m_product), stockBefore - 2);

    // An invoiced follow-up is not undone.
    addRow(QStringLiteral("NFPED"), {{QStringLiteral("REP"), kManufacturer}, {QStringLiteral("NF"), QStringLiteral("F1")},
                                     {QStringLiteral("PEDIDO"), withoutItems.pedido}, {QStringLiteral("CODCLI"), kOrdersClient}});
    EXPECT_EQ(programming.undo(origin, withoutItems.pedido).message,
              QStringLiteral("Pedido com faturamento - Estorne o ciclo - depois elimine"));
    EXPECT_EQ(mainValue(QStringLiteral("select count(*) from CAPPED where PEDIDO = ?"), {withoutItems.pedido}).toInt(), 1);

    // The order goes with its items and movements, and the 2 pieces return to the stock.
    const UndoResult undone = programming.undo(origin, withItems.pedido);
    EXPECT_EQ(undone.message, QStringLiteral("Programação foi desfeita"));
    EXPECT_EQ(mainValue(QStringLiteral("select count(*) from CAPPED where PEDIDO = ?"), {withItems.pedido}).toInt(), 0);
    EXPECT_EQ(itemRows(withItems.pedido).size(), 0u);
    EXPECT_EQ(movementCount(withItems.pedido), 0);
    EXPECT_DOUBLE_EQ(stock(m_product), stockBefore);

    // On the origin's own row only its programming goes, silently.
    const UndoResult own = programming.undo(origin, origin);
    EXPECT_TRUE(own.message.isEmpty());
    EXPECT_EQ(header(origin).value(QStringLiteral("PROGRAMADO")).toInt(), 0);
    EXPECT_TRUE(header(origin).value(QStringLiteral("DATAPROGRAMACAO")).isNull());
    EXPECT_EQ(itemRows(origin).size(), 2u);
}

} // namespace
} // namespace repquib::testing
