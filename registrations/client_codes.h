#pragma once

#include <vector>

namespace repquib {

class FbConnection;

// A table keyed by a client's code, with how a moving client's rows go and whether they hang from
// an order.
struct ClientKeyedTable {
    enum class Rows {
        Repointed, // the column is no key: every row names the new code (orders: those taken here)
        Keyed,     // part of a key with other columns: rows the target lacks move, the others go
        Numbered,  // a key with a sequence (SEQ): the rows move after the target's own
    };
    const char *table;
    const char *column;
    Rows rows;
    const char *condition; // a further condition that makes a row a client's, or null
    const char *order;     // the column naming the row's order (the order's own rows, which stay
                           // with it); null for rows of no order
};
// The tables keyed by a client's code, by database.
const std::vector<ClientKeyedTable> &mainClientKeyedTables();
const std::vector<ClientKeyedTable> &masterDataClientKeyedTables();

// The highest client code that a client or a row keyed by a client holds in the databases given
// (the master-data database when one is given), so that the codes above it are free of rows.
// Reads inside the transaction the caller holds on each, if any. Throws DbError.
//
// A new client, whatever road makes it, takes a code above this one over both databases, read
// inside the transaction that writes it: it never finds another person's rows (the orders a
// deleted client left, rows moved off a code) under its code.
int highestClientCode(FbConnection &main, FbConnection *masterData);

} // namespace repquib
