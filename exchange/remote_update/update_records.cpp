#include "exchange/remote_update/update_records.h"

namespace repquib {

// This version's files hold the end record only: the clients and the orders of the period are
// not carried yet.
std::vector<UpdateSectionWriter> salesPersonFileWriters()
{
    return {};
}

UpdateImporters salesPersonFileImporters()
{
    return {};
}

} // namespace repquib
