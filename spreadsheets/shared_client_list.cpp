/*
 * Clears QCli's filter before replacing its SQL, so that conditions left from its previous use do
 * not narrow the list.
 */
#include "spreadsheets/shared_client_list.h"

#include "data/dmtab.h"

namespace repquib {

void reopenSharedClientList(TDMTab &dm)
{
    SharedQuery &clients = dm.QCli;
    clients.clearFilter();
    clients.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where Situacao <> 1 and Situacao <> 3"),
                    QStringLiteral("ORDER BY NOME")});
    clients.open();
}

} // namespace repquib
