#include "orders/exact_retyping.h"

#include "orders/money_text.h"
#include "orders/order_working_out.h"
#include "orders/typed_price_search.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>

namespace repquib {

namespace {

constexpr double kPriceUnits = 10000; // typed prices are sought in ten-thousandths
constexpr double kCent = 0.005;       // half a cent: what rounds to the same cent

double priceOf(qint64 units)
{
    return static_cast<double>(units) / kPriceUnits;
}

// The order as sought: its items' discounts and cascades as they came or dropped (an item's
// dropped where they would take any price whole), the order's cascade kept or not, and the least
// typed price of each item that reaches its unit price.
struct Basis {
    TypedOrder order;
    std::vector<qint64> least;
};

struct BasisChoice {
    bool keepOrderCascade = true;
    bool keepItemDiscounts = true;
};

std::optional<Basis> basisOf(const TypedOrder &received, const SentFigures &sent, const OrderCalculationSwitches &here,
                             BasisChoice choice)
{
    static const std::vector<double> none;
    Basis basis{received, {}};
    if (!choice.keepOrderCascade)
        basis.order.orderCascade.clear();
    if (!choice.keepItemDiscounts) {
        basis.order.itemCascades.clear();
        for (TypedItem &item : basis.order.items)
            item.typed.discountPercent = 0;
    }
    TypedPriceSearch search(here);
    for (std::size_t i = 0; i < basis.order.items.size(); ++i) {
        TypedItem &item = basis.order.items[i];
        const double unitPrice = std::max(0.0, roundMoney(sent.unitPrices[i]));
        item.typed.valueDiscountPerUnit = 0;
        if (!search.type(item.typed, unitPrice, basis.order.cascadeOf(item), basis.order.orderCascade)) {
            item.typed.discountPercent = 0;
            basis.order.itemCascades.remove(TypedOrder::cascadeKey(item.cascadeProduct, item.cascadeColour));
            if (!search.type(item.typed, unitPrice, none, basis.order.orderCascade))
                return std::nullopt;
        }
        basis.least.push_back(std::llround(item.typed.typedPrice * kPriceUnits));
    }
    return basis;
}

// Types each item at its price (ten-thousandths), its discount in value per unit being what that
// price gives above the unit price sent. False when a price gives less.
bool typeAt(TypedOrder &order, const std::vector<qint64> &prices, const SentFigures &sent,
            const OrderCalculationSwitches &here)
{
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        StoredItemValues &typed = order.items[i].typed;
        const double price = priceOf(prices[i]);
        const double given = unitPriceOf(typed, price, order.cascadeOf(order.items[i]), order.orderCascade, here);
        const double valueDiscount = roundMoney(given - std::max(0.0, roundMoney(sent.unitPrices[i])));
        if (valueDiscount < -0.00005)
            return false;
        typed.typedPrice = price;
        typed.valueDiscountPerUnit = std::max(0.0, valueDiscount);
    }
    return true;
}

// One figure the prices must give: its value among an order's totals, and the sender's.
struct Equation {
    std::function<double(const OrderTotals &)> value;
    double target = 0;
};

// The figures the prices must give. The order's discount in value takes from the total what it
// adds to the discount: their sum less the taxes is what the prices alone decide. Without the
// sender's discount the total itself is sought, the order's discount in value as it came.
std::vector<Equation> equationsOf(const TypedOrder &order, const SentFigures &sent, bool &valueDiscountFits)
{
    std::vector<Equation> equations;
    const bool taxedIpi = std::any_of(order.items.begin(), order.items.end(),
                                      [](const TypedItem &item) { return item.typed.ipiRate != 0.0; });
    const bool taxedSt = std::any_of(order.items.begin(), order.items.end(),
                                     [](const TypedItem &item) { return item.typed.stRate != 0.0; });
    valueDiscountFits = sent.discount.has_value();
    if (sent.discount) {
        equations.push_back({[](const OrderTotals &t) { return t.valorPedido + t.totDes; }, sent.total + *sent.discount});
    } else {
        equations.push_back({[](const OrderTotals &t) { return t.valorPedido; }, sent.total});
    }
    if (taxedIpi && sent.ipi)
        equations.push_back({[](const OrderTotals &t) { return t.totIpi; }, *sent.ipi});
    if (taxedSt && sent.st)
        equations.push_back({[](const OrderTotals &t) { return t.totSubTri; }, *sent.st});
    return equations;
}

OrderTotals totalsOf(const TypedOrder &order, const OrderCalculationSwitches &here)
{
    return workOutOrderFigures(order, here).totals;
}

bool equationsHold(const std::vector<Equation> &equations, const OrderTotals &totals)
{
    return std::all_of(equations.begin(), equations.end(),
                       [&](const Equation &e) { return std::fabs(e.value(totals) - e.target) < kCent; });
}

// A system of at most three figures (the total with the discount, IPI, ST) in as many unknowns.
struct System {
    std::size_t n = 0;
    double a[3][3] = {};
    double b[3] = {};
};

// Its solution; nothing when it is singular.
std::optional<std::vector<double>> solve(System s)
{
    const std::size_t n = s.n;
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row) {
            if (std::fabs(s.a[row][col]) > std::fabs(s.a[pivot][col]))
                pivot = row;
        }
        if (std::fabs(s.a[pivot][col]) < 1e-9)
            return std::nullopt;
        for (std::size_t k = 0; k < n; ++k)
            std::swap(s.a[pivot][k], s.a[col][k]);
        std::swap(s.b[pivot], s.b[col]);
        for (std::size_t row = 0; row < n; ++row) {
            if (row == col)
                continue;
            const double factor = s.a[row][col] / s.a[col][col];
            for (std::size_t k = col; k < n; ++k)
                s.a[row][k] -= factor * s.a[col][k];
            s.b[row] -= factor * s.b[col];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = s.b[i] / s.a[i][i];
    return x;
}

// The search under one basis.
class PriceSearch {
public:
    PriceSearch(Basis basis, const SentFigures &sent, const OrderCalculationSwitches &here)
        : m_basis(std::move(basis)), m_sent(sent), m_here(here)
    {
        m_equations = equationsOf(m_basis.order, sent, m_valueDiscountFits);
        measureCoefficients();
    }

