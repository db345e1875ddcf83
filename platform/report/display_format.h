#pragma once

#include <QString>
#include <QVariant>

namespace repquib::report {

// A number mask: "#" an optional digit, "0" a required digit, "," thousands grouping,
// "." the decimal point. Printed with Brazilian separators ("." groups, "," decimals):
// "#,###,##0.00" prints 1234.5 as "1.234,50"; "####" prints 0 as nothing.
QString formatNumber(double value, const QString &mask);

// The number as that mask prints it: rounded to the mask's decimals; as it is without a mask.
double printedNumber(double value, const QString &mask);

// A field value as a report prints it: with the mask when it is a number and a mask
// is given; otherwise numbers with a decimal comma, dates as dd/MM/yyyy, null as nothing.
QString displayText(const QVariant &value, const QString &mask = QString());

// The value as a number, when it is one (numeric text included).
bool numberOf(const QVariant &value, double *out);

} // namespace repquib::report
