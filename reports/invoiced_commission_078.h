#pragma once

#include "reports/report_rows.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 078, commissions posted per sales person: TComVen holds one row per
// commission movement (COMVEN) dated in the period and narrowed by the manufacturer and
// sales-person filters, with its order's value and client, every amount as posted. The rows
// are grouped by "code - name" of the order's manufacturer in the order of that text (so
// manufacturer 10 comes before 2), movements of one manufacturer in order and sequence.
class InvoicedCommissionReport {
public:
    static ReportRows dataSet();
    // Fills TComVen, emptied first. A movement whose order, client or manufacturer cannot be
    // read is kept with those fields blank (its manufacturer taken from the movement) and
    // counted in the result. Throws DbError.
    static int build(TDMTab &dm, const ReportRequest &request, ReportRows &TComVen, const RunProgress &progress = {});
    static QString layout() { return QStringLiteral("report078.json"); }
    // The notice after a run that kept movements with blanks.
    static QString blanksNotice(int count);
};

} // namespace repquib