    std::optional<TypedOrder> found(const std::vector<qint64> &asReceived)
    {
        // What came as typed first, where it reaches the unit prices; then the least prices.
        if (std::optional<TypedOrder> order = tried(asReceived))
            return order;
        if (std::optional<TypedOrder> order = tried(m_basis.least))
            return order;
        const std::size_t items = m_basis.least.size();
        // Every price raised alike (each item's discount in value in proportion to its price),
        // where one figure is sought.
        if (m_solved.size() == 1) {
            std::vector<double> direction(items);
            for (std::size_t i = 0; i < items; ++i)
                direction[i] = static_cast<double>(m_basis.least[i]);
            if (std::optional<TypedOrder> order = alongDirections({direction}))
                return order;
        }
        // Then the rise carried by as few items as there are figures to reach, in item order.
        std::vector<std::size_t> carriers(m_solved.size());
        int budget = 400;
        std::function<std::optional<TypedOrder>(std::size_t, std::size_t)> choose =
            [&](std::size_t depth, std::size_t from) -> std::optional<TypedOrder> {
            if (depth == carriers.size()) {
                if (--budget < 0)
                    return std::nullopt;
                std::vector<std::vector<double>> directions;
                for (const std::size_t carrier : carriers) {
                    std::vector<double> direction(items, 0.0);
                    direction[carrier] = kPriceUnits;
                    directions.push_back(std::move(direction));
                }
                return alongDirections(directions);
            }
            for (std::size_t i = from; i < items && budget >= 0; ++i) {
                carriers[depth] = i;
                if (std::optional<TypedOrder> order = choose(depth + 1, i + 1))
                    return order;
            }
            return std::nullopt;
        };
        if (!carriers.empty())
            return choose(0, 0);
        return std::nullopt;
    }

private:
    // How much each figure moves for each item's typed price raised by 1,00 (measured on a rise of
    // 100,00, where the cents' rounding weighs little), and which figures are to be solved for:
    // one that moves with another alike is met once that one is.
    void measureCoefficients()
    {
        const std::size_t items = m_basis.least.size();
        TypedOrder order = m_basis.order;
        if (!typeAt(order, m_basis.least, m_sent, m_here))
            return;
        const OrderTotals at = totalsOf(order, m_here);
        std::vector<std::vector<double>> coefficients(m_equations.size(), std::vector<double>(items, 0.0));
        for (std::size_t i = 0; i < items; ++i) {
            std::vector<qint64> raised = m_basis.least;
            raised[i] += 100 * static_cast<qint64>(kPriceUnits);
            TypedOrder bumped = m_basis.order;
            if (!typeAt(bumped, raised, m_sent, m_here))
                continue;
            const OrderTotals after = totalsOf(bumped, m_here);
            for (std::size_t e = 0; e < m_equations.size(); ++e)
                coefficients[e][i] = (m_equations[e].value(after) - m_equations[e].value(at)) / 100;
        }
        for (std::size_t e = 0; e < m_equations.size(); ++e) {
            bool alikeToSolved = false;
            for (const std::size_t s : m_solved)
                alikeToSolved = alikeToSolved || proportional(coefficients[e], coefficients[s]);
            const bool moves = std::any_of(coefficients[e].begin(), coefficients[e].end(),
                                           [](double c) { return std::fabs(c) > 1e-9; });
            if (!alikeToSolved && moves)
                m_solved.push_back(e);
        }
        m_coefficients = std::move(coefficients);
    }

