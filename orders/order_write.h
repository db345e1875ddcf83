#pragma once

#include "data/fb_connection.h"

namespace repquib {

class TDMTab;

// The writes of one order operation on both local databases: a transaction on the
// main database (orders, stock movements) and one on the master-data database
// (products, manufacturers). Nothing is committed until every write of the
// operation succeeded; then both are committed one after the other. Destroyed
// without commit(), for instance by an error thrown midway, both roll back. The
// operations of the stock entry and the lot maintenance hold the same pair.
class OrderWrite {
public:
    explicit OrderWrite(TDMTab &dm);
    OrderWrite(const OrderWrite &) = delete;
    OrderWrite &operator=(const OrderWrite &) = delete;

    // Throws DbError when an engine refuses its commit.
    void commit();

private:
    FbTransaction m_main;
    FbTransaction m_master;
};

} // namespace repquib
