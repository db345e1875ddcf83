#pragma once

#include "data/fb_connection.h"
#include "exchange/central_order_copy.h"
#include "exchange/package_import_result.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/figures/kept_figures.h"

#include <QList>
#include <QString>

#include <memory>

namespace repquib::testing {

// This computer, a sales person's (the realistic installation of KeptFigures), and the central
// office: an installation made the same way on databases of its own, served by a Firebird server
// the test runs on 127.0.0.1 and reached over TCP, by the central office's own data module (for
// its windows, papers and calculations) and by window 092's copy.
class CentralOfficeFigures : public KeptFigures {
protected:
    void SetUp() override;
    void TearDown() override;

    TDMTab &central() { return *m_central; }
    RealisticInstallation &office() { return *m_office; }
    const QString &centralFolder() const { return m_centralSet.folder(); }

    // Points a connection at a database file through the test's server.
    void pointAtServer(FbConnection &connection, const QString &database) const;

    // "Enviar para AMAZON" of window 092 with the central office's database, Yes to every question.
    CentralCopyResult copyToCentral(const QList<int> &orders);
    // The same into another central database, a file of the server's.
    CentralCopyResult copyTo(const QString &database, const QList<int> &orders);

    // The central office's orders of its sales person in March 2026 (the orders' date) sent down in
    // the sales person's update file and imported on this computer, its own unsent orders kept;
    // then the central office's order `pedido` made an order of this computer, as the user makes
    // it by saving a change to it.
    void sendDownAndMakeLocal(int pedido);

    // The orders of this computer in a package the central office imports, Yes to every question.
    PackageImportResult sendUpByPackage(const QList<int> &orders);

    // The central office's stock of one of its products (PRODUTO.ESTOQUE), to the piece.
    qint64 centralStock(const ChaveProduto &product);
    // The order's stock movements at the central office, "PRODUCT:pieces" in movement order.
    QStringList centralMovements(int pedido);

private:
    TestDatabases m_centralSet;
    LocalFirebirdServer m_server;
    std::unique_ptr<TDMTab> m_central;
    std::unique_ptr<RealisticInstallation> m_office;
    FbConnection m_copyConnection{QStringLiteral("FDConnectionAmazon")};
    FbConnection m_otherConnection{QStringLiteral("OutraCentral")};
};

} // namespace repquib::testing
