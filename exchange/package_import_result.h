#pragma once

#include "orders/sent_order_typing.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace repquib {

// An order of a received package that was not stored, and why.
struct PackageImportSkip {
    enum class Cause {
        InvalidTaxNumber,    // the client's CNPJ or CPF fails its check
        UnknownManufacturer, // its manufacturer is not registered here
        Declined,            // imported before, and the user said no
        InUse,               // the order it would replace is open in an order window
        AlreadyIn,           // stored before with the same rows: nothing to do
        Settled,             // the order it would replace was invoiced or effectuated in a load
        Damaged,             // an item's pieces below 0 or not a number (detail: the item)
    };

    int pedido = 0; // the sender's number
    Cause cause = Cause::InvalidTaxNumber;
    int detail = 0; // the manufacturer's code, the local number of the order stored before, or the item

    // The cause can be mended here (a manufacturer to register, an order window to close);
    // the package is then received again.
    bool mendableHere() const { return cause == Cause::UnknownManufacturer || cause == Cause::InUse; }
    QString reason() const;
};

// What kept a whole package from being stored: the order at fault (0: the package itself)
// and why.
struct PackageImportFailure {
    int pedido = 0;
    QString reason;
};

// What the import of one package did. Either every order to be stored was stored, or
// (failure set) none was.
struct PackageImportResult {
    int imported = 0; // stored now, new or in place of their earlier import
    int skipped = 0;  // one per entry of skips
    int failed = 0;   // not stored because the package failed
    QList<PackageImportSkip> skips;
    std::optional<PackageImportFailure> failure;
    QList<int> orders; // the local numbers of the orders stored, in package order
    // Those of them whose rows lack what was typed: stored with the sender's figures.
    QList<int> retyped;
    // Those of them no typed data give the sender's figures: kept at them, named with both totals.
    QList<KeptAsSent> keptAsSent;
    // The clients without a CPF or CNPJ registered as persons of their own, each with where it
    // came from: nothing recorded here said who they are.
    QStringList registeredWithoutTaxNumber;
    // The sender's numbers under which the package holds items or discounts but no order: taken
    // by no order, named.
    QList<int> rowsWithoutOrder;
    // 1 when the user was asked about an order imported before, whatever the answer.
    int ImpOk = 0;
    // The orders were stored, but their commit was cut short once both databases accepted it:
    // what each database holds and when the rest is finished.
    QString unfinishedCommit;

    // An order was skipped for a cause that can be mended here.
    bool awaitsMend() const;
    // Those orders, each with why.
    QString mendReason() const;
    // The orders skipped as stored here before with the same rows.
    int alreadyIn() const;
    // "PEDIDOS IMPORTADOS: … - [JÁ ESTAVAM NA BASE: … - ]NÃO IMPORTADOS: … - COM ERRO: …",
    // each order counted once.
    QString countsLine() const;
    // The closing notice: the counts, the orders skipped with why (the numbers of those
    // already stored on a line of their own), those stored with the sender's figures, what
    // failed and a commit cut short.
    QString closingMessage() const;
};

} // namespace repquib
