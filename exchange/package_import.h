#pragma once

#include "exchange/order_exchange_package.h"
#include "exchange/package_import_result.h"
#include "exchange/package_writer.h"

#include <QString>
#include <QStringList>

namespace repquib {

class TDMTab;

// What the import tells and asks the user while it runs; the reception window answers.
class PackageImportDialog {
public:
    virtual ~PackageImportDialog() = default;
    // A notice; returns once the user has seen it.
    virtual void MostraMensagem(const QString &text) = 0;
    // A question with Yes, No and Cancel; true only for Yes.
    virtual bool confirma(const QString &question) = 0;
};

// The answers of a reception window: notices in the message window, questions in the
// platform's dialog with Yes, No and Cancel.
class ScreenImportDialog : public PackageImportDialog {
public:
    void MostraMensagem(const QString &text) override;
    bool confirma(const QString &question) override;
};

// "ImportaPacotePedidos": turns the orders of a received exchange package into local orders,
// each stored once. Every record of the package is read and converted first: a record that
// cannot be (damage) refuses the whole package before anything is asked or stored. Then each
// order is decided on with the user: its client is found by its tax number (a client without
// one, "00.000.000/0000-00" or "000.000.000-00", only by the record of the sender's client an
// earlier package registered, exchange/sender_clients.h, or by this office's order it comes back
// on) or is to be registered from the client packet, as a person of its own the closing names; an order with an invalid client tax number or a
// manufacturer this base lacks is skipped; an order whose sender's number the same sales
// person sent before is skipped when the earlier import holds the same rows, else the user
// is asked and Yes puts it in the place of its earlier import (its local number, its
// manufacturer's number and its posting figures kept; the stock its calculation here took becomes
// what the new items hold); so is an order of this office that a
// sales person's computer received by an update and made its own, which comes back under this
// office's number (its sender's number kept too). An order invoiced or loaded is not replaced. Last, every order to store is stored
// with its client, number, header (the sender's number in PEDIDOVENDEDOR, the manufacturer's
// next number in PEDIDOREP, its whole value as its open balance), items, item discounts and
// order discounts in one transaction on each database: all of them, or (the database
// refusing one) none. A skipped order stores nothing, its client neither. Used by both
// reception windows.
class PackageImport {
public:
    PackageImport(TDMTab &dm, PackageImportDialog &dialog);
    ~PackageImport();
    PackageImport(const PackageImport &) = delete;
    PackageImport &operator=(const PackageImport &) = delete;

    // The five packets of the package of that suffix ("_" + stamp) in the folder. A packet
    // missing, malformed or of another kind refuses the whole package before anything is
    // written: throws PackageError naming the file.
    PackageImportResult ImportaPacotePedidos(const QString &suffix, const QString &folder = packageWorkFolder());
    // The records of a package already read.
    PackageImportResult importContents(const PackageContents &contents);

    // After a call: the local client code and the local number of the last order stored.
    int CodCli = 0;
    int PedSeqPed = 0;

    // The texts the user sees.
    static QString invalidCnpjMessage(int pedido);
    static QString importedBeforeMessage(int pedido, int earlier);
    // An order with an item whose pieces are below 0 or not a number: nothing of it is stored.
    static QString damagedMessage(int pedido, int item);
    // The questions about an order imported before say what Yes does: the received order
    // takes the earlier one's place.
    static QString likelyDuplicateQuestion(int earlier);
    static QString changedResendQuestion(int earlier);
    // Orders of the number that are another order than the received one, each named with its
    // client and value, and the received one: asked whether to store it beside them.
    static QString anotherOrderQuestion(int pedido, const QStringList &held, const QString &received);
    static QString manufacturerMissingMessage(int codigoFornecedor);
    static QString inUseMessage(int pedido, int earlier);
    // An earlier import that was invoiced or effectuated in a load, with why it stays.
    static QString settledMessage(int pedido, int earlier, const QString &refusal);

private:
    struct Package;
    struct ReceivedOrder;

    std::vector<ReceivedOrder> readOrders(Package &package);
    void decide(Package &package, ReceivedOrder &order, PackageImportResult &result);
    // Stores the order and returns its local number.
    int store(Package &package, ReceivedOrder &order);

    TDMTab &m_dm;
    PackageImportDialog &m_dialog;
};

} // namespace repquib
