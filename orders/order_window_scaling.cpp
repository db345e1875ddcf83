/*
 * Picks the design size from the width alone; testing 1600 before 1200 keeps the widest screens
 * out of the 1300 case.
 */
#include "orders/order_window_scaling.h"

namespace repquib {

QSize orderWindowReferenceScreen(QSize screen)
{
    if (screen.width() >= 1600)
        return {1400, 600};
    if (screen.width() > 1200)
        return {1300, 600};
    if (screen.width() < 1200)
        return {1200, 400};
    return screen;
}

} // namespace repquib
