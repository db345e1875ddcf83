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

// The first `count` characters of `text` as digit values; none when the text
// is shorter or one of them is not a digit.
template<std::size_t count>
std::optional<std::array<int, count>> leadingDigits(const QString &text)
{
    if (text.size() < qsizetype(count))
        return std::nullopt;
    std::array<int, count> digits{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<int> value = digitValue(text.at(qsizetype(i)));
        if (!value)
            return std::nullopt;
        digits[i] = *value;
    }
    return digits;
}

void removeFirst(QString &text, QChar sign)
{
    const qsizetype at = text.indexOf(sign);
    if (at >= 0)
        text.remove(at, 1);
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
    QString bare = cpf;
    removeFirst(bare, QLatin1Char('.'));
    removeFirst(bare, QLatin1Char('.'));
    removeFirst(bare, QLatin1Char('-'));

    const auto digits = leadingDigits<11>(bare);
    if (!digits)
        return false;
    const std::span<const int> d(*digits);
    return cpfCheckDigit(d.first(9)) == d[9] && cpfCheckDigit(d.first(10)) == d[10];
}

bool ValidaCnpj(const QString &cnpj)
{
    QString bare;
    if (cnpj.size() == 18) {
        if (cnpj.at(2) != QLatin1Char('.') || cnpj.at(6) != QLatin1Char('.')
            || cnpj.at(10) != QLatin1Char('/') || cnpj.at(15) != QLatin1Char('-'))
            return false;
        bare = cnpj.mid(0, 2) + cnpj.mid(3, 3) + cnpj.mid(7, 3) + cnpj.mid(11, 4)
            + cnpj.mid(16, 2);
    } else if (cnpj.size() == 14) {
        bare = cnpj;
    } else {
        return false;
    }

    const auto digits = leadingDigits<14>(bare);
    if (!digits)
        return false;
    static constexpr std::array<int, 13> weights{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const std::span<const int> d(*digits);
    const std::span<const int> w(weights);
    return cnpjCheckDigit(weightedSum(d, w.last(12))) == d[12]
        && cnpjCheckDigit(weightedSum(d, w)) == d[13];
}

} // namespace repquib
