#include "finance/day_groups.h"

#include "orders/money_text.h"

#include <algorithm>
#include <cmath>

namespace repquib {

namespace {

bool closesGroup(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char(' ') || c == QLatin1Char('D') || c == QLatin1Char('d');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int countGroups(const QString &condition)
{
    int count = 0;
    bool open = false;
    for (const QChar c : condition) {
        if (isAsciiDigit(c))
            open = true;
        else if (closesGroup(c) && open) {
            ++count;
            open = false;
        }
    }
    return open ? count + 1 : count;
}

} // namespace

DayGroups readDayGroups(const QString &condition)
{
    DayGroups groups;
    groups.count = countGroups(condition);
    QString group;
    int offset = 0;
    const auto close = [&] {
        ++offset;
        bool whole = !group.isEmpty();
        for (const QChar c : group)
            whole = whole && isAsciiDigit(c);
        bool ok = false;
        const int days = whole ? group.toInt(&ok) : 0;
        if (whole && ok)
            groups.instalments.push_back({offset, days});
        group.clear();
    };
    for (qsizetype i = 0; i < condition.size(); ++i) {
        const QChar c = condition.at(i);
        const bool last = i == condition.size() - 1;
        if (closesGroup(c)) {
            close();
            continue;
        }
        group += c;
        if (last)
            close();
    }
    return groups;
}

std::vector<double> instalmentValues(double total, int count, std::size_t written)
{
    std::vector<double> values;
    const qint64 cents = std::llround(roundCents(total) * 100.0);
    if (written == 0 || count <= 0 || cents <= 0)
        return values;
    // No instalment under a cent: with fewer cents than instalments, one cent each.
    const qint64 n = std::min<qint64>(static_cast<qint64>(written), cents);
    // The cents over the count, halves to the even cent.
    qint64 each = cents / count;
    const qint64 rest = 2 * (cents % count);
    if (rest > count || (rest == count && each % 2 != 0))
        ++each;
    if (each > 0 && (n - 1) * each < cents) {
        for (qint64 k = 0; k + 1 < n; ++k)
            values.push_back(static_cast<double>(each) / 100.0);
        values.push_back(static_cast<double>(cents - (n - 1) * each) / 100.0);
        return values;
    }
    // The share over the count is under a cent, or would leave the last nothing: the cents
    // spread over the instalments written as evenly as they go, the odd ones on the first.
    for (qint64 k = 0; k < n; ++k)
        values.push_back(static_cast<double>(cents / n + (k < cents % n ? 1 : 0)) / 100.0);
    return values;
}

bool isCashCondition(const QString &condition)
{
    return condition == QLatin1String("0") || condition == QLatin1String("A VISTA");
}

} // namespace repquib
