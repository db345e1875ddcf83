#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace repquib {

class ServerRow;
struct TableDef;

// How the rows of one server method become rows of a local table: every column takes the
// server field of the same name (without regard to case), read as the column's kind, except
// the columns with a value of their own and the optional ones, read inside a guard (null when
// the server does not send them or sends a value that does not convert).
struct ColumnMap {
    const TableDef *table = nullptr;
    QVariantMap fixed;
    QStringList optional;
    // Adjusts the row once read (a password hashed, a fallback value).
    std::function<void(QVariantMap &row, const ServerRow &source)> finish;

    // The fields a reply must carry.
    QStringList fields() const;
    // The local row, by column name. Throws ServerValueError for a value that cannot be used.
    QVariantMap row(const ServerRow &source) const;
};

// The pulls of the master data, the clients and the orders of a period. The clients and the
// order headers read through their maps are stored by the inserts every reception of clients
// and orders shares (exchange/client_insert.h, exchange/order_header_insert.h).
ColumnMap linhaMap();
ColumnMap classeMap();   // OBS optional
ColumnMap represMap();   // OBSERVACAO, FIGURA, PRIORIDADE and OBSERVACAOORC optional
ColumnMap vendedorMap(); // PERMITEENVIO 0; COMPLEMENTO ".." when absent; SENHA stored hashed
ColumnMap produtoMap();
ColumnMap clienteMap();  // SELECIONADO and TIPPED 0
ColumnMap capPedMap();   // OBSERVACAO, PROGRAMADO and DATAPROGRAMACAO optional (empty, 0, null)
ColumnMap impPedMap();
ColumnMap perMulMap();
ColumnMap perMulFinMap();

// A remote-access password as it is kept: a salted hash of the text as typed (a hash stays as it
// is); null for none.
// Throws ServerValueError when no hash can be made.
QVariant storedPassword(const QString &password);

} // namespace repquib
