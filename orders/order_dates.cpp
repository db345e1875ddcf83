/*
 * Works out a delivery date from a given day by calendar arithmetic alone.
 */
#include "orders/order_dates.h"

namespace repquib {

QDate proposedDelivery(const QDate &today)
{
    // From a Thursday, Saturday and Sunday both count, so 4 becomes 6: the next Wednesday.
    int days = 4;
    for (int ahead = 1; ahead <= 3; ++ahead) {
        const int weekDay = today.addDays(ahead).dayOfWeek();
        if (weekDay == Qt::Saturday || weekDay == Qt::Sunday)
            ++days;
    }
    return today.addDays(days);
}

} // namespace repquib
