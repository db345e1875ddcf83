/*
 * Turns typed header texts into numbers: readInteger reports a failure, readAmount falls back to
 * 0.
 */
#include "orders/order_header_fields.h"

#include "orders/money_text.h"

namespace repquib {

bool readInteger(const QString &text, int &value)
{
    if (text.isEmpty())
        return false;
    // toInt alone would also take "-5" or " 5".
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    bool ok = false;
    const int read = text.toInt(&ok);
    // Digits too large for an int leave value untouched.
    if (ok)
        value = read;
    return ok;
}

double readAmount(const QString &text)
{
    return typedNumberOrZero(withoutThousandsDots(text));
}

} // namespace repquib
