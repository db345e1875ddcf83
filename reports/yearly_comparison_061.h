#pragma once

#include "reports/chart_data.h"
#include "reports/report_rows.h"

#include <array>

namespace repquib {

class TDMTab;

// The data of chart 061, three years compared month by month: per year a data set
// (TCapPed, TCapPed2, TCapPed3) of the twelve months JAN to DEZ, each with the sum of the
// values of the manufacturer's orders dated in it (0 where nothing was sold).
class YearlyComparisonChart {
public:
    static ReportRows dataSet(const QString &name);
    static QString designTitle() { return QStringLiteral("DESEMPENO POR PERÍODO"); }
    // Whether a year edit's text is a year to compare: four digits.
    static bool validYear(const QString &text);
    // Reads the orders of that year (1 January to 31 December) of the manufacturer through
    // QCapPed into the year's data set, emptied first; returns the year's total. Throws DbError.
    static double build(TDMTab &dm, int year, int manufacturer, ReportRows &months, const RunProgress &progress = {});
    // Three bars per month, the first year's at the left, without legend; the second year's
    // bars carry their values. Titled with the three totals and the manufacturer filter's label.
    static ChartData chart(const std::array<const ReportRows *, 3> &years, const std::array<double, 3> &totals,
                           const QString &manufacturerLabel);
};

} // namespace repquib
