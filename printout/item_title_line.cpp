#include "printout/item_title_line.h"

#include "data/dmtab.h"
#include "platform/report/report.h"
#include "printout/fill_rules.h"
#include "printout/fill_values.h"
#include "printout/printout_policy.h"

#include <exception>

namespace repquib {

QString itemTitleLineWithoutItem()
{
    return QStringLiteral("      Código         Descrição                       Unid.  Qtd. Vl.Bruto  Des."
                          "   Desc.Mult.       Val.Liq.   Ipi   St.    Vl.Total");
}

QString itemTitleLineWithItem()
{
    return QStringLiteral("It.  ") + itemTitleLineWithoutItem().mid(6);
}

void itemTitleLine(FillContext &c)
{
    try {
        report::ReportObject &item = requiredObject(c.report, QStringLiteral("Item"));
        report::ReportObject &caption = requiredObject(c.report, QStringLiteral("Cabecalho"));
        // The box keeps its size: the line wraps inside it and what does not fit is cut off,
        // as the captions after "It." stand in boxes of their own.
        caption.wordWrap = true;
        caption.cutOverflow = true;
        item.visible = false;
        caption.setText(itemTitleLineWithoutItem());
        if (textOf(c.dm.QRep.value(QStringLiteral("Item"))) == QLatin1String("S"))
            return;
        item.visible = true;
        caption.setText(itemTitleLineWithItem());
    } catch (const std::exception &) {
        // Without the manufacturer's choice the column stays as far as it got.
    }
}

void useItemTitleLine(PrintoutPolicy &policy)
{
    const QString step = QStringLiteral("itemTitleLine");
    policy.withStep(step, itemTitleLine);
    for (const int layout : {4, 5})
        policy.replaceStep(layout, QStringLiteral("itemNumberColumn"), step);
}

} // namespace repquib
