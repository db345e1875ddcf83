#include "finance/debit_search_079.h"

#include "data/shared_query.h"

namespace repquib {

void pesquisaTitulos(SharedQuery &debCli, int representada, const QString &nf, TipoTitulo tipo)
{
    debCli.close();
    debCli.clearFilter();
    QStringList sql{QStringLiteral("SELECT * FROM DebCli"), QStringLiteral("where REPRESENTADA = :Rep"),
                    QStringLiteral(" and NF = :NF")};
    if (tipo == TipoTitulo::Abertos)
        sql << QStringLiteral(" and Situacao  = 0");
    else if (tipo == TipoTitulo::Pagos)
        sql << QStringLiteral(" and Situacao  = 1");
    debCli.setSql(sql);
    debCli.setParam(QStringLiteral("Rep"), representada);
    debCli.setParam(QStringLiteral("NF"), nf);
    debCli.open();
    debCli.first();
}

} // namespace repquib
