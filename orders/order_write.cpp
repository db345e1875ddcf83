/*
 * Binds both database connections into one FbTransaction and passes commit on to it.
 */
#include "orders/order_write.h"

#include "data/dmtab.h"

namespace repquib {

OrderWrite::OrderWrite(TDMTab &dm) : m_both(dm.DalmorQuib, dm.DalmorQuibTransFB) {}

void OrderWrite::commit()
{
    m_both.commit();
}

} // namespace repquib
