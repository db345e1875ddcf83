#pragma once

#include "reports/report_rows.h"

namespace repquib {

class SelectionFilterValues;
class TDMTab;

// Which products window 099 lists by their ATIVADO.
enum class ProdutosAtivados { Ativados, Desativados, Todos };

// The data of window 099, the products of a manufacturer's catalogue (CodRepFil, which the
// run sets to 1) by class with their lots: TRepresentatividade2 holds one row per product,
// narrowed by its active state, the class (CodClafil) and the collection (ColFil) filters,
// by class name ("Produto Sem Classe" when the class is not registered) and within a class
// by code, with its stock (QTDTOTAL: its code's, over every manufacturer's product of the
// code); TLote holds the lots with stock of each listed product, read as the allocation
// of a load reads them (earliest expiry first), by product. A product without lots has its
// row all the same. Two listed products of one code each take that code's lots, so the
// report prints them under both, once per such product.
class ProductsByClassReport {
public:
    static ReportRows products();
    static ReportRows lots();
    // Fills both, emptied first. Throws DbError.
    static void build(TDMTab &dm, const SelectionFilterValues &filters, ProdutosAtivados ativados,
                      ReportRows &TRepresentatividade2, ReportRows &TLote, const RunProgress &progress = {});
    static QString layout() { return QStringLiteral("report099.json"); }
};

} // namespace repquib
