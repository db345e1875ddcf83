#include "finance/day_groups.h"

#include "orders/money_text.h"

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
    if (written == 0 || count <= 0)
        return values;
    const double cents = roundCents(total);
    const double each = roundCents(cents / count);
    double given = 0;
    for (std::size_t k = 0; k + 1 < written; ++k) {
        values.push_back(each);
        given = roundCents(given + each);
    }
    values.push_back(roundCents(cents - given));
    return values;
}

bool isCashCondition(const QString &condition)
{
    return condition == QLatin1String("0") || condition == QLatin1String("A VISTA");
}

} // namespace repquib
