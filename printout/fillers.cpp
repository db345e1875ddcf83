/*
 * Turns a layout's "fill" list into calls on a FillContext, one step after another. A rule name is
 * looked up first among the policy's steps, then the shared rules, then a process-wide table that
 * starts with layoutSteps() and grows through registerFillStep. Both entry points finish with the
 * tax number captions, which no list has to name.
 */
#include "printout/fillers.h"

#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "printout/fill_rules.h"
#include "printout/layout_steps.h"
#include "printout/printout_policy.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace repquib {

namespace {

// The table is built on first use, so a registration made during static initialisation still finds
// the layout steps in it.
QHash<QString, FillStep> &ownSteps()
{
    static QHash<QString, FillStep> steps = layoutSteps();
    return steps;
}

void runStep(FillContext &c, const QJsonObject &step, const PrintoutPolicy *policy)
{
    const QString rule = step.value(QLatin1String("rule")).toString();
    // Set before dispatch because a step receives only the context and can read its parameters
    // nowhere else.
    c.step = step;
    // Asking the policy first lets a window replace even a shared rule by reusing its name.
    if (const FillStep *own = policy ? policy->ownStep(rule) : nullptr)
        (*own)(c);
    else if (rule == QLatin1String("deliveryAddress"))
        deliveryAddressRule(c);
    else if (rule == QLatin1String("salesPerson"))
        salesPersonRule(c);
    else if (rule == QLatin1String("orderTotalCaption"))
        orderTotalCaptionRule(c);
    else if (rule == QLatin1String("invoiceContact"))
        invoiceContactRule(c);
    else if (rule == QLatin1String("clientName"))
        clientNameRule(c);
    else if (rule == QLatin1String("multipleDiscountCaption"))
        multipleDiscountCaptionRule(c);
    else if (rule == QLatin1String("valueDiscountCaption"))
        valueDiscountCaptionRule(c);
    else if (rule == QLatin1String("companyHeading"))
        companyHeadingRule(c);
    else if (rule == QLatin1String("orderNumber"))
        orderNumberRule(c);
    else if (rule == QLatin1String("sizeGridHeading"))
        sizeGridHeadingRule(c, step.value(QLatin1String("columns")).toInt());
    else if (rule == QLatin1String("quantityFormat"))
        quantityFormatRule(c);
    else if (rule == QLatin1String("valueFormat")) {
        auto names = [&step](QLatin1String key) {
            QStringList out;
            for (const QJsonValue &name : step.value(key).toArray())
                out << name.toString();
            return out;
        };
        // A missing "objects" or "prices" key yields an empty list, not an error.
        valueFormatRule(c, names(QLatin1String("objects")), names(QLatin1String("prices")));
    } else if (const auto own = ownSteps().constFind(rule); own != ownSteps().constEnd())
        (*own)(c);
    else
        throw report::ReportError(QStringLiteral("Regra de preenchimento desconhecida: %1").arg(rule));
}

void runSteps(FillContext &context, const QJsonArray &steps, const PrintoutPolicy *policy)
{
    for (const QJsonValue &step : steps) {
        if (step.isString())
            runStep(context, QJsonObject{{QStringLiteral("rule"), step.toString()}}, policy);
        else
            runStep(context, step.toObject(), policy);
    }
    // Clears the last step's parameters so that code running afterwards cannot take them for its
    // own.
    context.step = {};
}

QJsonArray designedSteps(const FillContext &context)
{
    return context.report.definition().properties.value(QLatin1String("fill")).toArray();
}

} // namespace

// A name already in the table is overwritten, but one equal to a shared rule is never reached, as
// runStep tests those first.
void registerFillStep(const QString &name, FillStep step)
{
    ownSteps().insert(name, std::move(step));
}

void PreencheRelatorio(FillContext &context)
{
    runSteps(context, designedSteps(context), nullptr);
    // Runs after the list, so a step that throws also leaves these captions unfilled.
    taxNumberCaptionsRule(context);
}

void PreencheRelatorio(FillContext &context, int layout, const PrintoutPolicy &policy)
{
    runSteps(context, policy.fillSteps(layout, designedSteps(context)), &policy);
    taxNumberCaptionsRule(context);
}

} // namespace repquib
