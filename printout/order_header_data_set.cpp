#include "printout/order_header_data_set.h"

#include <array>
#include <utility>

namespace repquib {

namespace {

using FigureField = std::pair<QLatin1String, double OrderFigures::*>;

constexpr std::array<FigureField, 6> kFigureFields{{
    {QLatin1String("TotalBruto"), &OrderFigures::gross},
    {QLatin1String("TotalDesconto"), &OrderFigures::discount},
    {QLatin1String("TotalSemImpostos"), &OrderFigures::net},
    {QLatin1String("TotalIpi"), &OrderFigures::ipi},
    {QLatin1String("TotalSubTri"), &OrderFigures::st},
    {QLatin1String("TotalPedido"), &OrderFigures::total},
}};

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
    return names;
}

QVariant OrderHeaderDataSet::value(const QString &field) const
{
    for (const FigureField &figure : kFigureFields) {
        if (field.compare(figure.first, Qt::CaseInsensitive) == 0)
            return m_figures.*figure.second;
    }
    return QueryDataSet::value(field);
}

} // namespace repquib
