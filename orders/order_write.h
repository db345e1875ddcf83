#pragma once

#include "data/fb_connection.h"

namespace repquib {

class TDMTab;

// The writes of one order operation on both local databases, the main one (orders, stock
// movements) and the master-data one (products, manufacturers, order numbers): one transaction
// over both, committed in two phases, so that both keep every write or neither keeps any, a
// process killed midway included (the next start finishes or undoes it in both). Destroyed
// without commit(), for instance by an error thrown midway, it rolls back in both. The operations
// of the stock entry and the lot maintenance hold it as well.
class OrderWrite {
public:
    explicit OrderWrite(TDMTab &dm);
    OrderWrite(const OrderWrite &) = delete;
    OrderWrite &operator=(const OrderWrite &) = delete;

    // Throws DbError when the engines refuse it (nothing written), or when the commit was cut
    // short once both accepted it (DbError::isCommitCutShort: its message says what was kept).
    void commit();

private:
    FbTransaction m_both;
};

} // namespace repquib
