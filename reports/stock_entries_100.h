#pragma once

#include "reports/report_rows.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 100, the stock entries of a period: TAnaEnt holds one row per item of
// every stock-entry invoice (MOVESTECAB with its MOVESTE lines of the same supplier and
// invoice number) dated in the period, both ends included, whatever its effectuation: the
// invoice, date, lot, quantity and the three prices of the entry, with the product's code
// and description. An item whose code no product of the catalogue has is left out; the
// product is the first of that code, whatever its manufacturer. Rows by product code, the
// items of one product in the order they were read.
class StockEntriesReport {
public:
    static ReportRows dataSet();
    // Fills TAnaEnt, emptied first. Throws DbError.
    static void build(TDMTab &dm, const ReportRequest &request, ReportRows &TAnaEnt, const RunProgress &progress = {});
    static QString layout() { return QStringLiteral("report100.json"); }
};

} // namespace repquib
