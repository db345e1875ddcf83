#pragma once

#include <QString>

#include <optional>

namespace repquib {

// Numbers as the order screens type and show them: decimal comma, money with
// four decimals.

// The text with its first "." removed, four times over (up to four thousands
// separators go).
QString withoutThousandsDots(QString text);

// A number as the order screens type and show it (Brazilian form): decimal comma,
// "." between groups of three digits ("1.500,00" and "1500,00" both read 1500).
// A "." anywhere else makes it unreadable ("1.5", "1,500.00").
std::optional<double> readTypedNumber(const QString &text);
// The same, 0 when unreadable.
double typedNumberOrZero(const QString &text);

// A percentage as the order screens take it (10 means 10 %): the Brazilian form
// without thousands separators ("2,5"). A "." makes it unreadable: "2.5" is no
// percentage, and "12.345" is not twelve thousand per cent.
std::optional<double> readTypedPercent(const QString &text);
// The same, 0 when empty or unreadable.
double typedPercentOrZero(const QString &text);

// What a percentage field takes: a discount 0 to 100, a tax rate 0 and up.
enum class PercentUse { Discount, TaxRate };

// The notice refusing what was typed in a percentage field, the field named by its
// label; empty when the text is taken (an empty field counts as 0).
QString percentRefusal(const QString &label, const QString &text, PercentUse use);

// Four decimals, halves to the even digit.
double roundMoney(double value);
// Two decimals, halves to the even digit.
double roundCents(double value);

// An amount of four decimals times a quantity of four decimals, worked out exactly and kept to
// four decimals, halves to the even digit: a line total, which a product of two doubles misjudges
// once it runs to hundreds of millions.
double moneyTimes(double amount, double quantity);

// A sum of amounts of up to eight decimals (a four-decimal price times a four-decimal
// quantity), kept exact and rounded once to four decimals, halves to the even digit.
class ExactSum {
public:
    void add(double value);
    double rounded() const;

private:
    qint64 m_units = 0; // hundred-millionths
};

// The plain form: decimal comma, no thousands separators, no trailing zeros
// ("10", "2,5", "12,3456").
QString plainNumberText(double value);

} // namespace repquib
