#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace repquib {

class TDMTab;
struct PrintoutFields;

namespace report {
class Report;
class ReportObject;
}

// What a fill rule works on: the layout being filled, the shared queries as the
// printout builder loaded them, and the order window's printout fields; while a step of
// the layout's fill list runs, `step` holds its entry ({"rule": name, parameters...}).
struct FillContext {
    TDMTab &dm;
    report::Report &report;
    PrintoutFields &fields;
    QJsonObject step = {};
};

// The object of that name (first match, any case); throws ReportError when the layout lacks it.
report::ReportObject &requiredObject(report::Report &report, const QString &name);

// The steps that the order layouts' fillers share. Each changes only texts, visibility
// or number masks of named objects of the layout; guarded reads fall back silently.
void deliveryAddressRule(FillContext &context);
void salesPersonRule(FillContext &context);
void orderTotalCaptionRule(FillContext &context);
void invoiceContactRule(FillContext &context);
void clientNameRule(FillContext &context);
void multipleDiscountCaptionRule(FillContext &context);
// The caption "DesCapaTit" of the order's discount in value left blank when the order has none,
// as its figure prints nothing then.
void valueDiscountCaptionRule(FillContext &context);
void companyHeadingRule(FillContext &context);
// The own company's `Prioridade` on QUsu; nothing when it cannot be read (no row, a null).
std::optional<int> companyPriority(FillContext &context);
// The company heading for a `Prioridade` already read: 0 the name, 1 the trade name, 2 the logo.
void companyHeadingByPriority(FillContext &context, int priority);
void orderNumberRule(FillContext &context);
void sizeGridHeadingRule(FillContext &context, int columns);
void quantityFormatRule(FillContext &context);
// A client's tax number prints as a person's CPF when it holds eleven digits, as a company's
// CNPJ otherwise (fourteen digits, or none).
bool printsAsCpf(const QString &taxNumber);
// The captions of the client's tax numbers, the objects RotCgc, RotCgcCob and RotCgcEnt where the
// layout has them: "CPF.:" before a CPF, "CNPJ.:" otherwise. Every layout runs it after its own
// fill steps.
void taxNumberCaptionsRule(FillContext &context);
// The value format: line totals (`objects`) with two decimals, prices with the two to four
// they are used with; all with four when the manufacturer asks for it.
void valueFormatRule(FillContext &context, const QStringList &objects, const QStringList &prices = {});

} // namespace repquib