    static bool proportional(const std::vector<double> &a, const std::vector<double> &b)
    {
        std::optional<double> ratio;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::fabs(b[i]) < 1e-9) {
                if (std::fabs(a[i]) > 1e-6)
                    return false;
                continue;
            }
            const double r = a[i] / b[i];
            if (!ratio)
                ratio = r;
            else if (std::fabs(r - *ratio) > 1e-3 * std::max(1.0, std::fabs(*ratio)))
                return false;
        }
        return true;
    }

    // The prices that raise the least ones along the directions (each in ten-thousandths per unit
    // of its step) so that the figures solved for come out, then moved a few ten-thousandths each
    // where the cents' rounding calls for it.
    std::optional<TypedOrder> alongDirections(const std::vector<std::vector<double>> &directions)
    {
        if (m_coefficients.empty() || directions.size() != m_solved.size())
            return std::nullopt;
        TypedOrder least = m_basis.order;
        if (!typeAt(least, m_basis.least, m_sent, m_here))
            return std::nullopt;
        const OrderTotals at = totalsOf(least, m_here);
        const std::size_t n = directions.size();
        System system;
        system.n = n;
        for (std::size_t r = 0; r < n; ++r) {
            const std::size_t e = m_solved[r];
            system.b[r] = m_equations[e].target - m_equations[e].value(at);
            for (std::size_t c = 0; c < n; ++c) {
                for (std::size_t i = 0; i < directions[c].size(); ++i)
                    system.a[r][c] += m_coefficients[e][i] * directions[c][i] / kPriceUnits;
            }
        }
        const std::optional<std::vector<double>> solved = solve(system);
        if (!solved)
            return std::nullopt;
        const std::vector<double> &steps = *solved;
        std::vector<qint64> prices = m_basis.least;
        std::vector<std::size_t> moved;
        for (std::size_t c = 0; c < n; ++c) {
            for (std::size_t i = 0; i < prices.size(); ++i) {
                if (directions[c][i] == 0.0)
                    continue;
                // A price below the least that reaches the unit price gives none; one a few
                // ten-thousandths below it is the rounding of a carrier that needs no rise.
                const qint64 rise = std::llround(steps[c] * directions[c][i]);
                if (rise < -100)
                    return std::nullopt;
                prices[i] += std::max<qint64>(0, rise);
                if (std::find(moved.begin(), moved.end(), i) == moved.end())
                    moved.push_back(i);
            }
        }
        // The last items moved take what the rounding of the others left.
        const std::size_t nudged = std::min<std::size_t>(moved.size(), std::max<std::size_t>(n, 1));
        std::vector<std::size_t> nudge(moved.end() - static_cast<std::ptrdiff_t>(nudged), moved.end());
        refine(prices, nudge);
        return nudgedNear(prices, nudge);
    }

    // Moves the prices of the items nudged by what the figures still lack, as the measured
    // coefficients tell, a few times over: each figure rounds to the cent, and an item of few pieces
    // moves it by less than a cent for each ten-thousandth of its price.
    void refine(std::vector<qint64> &prices, const std::vector<std::size_t> &nudge)
    {
        const std::size_t n = m_solved.size();
        if (nudge.size() != n)
            return;
        System system;
        system.n = n;
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < n; ++c)
                system.a[r][c] = m_coefficients[m_solved[r]][nudge[c]] / kPriceUnits;
        }
        for (int round = 0; round < 4; ++round) {
            TypedOrder order = m_basis.order;
            if (!typeAt(order, prices, m_sent, m_here))
                return;
            const OrderTotals totals = totalsOf(order, m_here);
            bool met = true;
            for (std::size_t r = 0; r < n; ++r) {
                system.b[r] = m_equations[m_solved[r]].target - m_equations[m_solved[r]].value(totals);
                met = met && std::fabs(system.b[r]) < kCent;
            }
            const std::optional<std::vector<double>> solved = met ? std::nullopt : solve(system);
            if (!solved)
                return;
            const std::vector<double> &steps = *solved;
            bool moved = false;
            for (std::size_t c = 0; c < n; ++c) {
                const qint64 step = std::llround(steps[c]);
                const qint64 price = std::max(m_basis.least[nudge[c]], prices[nudge[c]] + step);
                moved = moved || price != prices[nudge[c]];
                prices[nudge[c]] = price;
            }
            if (!moved)
                return;
        }
    }

    std::optional<TypedOrder> nudgedNear(const std::vector<qint64> &prices, const std::vector<std::size_t> &nudge)
    {
        constexpr int kReach = 3;
        // Each item nudged alone by what the first figure still lacks (where another item could
        // not fall below its least price to share it), then all of them together, a few
        // ten-thousandths each way.
        if (!m_solved.empty()) {
            TypedOrder order = m_basis.order;
            if (!typeAt(order, prices, m_sent, m_here))
                return std::nullopt;
            const Equation &first = m_equations[m_solved.front()];
            const double lacking = first.target - first.value(totalsOf(order, m_here));
            for (const std::size_t item : nudge) {
                const double perUnit = m_coefficients[m_solved.front()][item] / kPriceUnits;
                if (std::fabs(perUnit) < 1e-12 || std::fabs(lacking) < kCent)
                    continue;
                const qint64 centre = std::llround(lacking / perUnit);
                for (qint64 offset = centre - kReach; offset <= centre + kReach; ++offset) {
                    std::vector<qint64> tried = prices;
                    tried[item] += offset;
                    if (tried[item] < m_basis.least[item])
                        continue;
                    if (std::optional<TypedOrder> found = this->tried(tried))
                        return found;
                }
            }
        }
        std::vector<int> offsets(nudge.size(), -kReach);
        for (;;) {
            std::vector<qint64> tried = prices;
            bool reaches = true;
            for (std::size_t k = 0; k < nudge.size(); ++k) {
                tried[nudge[k]] += offsets[k];
                reaches = reaches && tried[nudge[k]] >= m_basis.least[nudge[k]];
            }
            if (reaches) {
                if (std::optional<TypedOrder> order = this->tried(tried))
                    return order;
            }
            std::size_t k = 0;
            while (k < offsets.size() && ++offsets[k] > kReach)
                offsets[k++] = -kReach;
            if (k == offsets.size())
                return std::nullopt;
        }
    }

    // The order at these prices, where it gives every figure the sender stated; each price moved to
    // the cent where that gives them too (prices are typed so, and several prices of a few
    // ten-thousandths apart may give the same cents).
    std::optional<TypedOrder> tried(const std::vector<qint64> &prices)
    {
        std::optional<TypedOrder> found = exactAt(prices);
        if (!found)
            return std::nullopt;
        std::vector<qint64> rounded = prices;
        for (std::size_t i = 0; i < rounded.size(); ++i) {
            const qint64 toCent = (rounded[i] + 50) / 100 * 100;
            if (toCent == rounded[i] || toCent < m_basis.least[i])
                continue;
            std::vector<qint64> moved = rounded;
            moved[i] = toCent;
            if (std::optional<TypedOrder> order = exactAt(moved)) {
                rounded = std::move(moved);
                found = std::move(order);
            }
        }
        return found;
    }

    // The order at these prices, its discount in value taking what the total leaves, where it gives
    // every figure the sender stated.
    std::optional<TypedOrder> exactAt(const std::vector<qint64> &prices)
    {
        TypedOrder order = m_basis.order;
        if (!typeAt(order, prices, m_sent, m_here))
            return std::nullopt;
        const OrderTotals totals = totalsOf(order, m_here);
        if (!equationsHold(m_equations, totals))
            return std::nullopt;
        if (m_valueDiscountFits) {
            const double valueDiscount = std::round((order.valueDiscount + totals.valorPedido - m_sent.total) * 100) / 100;
            if (valueDiscount < 0)
                return std::nullopt;
            order.valueDiscount = valueDiscount;
        }
        if (!givesSentFigures(order, m_sent, m_here))
            return std::nullopt;
        return order;
    }

    Basis m_basis;
    const SentFigures &m_sent;
    OrderCalculationSwitches m_here;
    std::vector<Equation> m_equations;
    bool m_valueDiscountFits = false;
    std::vector<std::vector<double>> m_coefficients; // by equation, by item
    std::vector<std::size_t> m_solved;               // the equations solved for
};

