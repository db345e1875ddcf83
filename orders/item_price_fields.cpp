#include "orders/item_price_fields.h"

#include "orders/money_text.h"
#include "orders/order_loading.h"

#include <cmath>
#include <optional>

namespace repquib {

namespace {

// Money is worked in whole ten-thousandths, so no sum or difference drifts.
using Units = qint64;
constexpr Units kUnit = 10000;

Units toUnits(double value)
{
    return static_cast<Units>(std::llround(roundMoney(value) * kUnit));
}

double fromUnits(Units units)
{
    return static_cast<double>(units) / kUnit;
}

// numerator / denominator rounded to the nearest, halves to the even number.
Units divideHalfEven(Units numerator, Units denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Units quotient = numerator / denominator;
    Units remainder = numerator % denominator;
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    const Units twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

std::optional<Units> readUnits(const QString &text)
{
    const std::optional<double> value = readTypedNumber(withoutThousandsDots(text));
    if (!value)
        return std::nullopt;
    return toUnits(*value);
}

// The percentage of a discount d on the list price p: d rounded to whole cents,
// times 100, over p, kept to four decimals.
Units discountPercent(Units discount, Units listPrice)
{
    const Units cents = divideHalfEven(discount, kUnit / 100);
    // (cents / p) as a percentage, p in units: cents * kUnit * kUnit / p units.
    return divideHalfEven(cents * kUnit * kUnit, listPrice);
}

void emptyIsZero(QString &text)
{
    if (text.trimmed().isEmpty())
        text = QStringLiteral("0");
}

} // namespace

bool leaveUnitPrice(ItemPriceFields &fields, const ItemReferencePrices &prices, bool calDes, bool escape)
{
    emptyIsZero(fields.valDig);
    const std::optional<Units> typed = readUnits(fields.valDig);
    if (!typed)
        return false;
    const Units v = *typed;
    const Units preco = toUnits(prices.preco);
    const Units reference = toUnits(prices.precoProOri);

    if (calDes && !escape && v < preco && preco > 0) {
        fields.desconto = plainNumberText(fromUnits(discountPercent(preco - v, preco)));
        fields.valDig = formatAmount(fromUnits(preco));
        return true;
    }
    if (v < preco || v < reference)
        fields.valDes = QStringLiteral("0");
    if (!escape)
        fields.valDig = formatAmount(fromUnits(v));
    return true;
}

bool leaveValueDiscount(ItemPriceFields &fields, const ItemReferencePrices &prices, bool calDes, bool escape)
{
    emptyIsZero(fields.valDes);
    if (escape)
        return true;
    const std::optional<Units> typed = readUnits(fields.valDes);
    if (!typed)
        return false;
    Units v = *typed;
    const Units preco = toUnits(prices.preco);
    if (calDes && v > 0 && v < preco) {
        fields.desconto = plainNumberText(fromUnits(discountPercent(v, preco)));
        v = 0;
    }
    fields.valDes = formatAmount(fromUnits(v));
    return true;
}

double unitPriceCheck(const QString &valDig)
{
    return readTypedNumber(withoutThousandsDots(valDig)).value_or(0.0);
}

} // namespace repquib
