#include "tests/consistency/consistency_rules.h"

#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/posted_figures.h"
#include "orders/sender_figures.h"
#include "tests/figures/figures_by_hand.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <map>

namespace repquib::testing {

namespace {

// A stored amount, quantity or percentage in ten-thousandths.
qint64 tenThousandths(const Statement &row, int column)
{
    return std::llround(row.number(column) * 10000);
}

QString trimmedText(const QVariant &value)
{
    QString text = value.toString();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// What names an item's cascade among the order's: its product and colour, "*" for none.
QString cascadeOf(const QString &product, const QString &colour)
{
    return product + QChar(0) + colour;
}

QString itemCascadeOf(const QVariant &product, const QVariant &colour)
{
    const QString productText = trimmedText(product);
    const QString colourText = trimmedText(colour);
    return cascadeOf(productText.isEmpty() ? QStringLiteral("*") : productText,
                     colourText.isEmpty() || colourText == QLatin1String(".") ? QStringLiteral("*") : colourText);
}

// What an item holds of its line, in ten-thousandths.
struct StoredLine {
    int item = 0;
    qint64 quantity = 0;  // QTDTOTAL
    qint64 unitPrice = 0; // PRECOUNITARIO
    qint64 total = 0;     // PRECOTOTAL
};

struct StoredOrder {
    TypedOrder typed;
    std::vector<QString> itemCascades; // per item, what names its cascade
    std::vector<StoredLine> lines;     // per item
    QHash<QString, std::vector<qint64>> cascades;
    qint64 figures[5] = {}; // VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI, QTDTOTAL
    bool posted = false;    // it has a posting
};

const char *const kFigureColumns[5] = {"VALORPEDIDO", "TOTDES", "TOTIPI", "TOTSUBTRI", "QTDTOTAL"};

// A line's total is its pieces times its unit price kept to four places: either rounding of
// the half ten-thousandth is taken.
bool lineTotalHolds(const StoredLine &line)
{
    __extension__ typedef __int128 Wide;
    const Wide exact = static_cast<Wide>(line.quantity) * line.unitPrice;
    const Wide stored = static_cast<Wide>(line.total) * 10000;
    return (exact > stored ? exact - stored : stored - exact) <= 5000;
}

QString amount(qint64 tenThousandths)
{
    return QString::number(static_cast<double>(tenThousandths) / 10000, 'f', 4);
}

} // namespace

void checkOrderFigures(const CheckedDatabase &main, const CheckedDatabase &masterData, const DeclaredStates &declared,
                       ConsistencyFindings &findings)
{
    for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN"}) {
        if (!main.catalogue->table(QLatin1String(table)))
            return;
    }
    QHash<int, QString> switches;
    if (masterData.catalogue->table(QStringLiteral("PAREMP"))) {
        Statement rows(*masterData.connection, QStringLiteral("select CODIGO, PARAMETRO from PAREMP"));
        rows.exec();
        while (rows.next())
            switches.insert(rows.value(0).toInt(), rows.value(1).toString());
    }