// The typed prices that came, where they reach the unit prices; the least that do elsewhere.
std::vector<qint64> asReceived(const TypedOrder &received, const Basis &basis)
{
    std::vector<qint64> prices = basis.least;
    for (std::size_t i = 0; i < prices.size(); ++i)
        prices[i] = std::max(prices[i], std::llround(received.items[i].typed.typedPrice * kPriceUnits));
    return prices;
}

} // namespace

bool sentAmountAgrees(double sent, double workedOut)
{
    return std::fabs(sent - workedOut) < 0.00005 + std::fabs(workedOut) * 2.5e-7;
}

bool sentTotalAgrees(double sent, double workedOut)
{
    return std::fabs(sent - workedOut) < 0.005 + std::fabs(sent) * 2.5e-7;
}

bool givesSentFigures(const TypedOrder &order, const SentFigures &sent, const OrderCalculationSwitches &here)
{
    const WorkedOutOrder worked = workOutOrderFigures(order, here);
    if (worked.lines.size() != sent.unitPrices.size())
        return false;
    for (std::size_t i = 0; i < worked.lines.size(); ++i) {
        if (!sentAmountAgrees(sent.unitPrices[i], worked.lines[i].unitPrice))
            return false;
    }
    const OrderTotals &totals = worked.totals;
    return sentTotalAgrees(sent.total, totals.valorPedido) && (!sent.discount || sentTotalAgrees(*sent.discount, totals.totDes))
        && (!sent.ipi || sentTotalAgrees(*sent.ipi, totals.totIpi)) && (!sent.st || sentTotalAgrees(*sent.st, totals.totSubTri));
}

