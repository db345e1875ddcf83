#pragma once

#include <QString>

#include <optional>

namespace repquib {

// Numbers as the order screens type and show them: decimal comma, money with
// four decimals.

// The text with its first "." removed, four times over (up to four thousands
// separators go).
QString withoutThousandsDots(QString text);

// A typed number read with the decimal comma; a "." makes it unreadable.
std::optional<double> readTypedNumber(const QString &text);
// The same, 0 when unreadable.
double typedNumberOrZero(const QString &text);

// Four decimals, halves to the even digit.
double roundMoney(double value);
// Two decimals, halves to the even digit.
double roundCents(double value);

// The plain form: decimal comma, no thousands separators, no trailing zeros
// ("10", "2,5", "12,3456").
QString plainNumberText(double value);

} // namespace repquib
