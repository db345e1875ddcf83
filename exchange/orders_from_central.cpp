/*
 * Finds the orders of this computer that an update from the central office would delete or
 * replace, and words the questions put to the user about them. Orders not yet sent are listed by
 * unsentLocalOrders; ordersKeptByUser turns such a list and the user's answers into the set to
 * keep, while the general update asks one question for the whole list. Orders sent but absent from
 * the central database are found by sentOrdersNotHeldBy. Apart from these, holdsCentralOrder tells
 * whether a local order already matches one from the central office. The code here only reads the
 * databases and leaves acting on the answers to the caller.
 */
#include "exchange/orders_from_central.h"

#include "data/schema.h"
#include "data/statement.h"
#include "exchange/client_tax_number.h"
#include "exchange/received_order_figures.h"
#include "orders/central_order_mark.h"
#include "platform/shown_number.h"

#include <QDate>
#include <QStringList>

#include <cmath>

namespace repquib {

QList<int> unsentLocalOrders(FbConnection &main)
{
    // The coalesce calls make a null count as 0. Without the one on BORDERO, an order with a null
    // there would drop out of the list, since null <> 2 is not true in SQL.
    Statement unsent(main, QStringLiteral("select PEDIDO from CAPPED where coalesce(PEDIDOVENDEDOR, 0) = 0 "
                                          "and coalesce(BORDERO, 0) <> 2 and ")
                               + notFromCentralCondition() + QStringLiteral(" order by PEDIDO"));
    unsent.exec();
    QList<int> orders;
    while (unsent.next())
        orders << unsent.value(0).toInt();
    return orders;
}

QString numberList(const QList<int> &numbers)
{
    // Keeps the question readable when there are many orders: 32 numbers give the first thirty and
    // then " ... e mais 2".
    constexpr qsizetype kShown = 30;
    QStringList shown;
    for (qsizetype i = 0; i < numbers.size() && i < kShown; ++i)
        shown << QString::number(numbers[i]);
    QString text = shown.join(QStringLiteral(", "));
    if (numbers.size() > kShown)
        text += QStringLiteral(" ... e mais %1").arg(numbers.size() - kShown);
    return text;
}

QString unsentOrdersQuestion(const QList<int> &orders)
{
    // The closing words promise what ordersKeptByUser does with a no: a single order is kept at
    // once, several are asked about one by one. The two have to change together.
    return QStringLiteral("HÁ %1 PEDIDO(S) DESTE COMPUTADOR AINDA NÃO ENVIADO(S) PARA A CENTRAL QUE A ATUALIZAÇÃO "
                          "EXCLUIRIA OU SUBSTITUIRIA: %2\n")
        .arg(orders.size())
        .arg(numberList(orders))
        + (orders.size() == 1 ? QStringLiteral("DESEJA EXCLUÍ-LO? RESPONDENDO NÃO, ELE É MANTIDO.")
                              : QStringLiteral("DESEJA EXCLUIR TODOS? RESPONDENDO NÃO, CADA PEDIDO É PERGUNTADO A SEGUIR."));
}

QString unsentOrderQuestion(FbConnection &main, int pedido)
{
    // The left join still finds an order whose client has no row in CLIENTE; the text then shows
    // the client's code without a name. If the order itself is not found, only its number is
    // shown.
    Statement order(main, QStringLiteral("select o.DATAPEDIDO, o.CODIGOCLIENTE, c.NOME from CAPPED o "
                                         "left join CLIENTE c on c.CODIGO = o.CODIGOCLIENTE where o.PEDIDO = ?"));
    order.exec({pedido});
    QString described = QStringLiteral("PEDIDO %1").arg(pedido);
    if (order.next()) {
        described += QStringLiteral(" DE %1 - CLIENTE %2")
                         .arg(order.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                         .arg(order.value(1).toInt());
        if (const QString name = order.value(2).toString().trimmed(); !name.isEmpty())
            described += QLatin1Char(' ') + name;
    }
    return described + QStringLiteral(", AINDA NÃO ENVIADO PARA A CENTRAL: A ATUALIZAÇÃO O EXCLUIRIA OU SUBSTITUIRIA.\n"
                                      "DESEJA EXCLUÍ-LO? RESPONDENDO NÃO, ELE É MANTIDO.");
}

QSet<int> ordersKeptByUser(FbConnection &main, const QList<int> &orders,
                           const std::function<bool(const QString &question)> &ask)
{
    // An empty ask counts as a no to every question, so without a user to answer every order is
    // kept.
    const auto yes = [&ask](const QString &question) { return ask && ask(question); };
    // An empty set means nothing is to be kept: either there were no orders or the user agreed to
    // lose them all.
    if (orders.isEmpty() || yes(unsentOrdersQuestion(orders)))
        return {};
    // The no to the joint question already settles a single order, so it is not asked about twice.
    if (orders.size() == 1)
        return {orders.front()};
    QSet<int> kept;
    for (int pedido : orders) {
        // For orders 5, 8 and 9, a yes for 8 alone returns 5 and 9.
        if (!yes(unsentOrderQuestion(main, pedido)))
            kept.insert(pedido);
    }
    return kept;
}

namespace {

// Each order on a line of its own, by its number, client and value (the first thirty).
QString generalUpdateOrderLines(FbConnection &main, const QList<int> &orders)
{
    constexpr qsizetype kShown = 30;
    // One statement serves every line; only the order number bound to it changes.
    Statement order(main, QStringLiteral("select o.CODIGOCLIENTE, c.NOME, o.VALORPEDIDO from CAPPED o "
                                         "left join CLIENTE c on c.CODIGO = o.CODIGOCLIENTE where o.PEDIDO = ?"));
    QStringList lines;
    for (qsizetype i = 0; i < orders.size() && i < kShown; ++i) {
        order.exec({orders[i]});
        QString line = QStringLiteral("PEDIDO %1").arg(orders[i]);
        if (order.next()) {
            line += QStringLiteral(" - CLIENTE %1").arg(order.value(0).toInt());
            if (const QString name = order.value(1).toString().trimmed(); !name.isEmpty())
                line += QLatin1Char(' ') + name;
            line += QStringLiteral(" - R$ ") + shownNumber(order.value(2).toDouble(), 2);
        }
        // Ends this order's result before the next pass runs the same statement again.
        order.close();
        lines << line;
    }
    if (orders.size() > kShown)
        lines << QStringLiteral("... e mais %1").arg(orders.size() - kShown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString generalUpdateUnsentQuestion(FbConnection &main, const QList<int> &orders)
{
    // The count covers all the orders, even when the lines below stop at thirty. The lines are
    // appended after arg has run, so a "%1" inside a client's name is left as it is.
    return QStringLiteral("ESTE COMPUTADOR TEM %1 PEDIDO(S) AINDA NÃO ENVIADO(S) PARA A CENTRAL, QUE A ATUALIZAÇÃO GERAL "
                          "APAGA:\n")
               .arg(orders.size())
        + generalUpdateOrderLines(main, orders)
        + QStringLiteral("\nDESEJA ATUALIZAR MESMO ASSIM? RESPONDENDO NÃO, NADA É ALTERADO.");
}

QList<int> sentOrdersNotHeldBy(FbConnection &main, FbConnection &central)
{
    // Takes the orders with BORDERO 2, the value unsentLocalOrders leaves out, so no order is in
    // both lists. Those with a row in PEDCENLOC are passed over.
    Statement sent(main, QStringLiteral("select PEDIDO, coalesce(CODIGOVENDEDOR, 0) from CAPPED where "
                                        "coalesce(PEDIDOVENDEDOR, 0) = 0 and coalesce(BORDERO, 0) = 2 and ")
                             + notFromCentralCondition()
                             + QStringLiteral(" and not exists (select 1 from PEDCENLOC l where l.PEDIDO = CAPPED.PEDIDO) "
                                              "order by PEDIDO"));
    // The central office's row is sought by the local number in PEDIDOVENDEDOR together with the
    // seller's code. Local order 120 of seller 7 is not taken as held because of a 120 from seller
    // 8.
    Statement copy(central, QStringLiteral("select first 1 1 from CAPPED where PEDIDOVENDEDOR = ? and "
                                           "coalesce(CODIGOVENDEDOR, 0) = ?"));
    sent.exec();
    QList<int> missing;
    while (sent.next()) {
        const int pedido = sent.value(0).toInt();
        // The select yields the constant 1 for a row found, so a null here can only mean that
        // there is none.
        if (copy.scalar({pedido, sent.value(1).toInt()}).isNull())
            missing << pedido;
    }
    return missing;
}

QString generalUpdateSentQuestion(FbConnection &main, const QList<int> &orders)
{
    return QStringLiteral("ESTE COMPUTADOR TEM %1 PEDIDO(S) ENVIADO(S) PARA A CENTRAL QUE A CENTRAL AINDA NÃO RECEBEU, QUE A "
                          "ATUALIZAÇÃO GERAL APAGA:\n")
               .arg(orders.size())
        + generalUpdateOrderLines(main, orders)
        + QStringLiteral("\nDESEJA ATUALIZAR MESMO ASSIM? RESPONDENDO NÃO, NADA É ALTERADO.");
}

QString generalUpdateAwaitsSentMessage()
{
    // Says that the data is unchanged, so it fits only where the update stopped before altering
    // anything. The advice is to wait, whereas generalUpdateDeclinedMessage tells the user to send
    // the orders first.
    return QStringLiteral("A ATUALIZAÇÃO GERAL NÃO FOI FEITA - OS DADOS CONTINUAM COMO ESTAVAM. ATUALIZE DE NOVO DEPOIS QUE "
                          "A CENTRAL RECEBER OS PEDIDOS ENVIADOS.");
}

QString generalUpdateDeclinedMessage()
{
    return QStringLiteral("A ATUALIZAÇÃO GERAL NÃO FOI FEITA - OS DADOS CONTINUAM COMO ESTAVAM. ENVIE OS PEDIDOS PARA A "
                          "CENTRAL E ATUALIZE DE NOVO.");
}

namespace {

// A value as comparable text: numbers to four decimals, dates by day, texts as the engine
// compares them (trailing blanks aside), blobs as their text; a null apart from every value but
// an empty text, which a store may keep as null.
QString comparableValue(const QVariant &value)
{
    // Stands for null and for empty text. A null number therefore differs from zero, which becomes
    // "0.0000".
    const QString none = QStringLiteral("\x01");
    if (value.isNull())
        return none;
    QString text;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    // Integers and floating values share one form, so 5 and 5.0 are equal whichever type each side
    // delivers; 12.34567 becomes "12.3457".
    case QMetaType::Float: return QString::number(std::round(value.toDouble() * 1e4) / 1e4, 'f', 4);
    case QMetaType::QDate:
    case QMetaType::QDateTime: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QByteArray: text = withoutTrailingBlanks(QString::fromUtf8(value.toByteArray())); break;
    default: text = withoutTrailingBlanks(value.toString()); break;
    }
    return text.isEmpty() ? none : text;
}

// The rows of one table of the central office's order as texts of the columns they carry,
// and the local order's rows on the same columns, each list sorted.
bool sameRows(FbConnection &main, const QString &table, int pedido, const std::vector<QVariantMap> &central)
{
    Statement local(main, QStringLiteral("select * from %1 where PEDIDO = ?").arg(table)); // a table of ours
    local.exec({pedido});
    std::vector<QVariantMap> held;
    const TableDef &def = schemaTable(table);
    while (local.next()) {
        QVariantMap row;
        // Values are read by position, so the schema's columns must stand in the order in which
        // "select *" returns them.
        for (std::size_t i = 0; i < def.columns.size(); ++i)
            row.insert(def.columns[i].name.toUpper(), local.value(static_cast<int>(i)));
        held.push_back(std::move(row));
    }
    if (held.size() != central.size())
        return false;
    // Collects the columns with a value in at least one central row. A column that is null in all
    // of them is not compared, whatever the local rows hold there.
    QStringList carried;
    for (const QVariantMap &row : central) {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (!it.value().isNull() && !carried.contains(it.key().toUpper()))
                carried << it.key().toUpper();
        }
    }
    carried.removeAll(QStringLiteral("PEDIDO"));
    // The figures this computer worked out by its switches are left aside: what was typed makes them.
    for (const QString &figure : receivedFigureColumns(table))
        carried.removeAll(figure);
    carried.sort();
    // Central keys may come in any case and are raised to capitals first; the local rows were
    // stored that way above.
    const auto texts = [&carried](const std::vector<QVariantMap> &rows, bool upperKeys) {
        QStringList out;
        for (const QVariantMap &row : rows) {
            QVariantMap byUpper;
            if (upperKeys) {
                for (auto it = row.cbegin(); it != row.cend(); ++it)
                    byUpper.insert(it.key().toUpper(), it.value());
            }
            const QVariantMap &values = upperKeys ? byUpper : row;
            QStringList line;
            for (const QString &column : carried)
                line << comparableValue(values.value(column));
            // The separator keeps neighbouring values apart: "1" and "23" do not read the same as
            // "12" and "3".
            out << line.join(QLatin1Char('\x02'));
        }
        // Sorting makes the order of the rows irrelevant, while repeated rows still count: A, A, B
        // differs from A, B, B.
        out.sort();
        return out;
    };
    return texts(held, false) == texts(central, true);
}

} // namespace

// Of the header only the client is compared; the items and both kinds of discount must match row
// for row. Two empty lists count as equal.
bool holdsCentralOrder(FbConnection &main, int pedido, const CentralOrderRows &central)
{
    QVariant client;
    for (auto it = central.header.cbegin(); it != central.header.cend(); ++it) {
        if (it.key().compare(QLatin1String("CODIGOCLIENTE"), Qt::CaseInsensitive) == 0)
            client = it.value();
    }
    const QVariant localClient =
        Statement(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?")).scalar({pedido});
    // A local order that does not exist also gives a null client here, so the answer is no before
    // any rows are read.
    if (localClient.isNull() || client.isNull() || localClient.toInt() != client.toInt())
        return false;
    return sameRows(main, QStringLiteral("IMPPED"), pedido, central.items)
        && sameRows(main, QStringLiteral("PERMUL"), pedido, central.itemDiscounts)
        && sameRows(main, QStringLiteral("PERMULFIN"), pedido, central.orderDiscounts);
}

} // namespace repquib
