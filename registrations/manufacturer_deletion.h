#pragma once

#include <QString>

#include <functional>

namespace repquib {

class TDMTab;

// Deletes a represented manufacturer with every row of both databases that refers to
// it: orders and their items, discounts, commissions and instalments, the further
// order documents (bonus, warranty, quotation, consignment) where the database keeps
// them, invoices, account numbers, commission and tax tables, payment conditions,
// size grids, classes, collections, products with prices, colours and sizes, the
// colours and its REPRES row. Its contacts, its option flags and the clients'
// remarks for it stay.
//
// The deletes of both databases run in one transaction over both, so a failure on the way,
// its commit included, leaves both as they were.
class ManufacturerDeletion {
public:
    explicit ManufacturerDeletion(TDMTab &dm) : m_dm(dm) {}

    // Throws DbError when a statement or a commit fails; codes 1 and below (the own
    // company) are refused the same way.
    void run(int code);

    // Told the group being deleted ("PEDIDOS", "BONIFICAÇÃO", ... "CORES").
    std::function<void(const QString &caption)> groupStarted;
    // Told each table after its delete ran, before anything is committed.
    std::function<void(const QString &table)> tableDeleted;

private:
    TDMTab &m_dm;
};

// The question asked before the delete, and the notice after it.
QString manufacturerDeletionQuestion();
QString manufacturerDeletedNotice();

} // namespace repquib
