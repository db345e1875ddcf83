// An order's remark is the text its user typed on every computer, with the line ends a file may
// give it; a "?" for a character a Windows-1252 file cannot carry stands only where the computer
// never held the remark whole.
#include "tests/walk/invariants/invariants.h"

namespace repquib::testing::walk {

namespace {

QString withoutLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

void checkOrderRemarksKept(InvariantContext &context)
{
    for (const Site site : kSites) {
        for (const StoredOrder &order : context.stored(site).orders()) {
            const ModelOrder *typed = context.model.orderTagged(order.tag);
            if (!typed)
                continue;
            const QString remark = withoutLineEnds(order.remark);
            if (remark == typed->remark)
                continue;
            if (!typed->heldTexts.count(site) && remark == carriedByWindows1252(typed->remark))
                continue;
            context.add("order remarks kept", site,
                        QStringLiteral("order %1 (%2): remark \"%3\" where \"%4\" was typed")
                            .arg(order.pedido)
                            .arg(order.tag, remark, typed->remark));
        }
    }
}

} // namespace repquib::testing::walk
