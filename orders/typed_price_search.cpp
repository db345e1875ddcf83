#include "orders/typed_price_search.h"

#include "orders/money_text.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace repquib {

namespace {

// Alike to the bit: a search answers only for the very figures it was made with.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return sameBits(x, y); });
}

bool sameBits(const StoredItemValues &a, const StoredItemValues &b)
{
    if (!(sameBits(a.quantity, b.quantity) && sameBits(a.typedPrice, b.typedPrice)
          && sameBits(a.discountPercent, b.discountPercent) && sameBits(a.valueDiscountPerUnit, b.valueDiscountPerUnit)
          && sameBits(a.ipiRate, b.ipiRate) && sameBits(a.stRate, b.stRate) && a.quantityLoaded == b.quantityLoaded))
        return false;
    for (int size = 0; size < 15; ++size) {
        if (!sameBits(a.sizes[size], b.sizes[size]))
            return false;
    }
    return true;
}

// The search itself: the least typed price of four decimals that reaches the unit price, and what
// it passes it by, into `item`. False when none does.
bool searchTypedPrice(StoredItemValues &item, double unitPrice, const std::vector<double> &itemCascade,
                      const std::vector<double> &orderCascade, const OrderCalculationSwitches &setting)
{
    // Typed prices in ten-thousandths.
    const auto priceOf = [&](qint64 units) {
        return unitPriceOf(item, static_cast<double>(units) / 10000, itemCascade, orderCascade, setting);
    };
    const auto given = [&](double price) { return price >= unitPrice - 0.00005; };
    // The unit price of the least reaching price so far, so that it is not worked out again.
    double atHigh = 0;
    const auto reaches = [&](qint64 units) {
        const double price = priceOf(units);
        const bool reached = given(price);
        if (reached)
            atHigh = price;
        return reached;
    };
    // Each step of the calculation rounds to four decimals: a typed price twice the unit price
    // per share left of it is always enough, where any share is left.
    const double atNothing = priceOf(0);
    const double perUnit = priceOf(10000) - atNothing;
    qint64 high = perUnit > 0 ? std::llround(roundMoney(std::max(0.0, unitPrice) / perUnit * 2 + 1) * 10000) : 0;
    if (!reaches(high))
        return false;
    qint64 low = 0;
    if (given(atNothing)) {
        high = low;
        atHigh = atNothing;
    } else {
        // `low` never reaches, `high` always does. The price the item's rate gives lies within a few
        // ten-thousandths of the least that reaches it (each step of the calculation rounds): the
        // range closes around it by steps that double, then halves.
        const qint64 near = static_cast<qint64>(std::floor(unitPrice / perUnit * 10000));
        if (near > low && near < high) {
            const bool nearReaches = reaches(near);
            (nearReaches ? high : low) = near;
            for (qint64 step = 1;; step *= 2) {
                const qint64 next = nearReaches ? high - step : low + step;
                if (next <= low || next >= high)
                    break;
                const bool nextReaches = reaches(next);
                (nextReaches ? high : low) = next;
                if (nextReaches != nearReaches)
                    break;
            }
        }
        while (high - low > 1) {
            const qint64 middle = low + (high - low) / 2;
            (reaches(middle) ? high : low) = middle;
        }
    }
    item.typedPrice = static_cast<double>(high) / 10000;
    item.valueDiscountPerUnit = std::max(0.0, roundMoney(atHigh - unitPrice));
    return true;
}

} // namespace

double unitPriceOf(StoredItemValues item, double typedPrice, const std::vector<double> &itemCascade,
                   const std::vector<double> &orderCascade, const OrderCalculationSwitches &setting)
{
    item.typedPrice = typedPrice;
    item.valueDiscountPerUnit = 0;
    return recalculateItemFigures(item, itemCascade, orderCascade, setting).unitPrice;
}

const TypedPriceSearch::Search *TypedPriceSearch::made(const StoredItemValues &item, double unitPrice,
                                                       const std::vector<double> &itemCascade,
                                                       const std::vector<double> &orderCascade) const
{
    for (const Search &search : m_made) {
        if (sameBits(search.unitPrice, unitPrice) && sameBits(search.item, item)
            && sameBits(search.itemCascade, itemCascade) && sameBits(search.orderCascade, orderCascade))
            return &search;
    }
    return nullptr;
}

bool TypedPriceSearch::type(StoredItemValues &item, double unitPrice, const std::vector<double> &itemCascade,
                            const std::vector<double> &orderCascade)
{
    // The search sets the typed price and the discount in value itself: what the item held of
    // them weighs nothing.
    StoredItemValues searched = item;
    searched.typedPrice = 0;
    searched.valueDiscountPerUnit = 0;
    const Search *search = made(searched, unitPrice, itemCascade, orderCascade);
    if (!search) {
        Search made{searched, unitPrice, itemCascade, orderCascade};
        StoredItemValues typed = searched;
        made.reached = searchTypedPrice(typed, unitPrice, itemCascade, orderCascade, m_setting);
        made.typedPrice = typed.typedPrice;
        made.valueDiscountPerUnit = typed.valueDiscountPerUnit;
        m_made.push_back(std::move(made));
        search = &m_made.back();
    }
    if (!search->reached)
        return false;
    item.typedPrice = search->typedPrice;
    item.valueDiscountPerUnit = search->valueDiscountPerUnit;
    return true;
}

} // namespace repquib
