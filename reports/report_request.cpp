/*
 * Adds a date condition to a query that already has the start of its statement.
 */
#include "reports/report_request.h"

#include "data/shared_query.h"

namespace repquib {

void addPeriod(SharedQuery &query, const QString &column, const DatePeriod &period, const QString &keyword,
               const QString &columnPrefix)
{
    // Unused parameter names let a statement take several periods without one overwriting the
    // dates of another.
    const QString start = freeParameterName(query, QStringLiteral("DatIni"));
    const QString end = freeParameterName(query, QStringLiteral("DatFin"));
    query.addSql(QStringLiteral("%1 %2%3 between :%4 and :%5").arg(keyword, columnPrefix, column, start, end));
    query.setParam(start, period.inicio);
    query.setParam(end, period.fim);
}

} // namespace repquib
