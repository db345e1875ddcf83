#pragma once

#include "order_query/order_list.h"
#include "platform/report/prepared_report.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace repquib {

// The summary sheet ("borderô") of one manufacturer's selected orders.
struct Bordero {
    QString NOME;                  // the manufacturer
    QList<PedidoListado> pedidos;  // in ascending order number
    QDate data;                    // the day it is printed and sent
};

// The sheet laid out: title, the manufacturer, one line per order with its quantity
// and value, their totals, and "Enviado em:" with the day. Throws ReportError.
report::PreparedReport preparaBordero(const Bordero &bordero);

// "BOREDERO_" + the moment's stamp (day, month, year, hours, minutes, seconds).
QString nomeBordero(const QDateTime &moment);

// Writes the sheet as a PDF into the folder; returns its path. Throws ReportError.
QString gravaBorderoPdf(const Bordero &bordero, const QString &pasta, const QDateTime &moment);

} // namespace repquib
