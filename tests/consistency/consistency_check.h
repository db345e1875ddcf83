#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace repquib::testing {

// The databases' consistency, checked after every test that made a set of the product's
// databases: each rule it breaks fails the test, naming the table, the row's key and the value.
//  - A set that cannot be read (its files gone, or one that does not open), unless the test
//    declared that it takes its set away or serves it elsewhere (allowSetUnreadable).
//  - A row of a client-keyed table (as the catalogue lists them, tests/client_code_rows.h) under
//    a code no client (CLIENTE) holds, but for the orders a client's deletion kept; and a client
//    (CLIENTE) at a code whose orders a deletion kept: they are another person's history.
//  - A transaction in limbo in any of the databases.
//  - A row of an order (a table of the main database naming one by PEDIDO or NRPEDIDO) whose
//    order header (CAPPED) is gone, unless the test deleted the header itself on purpose; the
//    same of the rows of a quotation, warranty, consignment or bonus and their own header, and of
//    the items of the orders a central office's server keeps waiting (CORPEDREC, CAPPEDREC).
//  - An order without a posting whose stored value, discount, IPI, ST or pieces differ from what
//    its items come to by hand under its manufacturer's switches (tests/figures/figures_by_hand.h),
//    and each item whose pieces, unit price or line total differ from its line worked out so; an
//    order without items holding a value (unless the test declared it typed by its total); an
//    order holding items under a value and pieces of 0, left waiting for a calculation that never
//    came (unless the test declared it so). The last two hold of an order with a posting too.
//  - A stored text holding the mark of an empty text joined to typed text: ".." anywhere, and the
//    "." an order header stores for an empty text in its header's terms ("CIF.", ".30 DDL").
//  - An order whose stock movements (MOVESTS) are not its items: its calculation takes from
//    stock exactly what its items hold (an order a test declared left between an item's save and
//    its calculation holds its last calculation's while its header holds the save's 0 and 0).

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
// `taxNumber`, the deleted client's CPF or CNPJ where it had one: the same client registered at
// the code again (a pull or an update bringing it back) holds its own orders.
void allowOrdersKeptByClientDeletion(const QString &folder, int code, const QString &taxNumber = {});

// The client registered at `code` of the set in `folder` again is the one whose deletion kept its
// orders there (an update or a pull brought it back from the central office, which still holds
// it): the orders are its own again, and the code an ordinary client's.
void keptOrdersBackWithTheirClient(const QString &folder, int code);

// The test leaves the order `pedido` of the set in `folder` typed by its total, without items.
void allowOrderTypedByItsTotal(const QString &folder, int pedido);

// The test gives items to the order `pedido` of the set in `folder` that it declared typed by its
// total: from here on it is looked at as any other.
void orderGivenItems(const QString &folder, int pedido);

// The test ends with the order `pedido` of the set in `folder` between an item's save and the
// calculation (a program stopped on purpose before it).
void allowOrderAwaitingCalculation(const QString &folder, int pedido);

// The test deletes the header of the order `pedido` of the set in `folder` behind its rows (its
// items, what was posted on it), as no road of the program does.
void allowOrderHeaderGone(const QString &folder, int pedido);

// The test takes the set in `folder` away, spoils it or serves it from a server the check cannot
// reach: its end finds nothing to read, and that is no fault.
void allowSetUnreadable(const QString &folder);

// The test checks the set in `folder` itself after each of its steps (ConsistencySession) and
// judges what it finds (a fault it knows is pending, say): the end of the test leaves it alone.
void allowSetCheckedByItsTest(const QString &folder);

// The test moved the set in `from` to `to`: the check follows it there.
void watchedSetMoved(const QString &from, const QString &to);

// The test emptied the orders (CAPPED, IMPPED) and the clients (CLIENTE) of the set in `folder` to
// fill them afresh, as a fixture shared by a suite's tests does before each: what was declared of
// its orders and clients before went with them. Headers deleted on purpose stay declared, as the
// rows they left in other tables may outlive the emptying.
void watchedSetEmptied(const QString &folder);

// What the check finds in the set in `folder`, one line each (rule, table, key, value), with
// the kept orders declared for it. For the check's own tests.
QStringList consistencyFaults(const QString &folder);

// The check kept open over one set, for a test that checks it after each of many steps: its
// connections, and the statements prepared on them, stay open while it lives, until close().
class ConsistencySession {
public:
    explicit ConsistencySession(QString folder);
    ~ConsistencySession();
    ConsistencySession(const ConsistencySession &) = delete;
    ConsistencySession &operator=(const ConsistencySession &) = delete;

    // What consistencyFaults() finds in the set, read on the session's connections.
    QStringList faults();
    // Lets the set's databases go (a server is to open them); the next faults() opens them again.
    void close();

private:
    struct Open;
    QString m_folder;
    std::unique_ptr<Open> m_open;
};

// Adds the check to the test run (the test programs' main): each set is checked when its test
// ends, in every build.
void installConsistencyCheck();

} // namespace repquib::testing
