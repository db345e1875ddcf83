#pragma once

#include "tests/test_databases.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <ostream>
#include <vector>

// Readable rows in test failures.
inline void PrintTo(const QVariantMap &row, std::ostream *out)
{
    *out << '{';
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        *out << it.key().toStdString() << '=' << it.value().toString().toStdString() << "; ";
    *out << '}';
}

namespace repquib::testing {

// A row of a table with every column filled by its type and place (texts in their column's
// width, with accents), then the values given.
QVariantMap filledUpdateRow(const QString &table, const QVariantMap &values = {});
// Inserts a row in its own transaction.
void insertUpdateRow(TDMTab &dm, const QString &table, const QVariantMap &values);

// The central office of the update files: sales people 7 and 8 and, for sales person 7 in March
// 2024,
//  clients 1 (every memo run), 2 (no memo; CNPJ 11.222.333/0001-81) and 3 (deactivated), and
//  client 4 of sales person 8;
//  client 5 of sales person 7, typed in the client window (kUpdateOrdersClientName), the client
//  of every order;
//  orders 501 (items of SAND-101 in "Preto" and "Azul" and a colourless SAND-102, each with item
//  discounts, two order discounts, a remark of three lines), 502 (one item, no remark) and 503
//  (an empty DATAPROGRAMACAO and PEDIDOREP "A-17"), order 504 of sales person 8, order 505 in
//  April, order 506 without a value and order 507 (two items of SAND-200 "Verde", each with a
//  discount). 503, 504 and 505 are typed by their total, without items (kUpdateTypedOrder is
//  the one of them the file of sales person 7 carries).
void fillUpdateCentralOffice(TDMTab &dm);

// The order typed by its total that the central office's file for sales person 7 carries.
inline constexpr int kUpdateTypedOrder = 503;

// The client of the central office's orders, code 5, and its CNPJ.
inline constexpr int kUpdateOrdersClient = 5;
extern const QString kUpdateOrdersClientName;
extern const QString kUpdateOrdersClientCnpj;

// A sales person's computer holding the client of the central office's orders as an earlier
// update brought it, for the orders of that client it holds already.
void registerUpdateOrdersClient(TDMTab &dm);

// The lines of the file the central office writes for a sales person, "999" included.
QString writeSalesPersonUpdateFile(TDMTab &dm, const QString &path, int salesPerson,
                                   QDate first = QDate(2024, 3, 1), QDate last = QDate(2024, 3, 31),
                                   bool allClients = false);

// The rows of a table, each as column -> value, ordered by key; where holds an SQL condition.
std::vector<QVariantMap> updateTableRows(TDMTab &dm, const QString &table, const QString &where = QString());
// The same rows without the columns named.
std::vector<QVariantMap> withoutColumns(std::vector<QVariantMap> rows, const QStringList &columns);
// Every row of the tables an update file writes into, as one text.
QString updateTablesSnapshot(TDMTab &dm);

} // namespace repquib::testing
