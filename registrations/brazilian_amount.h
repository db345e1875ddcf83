#pragma once

#include <QString>

#include <optional>

namespace repquib {

// An amount typed in the Brazilian format: full stops between thousands, a comma
// before the decimals ("1.234,50" is 1234.5), whatever the computer's own number
// format. The full stops are removed before reading. Nothing when the text is empty
// or not a number.
std::optional<double> parseBrazilianAmount(const QString &text);
// The same for a money text that may start with the currency sign ("R$ 1.234,56").
std::optional<double> parseBrazilianMoney(const QString &text);

// An amount shown with two decimals and thousands grouped ("1.234,50"); text that is
// not an amount shows "0,00".
QString formatBrazilianAmount(double value);
QString reformatBrazilianAmount(const QString &text);

} // namespace repquib
