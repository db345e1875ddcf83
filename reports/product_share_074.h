#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 074, most sold products: TRepresentatividade holds one row per
// product code sold in the own company's orders (manufacturer CodRepFil, which the run
// sets to 1) dated in the period, narrowed by the client and sales-person filters: the
// description and complement of its first item, its pieces (Qtd, fractions included) and
// amount (Valor) summed over all its colours, grids and orders, and its share of all
// pieces (Per, in percent; 0 when the period's items add up to no pieces). Rows run from
// the fewest pieces to the most, products of equal pieces by code.
class ProductShareReport {
public:
    static ReportRows dataSet();
    // Reads the items through QImpPed into TRepresentatividade, emptied first, and returns
    // the pieces of all items read (QtdTot). Throws DbError.
    static double build(TDMTab &dm, const ReportRequest &request, ReportRows &TRepresentatividade,
                        const RunProgress &progress = {});
    // The sheet "REPRESENTATIVIVIDADE DOS PRODUTOS" with its six columns, without totals.
    static WorkbookSheet sheet(const ReportRequest &request);
    static QString layout() { return QStringLiteral("report074.json"); }
};

} // namespace repquib
