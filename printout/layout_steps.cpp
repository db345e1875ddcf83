#include "printout/layout_steps.h"

#include "data/dmtab.h"
#include "platform/report/report.h"
#include "printout/fill_rules.h"
#include "printout/fill_values.h"

#include <QJsonObject>

#include <exception>

namespace repquib {

using report::ReportObject;

namespace {

void itemNumberColumn(FillContext &c)
{
    try {
        ReportObject &item = requiredObject(c.report, QStringLiteral("Item"));
        ReportObject &caption = requiredObject(c.report, QStringLiteral("Cabecalho"));
        const QJsonObject captions =
            c.report.definition().properties.value(QLatin1String("itemCaptions")).toObject();
        const bool captionLine = !captions.isEmpty();
        item.visible = false;
        if (captionLine)
            caption.setText(captions.value(QLatin1String("withoutItem")).toString());
        else
            caption.visible = false;
        if (textOf(c.dm.QRep.value(QStringLiteral("Item"))) == QLatin1String("S"))
            return;
        item.visible = true;
        if (captionLine)
            caption.setText(captions.value(QLatin1String("withItem")).toString());
        else
            caption.visible = true;
    } catch (const std::exception &) {
        // Without the manufacturer's choice the column stays as far as it got.
    }
}

// `Memo1` holds the manufacturer's order number, `Memo4` the own one. The order pad
// number `Memo27` at the right end of the `Memo4` row prints whichever of them shows.
void protocolBox(FillContext &c)
{
    ReportObject &manufacturers = requiredObject(c.report, QStringLiteral("Memo1"));
    ReportObject &own = requiredObject(c.report, QStringLiteral("Memo4"));
    manufacturers.visible = true;
    own.visible = true;
    const std::optional<int> pedRep = wholeNumberOf(c.dm.QRep.value(QStringLiteral("PedRep")));
    if (pedRep == 1)
        manufacturers.visible = false;
    else if (pedRep == 2)
        own.visible = false;
}

// The manufacturer's heading `NomRep` / `ImaRep`, chosen by its `Prioridade` as the own
// company's heading is: 0 its name, 1 its trade name, 2 its picture, else neither.
void manufacturerHeading(FillContext &c)
{
    int priority = 0;
    try {
        priority = wholeNumber(c.dm.QRep, QStringLiteral("Prioridade"));
    } catch (const std::exception &) {
        priority = 0;
    }
    QString name;
    if (priority == 0 || priority == 1) {
        try {
            name = printedTextOf(c.dm.QRep.value(priority == 0 ? QStringLiteral("Nome") : QStringLiteral("NomeFantasia")));
        } catch (const std::exception &) {
            name = QStringLiteral("..");
        }
    }
    ReportObject &nomRep = requiredObject(c.report, QStringLiteral("NomRep"));
    nomRep.setText(name);
    nomRep.visible = priority == 0 || priority == 1;
    requiredObject(c.report, QStringLiteral("ImaRep")).visible = priority == 2;
}

} // namespace

QHash<QString, FillStep> layoutSteps()
{
    return {{QStringLiteral("itemNumberColumn"), itemNumberColumn},
            {QStringLiteral("protocolBox"), protocolBox},
            {QStringLiteral("manufacturerHeading"), manufacturerHeading}};
}

} // namespace repquib
