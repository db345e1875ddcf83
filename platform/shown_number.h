#pragma once

#include <QString>

namespace repquib {

// Numbers as the screens show them and the printouts print them, by one rounding rule:
// to the decimals shown, halves away from zero, once the binary noise of a stored
// four-decimal amount is taken off. So 628,425 shows and prints 628,43.
double roundShown(double value, int decimals);

// The value so rounded, in the Brazilian form: "," before the decimals and, when
// grouped, "." between thousands ("1.234,50").
QString shownNumber(double value, int decimals, bool grouped = true);

// A quantity as the screens show it and the printouts print it: whole pieces without
// decimals, a fraction with the decimals it has, up to the four it is kept with
// ("12.500,5", "0,125").
QString shownQuantity(double value);

// A stock balance as the windows show it: grouped, with two decimals and the third and fourth
// it is kept with when it has them ("1.234,50", "12,125").
QString shownStockBalance(double value);

} // namespace repquib
