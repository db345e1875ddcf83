#pragma once

#include "orders/order_header_fields.h"

#include <QString>

#include <optional>

namespace repquib {

// What stops a header from being saved: the notice (shown large and red) and the
// field that takes the focus (empty: none can).
struct HeaderProblem {
    QString message;
    QString focus;
};

// A header without its manufacturer, and where the header screen lets the user choose it.
inline const QString kNoManufacturerMessage =
    QStringLiteral("CÓDIGO REPRESENTADA INVÁLIDO!!!! ESCOLHA NO F2 DA REPRESENTADA");

// The checks a header passes before it is stored (ConfereCapaPedido), first failing
// check first. The manufacturer's settings decide which fields are required; the
// number, the codes and the Nr Bloco must be whole numbers and the order date a date,
// so no typed text ever reaches a statement unread.
std::optional<HeaderProblem> ConfereCapaPedido(const OrderHeaderFields &fields, const QString &parEmp);

} // namespace repquib
