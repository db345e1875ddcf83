#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace repquib {

class TDMTab;

// The loads panel's two lists, on the shared queries its grids show. Values are bound.
// Throw DbError.

// QNomeCarga: the loads by ID, only those not effectuated when soAbertas; it stands on
// the last (the newest).
void listaCargas(TDMTab &dm, bool soAbertas);
// QCarga: the lines of one load by ID, on the first.
void mostraLinhasCarga(TDMTab &dm, const QString &nome);
// The name of the load on which QNomeCarga stands; none when it has no row.
std::optional<QString> cargaAtual(const TDMTab &dm);

// Whether the load of that name is there and not effectuated.
bool cargaAberta(TDMTab &dm, const QString &nome);

// A cell typed into the loads grid (table NOMECARGA) or the lines grid (CARGA): the
// typed text read as the column's type (a number with the decimal comma, a whole
// number, a date dd/mm/yyyy, a text cut to the column's width; empty is null); none
// when it cannot be read or is a negative quantity to load.
std::optional<QVariant> valorDigitado(const QString &tabela, const QString &coluna, const QString &texto);
// Writes the quantity to load of the line with that ID, in a transaction of its own, only
// while its load is not effectuated; false when it is (nothing is written then).
bool gravaQuantidadeCarga(TDMTab &dm, int id, const QVariant &quantidade);
// The notice of a quantity typed for a load effectuated meanwhile.
QString quantidadeDeCargaEfetivadaMessage();

} // namespace repquib
