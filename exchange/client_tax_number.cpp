/*
 * Tells whether a received tax number can identify a client, and cuts trailing blanks for
 * comparisons.
 */
#include "exchange/client_tax_number.h"

#include "registrations/tax_ids.h"

namespace repquib {

bool taxNumberNamesOneClient(const QString &taxNumber)
{
    if (taxNumber.startsWith(QStringLiteral("  ")))
        return false;
    if (!ValidaCpf(taxNumber) && !ValidaCnpj(taxNumber))
        return false;
    for (const QChar c : taxNumber) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    }
    return false;
}

QString withoutTrailingBlanks(const QString &text)
{
    // Leading blanks stay; a text of blanks alone gives an empty one.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace repquib
