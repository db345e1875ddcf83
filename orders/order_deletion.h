#pragma once

#include <QString>

namespace repquib {

class FbConnection;
class TDMTab;

// "ELIMINAR O PEDIDO": an order that was neither invoiced nor loaded is deleted with
// everything that hangs on it. Its stock comes back once, then its discounts, items,
// commission rows (COMVEN), commission split (RATCOM), header and the record of its moves
// from one client code to another go, set-based, in one transaction per database committed
// together; a number used again later inherits nothing. A database error (DbError) leaves
// both databases as they were.
class OrderDeletion {
public:
    explicit OrderDeletion(TDMTab &dm) : m_dm(dm) {}

    // Why the order may not be deleted (invoiced first, then loaded, naming the lots its
    // pieces were taken from); empty when it may.
    QString refusal(int pedido);
    // The same of an order of the main database on that connection.
    static QString refusal(FbConnection &main, int pedido);

    // Deletes the order in transactions of its own.
    void EliminaPedido(int pedido);
    // The same deletes inside the transactions the caller holds (OrderWrite).
    void removeWithin(int pedido);

    // A new order left without items gives its number back: its header, what hangs on
    // it and its reservation go together, so that no empty order stays in the lists and
    // the next new order may take the number. Returns false, changing nothing, when the
    // order has items.
    bool giveBackEmpty(int pedido);

    static QString noOrderMessage();  // "NÃO HÁ PEDIDO PARA ELIMINAR!!!!"
    static QString question();        // "Elimina o pedido?"
    static QString deletedMessage();  // "Pedido eliminado!!!!!"

private:
    TDMTab &m_dm;
};

} // namespace repquib