    // An order with a posting keeps the figures it was posted with, and one received without what
    // was typed that no typed data gave back the figures its sender stated: they are not its lines'
    // arithmetic here, but it holds a value where it holds items, like any other.
    QString kept = hasPostingCondition(QStringLiteral("c"));
    if (main.catalogue->table(QStringLiteral("PEDVALREM")))
        kept = QStringLiteral("(%1 or %2)").arg(kept, keepsSenderFiguresCondition(QStringLiteral("c")));
    std::map<int, StoredOrder> orders;
    {
        Statement rows(*main.connection,
                       QStringLiteral("select c.PEDIDO, c.CODIGOFORNECEDOR, c.VALDESDIG, c.VALORPEDIDO, c.TOTDES, c.TOTIPI, "
                                      "c.TOTSUBTRI, c.QTDTOTAL, case when %1 then 1 else 0 end from CAPPED c")
                           .arg(kept));
        rows.exec();
        while (rows.next()) {
            StoredOrder &order = orders[rows.value(0).toInt()];
            order.posted = rows.value(8).toInt() == 1;
            // An order without a manufacturer, or whose manufacturer has no switches stored,
            // counts with every switch off.
            const ManufacturerFlags flags(rows.isNull(1) ? ManufacturerFlags::blank()
                                                         : switches.value(rows.value(1).toInt(), ManufacturerFlags::blank()));
            order.typed.fourDecimalLines = flags.fourDecimalValues();
            order.typed.position15 = flags.cascadeOnItems()        ? QLatin1Char('S')
                                     : flags.valuedAtTypedPrices() ? QLatin1Char('1')
                                                                   : QLatin1Char('0');
            order.typed.valueDiscount = tenThousandths(rows, 2);
            for (int at = 0; at < 5; ++at)
                order.figures[at] = tenThousandths(rows, 3 + at);
        }
    }
    if (orders.empty())
        return;
    // The items an effectuated load carried count the quantity loaded, whatever their sizes say:
    // here, or at the computer the order came from.
    QSet<std::pair<int, int>> loaded;
    const auto addLoaded = [&](const QString &sql) {
        Statement rows(*main.connection, sql);
        rows.exec();
        while (rows.next())
            loaded.insert({rows.value(0).toInt(), rows.value(1).toInt()});
    };
    if (main.catalogue->table(QStringLiteral("CARGA")) && main.catalogue->table(QStringLiteral("NOMECARGA")))
        addLoaded(QStringLiteral("select c.PEDIDO, c.ITEMPED from CARGA c join NOMECARGA n on "
                                 "n.DESCRICAONOMECARGA = c.DESCRICAONOMECARGA where n.EFETIVADO = 'S'"));
    if (main.catalogue->table(QStringLiteral("IMPCARREM")))
        addLoaded(QStringLiteral("select PEDIDO, ITEM from IMPCARREM"));
    {
        QStringList sizes;
        for (int size = 1; size <= 15; ++size)
            sizes << QStringLiteral("T%1").arg(size);
        Statement rows(*main.connection, QStringLiteral("select PEDIDO, PRODUTO, COR, QTDTOTAL, VALORDIGITADO, PERCDES, VALDES, "
                                                        "IPIPER, SUBTRI, ITEM, PRECOUNITARIO, PRECOTOTAL, %1 from IMPPED")
                                             .arg(sizes.join(QLatin1Char(','))));
        rows.exec();
        while (rows.next()) {
            const auto order = orders.find(rows.value(0).toInt());
            if (order == orders.end())
                continue;
            TypedItem item;
            // A line counts the sum of its sizes, or its total when it has none or a load set it.
            const bool loadedItem = loaded.contains({order->first, rows.value(9).toInt()});
            if (!loadedItem) {
                for (int size = 0; size < 15; ++size)
                    item.quantity += tenThousandths(rows, 12 + size);
            }
            if (item.quantity == 0)
                item.quantity = tenThousandths(rows, 3);
            item.price = tenThousandths(rows, 4);
            item.discount = tenThousandths(rows, 5);
            item.valueDiscount = tenThousandths(rows, 6);
            item.ipi = tenThousandths(rows, 7);
            item.st = tenThousandths(rows, 8);
            order->second.typed.items.push_back(item);
            order->second.itemCascades.push_back(itemCascadeOf(rows.value(1), rows.value(2)));
            order->second.lines.push_back({rows.value(9).toInt(), tenThousandths(rows, 3), tenThousandths(rows, 10),
                                           tenThousandths(rows, 11)});
        }
    }
    {
        Statement rows(*main.connection, QStringLiteral("select PEDIDO, PRODUTO, COR, PERCENTUAL from PERMUL order by PEDIDO, SEQ"));
        rows.exec();
        while (rows.next()) {
            const auto order = orders.find(rows.value(0).toInt());
            if (order != orders.end())
                order->second.cascades[cascadeOf(trimmedText(rows.value(1)), trimmedText(rows.value(2)))].push_back(
                    tenThousandths(rows, 3));
        }
    }
    {
        Statement rows(*main.connection, QStringLiteral("select PEDIDO, PERCENTUAL from PERMULFIN order by PEDIDO, SEQ"));
        rows.exec();
        while (rows.next()) {
            const auto order = orders.find(rows.value(0).toInt());
            if (order != orders.end())
                order->second.typed.orderCascade.push_back(tenThousandths(rows, 1));
        }
    }

