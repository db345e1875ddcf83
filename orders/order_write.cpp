#include "orders/order_write.h"

#include "data/dmtab.h"

namespace repquib {

OrderWrite::OrderWrite(TDMTab &dm) : m_main(dm.DalmorQuib), m_master(dm.DalmorQuibTransFB) {}

void OrderWrite::commit()
{
    m_main.commit();
    m_master.commit();
}

} // namespace repquib
