/*
 * Reads a manufacturer's switch string from PAREMP, storing a row of zeros at the first reading
 * when there is none, and tests single positions of such a string.
 */
#include "orders/manufacturer_flags.h"

#include "data/computer_flags.h"
#include "data/dmtab.h"

namespace repquib {

QString emptyManufacturerFlags()
{
    return QString(70, QLatin1Char('0'));
}

bool manufacturerFlagOn(const QString &parEmp, int position)
{
    return flagIs(parEmp, position, QLatin1Char('1'));
}

QString loadManufacturerFlags(TDMTab &dm, int codRep)
{
    SharedQuery &q = dm.QParEmp;
    q.setSql({QStringLiteral("SELECT *  FROM PAREMP"), QStringLiteral("where CODIGO = :CODIGO")});
    q.setParam(QStringLiteral("CODIGO"), codRep);
    q.open();
    // The stored text must be taken before the insert below, which puts other SQL in the same
    // shared query.
    if (q.hasCurrentRow())
        return q.asString(QStringLiteral("PARAMETRO"));
    const QString flags = emptyManufacturerFlags();
    q.setSql(QStringLiteral("insert into PAREMP (CODIGO, PARAMETRO) values (:CODIGO, :PARAMETRO)"));
    q.setParam(QStringLiteral("CODIGO"), codRep);
    q.setParam(QStringLiteral("PARAMETRO"), flags);
    q.execSql();
    // The string just inserted is returned without a second reading.
    return flags;
}

} // namespace repquib
