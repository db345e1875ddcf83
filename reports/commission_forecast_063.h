#pragma once

#include "reports/order_purchase.h"
#include "reports/report_rows.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace repquib {

class TDMTab;
struct ReportRequest;

// The commission rate of an order, as a fraction kept to four decimals: the sales
// person's COMISSAO (0 without a sales person), replaced by his VENREPCOM rate for the
// order's manufacturer where there is one, replaced by the order's PERCOMVEN when that is
// not 0.
double forecastRate(std::optional<double> comissao, std::optional<double> venRepCom, double perComVen);

// The commission an order should bring: each line found in the catalogue adds its margin
// over the purchase cost (less its IPI and tax substitution unless the manufacturer's
// COMIPI is 0) times the rate; when that comes to 0, the order's value times the rate.
double forecastCommission(const std::vector<PurchaseLine> &lines, double rate, std::optional<int> comIpi,
                          double valorPedido);

// The data of window 063, commission forecast: TCapPed holds one row per order dated in the
// period and narrowed by the filters set, in order number, with its manufacturer's and
// client's names, its value and the commission it should bring.
class CommissionForecastReport {
public:
    static ReportRows dataSet();
    // Fills TCapPed, emptied first; returns the codes of the products of the lines that
    // counted without a purchase price (each once). Throws DbError.
    static QStringList build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress = {});
    static QString layout() { return QStringLiteral("report063.json"); }
};

} // namespace repquib
