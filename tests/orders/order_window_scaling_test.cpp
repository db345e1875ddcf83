// The design sizes the order window scales from.
#include "orders/order_window_scaling.h"

#include <gtest/gtest.h>

using namespace repquib;

// Maps screen sizes to design sizes by width alone in these cases: 1199 and 1200 differ, as do
// 1599 and 1600, so both limits are met from either side.
TEST(OrderWindowScaling, DesignSizeByScreen)
{
    const struct {
        QSize screen;
        QSize design;
    } cases[] = {
        {{1199, 700}, {1200, 400}}, {{1024, 768}, {1200, 400}}, {{1200, 700}, {1200, 700}},
        {{1280, 1024}, {1300, 600}}, {{1599, 900}, {1300, 600}}, {{1600, 900}, {1400, 600}},
        {{1920, 1080}, {1400, 600}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(orderWindowReferenceScreen(c.screen), c.design) << c.screen.width();
}
