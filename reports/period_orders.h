#pragma once

#include "reports/report_rows.h"

#include <QString>

namespace repquib {

class SharedQuery;
struct DatePeriod;
struct ReportRequest;

// TCapPed of the order reports (053, 070): the fields both fill, each in its own way
// (REPRESENTADA is the client's trade name in 053 and the manufacturer's name in 070;
// DataPedido the order date in 053 and the programmed date in 070).
ReportRows orderReportDataSet();

// The columns of the rows openOrdersWithClients reads, by number.
enum OrderColumn {
    kPedido,
    kPedidoVendedor,
    kFornecedor,
    kNomeFan,
    kNomeCliente,
    kCondicaoPagamento,
    kDataPedido,
    kDataProgramacao,
    kDataEntrega,
    kDesMul,
    kValorPedido,
    kQtdTotal,
    kCodigoCliente,
};

// Opens the shared order query on the orders whose dateColumn lies in the request's period,
// narrowed by its conditions on CAPPED (and `extra`, a condition of the report's own), with
// their client's name and trade name (empty without a client), in order number; every value
// bound. Throws DbError.
void openOrdersWithClients(SharedQuery &QCapPed, const ReportRequest &request, const QString &dateColumn,
                           const QString &extra = QString());

// The charts' reading: opens the query on `select` over CAPPED for the orders dated in the
// period, of the manufacturer when it is not 0, in order number, its in-memory filter off.
void openPeriodOrders(SharedQuery &QCapPed, const QString &select, const DatePeriod &period, int manufacturer);

} // namespace repquib
