#pragma once

namespace repquib {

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
    explicit OrderStock(TDMTab &dm) : m_dm(dm) {}

    // Stock exit: a movement per item in ITEM order and its product's stock lowered.
    // An item whose product no longer exists still gets its movement.
    void BaixaEstoquePedido(int pedido);

    // Reversal: every movement of the order gives its quantity back to its product's
    // stock, once, and all of them are deleted together. A movement that is not
    // deleted stops the reversal with an error.
    void EstornaEstoquePedido(int pedido);

private:
    TDMTab &m_dm;
};

} // namespace repquib
