/*
 * Keeps the rows of ProgramasAbertos through the single shared query QProAbe. Both functions end
 * by reopening a select, which leaves that query open on the table as it is after the change.
 */
#include "ui/template/open_window_registry.h"

#include "data/db_error.h"
#include "data/dmtab.h"

namespace repquib {

int RegistraPrograma(TDMTab &dm, const QString &registeredName)
{
    SharedQuery &q = dm.QProAbe;
    int codAbe = 0;
    try {
        q.setSql(QStringLiteral("select * from ProgramasAbertos ORDER BY CODIGO"));
        q.open();
        // The order by code puts the highest one last: with codes 1, 2 and 5 the new row gets 6.
        q.last();
        codAbe = q.asInteger(QStringLiteral("Codigo"));
    } catch (const DbError &) {
        codAbe = 0;
    }
    ++codAbe;
    q.setSql(QStringLiteral("insert into ProgramasAbertos values (:Codigo, :NomePrograma)"));
    q.setParam(QStringLiteral("Codigo"), codAbe);
    q.setParam(QStringLiteral("NomePrograma"), registeredName);
    q.execSql();
    q.setSql(QStringLiteral("select * from ProgramasAbertos ORDER BY CODIGO"));
    q.open();
    return codAbe;
}

void RemovePrograma(TDMTab &dm, int codAbe)
{
    SharedQuery &q = dm.QProAbe;
    q.setSql(QStringLiteral("delete from ProgramasAbertos where CODIGO =:Codigo"));
    q.setParam(QStringLiteral("Codigo"), codAbe);
    q.execSql();
    q.setSql(QStringLiteral("SELECT *  FROM ProgramasAbertos"));
    q.open();
}

} // namespace repquib
