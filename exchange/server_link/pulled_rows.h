#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace repquib {

class ServerRow;
struct ColumnDef;
struct TableDef;

// How the rows of one server method become rows of a local table: every column takes the
// server field of the same name (without regard to case), read as the column's kind, except
// the columns with a value of their own and the optional ones, read inside a guard (null when
// the server does not send them or sends a value that does not convert). A column the server
// sends empty stays empty, as the windows leave many (a client's group, a remark), but for the
// row's key, the columns the table requires and those the row cannot go without (`required`,
// where a text of nothing but blanks is as good as none): such a row cannot be used.
struct ColumnMap {
    const TableDef *table = nullptr;
    QVariantMap fixed;
    QStringList optional;
    QStringList required;
    // Adjusts the row once read (a password hashed, a fallback value).
    std::function<void(QVariantMap &row, const ServerRow &source)> finish;

    // The fields a reply must carry.
    QStringList fields() const;
    // Whether the row cannot go without a value in the column.
    bool needsValue(const ColumnDef &column) const;
    // Whether the column is a required text the row holds only blanks in.
    bool blankWhereRequired(const ServerRow &source, const ColumnDef &column) const;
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
ColumnMap clienteMap();  // SELECIONADO and TIPPED 0; the name required
// OBSERVACAO, PROGRAMADO and DATAPROGRAMACAO optional (empty, 0, null); the client, the
// manufacturer, the date, the value and the quantity required
ColumnMap capPedMap();
ColumnMap impPedMap();   // the product, the quantity and the prices required
ColumnMap perMulMap();
ColumnMap perMulFinMap();

// A remote-access password as it is kept: a salted hash of the text as typed (a hash stays as it
// is); null for none.
// Throws ServerValueError when no hash can be made.
QVariant storedPassword(const QString &password);

} // namespace repquib
