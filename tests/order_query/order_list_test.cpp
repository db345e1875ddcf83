// The order list of the list windows: kept in order number, its marks and its filter.
#include "order_query/order_list.h"
#include "order_query/order_search.h"

#include <QBrush>

#include <gtest/gtest.h>

namespace repquib {

namespace {

// SEL is a blank for an unmarked order, "X" for a marked one and "C" for a cancelled one.
PedidoListado row(int pedido, const char *sel = " ")
{
    PedidoListado r;
    r.PEDIDO = pedido;
    r.SEL = QString::fromLatin1(sel);
    return r;
}

// Goes through todas(), so a filter hides nothing here. SEL is joined untrimmed: "1" means an
// empty SEL, while a fresh row with its blank would give "1 ".
QStringList marks(const ListaPedidos &lista)
{
    QStringList out;
    for (const PedidoListado &r : lista.todas())
        out << QStringLiteral("%1%2").arg(r.PEDIDO).arg(r.SEL);
    return out;
}

} // namespace

TEST(OrderList, RowsStayInOrderNumberAndTheLastAddedIsCurrent)
{
    ListaPedidos lista(colunasConsultaPedidos());
    // Added out of order on purpose. Each row is inserted at its sorted place and becomes current,
    // so the cursor ends on 20, the middle row, and not on the last one.
    for (int pedido : {30, 10, 20})
        lista.acrescenta(row(pedido));
    ASSERT_EQ(lista.quantidade(), 3);
    EXPECT_EQ(lista.linha(0).PEDIDO, 10);
    EXPECT_EQ(lista.linha(2).PEDIDO, 30);
    EXPECT_EQ(lista.linhaAtual()->PEDIDO, 20);
    EXPECT_TRUE(lista.ultima());
    EXPECT_EQ(lista.linhaAtual()->PEDIDO, 30);
    EXPECT_FALSE(lista.proxima()) << "no row after the last";
    // A failed proxima() leaves the cursor where it was.
    EXPECT_EQ(lista.linhaAtual()->PEDIDO, 30);
    lista.limpa();
    EXPECT_EQ(lista.linhaAtual(), nullptr);
    // With no rows there is no valid index, and alternaMarca must refuse whatever atual() returns
    // instead of reaching for a row.
    EXPECT_EQ(lista.alternaMarca(lista.atual()), Marcacao::Recusado);
}

TEST(OrderList, MarksAllNoneAndOneLeaveCancelledOrdersAlone)
{
    ListaPedidos lista(colunasConsultaPedidos());
    lista.acrescenta(row(1));
    lista.acrescenta(row(2, "C"));
    lista.acrescenta(row(3));

    lista.marcaTodos();
    EXPECT_EQ(marks(lista), QStringList({"1X", "2C", "3X"}));
    EXPECT_EQ(lista.atual(), 2) << "ends on the last row";
    lista.tiraSelecao();
    EXPECT_EQ(marks(lista), QStringList({"1", "2C", "3"}));

    // Indexes count from 0, so 1 is the cancelled order 2. Its refusal must leave the "C" in
    // place, as the marks checked below show.
    EXPECT_EQ(lista.alternaMarca(1), Marcacao::Recusado);
    EXPECT_EQ(lista.alternaMarca(0), Marcacao::Marcado);
    EXPECT_EQ(lista.alternaMarca(0), Marcacao::Desmarcado);
    EXPECT_EQ(lista.alternaMarca(0), Marcacao::Marcado);
    EXPECT_EQ(marks(lista), QStringList({"1X", "2C", "3"}));
    ASSERT_EQ(lista.marcados().size(), 1);
    EXPECT_EQ(lista.marcados().first().PEDIDO, 1);

    // The filter shows the marked rows only; "Seleciona todos" lifts it.
    lista.filtraMarcados(true);
    // quantidade() counts the rows the filter lets through, here 1 of 3, whereas todas() keeps
    // them all.
    EXPECT_EQ(lista.quantidade(), 1);
    lista.marcaTodos();
    EXPECT_FALSE(lista.filtrado());
    EXPECT_EQ(lista.quantidade(), 3);
}

TEST(OrderList, GridShowsTheWindowsColumnsAndCancelledRowsInRed)
{
    ListaPedidos lista(colunasConsultaPedidos());
    // The list does not decide by itself which rows are red; the caller hands it the rule.
    lista.setVermelho([](const PedidoListado &r) { return r.cancelado(); });
    PedidoListado r = row(1234, "C");
    r.REPRESENTADA = QStringLiteral("Bela Vista");
    r.DataPedido = QDate(2026, 12, 11);
    lista.acrescenta(r);
    lista.acrescenta(row(1235));
    // Column 5 shows the field REPRESENTADA under the heading NomeFan, because the search stores
    // the client's trade name in that field.
    EXPECT_EQ(lista.headerData(5, Qt::Horizontal).toString(), QStringLiteral("NomeFan"));
    EXPECT_EQ(lista.data(lista.index(0, 5)).toString(), QStringLiteral("Bela Vista"));
    EXPECT_EQ(lista.data(lista.index(0, 3)).toString(), QStringLiteral("11/12/2026"));
    EXPECT_EQ(lista.data(lista.index(0, 2)).toString(), QString()) << "no sender's number";
    EXPECT_EQ(lista.data(lista.index(0, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // An invalid value for the foreground role leaves the view to draw the row in its usual
    // colour.
    EXPECT_FALSE(lista.data(lista.index(1, 1), Qt::ForegroundRole).isValid());
}

// The lists of windows 007 and 042 show an order's pieces as the order shows them: 12.500,5 m
// of fabric and half a piece whole, not rounded to 12.501 and 1.
TEST(OrderList, QuantitiesShowTheirFractions)
{
    using C = ListaPedidos::Campo;
    // The columns are given to the constructor, so this list has just two and Qtd is at index 1.
    ListaPedidos lista({{C::PEDIDO, QStringLiteral("Pedido"), 80, Qt::AlignRight, {}, false},
                        {C::Qtd, QStringLiteral("Qtd"), 70, Qt::AlignRight, {}, false}});
    const int quantityColumn = 1;
    // The order numbers ascend, so row i of the sorted list is entry i of this array. The three
    // quantities cover a fraction with thousands, one below 1 and a whole number.
    const std::pair<int, double> orders[] = {{1234, 12500.5}, {1235, 0.5}, {1236, 12500}};
    for (const auto &[pedido, quantity] : orders) {
        PedidoListado r = row(pedido);
        r.Qtd = quantity;
        lista.acrescenta(r);
    }
    EXPECT_EQ(lista.data(lista.index(0, quantityColumn)).toString(), QStringLiteral("12.500,5"));
    EXPECT_EQ(lista.data(lista.index(1, quantityColumn)).toString(), QStringLiteral("0,5"));
    // Decimals appear only when there are some: 12500 gets its thousands point but no ",0".
    EXPECT_EQ(lista.data(lista.index(2, quantityColumn)).toString(), QStringLiteral("12.500"));
}

} // namespace repquib
