#pragma once

#include "reports/report_rows.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 102, the lots due in a period: Tlote holds one row per lot of LOTE whose
// due date falls in the period, both ends included, lots without stock too: its number, due
// date, stock and supplier invoice, its product's code and description (empty when no
// product has its code; the first of that code, whatever its manufacturer) and its
// supplier's name. Rows by due date, lots of one date in the order of their ID.
class LotsByExpiryReport {
public:
    static ReportRows dataSet();
    // Fills Tlote, emptied first; the progress counts the lots' IDs. Throws DbError.
    static void build(TDMTab &dm, const ReportRequest &request, ReportRows &Tlote, const RunProgress &progress = {});
    static QString layout() { return QStringLiteral("report102.json"); }
};

} // namespace repquib
