/*
 * Works out what percentage of a period's order value each sales person has and shapes it as a bar
 * chart. build opens the orders once and goes over them twice, first for the total and then for
 * the shares, and leaves one row per code in TCapPed; chart reads only those rows and the total.
 * The shared queries QCapPed and QVen are reused, so their earlier contents are lost.
 */
#include "reports/sales_people_share_060.h"

#include "data/dmtab.h"
#include "reports/period_orders.h"
#include "reports/report_request.h"
#include "reports/workbook_export.h"

#include <cmath>
#include <map>

namespace repquib {

namespace {

QString salesPersonName(SharedQuery &QVen, int code)
{
    // Code 0 stands for an order without a sales person and needs no lookup. A code not found in
    // VENDEDOR gives an empty name, but its row is still kept.
    if (code == 0)
        return QStringLiteral("SEM VENDEDOR NO PEDIDO");
    QVen.close();
    QVen.setSql(QStringList{QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR"), QStringLiteral(" WHERE CODIGO = :Codigo")});
    QVen.setParam(QStringLiteral("Codigo"), code);
    QVen.open();
    return QVen.isEmpty() ? QString() : QVen.asString(QStringLiteral("NOME"));
}

} // namespace

ReportRows SalesPeopleShareChart::dataSet()
{
    return ReportRows(QStringLiteral("TCapPed"), {{QStringLiteral("CodRep"), FieldType::Integer},
                                                  {QStringLiteral("Nome"), FieldType::Text, 40},
                                                  {QStringLiteral("TotalVenda"), FieldType::Float}});
}

double SalesPeopleShareChart::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    SharedQuery &q = dm.QCapPed;
    openPeriodOrders(q, QStringLiteral("SELECT PEDIDO, CODIGOVENDEDOR, VALORPEDIDO FROM CAPPED"), request.periodos.value(0),
                     request.filtros.CodRepFil);

    // Each order's value as the order reports print it, so that the period total is theirs.
    FixedPointTotal total;
    // The total must be complete before the first share can be computed, hence a separate pass.
    for (int row = 0; row < q.recordCount(); ++row)
        total.add(printedCents(q.value(row, 2)).toDouble());
    const double periodTotal = total.value();

    std::map<int, double> shares; // by code
    for (int row = 0; row < q.recordCount(); ++row) {
        if (progress)
            progress(q.value(row, 0).toInt());
        // A new code starts at 0, so it gets a row even when the period total is zero and the
        // division is skipped. Orders of 300 and 100 by two people give a total of 400 and shares
        // of 75 and 25.
        double &share = shares[q.value(row, 1).toInt()];
        if (periodTotal != 0)
            share += printedCents(q.value(row, 2)).toDouble() * 100 / periodTotal;
    }
    // The map yields the rows in ascending code order. TotalVenda receives the percentage, not an
    // amount.
    for (const auto &[code, share] : shares)
        TCapPed.append({code, salesPersonName(dm.QVen, code), share});
    return periodTotal;
}

ChartData SalesPeopleShareChart::chart(const ReportRows &TCapPed, double total, const ReportRequest &request)
{
    ChartData chart;
    chart.kind = ChartData::Kind::ColouredBars;
    const DatePeriod period = request.periodos.value(0);
    // The four texts are filled in by one arg call, so a percent sign inside the filter label is
    // not taken for a placeholder.
    chart.title = QStringLiteral("Desempenho de vendas por vendedor - %1 a %2 TOT.: %3 (%4)")
                      .arg(period.inicio.toString(QStringLiteral("dd/MM/yyyy")), period.fim.toString(QStringLiteral("dd/MM/yyyy")),
                           chartAmount(total), request.filtros.label(Filtro::Representada));
    ChartSeries shares;
    for (int row = 0; row < TCapPed.rowCount(); ++row) {
        chart.categories << TCapPed.value(row, QStringLiteral("Nome")).toString();
        shares.values.push_back(TCapPed.value(row, QStringLiteral("TotalVenda")).toDouble());
    }
    chart.series.push_back(shares);
    chart.legend = true;
    // The values are percentages, so a fixed axis from 0 to 100 keeps charts of different periods
    // comparable.
    chart.fixedAxis = true;
    chart.axisMin = 0;
    chart.axisMax = 100;
    return chart;
}

} // namespace repquib