    for (auto &[pedido, order] : orders) {
        const QString key = QStringLiteral("PEDIDO=%1").arg(pedido);
        if (order.typed.items.empty()) {
            // An order typed with its total only keeps the figures typed: there is nothing to
            // work them out from, and only a test that types one says so. Calculated without
            // items it carries its discount in value alone, below 0.
            if (order.figures[0] != 0 && order.figures[0] != -order.typed.valueDiscount
                && !declared.typedByTotal.count(pedido))
                findings.add(QStringLiteral("an order without items holds a value"), QStringLiteral("CAPPED"), key,
                             QStringLiteral("VALORPEDIDO = %1, without an item (IMPPED)").arg(amount(order.figures[0])));
            continue;
        }
        // Declared to wait for its calculation, it is so only while its header holds the save's
        // 0 and 0: once calculated, it holds what its items come to like any other.
        if (declared.awaitingCalculation.count(pedido) && order.figures[0] == 0 && order.figures[4] == 0)
            continue;
        for (std::size_t at = 0; at < order.typed.items.size(); ++at)
            order.typed.items[at].cascade = order.cascades.value(order.itemCascades[at]);
        const FiguresByHand byHand = figuresByHand(order.typed);
        // An item's save leaves the header at a value and pieces of 0 until the calculation: an
        // order so at a test's end was never calculated, and goes out at 0.
        if (order.figures[0] == 0 && order.figures[4] == 0 && (byHand.total != 0 || byHand.quantity != 0)) {
            findings.add(order.posted ? QStringLiteral("an order posted at 0 under its items")
                                      : QStringLiteral("an order left waiting for its calculation"),
                         QStringLiteral("CAPPED"), key,
                         QStringLiteral("VALORPEDIDO = 0 and QTDTOTAL = 0, its %1 items come to %2 in %3 pieces")
                             .arg(order.typed.items.size())
                             .arg(amount(byHand.total), amount(byHand.quantity)));
            continue;
        }
        if (order.posted)
            continue;
        const qint64 expected[5] = {byHand.total, byHand.discount, byHand.ipi, byHand.st, byHand.quantity};
        for (int at = 0; at < 5; ++at) {
            if (order.figures[at] == expected[at])
                continue;
            findings.add(QStringLiteral("an order's stored figures are not its items'"), QStringLiteral("CAPPED"), key,
                         QStringLiteral("%1 = %2, its %3 items come to %4 (position 15 \"%5\", lines of %6 decimals)")
                             .arg(QLatin1String(kFigureColumns[at]), amount(order.figures[at]))
                             .arg(order.typed.items.size())
                             .arg(amount(expected[at]), QString(order.typed.position15))
                             .arg(order.typed.fourDecimalLines ? 4 : 2));
        }
        for (std::size_t at = 0; at < order.lines.size(); ++at) {
            const StoredLine &stored = order.lines[at];
            const LineByHand &line = byHand.lines[at];
            QStringList off;
            if (stored.quantity != line.quantity)
                off << QStringLiteral("QTDTOTAL = %1, its sizes come to %2").arg(amount(stored.quantity), amount(line.quantity));
            if (stored.unitPrice != line.unitPrice)
                off << QStringLiteral("PRECOUNITARIO = %1, worked out %2").arg(amount(stored.unitPrice), amount(line.unitPrice));
            if (!lineTotalHolds({stored.item, line.quantity, line.unitPrice, stored.total}))
                off << QStringLiteral("PRECOTOTAL = %1, its pieces at its price come to %2")
                           .arg(amount(stored.total),
                                QString::number(static_cast<double>(line.quantity) * static_cast<double>(line.unitPrice) / 1e8, 'f', 4));
            if (!off.isEmpty())
                findings.add(QStringLiteral("an item's line is not its figures'"), QStringLiteral("IMPPED"),
                             QStringLiteral("PEDIDO=%1 ITEM=%2").arg(pedido).arg(stored.item), off.join(QStringLiteral("; ")));
        }
    }
}

} // namespace repquib::testing
