#pragma once

namespace repquib {

class FbConnection;
class TDMTab;

// The stock an order takes: one MOVESTS row per item of its latest calculation, and
// the products' ESTOQUE lowered by their quantities. Both routines write inside the
// transactions the caller holds on the two databases (OrderWrite) and never open,
// commit or roll back one themselves, so that a caller can run them among its own
// writes (the calculation of an order, its deletion, the effectuation of a load, which
// runs the reversal and then the exit for each of its orders) and keep all or nothing.
// They throw DbError; the caller's transactions then roll everything back.
class OrderStock {
public:
    explicit OrderStock(TDMTab &dm);
    // The same on the databases given: a main one (orders, movements) and its master data
    // (products), another office's reached over TCP as well as this computer's.
    OrderStock(FbConnection &main, FbConnection &masterData) : m_main(main), m_masterData(masterData) {}

    // Stock exit: a movement per item in ITEM order and its product's stock lowered.
    // An item whose product no longer exists still gets its movement.
    void BaixaEstoquePedido(int pedido);

    // Reversal: every movement of the order gives its quantity back to its product's
    // stock, once, and all of them are deleted together. A movement that is not
    // deleted stops the reversal with an error.
    void EstornaEstoquePedido(int pedido);

    // An order whose rows were written anew in its place (a later version of it received, or its
    // copy brought back): when it had taken stock, what it took is given back and its new items
    // take theirs, as its calculation takes them, so that its movements stay what its items
    // hold; one that had taken none takes none. Returns whether it had.
    bool retakeForNewItems(int pedido);

private:
    FbConnection &m_main;
    FbConnection &m_masterData;
};

} // namespace repquib
