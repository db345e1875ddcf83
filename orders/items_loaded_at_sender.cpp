#include "orders/items_loaded_at_sender.h"

#include "data/statement.h"

#include <QSet>

#include <cmath>
#include <utility>
#include <vector>

namespace repquib {

namespace {

constexpr int kSizes = 15;
constexpr double kNone = 0.00005; // what is left of 0 once a number has travelled

// Two counts that may have travelled as single-precision numbers are the same.
bool sameCount(double a, double b)
{
    return std::fabs(a - b) <= kNone + std::fabs(b) * 2.5e-7;
}

QString itemSelect()
{
    QString sizes;
    for (int size = 1; size <= kSizes; ++size)
        sizes += QStringLiteral(", T%1").arg(size);
    return QStringLiteral("select ITEM, QTDTOTAL, PRECOTOTAL%1 from IMPPED where PEDIDO = ? and ITEM is not null").arg(sizes);
}

} // namespace

bool loadedAtSender(const ReceivedItemCount &item, bool orderCountsItsPieces)
{
    // A size of 0, or sizes that came as the noise of one, is no size.
    if (std::fabs(item.sizesSum) < kNone)
        return false;
    if (std::fabs(item.pieces) < kNone)
        return orderCountsItsPieces && std::fabs(item.lineTotal) < kNone;
    return !sameCount(item.pieces, item.sizesSum);
}

bool countsItsItemsPieces(double orderPieces, double itemsPieces)
{
    return std::fabs(orderPieces) >= kNone && sameCount(orderPieces, itemsPieces);
}

void recordItemsLoadedAtSender(FbConnection &main, int pedido)
{
    std::vector<std::pair<int, ReceivedItemCount>> items;
    double itemsPieces = 0;
    {
        Statement rows(main, itemSelect());
        rows.exec({pedido});
        while (rows.next()) {
            ReceivedItemCount count{rows.number(1), 0, rows.number(2)};
            for (int size = 0; size < kSizes; ++size)
                count.sizesSum += rows.number(3 + size);
            itemsPieces += count.pieces;
            items.emplace_back(rows.value(0).toInt(), count);
        }
    }
    const double orderPieces =
        Statement(main, QStringLiteral("select QTDTOTAL from CAPPED where PEDIDO = ?")).scalar({pedido}).toDouble();
    const bool orderCountsItsPieces = countsItsItemsPieces(orderPieces, itemsPieces);
    QSet<int> loaded;
    for (const auto &[item, count] : items) {
        if (loadedAtSender(count, orderCountsItsPieces))
            loaded.insert(item);
    }
    QSet<int> recorded;
    {
        Statement rows(main, QStringLiteral("select ITEM from IMPCARREM where PEDIDO = ?"));
        rows.exec({pedido});
        while (rows.next())
            recorded.insert(rows.value(0).toInt());
    }
    if (loaded == recorded)
        return;
    Statement forget(main, QStringLiteral("delete from IMPCARREM where PEDIDO = ? and ITEM = ?"));
    for (const int item : recorded - loaded)
        forget.exec({pedido, item});
    Statement record(main, QStringLiteral("insert into IMPCARREM (PEDIDO, ITEM) values (?, ?)"));
    for (const int item : loaded - recorded)
        record.exec({pedido, item});
}

} // namespace repquib
