/*
 * Closes the shared query, gives it new SQL and both parameters and opens it again, so whatever
 * rows an earlier caller had there are gone.
 */
#include "printout/size_grids.h"

#include "data/dmtab.h"

namespace repquib {

void AbreGradeTamanhos(TDMTab &dm, int codigoRepresentada, int grade)
{
    SharedQuery &q = dm.QRepTam;
    q.close();
    q.setSql({QStringLiteral("select * from REPTAM"), QStringLiteral("where CODIGOREP = :CODIGOREP"),
              QStringLiteral(" and  Seq = :SEQ")});
    q.setParam(QStringLiteral("CODIGOREP"), codigoRepresentada);
    q.setParam(QStringLiteral("SEQ"), grade);
    q.open();
    q.first();
}

} // namespace repquib
