#pragma once

#include "reports/report_rows.h"

#include <QString>

namespace repquib {

class TDMTab;

// What a run of window 065 takes from its filters.
struct LastOrderChoice {
    int CodRegFil = 0; // required
    int CodRepFil = 0; // 0: every manufacturer
    int CodVenFil = 0; // 0: every sales person
};

// The data of window 065, clients by region with their last orders: the active clients
// of the region (and of the sales person, when chosen), in city and district order, each
// with one line per manufacturer at which it has ordered: the manufacturer's name, the
// date, the payment condition and the cascading discounts of its last order there, the
// latest by date (by number within a day). With the manufacturer filter only that
// manufacturer's line is given; with the sales-person filter a manufacturer's line only
// when its last order was taken by that sales person. A client without such a line still
// gets its card.
class ClientsLastOrderReport {
public:
    static ReportRows dataSet(); // TCapPed, read by the layout as frxDBDatasetCli
    static QString layout() { return QStringLiteral("report065.json"); }

    // Rebuilds the rows through QGruCli, QRep, QCli and QCapPed. Throws DbError.
    static void build(TDMTab &dm, const LastOrderChoice &choice, ReportRows &TCapPed, const RunProgress &progress = {});

    // One line of Obs: "name - dd/mm/yyyy - condition - discounts", a missing value empty.
    static QString orderLine(const QString &manufacturer, const QVariant &date, const QVariant &condition,
                             const QVariant &discounts);
};

} // namespace repquib
