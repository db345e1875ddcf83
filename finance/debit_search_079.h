#pragma once

#include <QString>

namespace repquib {

class SharedQuery;

// Which instalments the client-debit settlement lists ("Tipo de título").
enum class TipoTitulo { Todos = 0, Abertos = 1, Pagos = 2 };

// Points the shared instalment query at the instalments of one invoice of a manufacturer
// (manufacturer 0: of every manufacturer, by manufacturer): the invoice number matched
// exactly, narrowed to the open or the paid ones, on its first row. Throws DbError.
void pesquisaTitulos(SharedQuery &debCli, int representada, const QString &nf, TipoTitulo tipo);

} // namespace repquib
