#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// What a new order made from another one gets in place of the source's values.
struct NewHeader {
    int source = 0;
    int pedido = 0;
    int client = 0;
    int pedSeqRep = 0;
    QString remark;
    int programado = 0;
    QDate dataProgramacao; // null when the order is not programmed
};

// How the items of the source are copied.
enum class ItemCopy { Copy, FollowUp };

// The writes shared by the order copy and the programmed follow-up orders. They copy
// stored values as they are, without repricing, and run inside the transactions the
// caller holds (OrderWrite). Throw DbError.
class OrderRowsCopy {
public:
    explicit OrderRowsCopy(TDMTab &dm) : m_dm(dm) {}

    // The manufacturer's order sequence advanced by one; returns the new value.
    int advanceManufacturerSequence(int codRep);

    // The new CAPPED row: the source's parties, terms and totals, today's date, not
    // sent, cancelled, programmed or posted unless given.
    void insertHeader(const NewHeader &header);

    // The source's order cascade, renumbered 1, 2, 3 in the source's order.
    void copyOrderDiscounts(int source, int pedido);

    // Every item of the source with its item cascade rows.
    void copyItems(int source, int pedido, ItemCopy style);

    // A new order from header.source under a number reserved here, written in one
    // transaction: the header (its pedido and pedSeqRep filled in), the order cascade
    // and, when items is given, the items. A failure frees the number and is rethrown (a
    // commit cut short, which keeps the order, keeps its number as well).
    void writeNewOrder(NewHeader &header, int codRep, std::optional<ItemCopy> items);

private:
    void copyItemDiscounts(int source, int pedido, const QString &product, const QString &colour);

    TDMTab &m_dm;
};

} // namespace repquib
