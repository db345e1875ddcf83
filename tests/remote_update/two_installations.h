#pragma once

#include "exchange/central_send.h"
#include "exchange/order_reception.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_publication.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/realistic/realistic_installation.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace repquib::testing {

// A sales person's laptop and the central office, each an installation set up as an agency sets
// one up, with the cloud folder between them: the laptop's orders go up in exchange packages
// through its orders folder, the central office's update file for the sales person comes down
// through its update folder. The orders are of March 2026, the update's period.
class TwoInstallations {
public:
    TwoInstallations();
    ~TwoInstallations();

    TDMTab &laptop() { return *m_laptopDm; }
    TDMTab &central() { return *m_centralDm; }
    RealisticInstallation &laptopData() { return *m_laptop; }
    RealisticInstallation &centralData() { return *m_central; }
    // The folders of their databases, for what a test declares of them to their check.
    const QString &laptopFolder() const { return m_laptopSet.folder(); }
    const QString &centralFolder() const { return m_centralSet.folder(); }
    // The sales person whose laptop it is, as the publisher's combo names them ("001 - NAME").
    QString salesPersonEntry();

    // The laptop takes an order as its order window does: stored, then calculated by its
    // manufacturer's switches, the stock of its items taken out. Returns its number.
    int laptopTakes(const RealisticOrder &order);
    // The laptop sends the orders to the central office through the cloud folder, as its window
    // 047 does (they are marked sent); returns those sent.
    QList<int> send(const QList<int> &orders);
    SendResult lastSend;
    // The central office receives what waits in the orders folder, answering the import's
    // questions Yes; returns the central office's numbers of the orders stored.
    QList<int> receive();
    OrderReceptionResult lastReception;
    // The central office publishes the sales person's update for March 2026 (window 046's
    // publication) and the laptop takes it, answering each question by `answer`, recorded in
    // `questions`.
    UpdateImportResult update(const std::function<bool(const QString &)> &answer);

    PublicationReport publication; // of the last update
    bool everyClient = false;      // the next updates carry every client ("Quero enviar todos os clientes")
    QStringList questions;         // asked of the laptop's user by the last update
    ScriptedImportDialog receptionDialog;

    // A second laptop of the same sales person, set up as the first (made on first use): it numbers
    // its orders from 1 as the first does, and sends and takes updates through the same folder.
    TDMTab &secondLaptop();
    RealisticInstallation &secondLaptopData();
    int secondLaptopTakes(const RealisticOrder &order);
    QList<int> sendFromSecond(const QList<int> &orders);
    UpdateImportResult updateSecond(const std::function<bool(const QString &)> &answer);

private:
    struct SecondLaptop;
    int takes(TDMTab &dm, RealisticInstallation &data, const RealisticOrder &order);
    QList<int> sendFrom(TDMTab &dm, const QString &work, const QList<int> &orders);
    UpdateImportResult updateOn(TDMTab &dm, const std::function<bool(const QString &)> &answer);
    SecondLaptop &second();
    std::unique_ptr<SecondLaptop> m_second;

    TestDatabases m_laptopSet;
    TestDatabases m_centralSet;
    std::unique_ptr<TDMTab> m_laptopDm;
    std::unique_ptr<TDMTab> m_centralDm;
    std::unique_ptr<RealisticInstallation> m_laptop;
    std::unique_ptr<RealisticInstallation> m_central;
    QTemporaryDir m_cloud;
    QTemporaryDir m_laptopWork;
    QTemporaryDir m_centralWork;
    QTemporaryDir m_copies;
    QDateTime m_moment{QDate(2026, 3, 20), QTime(10, 0, 0)};
};

// An order's figures as this computer keeps them: its header's value, discount, IPI and pieces,
// and its lines' totals in item order, to four places.
QString orderFigures(TDMTab &dm, int pedido);

} // namespace repquib::testing
