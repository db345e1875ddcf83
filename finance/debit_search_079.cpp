/*
 * Rebuilds the shared instalment query for one invoice number, narrowed if asked by manufacturer
 * and by paid state, and leaves it open on its first row.
 */
#include "finance/debit_search_079.h"

#include "data/shared_query.h"

namespace repquib {

void pesquisaTitulos(SharedQuery &debCli, int representada, const QString &nf, TipoTitulo tipo)
{
    debCli.close();
    debCli.clearFilter();
    // Manufacturer 0 ("zero = todas"): the invoice number of every manufacturer, each one's
    // instalments together.
    QStringList sql{QStringLiteral("SELECT * FROM DebCli"),
                    representada != 0 ? QStringLiteral("where REPRESENTADA = :Rep and NF = :NF")
                                      : QStringLiteral("where NF = :NF")};
    if (tipo == TipoTitulo::Abertos)
        sql << QStringLiteral(" and Situacao  = 0");
    else if (tipo == TipoTitulo::Pagos)
        sql << QStringLiteral(" and Situacao  = 1");
    if (representada == 0)
        sql << QStringLiteral(" order by REPRESENTADA, SEQ");
    debCli.setSql(sql);
    // Rep is bound only when the text holds :Rep, so this test must stay the same as the one that
    // picks the where line.
    if (representada != 0)
        debCli.setParam(QStringLiteral("Rep"), representada);
    debCli.setParam(QStringLiteral("NF"), nf);
    debCli.open();
    debCli.first();
}

} // namespace repquib
