/*
 * Sums a year's orders by month and turns three such years into a bar chart. dataSet gives the
 * empty structure, build fills it with twelve rows and adds each order to its month, and chart
 * reads the rows back. Row 0 is January in every filled data set; build and chart both address
 * months by that position, so the rows must not be sorted or removed between them.
 */
#include "reports/yearly_comparison_061.h"

#include "data/dmtab.h"
#include "reports/period_orders.h"
#include "reports/report_request.h"

#include <QRegularExpression>

#include <cmath>

namespace repquib {

namespace {

const char *const kMonths[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

} // namespace

ReportRows YearlyComparisonChart::dataSet(const QString &name)
{
    return ReportRows(name, {{QStringLiteral("Mes"), FieldType::Integer},
                             {QStringLiteral("Nome"), FieldType::Text, 3},
                             {QStringLiteral("PercentualVenda"), FieldType::Float}});
}

bool YearlyComparisonChart::validYear(const QString &text)
{
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    // The pattern alone would accept "0000", but QDate knows no year 0, and build makes its period
    // from the year.
    return fourDigits.match(text).hasMatch() && text.toInt() > 0;
}

double YearlyComparisonChart::build(TDMTab &dm, int year, int manufacturer, ReportRows &months, const RunProgress &progress)
{
    months.clear();
    // All twelve months are created with 0 first, so a month without orders still has its row and
    // its place in the chart.
    for (int month = 1; month <= 12; ++month)
        months.append({month, QString::fromLatin1(kMonths[month - 1]), 0.0});

    SharedQuery &q = dm.QCapPed;
    // The loop reads by position: 0 is the order number, 2 its value and 3 its date.
    openPeriodOrders(q, QStringLiteral("SELECT PEDIDO, CODIGOVENDEDOR, VALORPEDIDO, DATAPEDIDO FROM CAPPED"),
                     DatePeriod{QDate(year, 1, 1), QDate(year, 12, 31)}, manufacturer);

    const int value = months.fieldIndex(QStringLiteral("PercentualVenda"));
    FixedPointTotal total;
    for (int row = 0; row < q.recordCount(); ++row) {
        if (progress)
            progress(q.value(row, 0).toInt());
        // As the order reports print it: the months add up to the year's total.
        const double amount = printedCents(q.value(row, 2)).toDouble();
        const QDate date = q.value(row, 3).toDate();
        // The total is taken before the date is tested, so it does not depend on a month being
        // found.
        total.add(amount);
        if (!date.isValid())
            continue;
        // An order of 120.00 dated 15 March goes to row 2 and raises what that month already holds
        // by 120.00.
        const int at = date.month() - 1;
        months.setValue(at, value, months.value(at, value).toDouble() + amount);
    }
    return total.value();
}

ChartData YearlyComparisonChart::chart(const std::array<const ReportRows *, 3> &years, const std::array<double, 3> &totals,
                                       const QString &manufacturerLabel)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Bars;
    chart.title = QStringLiteral("Comparativo 3 ANOS  TOT.1 : %1 TOT.2 : %2 TOT.3 : %3 (%4)")
                      .arg(chartAmount(totals[0]), chartAmount(totals[1]), chartAmount(totals[2]), manufacturerLabel);
    for (const char *month : kMonths)
        chart.categories << QString::fromLatin1(month);
    for (std::size_t y = 0; y < years.size(); ++y) {
        ChartSeries series;
        // The index starts at 0, so the first series is named "1 º ANO".
        series.name = QStringLiteral("%1 º ANO").arg(y + 1);
        series.valueMarks = y == 1;
        // Each data set must have been through build; one fresh from dataSet has no rows to read.
        for (int month = 0; month < 12; ++month)
            series.values.push_back(years[y]->value(month, QStringLiteral("PercentualVenda")).toDouble());
        chart.series.push_back(series);
    }
    return chart;
}

} // namespace repquib
