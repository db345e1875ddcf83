#pragma once

#include "exchange/server_link/pulled_rows.h"
#include "exchange/server_link/server_methods.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace repquib {

class FbConnection;
class MemDataSet;

// The rows of a reply that cannot be used, passed over: each named ("CLIENTE 12") with why,
// and its place in the memory table.
struct PassedOverRows {
    std::function<QString(const ServerRow &row)> name;
    QStringList named; // "CLIENTE 12: why"
    std::vector<int> rows;
};

// The rows of a server reply through a column map: the reply's one data set goes into the
// memory table first. keep, when given, leaves a row out (read, not stored). A row with a value
// that cannot be used is passed over into passedOver when given; without, nothing is taken.
// Throws RestError (the reply) or ServerValueError (a value that cannot be used).
std::vector<QVariantMap> pulledRows(MemDataSet &table, const TServerMethods1Client::DataSets &reply,
                                    const QString &method, const ColumnMap &map,
                                    const std::function<bool(const ServerRow &)> &keep = {},
                                    PassedOverRows *passedOver = nullptr);

// Replaces PRODUTO by the products given, in one transaction. A local product that does not
// come back goes with its sizes (TAMPRO), colours (CORPRO) and prices (PREPRO); one that comes
// back keeps them. progress runs after each product stored. Throws DbError; nothing then changes.
void replaceProducts(FbConnection &db, const std::vector<QVariantMap> &products,
                     const std::function<void(const QVariantMap &product)> &progress = {});

// One table that a pull replaces: its table, the server method and the column map, and the
// words that name it in the failure message ("DOS FORNECEDORES").
struct MasterDataPull {
    QString table;
    QString method;
    QString what;
    ColumnMap map;
    std::function<TServerMethods1Client::DataSets(TServerMethods1Client &)> call;
};

MasterDataPull represPull();   // AtualizaRepresentadas
MasterDataPull linhasPull();   // AtualizaLinhas
MasterDataPull classesPull();  // AtualizaClasses
MasterDataPull produtosPull(); // AtualizaProdutos
MasterDataPull vendedoresPull(); // AtualizaVendedores

} // namespace repquib
