/*
 * Works out the loaded mark for the item row a query stands on, from its order and item numbers,
 * its total quantity and the sum of its size columns. The set of items a load changed is fetched
 * on an order's first row and reused for the rest.
 */
#include "printout/loaded_item_marks.h"

#include "data/shared_query.h"
#include "orders/loaded_items.h"
#include "platform/report/display_format.h"
#include "printout/fill_values.h"

namespace repquib {

namespace {

constexpr int kSizes = 15;

// Starts at 0 so that a size column without a number adds nothing to the sum.
double numberIn(const SharedQuery &items, const QString &field)
{
    double value = 0;
    report::numberOf(items.value(field), &value);
    return value;
}

} // namespace

QString LoadedItemMarks::of(const SharedQuery &items)
{
    if (!items.isActive() || !items.hasCurrentRow())
        return QString();
    const std::optional<int> pedido = wholeNumberOf(items.value(QStringLiteral("PEDIDO")));
    const std::optional<int> item = wholeNumberOf(items.value(QStringLiteral("ITEM")));
    if (!pedido || !item)
        return QString();
    // Entries live as long as this object, so loads saved meanwhile do not show; use a new object
    // per printout.
    auto loaded = m_loaded.find(*pedido);
    if (loaded == m_loaded.end())
        loaded = m_loaded.emplace(*pedido, loadedItems(m_main, *pedido)).first;
    double sizes = 0;
    for (int size = 1; size <= kSizes; ++size)
        sizes += numberIn(items, QStringLiteral("T%1").arg(size));
    return loadedShortMark(loaded->second.contains(*item), numberIn(items, QStringLiteral("QTDTOTAL")), sizes);
}

} // namespace repquib
