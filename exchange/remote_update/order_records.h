#pragma once

#include "exchange/remote_update/update_record_kind.h"

namespace repquib {

class SharedQuery;
struct SalesPersonFile;

// The order records of a sales person's update file, each with its columns in file order, their
// placeholders and what the reader does with a field that does not convert:
// "006", the order header (CAPPED without OBSERVACAO, OBSERVACAONOTA and SEL; its remark follows
// as the run "OBS"); "007", an item (IMPPED); "088", a cascade discount of an item (PERMUL);
// "008", a cascade discount of the whole order (PERMULFIN).
const UpdateRecordKind &orderHeaderRecordKind();
const UpdateRecordKind &orderItemRecordKind();
const UpdateRecordKind &itemDiscountRecordKind();
const UpdateRecordKind &orderDiscountRecordKind();

inline const QByteArray kOrderRemarkRun = "OBS";
// "006DATA" followed by the first and the last day of the period, dd/mm/yyyy each.
inline const QByteArray kPeriodRecord = "006DATA";

// Sets the query to the orders a sales person's file carries, selected by `select` ("select ...
// from CAPPED"): those dated in the file's period that have a value, of its sales person (of
// every sales person for code 0). Their rows come in the order the database returns them.
void selectFileOrders(SharedQuery &query, const SalesPersonFile &file, const QString &select);

// Calculates first the orders whose items were saved since their calculation (they would go at a
// value of 0), then writes the period record and the orders selectFileOrders picks: per order its header, its
// remark run, its discounts and its items, each followed by the item's discounts. Throws DbError.
void GravaPedidosTexto(SalesPersonFile &file);

} // namespace repquib
