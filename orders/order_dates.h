#pragma once

#include <QDate>

namespace repquib {

// The delivery forecast a quick header proposes when the manufacturer asks for one
// (flag 19): four days ahead, one more for each Saturday and Sunday among the next three.
QDate proposedDelivery(const QDate &today);

// The delivery date a quick header proposes in the date field (flag 22): thirty days ahead.
inline QDate proposedDeliveryDate(const QDate &today) { return today.addDays(30); }

} // namespace repquib
