#pragma once

#include "exchange/order_exchange_package.h"
#include "exchange/package_writer.h"

#include <QList>
#include <QString>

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

// An order of the package that could not be stored, by the sender's number.
struct PackageImportFailure {
    int pedido = 0;
    QString reason;
};

// What an import did.
struct PackageImportResult {
    int imported = 0;
    int skipped = 0;
    QList<PackageImportFailure> failures;
    QList<int> orders; // the local numbers of the orders imported, in package order
    // 1 when an order of the package had been imported before, whatever the answer.
    int ImpOk = 0;

    int failed() const { return static_cast<int>(failures.size()); }
    // The package is to be kept for another import (not deleted, not marked imported): an
    // order had been imported before, or an order could not be stored.
    bool keepPackage() const { return ImpOk == 1 || !failures.isEmpty(); }
    // The closing notice: the orders imported, skipped and not stored, each of these by number.
    QString closingMessage() const;
};

// "ImportaPacotePedidos": turns every order of a received exchange package into a new local
// order. The order's client is found by its CNPJ or registered from the client packet; an
// order whose sender's number was imported before is imported only when the user says so;
// an order with an invalid client tax number or a manufacturer this base lacks is skipped.
// Each order is one transaction on each database: its client, number reservation, header
// under a new number (the sender's in PEDIDOVENDEDOR, the manufacturer's next sequence in
// PEDIDOREP), items, item discounts and order discounts land together or not at all, and an
// order that fails is reported by number while the import goes on with the next. A skipped
// order keeps the client it registered. Used by both reception windows.
class PackageImport {
public:
    PackageImport(TDMTab &dm, PackageImportDialog &dialog) : m_dm(dm), m_dialog(dialog) {}

    // The five packets of the package of that suffix ("_" + stamp) in the folder. A packet
    // missing, malformed or of another kind refuses the whole package before anything is
    // written: throws PackageError naming the file.
    PackageImportResult ImportaPacotePedidos(const QString &suffix, const QString &folder = packageWorkFolder());
    // The records of a package already read.
    PackageImportResult importContents(const PackageContents &contents);

    // After a call: the local client code and the local number of the last order.
    int CodCli = 0;
    int PedSeqPed = 0;

    // The texts the user sees.
    static QString invalidCnpjMessage(int pedido);
    static QString importedBeforeMessage(int pedido, int earlier);
    static QString likelyDuplicateQuestion();
    static QString changedResendQuestion(int earlier);
    static QString manufacturerMissingMessage(int codigoFornecedor);

private:
    struct Package;
    void importOrder(Package &package, int row, PackageImportResult &result);

    TDMTab &m_dm;
    PackageImportDialog &m_dialog;
};

} // namespace repquib
