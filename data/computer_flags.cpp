/*
 * Loads and stores the option string held in row 1 of Parrametro, and reads the proxy flag out of
 * such a string.
 */
#include "data/computer_flags.h"

#include "data/dmtab.h"

namespace repquib {

int souPreposto(const QString &par)
{
    return ComputerFlags(par).isProxy() ? 1 : 0;
}

QString LeParametro(TDMTab &dm)
{
    dm.QPar.setSql({QStringLiteral("select * from  Parrametro"), QStringLiteral(" where codigo = 1")});
    dm.QPar.open();
    // With no row the result is an empty string, not an error.
    return dm.QPar.hasCurrentRow() ? dm.QPar.asString(QStringLiteral("Parametro")) : QString();
}

void GravaParametro(TDMTab &dm, const QString &par)
{
    dm.QPar.setSql(QStringLiteral("update  Parrametro set Parametro=:Parametro Where Codigo=:Codigo"));
    dm.QPar.setParam(QStringLiteral("Codigo"), 1);
    dm.QPar.setParam(QStringLiteral("Parametro"), par);
    dm.QPar.execSql();
}

} // namespace repquib
