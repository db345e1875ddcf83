#pragma once

#include "platform/report/prepared_report.h"

#include <QString>

namespace repquib {

class MemDataSet;
class TDMTab;

// The texts a load's printout sets besides its rows: the period as the window's fields
// show it (start + " A " + end), the orders' remarks and, on the product report, the
// filters' names (blank when off).
struct TitulosCarga {
    QString PeriodoRel;
    QString ObsRel;
    QString FilRepR;
    QString FilCliR;
    QString FilVenR;
};

// The two load reports of the order loading window, laid out by the report engine
// (reports/layouts report095.json and report095_classe.json) over the window's working
// sets and the own company. Throw ReportError.

// "PRODUTOS GERADOS PELAS VENDAS DOS PEDIDOS": one row per product of
// TRepresentatividade with its quantity, their sum and the remarks.
report::PreparedReport relatorioCargaProduto(TDMTab &dm, const MemDataSet &TRepresentatividade,
                                             const TitulosCarga &titulos);

// "Ordem de carga por classe": the products of TRepresentatividade2 under their class,
// each with the rows of TLote that load something from a lot or miss ("FALTA"), in
// expiry and lot order; the classes in the order of their description.
report::PreparedReport relatorioCargaClasse(TDMTab &dm, const MemDataSet &TRepresentatividade2,
                                            const MemDataSet &TLote, const TitulosCarga &titulos);

} // namespace repquib
