#pragma once

#include "tests/stock/stock_fixture.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace repquib::testing {

// An order item: its line, product and quantity.
struct ItemDeCarga {
    int item;
    const char *produto;
    double quantidade;
};

// Three orders of today to load, of clients 1 and 2 at manufacturers 5 and 6: 101 (P1 10,
// P2 4), 102 (P1 10, P3 6) and 103 (P1 10, P2 0). P1 and P2 are products of classes
// "TINTAS" and "PINCEIS"; P3 is in no catalogue. Every item is typed at 10,00 a piece, nothing
// off, no taxes, and each order calculated as the order window calculates it: 101 stores 140,00
// for 14 pieces, 102 160,00 for 16, 103 100,00 for 10. Lots and loads are added by each test.
class LoadFixture : public StockFixture {
public:
    LoadFixture();

    // An order with its items at 10,00 a piece, calculated.
    void addOrder(int pedido, int cliente, int fornecedor, const QDate &data, const QString &observacao,
                  std::initializer_list<ItemDeCarga> itens);
    // The full calculation the order window's "Calculo do pedido" runs, under the manufacturer's
    // switches as they stand.
    void calculate(int pedido, int fornecedor);
    void addLot(int id, int fornecedor, const QString &lote, const QDate &vencimento, double estoque,
                const QString &codPro);
    // A header, order list row and line of a load written straight into the tables.
    void addLoad(int id, const QString &nome, const QString &efetivado, int tipo);
    void addLoadOrder(int id, const QString &nome, int pedido);
    void addLoadLine(int id, const QString &nome, int pedido, int item, const QString &produto, double qtd);

    // Rows of the load tables, one text each, by ID:
    // NOMECARGA "name/S|N/type", NOMECARGAPEDIDOS "name/order", CARGA "name/order/item/product/qty".
    QStringList loads() const;
    QStringList loadOrders() const;
    QStringList loadLines() const;
    // Any rows of the main or master-data database, one text each, fields joined by "/".
    QStringList mainRows(const QString &sql) const;
    QStringList masterRows(const QString &sql) const;

    QDate hoje = QDate::currentDate();
};

} // namespace repquib::testing
