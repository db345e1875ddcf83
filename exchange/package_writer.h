#pragma once

#include "exchange/order_exchange_package.h"

#include <QList>
#include <QString>

#include <memory>

namespace repquib {

class TDMTab;

// An order to put into a package: its number and its client's name as the list shows it.
struct PackageOrder {
    int pedido = 0;
    QString cliente;
};

// A text of an order longer than its packet field, which would lose its end on the way.
struct PackageOverlongText {
    int pedido = 0;
    QString packet; // the packet's prefix ("Cliente", "Capa", "Cor", "PerMul", "PerMulFin")
    QString field;
    QString text;
    int width = 0;
};

// What a package was made of.
struct PackageBuild {
    PackageContents contents;
    QList<int> included;          // orders written, in the order given
    QList<PackageOrder> refused;  // left out: the client's tax number fails its check
    QList<PackageOrder> missing;  // left out: deleted since they were listed
    QList<PackageOrder> uncalculated; // left out: items saved since the order's calculation
    QList<PackageOrder> withoutClient; // left out: their client was deleted, the orders kept
    QList<PackageOrder> cpfClients; // written, with a client whose tax number is a CPF
    // Left out: an order of the central office made this computer's, stored here under another
    // number than the central office's, which another order of the batch goes under.
    QList<PackageOrder> numberTaken;
    QList<PackageOverlongText> overlong; // left out: texts longer than their field (each order's)
};

// Writes the order exchange package of a batch of orders taken on this computer.
class PackageWriter {
public:
    explicit PackageWriter(TDMTab &dm);
    ~PackageWriter();
    PackageWriter(const PackageWriter &) = delete;
    PackageWriter &operator=(const PackageWriter &) = delete;

    // The records of the orders, in the order given: for each order its client (once per
    // order, "SELECIONADO" and "TIPPED" 0), its header (the remark as text, "SEL" a blank,
    // "TABIND" empty, the manufacturer's and the client's tax numbers, "BORDERO" as stored),
    // its order discounts by SEQ, and its items by ITEM each followed by its item discounts:
    // the rows of the same order, product and colour by SEQ, a missing product or colour
    // ("" or ".") being "*". An order whose client has no valid CNPJ or CPF adds nothing,
    // nor does an order whose client is no longer registered, nor an order that is no longer
    // stored, nor one with a text longer than its packet field: that text is reported, never
    // cut, nor one whose items were saved since its calculation (orders/uncalculated_order.h).
    // Only reads. Throws DbError.
    PackageBuild build(const QList<PackageOrder> &orders);

    // Empties the work folder (its files, not its sub-folders), writes the five packets into
    // it and packs them into the package's archive beside them; returns the archive's path.
    // Throws PackageError.
    static QString write(const PackageContents &contents, const OrderExchangePackage &package, const QString &folder);

private:
    struct Queries;
    TDMTab &m_dm;
    std::unique_ptr<Queries> m_queries;
};

// The work folder of the packages: "C:\RepQuib\Ftp" below the data folder.
QString packageWorkFolder();

} // namespace repquib
