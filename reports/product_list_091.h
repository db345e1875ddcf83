#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

#include <QStringList>

namespace repquib {

class SelectionFilterValues;
class TDMTab;

// The data of window 091, the price list of a manufacturer's catalogue (CodRepFil, which the
// run sets to 1): TLisPre holds one row per product of that manufacturer, narrowed by the
// collection (ColFil) and class (ClaFil, CodClafil) filters, in ascending product code, with
// its class name ("..." when the class is not registered), its stock (its code's, over every
// manufacturer's product of the code) as text (Embalagem, printed) and as a number (ESTOQUE,
// the workbook's "SALDO") and its sale, minimum and purchase prices.
//
// The further price columns P1 to P8 are the product's prices in the price tables of PREPRO:
// the columns are the distinct price references (PREPRO.REFERENCIA) of the listed products
// in ascending order, the first eight of them, and each product's price stands under its own
// reference (empty when the product has no price in that table).
class ProductListReport {
public:
    static constexpr int kMaxPriceColumns = 8;

    static ReportRows dataSet();
    // Fills TLisPre, emptied first, and returns the titles of the further price columns
    // (TT1 onwards; as many as there are columns, at most eight). Throws DbError.
    static QStringList build(TDMTab &dm, const SelectionFilterValues &filters, ReportRows &TLisPre,
                             const RunProgress &progress = {});
    // The layout for this many further price columns (PorVariosPreco, 0 to 8): none in
    // portrait, 1 or 2 in portrait, 3 to 8 in landscape.
    static QString layout(int priceColumns);
    // The sheet "LISTA DE PREÇO": nine columns, headings in row 5, rows from row 7.
    static WorkbookSheet sheet(const SelectionFilterValues &filters);
};

} // namespace repquib
