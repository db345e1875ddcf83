#pragma once

#include "app/startup.h"
#include "app/startup_client_list.h"
#include "data/main_window_fields.h"
#include "tests/figures/kept_figures.h"
#include "tests/startup_fake_ui.h"

#include <QChar>
#include <QList>

#include <memory>
#include <vector>

namespace repquib::testing {

// Orders of the realistic installation left waiting for their calculation, as a program that ended
// between a change and "Calculo do pedido" leaves them, and the start of the program that comes
// next (its databases named by ArqDir.txt).
class LeftOrders : public KeptFigures {
protected:
    void SetUp() override;

    // One piece of 16,00 with 10 % of IPI, two of 20,50 and three of 7,25, of three products of
    // the manufacturer; 10 % and then 5 % off the order.
    RealisticOrder smallOrder(int manufacturer);

    // Position 15 of the manufacturer's switches as the user sets it: "S" or "0" in the order
    // window's switch (037), "1" in the own company's settings (021, manufacturer 1 only). The
    // orders are stored again by it.
    void setPosition15(int manufacturer, QChar value);

    // The order's cascade typed again in the final screen's panel: every step deleted, then the
    // new ones added, as the panel does.
    void retypeOrderCascade(int pedido, const std::vector<double> &percents);

    // The program ends (its connections go with it) and is started again; the start must be
    // ready.
    void endAndStart();

    // The notice of the start naming the orders it calculated.
    static QString calculatedNotice(const QList<int> &orders);

    // The items' discounts in value per unit (VALDES), item by item, in ten-thousandths.
    QList<qint64> valueDiscounts(int pedido);
    // The pieces the order's stock movements took (MOVESTS), and how many movements.
    std::pair<qint64, int> stockTaken(int pedido);
    // The order's value and pieces are those an item's save leaves: 0 and 0.
    bool waitsForCalculation(int pedido);

    std::unique_ptr<Startup> m_startup;
    MainWindowFields fields;
    FakeStartupUi ui;

private:
    class NoClientList : public StartupClientList {
    public:
        ClientListNames PreencheListaClientes(const QString &) override { return {}; }
        void AbreListaClientes(int) override {}
        ClientListNames namesOfOpenList() const override { return {}; }
    };
    NoClientList m_clients;
    int m_products = 0;
};

} // namespace repquib::testing
