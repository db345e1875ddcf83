#pragma once

#include "tests/printout/printout_fixture.h"

#include <QDateTime>
#include <QSet>

namespace repquib::testing {

// The printout fixture's order 1234 of client 152 (a valid CNPJ now) from manufacturer 7
// (CNPJ 98.765.432/0001-10), with three items: "SAND-101" in "Preto", "SAND-102" without
// colour (".") and one without product in "Azul", each with its item discounts (the last
// two stored under "*"), plus a discount of another colour that belongs to no item, and
// two order discounts stored out of order. Each item is 12 pieces at 49,90 less 8 % and
// 1,50 a piece; the order is calculated (1.264,14). Besides it, all dated today:
//  1235 of client 152, already sent (BORDERO 2);
//  1236 of client 160, a person with a valid CPF, with one item like those and its
//       discount, calculated (510,86);
//  1237 of client 170, whose CNPJ is wrong;
//  1238 of client 152, received from another computer (PEDIDOVENDEDOR 55);
//  1239 of client 160, with no PEDIDOVENDEDOR at all.
class ExchangeFixture : public PrintoutFixture {
protected:
    void SetUp() override;

    // An order of manufacturer 7 dated today, typed with its total (100 + its number), without
    // items.
    void addOrder(int pedido, int cliente, const QVariantMap &extra = {});
    // Whether the order is one addOrder typed by its total.
    bool typedByItsTotal(int pedido) const { return m_typedByItsTotal.contains(pedido); }
    int bordero(int pedido);

    // The moment the packages of the tests are stamped with: 13/12/2026 10:20:30.
    static QDateTime momento() { return QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30)); }
    static inline const QString kArchive = QStringLiteral("ArqEnv_13122026102030.rar");

    QDate hoje = QDate::currentDate();

private:
    // The header alone, its items to come.
    void addHeader(int pedido, int cliente, const QVariantMap &extra = {});

    QSet<int> m_typedByItsTotal;
};

} // namespace repquib::testing
