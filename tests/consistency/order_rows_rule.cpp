#include "tests/consistency/consistency_rules.h"

#include "data/statement.h"

#include <QMap>

#include <cmath>

namespace repquib::testing {

std::vector<OrderKeyedTable> orderKeyedTables(const DatabaseCatalogue &main)
{
    // The quotations, warranties, consignments and bonuses are documents of their own: a
    // header "<kind>CAP" numbered apart from the orders, whose rows are the tables named
    // "<kind>..." (CONSIGCAP, CONSIGCOR).
    QStringList documents;
    for (const CatalogueTable &table : main.tables) {
        if (table.name.size() > 3 && table.name.endsWith(QLatin1String("CAP")) && table.has(QStringLiteral("PEDIDO")))
            documents << table.name.chopped(3);
    }
    std::vector<OrderKeyedTable> tables;
    for (const CatalogueTable &table : main.tables) {
        QString header = QStringLiteral("CAPPED");
        for (const QString &kind : documents) {
            if (table.name.startsWith(kind))
                header = kind + QLatin1String("CAP");
        }
        // The central office's database keeps the orders typed on the phones waiting for a
        // computer to receive them (CAPPEDREC, numbered by its server apart from the orders),
        // with their items (CORPEDREC): a document of their own as well.
        if (table.name == QLatin1String("CAPPEDREC") || table.name == QLatin1String("CORPEDREC"))
            header = QStringLiteral("CAPPEDREC");
        if (table.name == header)
            continue;
        for (const QString &column : table.columns) {
            if (column.compare(QLatin1String("PEDIDO"), Qt::CaseInsensitive) == 0
                || column.compare(QLatin1String("NRPEDIDO"), Qt::CaseInsensitive) == 0)
                tables.push_back({&table, column, header});
        }
    }
    return tables;
}

void checkOrderRows(const CheckedDatabase &main, const std::set<int> &headerGone, ConsistencyFindings &findings)
{
    if (!main.catalogue->table(QStringLiteral("CAPPED")))
        return;
    for (const OrderKeyedTable &keyed : orderKeyedTables(*main.catalogue)) {
        const QStringList key = keyColumns(*keyed.table);
        Statement rows(*main.connection,
                       QStringLiteral("select %1, t.%2 from %3 t where t.%2 is not null "
                                      "and not exists (select 1 from %4 c where c.PEDIDO = t.%2)")
                           .arg(key.join(QLatin1Char(',')), keyed.column, keyed.table->name, keyed.header));
        rows.exec();
        while (rows.next()) {
            if (keyed.header == QLatin1String("CAPPED") && headerGone.count(rows.value(static_cast<int>(key.size())).toInt()))
                continue;
            findings.add(QStringLiteral("a row of an order whose header (%1) is gone").arg(keyed.header), keyed.table->name,
                         keyText(key, rows), QStringLiteral("%1 = %2").arg(keyed.column, rows.value(static_cast<int>(key.size())).toString()));
        }
    }
}

void checkOrderStock(const CheckedDatabase &main, const std::set<int> &awaitingCalculation, ConsistencyFindings &findings)
{
    if (!main.catalogue->table(QStringLiteral("MOVESTS")) || !main.catalogue->table(QStringLiteral("IMPPED")))
        return;
    // An order between an item's save and its calculation (its header still at the value and
    // pieces of 0 the save leaves) holds the movements of its last calculation.
    std::set<int> awaiting;
    if (!awaitingCalculation.empty()) {
        Statement rows(*main.connection, QStringLiteral("select PEDIDO from CAPPED where VALORPEDIDO = 0 and QTDTOTAL = 0"));
        rows.exec();
        while (rows.next()) {
            if (awaitingCalculation.count(rows.value(0).toInt()))
                awaiting.insert(rows.value(0).toInt());
        }
    }
    // Per order that took stock, and per product of it: the pieces its items hold and the pieces
    // its movements took, in ten-thousandths.
    struct Pieces {
        qint64 items = 0;
        qint64 taken = 0;
    };
    QMap<int, QMap<QString, Pieces>> orders;
    const auto productOf = [](const Statement &row) {
        return QStringLiteral("%1/%2/%3 %4")
            .arg(row.value(1).toString(), row.value(2).toString(), row.value(3).toString(), row.value(4).toString().trimmed());
    };
    {
        Statement rows(*main.connection, QStringLiteral("select PEDIDO, CODLINHA, CODCLASSE, SEQUSUARIO, PRODUTO, QTDSAIDA "
                                                        "from MOVESTS where PEDIDO is not null"));
        rows.exec();
        while (rows.next())
            orders[rows.value(0).toInt()][productOf(rows)].taken += std::llround(rows.number(5) * 10000);
    }
    {
        Statement rows(*main.connection, QStringLiteral("select PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, PRODUTO, QTDTOTAL "
                                                        "from IMPPED"));
        rows.exec();
        while (rows.next()) {
            const auto order = orders.find(rows.value(0).toInt());
            if (order != orders.end())
                (*order)[productOf(rows)].items += std::llround(rows.number(5) * 10000);
        }
    }
    for (auto order = orders.cbegin(); order != orders.cend(); ++order) {
        if (awaiting.count(order.key()))
            continue;
        for (auto product = order->cbegin(); product != order->cend(); ++product) {
            if (product->items == product->taken)
                continue;
            findings.add(QStringLiteral("an order's stock movements are not its items"), QStringLiteral("MOVESTS"),
                         QStringLiteral("PEDIDO=%1 PRODUTO=%2").arg(order.key()).arg(product.key()),
                         QStringLiteral("QTDSAIDA = %1, its items hold %2")
                             .arg(QString::number(static_cast<double>(product->taken) / 10000, 'f', 4),
                                  QString::number(static_cast<double>(product->items) / 10000, 'f', 4)));
        }
    }
}

} // namespace repquib::testing
