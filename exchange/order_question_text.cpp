/*
 * Words one order, with or without its number, for use inside a question.
 */
#include "exchange/order_question_text.h"

#include "platform/shown_number.h"

namespace repquib {

QString orderQuestionText(int pedido, const QString &client, double value)
{
    // The parentheses let the value follow both forms; without them it would be joined to the
    // second only.
    return (pedido != 0 ? QStringLiteral("PEDIDO %1, DO CLIENTE %2").arg(QString::number(pedido), client)
                        : QStringLiteral("DO CLIENTE %1").arg(client))
        + QStringLiteral(", DE %1").arg(shownNumber(value, 2));
}

} // namespace repquib
