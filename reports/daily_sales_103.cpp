/*
 * Sums order values per day and turns the sums into a line chart. build reads the period's orders,
 * groups them by date into TCapPed and returns the overall total; chart then draws from those rows
 * and puts the total in the title. Both need the same request, since chart measures each day's
 * position from the start of the period.
 */
#include "reports/daily_sales_103.h"

#include "data/dmtab.h"
#include "reports/period_orders.h"
#include "reports/report_request.h"

#include <cmath>
#include <map>

namespace repquib {

ReportRows DailySalesChart::dataSet()
{
    return ReportRows(QStringLiteral("TCapPed"), {{QStringLiteral("DatPed"), FieldType::Date},
                                                  {QStringLiteral("TotalVenda"), FieldType::Float}});
}

double DailySalesChart::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    SharedQuery &q = dm.QCapPed;
    openPeriodOrders(q, QStringLiteral("SELECT PEDIDO, DATAPEDIDO, VALORPEDIDO FROM CAPPED"), request.periodos.value(0),
                     request.filtros.CodRepFil);

    // Keyed by date and kept sorted, so the rows come out in date order whatever order the query
    // gives.
    std::map<QDate, double> days;
    FixedPointTotal total;
    for (int row = 0; row < q.recordCount(); ++row) {
        if (progress)
            progress(q.value(row, 0).toInt());
        // As the order reports print it: the days add up to the period's total.
        const double amount = printedCents(q.value(row, 2)).toDouble();
        total.add(amount);
        // A new day starts at 0. Two orders of 10.00 and 5.50 on one date become a single row of
        // 15.50.
        days[q.value(row, 1).toDate()] += amount;
    }
    for (const auto &[day, amount] : days)
        TCapPed.append({day, amount});
    return total.value();
}

ChartData DailySalesChart::chart(const ReportRows &TCapPed, double total, const ReportRequest &request)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Line;
    const DatePeriod period = request.periodos.value(0);
    chart.title = QStringLiteral("Vendas por dia - %1 a %2 TOT.: %3")
                      .arg(period.inicio.toString(QStringLiteral("dd/MM/yyyy")), period.fim.toString(QStringLiteral("dd/MM/yyyy")),
                           chartAmount(total));
    chart.origin = period.inicio;
    ChartSeries sales;
    sales.name = QStringLiteral("Total venda");
    for (int row = 0; row < TCapPed.rowCount(); ++row) {
        const QDate day = TCapPed.value(row, QStringLiteral("DatPed")).toDate();
        chart.categories << day.toString(QStringLiteral("dd/MM/yyyy"));
        // Whole days since the start of the period: with a start on 1 March, 4 March sits at 3.
        // Days without orders thus leave a gap on the axis. Categories, positions and values must
        // each get one entry per row to stay aligned.
        chart.positions.push_back(static_cast<double>(period.inicio.daysTo(day)));
        sales.values.push_back(TCapPed.value(row, QStringLiteral("TotalVenda")).toDouble());
    }
    chart.series.push_back(sales);
    return chart;
}

} // namespace repquib
