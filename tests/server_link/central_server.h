#pragma once

#include "data/option_flags.h"
#include "tests/server_process.h"
#include "tests/test_databases.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace repquib::testing {

// The tables of the server's own, in a main database: phone clients (CLICELULAR), orders waiting
// (CAPPEDREC) and their items (CORPEDREC).
QStringList serverTableStatements();

// The test application server (app_server.py) and its central database: a fresh main database
// with the server's own tables of phone clients (CLICELULAR), orders waiting (CAPPEDREC) and
// their items (CORPEDREC). Rows go in before start(); the server then owns the database until
// stop(), after which it can be read again.
class CentralServer {
public:
    CentralServer();
    ~CentralServer();
    CentralServer(const CentralServer &) = delete;
    CentralServer &operator=(const CentralServer &) = delete;

    // The folder of the central office's databases (its set, checked as any other).
    const QString &folder() const { return m_databases.folder(); }

    // Runs a statement on the central database (not while the server runs).
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // The master-data tables that outside computers pull (LINHA, CLASSE, PRODUTO, REPRES,
    // VENDEDOR), made in the central database beside the tables of the orders and clients.
    void addMasterDataTables();
    // Fills those tables from the central office's own master-data database, as its replication
    // does, after addMasterDataTables() (not while the server runs).
    void publishMasterData();
    // The central office's databases as its windows and receptions use them (not while the server
    // runs).
    TDMTab &office() { return dataModule(); }
    // A row of a table of the central database, by column name.
    void insert(const QString &table, const QVariantMap &values);
    // The switches of a manufacturer at the central office, under which its orders were
    // calculated there (not while the server runs).
    void setManufacturerFlags(int manufacturer, const ManufacturerFlags &flags);

    // A phone client, an order waiting and its items, in the columns the server sends. The
    // order's client is the server's client of code codCli, registered there with that CNPJ
    // (when no client holds the code yet). An item is its pieces at the unit price less its
    // discount in value (DESVAL), VALBRU its pieces at the price and DESPER the share the
    // discount makes of that, with the IPI rate given.
    void addPhoneClient(const QString &cnpj, const QString &name);
    void addOrder(int pedido, const QString &cnpj, int codCli, int codVen, const QDate &date, double valTot,
                  double desVal, double qtdTot);
    void addItem(int pedido, int seq, const QString &product, double quantity, double unitPrice, double desVal,
                 double ipi = 7.5);

    // Starts the server; extra arguments as app_server.py takes them. False (see startError) when it did not.
    bool start(const QStringList &arguments = {});
    void stop();
    int port() const { return m_port; }
    QString startError() const { return m_server ? m_server->startError() : QString(); }

    // A folder for prepared replies (--replies).
    QString repliesFolder() const;
    // The requests received so far, one object each (method, params, session).
    QList<QJsonObject> requests() const;

private:
    TDMTab &dataModule();
    FbConnection &connection();

    TestDatabases m_databases;
    std::unique_ptr<TDMTab> m_dm;
    QTemporaryDir m_dir;
    std::unique_ptr<ServerProcess> m_server;
    int m_port = 0;
};

} // namespace repquib::testing
