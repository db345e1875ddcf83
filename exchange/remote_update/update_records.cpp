/*
 * Returns the section writers as a list whose order is the file's: clients before orders.
 */
#include "exchange/remote_update/update_records.h"

#include "exchange/remote_update/client_records.h"
#include "exchange/remote_update/order_records.h"

namespace repquib {

std::vector<UpdateSectionWriter> salesPersonFileWriters()
{
    return {GravaClientesTexto, GravaPedidosTexto};
}

} // namespace repquib
