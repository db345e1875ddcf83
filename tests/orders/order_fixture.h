#pragma once

#include "data/dmtab.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QString>

#include <memory>

namespace repquib::testing {

// Fresh databases with what an order needs: a client, a sales person, a manufacturer
// with its Nr Bloco counter, and the computer's option string.
class OrderFixture {
public:
    OrderFixture();

    TDMTab &dm() { return *m_dm; }
    const TestDatabases &databases() const { return m_databases; }
    // A second data module on the same databases: another window or another computer.
    std::unique_ptr<TDMTab> otherComputer() const { return m_databases.dataModule(); }

    // A client as the test needs it, in place of one the fixture registered at the code.
    void addClient(int code, const QString &name, int situacao = 0, int codVen = 0);
    // Deletes a client as the client window does, its orders kept under its code.
    void removeClientKeepingOrders(int code);
    void addSalesPerson(int code, const QString &name);
    void addManufacturer(int code, const QString &name, int pedSeq, int obsPed = 0, const QString &remark = {});
    void setManufacturerFlags(int code, const QString &flags);
    // An order's header, its value typed (1.234,50), no item yet; its client is registered when
    // no client has its code.
    void addOrder(int pedido, int client, int manufacturer, const QString &sel = QStringLiteral("."));
    // The same, left typed by its total: no item comes to it.
    void addTypedOrder(int pedido, int client, int manufacturer, const QString &sel = QStringLiteral("."));
    // The test ends with the order between an item's save and its calculation.
    void leftForItsCalculation(int pedido);
    // The order window's calculation of the order ("Calculo do pedido").
    void calculate(int pedido);
    void reserveInContPed(int pedido);
    // An item of the order, as the item screen would have stored it: the order's value and
    // pieces wait for its calculation.
    void addItem(int pedido, int item = 1);
    // The order as an item's save leaves it, for an item a test stores itself: its value and
    // pieces wait for its calculation.
    void itemSaved(int pedido);
    // Empties CAPPED and CONTPED.
    void clearOrders();

    QVariant orderValue(int pedido, const QString &column);
    QVariant manufacturerValue(int code, const QString &column);
    QString computerFlags();
    QString manufacturerFlags(int code);
    int contPedCount(int pedido);
    int contPedTotal();

    // A switch string with "1" at the given positions.
    static QString flagsWith(std::initializer_list<int> positions);

private:
    void run(FbConnection &connection, const QString &sql, const QVariantList &values);

    TestDatabases m_databases;
    std::unique_ptr<TDMTab> m_dm;
};

} // namespace repquib::testing
