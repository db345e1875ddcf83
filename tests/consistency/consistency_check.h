#pragma once

#include <QString>
#include <QStringList>

namespace repquib::testing {

// The databases' consistency, checked after every test that made a set of the product's
// databases: each rule it breaks fails the test, naming the table, the row's key and the value.
//  - A row of a client-keyed table (as the catalogue lists them, tests/client_code_rows.h) under
//    a code no client (CLIENTE) holds, but for the orders a client's deletion kept.
//  - A transaction in limbo in any of the databases.
//  - An order without a posting whose stored value, discount, IPI or ST differ from what its
//    items come to by hand under its manufacturer's switches (tests/figures/figures_by_hand.h),
//    but for one that keeps the figures its sender stored (orders/sender_figures.h);
//    an order without items keeps what was typed, and one whose items were saved since its
//    calculation (value and pieces 0) waits for the next.
//  - A stored text holding the mark of an empty text ("." or "..") joined to typed text.

// A set of the product's three databases in one folder, checked at the end of every test while
// this lives, and at its own end when that comes within a test (the folder must still hold them).
class CheckedDatabaseSet {
public:
    explicit CheckedDatabaseSet(const QString &folder);
    ~CheckedDatabaseSet();
    CheckedDatabaseSet(const CheckedDatabaseSet &) = delete;
    CheckedDatabaseSet &operator=(const CheckedDatabaseSet &) = delete;

private:
    struct Watched *m_watched = nullptr;
};

// A client's deletion keeps its orders, with their invoices, instalments and commission
// movements, under its code (the client window's "Cliente com pedidos - Confirma exclusão?"):
// the orders the client `code` of the set in `folder` holds now are taken for kept ones from
// here on, and no other row under the code. Called by a test right after it deleted the client.
void allowOrdersKeptByClientDeletion(const QString &folder, int code);

// What the check finds in the set in `folder`, one line each (rule, table, key, value), with
// the kept orders declared for it. For the check's own tests.
QStringList consistencyFaults(const QString &folder);

// Adds the check to the test run (the test programs' main).
void installConsistencyCheck();

} // namespace repquib::testing
