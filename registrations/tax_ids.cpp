#include "registrations/tax_ids.h"

#include <array>
#include <optional>
#include <span>

namespace repquib {

namespace {

std::optional<int> digitValue(QChar c)
{
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
    return c.unicode() - u'0';
}

// The digit values of the characters of `text` that `keep` lets through, the first `count` of
// them; none when fewer are let through or one of them is not a digit. Read in place: the
// numbers of a long list of clients are checked without a copy of each.
template<std::size_t count, typename Keep>
std::optional<std::array<int, count>> keptDigits(const QString &text, Keep keep)
{
    std::array<int, count> digits{};
    std::size_t taken = 0;
    for (qsizetype i = 0; i < text.size() && taken < count; ++i) {
        const QChar c = text.at(i);
        if (!keep(i, c))
            continue;
        const std::optional<int> value = digitValue(c);
        if (!value)
            return std::nullopt;
        digits[taken++] = *value;
    }
    if (taken < count)
        return std::nullopt;
    return digits;
}

// Sum of digits[i] * weights[i] over the weights given.
int weightedSum(std::span<const int> digits, std::span<const int> weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += digits[i] * weights[i];
    return sum;
}

int cpfCheckDigit(std::span<const int> digits)
{
    // Weights n+1 down to 2 over the n digits before the check digit.
    const int n = int(digits.size());
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += digits[std::size_t(i)] * (n + 1 - i);
    return ((11 - sum % 11) % 11) % 10;
}

int cnpjCheckDigit(int sum)
{
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

} // namespace

bool ValidaCpf(const QString &cpf)
{
    // The first ".", the next "." and the first "-" are left out.
    int dots = 0;
    bool dash = false;
    const auto digits = keptDigits<11>(cpf, [&dots, &dash](qsizetype, QChar c) {
        if (c == QLatin1Char('.') && dots < 2) {
            ++dots;
            return false;
        }
        if (c == QLatin1Char('-') && !dash) {
            dash = true;
            return false;
        }
        return true;
    });
    if (!digits)
        return false;
    const std::span<const int> d(*digits);
    return cpfCheckDigit(d.first(9)) == d[9] && cpfCheckDigit(d.first(10)) == d[10];
}

bool ValidaCnpj(const QString &cnpj)
{
    std::optional<std::array<int, 14>> digits;
    if (cnpj.size() == 18) {
        if (cnpj.at(2) != QLatin1Char('.') || cnpj.at(6) != QLatin1Char('.')
            || cnpj.at(10) != QLatin1Char('/') || cnpj.at(15) != QLatin1Char('-'))
            return false;
        digits = keptDigits<14>(cnpj, [](qsizetype at, QChar) { return at != 2 && at != 6 && at != 10 && at != 15; });
    } else if (cnpj.size() == 14) {
        digits = keptDigits<14>(cnpj, [](qsizetype, QChar) { return true; });
    } else {
        return false;
    }
    if (!digits)
        return false;
    static constexpr std::array<int, 13> weights{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const std::span<const int> d(*digits);
    const std::span<const int> w(weights);
    return cnpjCheckDigit(weightedSum(d, w.last(12))) == d[12]
        && cnpjCheckDigit(weightedSum(d, w)) == d[13];
}

} // namespace repquib
