#pragma once

#include "exchange/remote_update/update_import.h"

#include <QString>

#include <memory>
#include <set>

namespace repquib {

class FbConnection;

// What the order importers of one file share: the orders whose headers the file stored, and the
// local orders of the period that the user chose to keep.
struct OrderImportState {
    std::set<int> imported;
    std::set<int> kept;
};

// Deletes one order with everything the reception stores with it: its items with their
// discounts, its discounts and its header. Other tables that name the order are left alone.
void ExcluiPedidoExistente(FbConnection &db, int pedido);

// The question asked before the purge of a period removes orders of this computer that were
// not sent to the central office yet.
QString unsentOrdersQuestion(const QList<int> &orders);

// "006DATA" and "006": the period line removes the local orders dated in the period (asking
// first about those not sent yet, kept unless the user agrees); a period that is not two dates
// refuses the whole file. A header line, with the remark run that follows it, replaces the
// local order of its number; a header whose number cannot be read, or whose number is a local
// order the user kept, is left out and reported, and so are its items and discounts.
class OrderHeaderImporter : public UpdateRecordImporter {
public:
    explicit OrderHeaderImporter(std::shared_ptr<OrderImportState> state) : m_state(std::move(state)) {}
    bool importRecord(UpdateFileCursor &cursor, UpdateImportContext &context) override;

private:
    void ExcluiPedidosPeriodo(const QByteArray &line, UpdateImportContext &context);
    void ImportaCapaTexto(UpdateFileCursor &cursor, UpdateImportContext &context);

    std::shared_ptr<OrderImportState> m_state;
};

// "007", "088" and "008": one row of IMPPED, PERMUL or PERMULFIN for an order whose header this
// file stored. A record that does not convert, does not fit its columns, belongs to no stored
// header or repeats a row already received is left out and reported.
class OrderRowImporter : public UpdateRecordImporter {
public:
    enum class Row { Item, ItemDiscount, OrderDiscount };
    OrderRowImporter(Row row, std::shared_ptr<OrderImportState> state) : m_row(row), m_state(std::move(state)) {}
    bool importRecord(UpdateFileCursor &cursor, UpdateImportContext &context) override;

private:
    Row m_row;
    std::shared_ptr<OrderImportState> m_state;
};

} // namespace repquib
