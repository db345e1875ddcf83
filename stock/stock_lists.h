#pragma once

#include <QDate>
#include <QString>

namespace repquib {

class SharedQuery;

// What the stock windows list through the shared queries of TDMTab (their grids show
// those queries). Each opens the query anew with its values bound; throws DbError.

// QMovEstE: the lines of a supplier's invoice, in ID order.
void listaLinhasDaNota(SharedQuery &q, int codigoFornecedor, const QString &notaFiscal);
// QMovEstECab: every invoice, by movement date.
void listaNotas(SharedQuery &q);
// QMovEstECab: the invoices moved from one date to another, both included.
void listaNotasDoPeriodo(SharedQuery &q, const QDate &inicio, const QDate &fim);
// QMovEstECab: the supplier's invoice of that number; every invoice of the supplier
// when the number is empty.
void listaNotasDoFornecedor(SharedQuery &q, int codigoFornecedor, const QString &notaFiscal);

// QLote: every lot, by supplier and lot number.
void listaLotes(SharedQuery &q);
// QLote: the supplier's lots, in ID order.
void listaLotesDoFornecedor(SharedQuery &q, int codigoFornecedor);
// QLote: the supplier's lots of that number (and of that product when one is given).
void listaLote(SharedQuery &q, int codigoFornecedor, const QString &lote, const QString &codPro = QString());

} // namespace repquib