std::optional<TypedOrder> exactRetyping(const TypedOrder &received, const SentFigures &sent,
                                        const OrderCalculationSwitches &here)
{
    if (received.items.size() != sent.unitPrices.size())
        return std::nullopt;
    // What came is dropped only where what is kept gives no answer: the order's cascade (which a
    // sender's position 15 may have put in the prices), then the items' own discounts (which an
    // order valued at its typed prices does not take off its value).
    const bool itemDiscounts = std::any_of(received.items.begin(), received.items.end(), [](const TypedItem &item) {
        return item.typed.discountPercent != 0.0;
    }) || !received.itemCascades.isEmpty();
    std::vector<BasisChoice> choices{{true, true}};
    if (!received.orderCascade.empty())
        choices.push_back({false, true});
    if (itemDiscounts) {
        choices.push_back({true, false});
        if (!received.orderCascade.empty())
            choices.push_back({false, false});
    }
    for (const BasisChoice &choice : choices) {
        std::optional<Basis> basis = basisOf(received, sent, here, choice);
        if (!basis)
            continue;
        const std::vector<qint64> came = asReceived(received, *basis);
        PriceSearch search(std::move(*basis), sent, here);
        if (std::optional<TypedOrder> order = search.found(came))
            return order;
    }
    return std::nullopt;
}

std::optional<TypedOrder> leastPriceTyping(const TypedOrder &received, const SentFigures &sent,
                                           const OrderCalculationSwitches &here)
{
    if (received.items.size() != sent.unitPrices.size())
        return std::nullopt;
    std::optional<Basis> basis = basisOf(received, sent, here, {true, true});
    if (!basis)
        basis = basisOf(received, sent, here, {false, true});
    if (!basis || !typeAt(basis->order, asReceived(received, *basis), sent, here))
        return std::nullopt;
    return std::move(basis->order);
}

} // namespace repquib
