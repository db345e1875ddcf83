#pragma once

#include "tests/printout/printout_fixture.h"

#include <QDate>

namespace repquib::testing {

// The printout fixture's order 1234 (client 152, manufacturer 7, sales person 4) and a
// few more around it: 1200 of client 152 at manufacturer 8 by sales person 5; 1300 of
// client 153 at manufacturer 7, cancelled by the manufacturer; 1400 of client 152
// before the period; 1250 with no client, no manufacturer and no dates but its order
// date. The order dates count back from `hoje`.
class OrderQueryFixture : public PrintoutFixture {
protected:
    void SetUp() override;
    // An order of the fixture's kind with its own number, client, manufacturer and date, typed
    // with its total, without items.
    void addOrder(int pedido, const QVariant &cliente, const QVariant &representada, const QDate &data,
                  const QVariantMap &extra = {});

    QDate hoje = QDate::currentDate();
};

} // namespace repquib::testing
