/*
 * Presents the order header row to a layout with calculated figures laid over its stored columns.
 * Totals and discounts are answered from m_figures, and other fields fall through to QueryDataSet.
 * fieldNames and value must cover the same extra names, so both walk kFigureFields.
 */
#include "printout/order_header_data_set.h"

#include "platform/report/display_format.h"

#include <array>
#include <utility>

namespace repquib {

namespace {

using FigureField = std::pair<QLatin1String, double OrderFigures::*>;

// Pairs a field name with a pointer to its OrderFigures member; a total added here is both listed
// and answered without further code.
constexpr std::array<FigureField, 6> kFigureFields{{
    {QLatin1String("TotalBruto"), &OrderFigures::gross},
    {QLatin1String("TotalDesconto"), &OrderFigures::discount},
    {QLatin1String("TotalSemImpostos"), &OrderFigures::net},
    {QLatin1String("TotalIpi"), &OrderFigures::ipi},
    {QLatin1String("TotalSubTri"), &OrderFigures::st},
    {QLatin1String("TotalPedido"), &OrderFigures::total},
}};

constexpr QLatin1String kCascadeField("DescontoMultiplo");
constexpr QLatin1String kValueDiscountField("DescontoCapa");
const QString kMoneyMask = QStringLiteral("#,###,###,##0.00");

} // namespace

OrderHeaderDataSet::OrderHeaderDataSet(QString name, SharedQuery &query)
    : QueryDataSet(std::move(name), query, QStringLiteral("CAPPED"))
{
}

QStringList OrderHeaderDataSet::fieldNames() const
{
    QStringList names = QueryDataSet::fieldNames();
    for (const FigureField &field : kFigureFields)
        names << field.first;
    names << kCascadeField << kValueDiscountField;
    return names;
}

// The calculated names are compared first and without regard to case, so they win over a stored
// column of the same name.
QVariant OrderHeaderDataSet::value(const QString &field) const
{
    for (const FigureField &figure : kFigureFields) {
        if (field.compare(figure.first, Qt::CaseInsensitive) == 0)
            return m_figures.*figure.second;
    }
    if (field.compare(kCascadeField, Qt::CaseInsensitive) == 0)
        return cascadeText();
    // A zero discount becomes null, so it reads as no value and not as an amount of 0.
    if (field.compare(kValueDiscountField, Qt::CaseInsensitive) == 0)
        return m_figures.valueDiscount == 0.0 ? QVariant() : QVariant(m_figures.valueDiscount);
    return QueryDataSet::value(field);
}

// Joins the stored percentages with the amount they come to: "10+5" with a cascade of 145 gives
// "10+5 = " and the formatted 145. A zero cascade leaves "10+5", blank percentages leave the
// amount alone, and a null DESMUL stays null whatever the cascade.
QVariant OrderHeaderDataSet::cascadeText() const
{
    const QVariant stored = QueryDataSet::value(QStringLiteral("DESMUL"));
    if (stored.isNull())
        return stored;
    const QString percentages = stored.toString().trimmed();
    if (m_figures.cascade == 0.0)
        return percentages;
    const QString amount = report::formatNumber(m_figures.cascade, kMoneyMask);
    return percentages.isEmpty() ? amount : percentages + QStringLiteral(" = ") + amount;
}

} // namespace repquib
