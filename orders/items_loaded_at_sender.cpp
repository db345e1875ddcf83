#include "orders/items_loaded_at_sender.h"

#include "data/statement.h"

#include <cmath>
#include <optional>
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

// Each item of the order as it came, with the order's pieces and whether the item is recorded:
// all in one read.
QString itemSelect()
{
    QString sizes;
    for (int size = 1; size <= kSizes; ++size)
        sizes += QStringLiteral(", i.T%1").arg(size);
    return QStringLiteral("select i.ITEM, i.QTDTOTAL, i.PRECOTOTAL%1, "
                          "(select c.QTDTOTAL from CAPPED c where c.PEDIDO = i.PEDIDO), "
                          "(select count(*) from IMPCARREM r where r.PEDIDO = i.PEDIDO and r.ITEM = i.ITEM) "
                          "from IMPPED i where i.PEDIDO = ? and i.ITEM is not null")
        .arg(sizes);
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
    struct Item {
        int item = 0;
        ReceivedItemCount count;
        bool recorded = false;
    };
    std::vector<Item> items;
    double itemsPieces = 0;
    double orderPieces = 0;
    {
        Statement rows(main, itemSelect());
        rows.exec({pedido});
        while (rows.next()) {
            Item item{rows.value(0).toInt(), {rows.number(1), 0, rows.number(2)}, rows.number(4 + kSizes) > 0};
            for (int size = 0; size < kSizes; ++size)
                item.count.sizesSum += rows.number(3 + size);
            itemsPieces += item.count.pieces;
            orderPieces = rows.number(3 + kSizes);
            items.push_back(item);
        }
    }
    const bool orderCountsItsPieces = countsItsItemsPieces(orderPieces, itemsPieces);
    std::optional<Statement> record;
    for (const Item &item : items) {
        if (item.recorded || !loadedAtSender(item.count, orderCountsItsPieces))
            continue;
        if (!record)
            record.emplace(main, QStringLiteral("insert into IMPCARREM (PEDIDO, ITEM) values (?, ?)"));
        record->exec({pedido, item.item});
    }
}

} // namespace repquib
