/*
 * Runs a second installation, the central office, against a Firebird server of the test's own, and
 * moves orders between it and this computer. SetUp starts the server, points the office's data
 * module at it and only then builds the office's data; TearDown undoes this in reverse. Orders
 * travel up by direct copy or by package and come down by update file, and the last two methods
 * read back what reached the office's stock.
 */
#include "tests/figures/central_office.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/central_database.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "exchange/remote_update/update_import.h"
#include "orders/central_order_mark.h"
#include "tests/exchange/scripted_import_dialog.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QTemporaryDir>

#include <cmath>

namespace repquib::testing {

void CentralOfficeFigures::SetUp()
{
    KeptFigures::SetUp();
    // A failed start leaves SetUp here with m_central and m_office still null. GoogleTest runs
    // TearDown all the same, where resetting a null pointer does nothing.
    ASSERT_TRUE(m_server.started()) << m_server.startError().toStdString();
    m_central = std::make_unique<TDMTab>();
    pointAtServer(m_central->DalmorQuib, m_centralSet.path(Database::Main));
    pointAtServer(m_central->DalmorQuibTransFB, m_centralSet.path(Database::MasterData));
    pointAtServer(m_central->DalmorLocalFB, m_centralSet.path(Database::Local));
    // The installation works through m_central, so its three connections must point at the server
    // before this line, and TearDown must release m_office before m_central.
    m_office = std::make_unique<RealisticInstallation>(*m_central);
    // The copy gets a connection of its own to the same main database that m_central uses.
    pointAtServer(m_copyConnection, m_centralSet.path(Database::Main));
}

void CentralOfficeFigures::TearDown()
{
    // Every attachment goes before the server, and the server before the databases' check.
    m_copyConnection.close();
    m_otherConnection.close();
    m_office.reset();
    m_central.reset();
    m_server.stop();
    KeptFigures::TearDown();
}

void CentralOfficeFigures::pointAtServer(FbConnection &connection, const QString &database) const
{
    CentralDatabase settings;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = m_server.port();
    settings.user = LocalFirebirdServer::kUser;
    settings.password = LocalFirebirdServer::kPassword;
    settings.database = database;
    settings.configure(connection);
}

namespace {

CentralCopyResult copyAnswering(FbConnection &local, FbConnection &central, const QList<int> &orders)
{
    CentralOrderCopy copy(local, central);
    copy.confirmaSegundaCopia = [](int, int, const QString &) { return true; };
    copy.confirmaSubstituicao = [](int) { return true; };
    return copy.copy(orders);
}

} // namespace

CentralCopyResult CentralOfficeFigures::copyToCentral(const QList<int> &orders)
{
    return copyAnswering(dm().DalmorQuib, m_copyConnection, orders);
}

CentralCopyResult CentralOfficeFigures::copyTo(const QString &database, const QList<int> &orders)
{
    // The one connection serves each database in turn, so it is closed before its settings change.
    m_otherConnection.close();
    pointAtServer(m_otherConnection, database);
    return copyAnswering(dm().DalmorQuib, m_otherConnection, orders);
}

void CentralOfficeFigures::sendDownAndMakeLocal(int pedido)
{
    QTemporaryDir folder;
    const QString file = writeSalesPersonUpdateFile(central(), folder.filePath(QStringLiteral("VEN%1.Txt").arg(office().salesPerson())),
                                                    office().salesPerson(), QDate(2026, 3, 1), QDate(2026, 3, 31));
    // The file lies in a temporary folder that goes when this method returns, so it is written and
    // imported within one call.
    const UpdateImportResult imported = ImportaAtualizacaoRemota(dm(), file, {}, [](const QString &) { return false; });
    // A failed ASSERT leaves only this method; the calling test runs on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    ASSERT_TRUE(isOrderFromCentral(dm().DalmorQuib, pedido));
    makeLocalOrder(dm().DalmorQuib, pedido);
}

PackageImportResult CentralOfficeFigures::sendUpByPackage(const QList<int> &orders)
{
    QList<PackageOrder> wanted;
    for (const int pedido : orders)
        wanted << PackageOrder{pedido, QString()};
    const PackageBuild build = PackageWriter(dm()).build(wanted);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The comparison
    // covers the order of the list too.
    EXPECT_EQ(build.included, orders);
    // The writer and the import must get the same suffix and folder to meet on the same package.
    // The folder is new on each call, so the fixed suffix can repeat.
    const OrderExchangePackage package = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026102030"));
    QTemporaryDir folder;
    PackageWriter::write(build.contents, package, folder.path());
    ScriptedImportDialog dialog;
    return PackageImport(central(), dialog).ImportaPacotePedidos(package.suffix(), folder.path());
}

qint64 CentralOfficeFigures::centralStock(const ChaveProduto &product)
{
    const QVariant stock =
        Statement(central().DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where COD_LINHA = ? and "
                                                              "COD_CLASSE = ? and SEQ_USUARIO = ?"))
            .scalar({product.linha, product.classe, product.seq});
    // Rounds to the nearest piece: 11.6 gives 12.
    return std::llround(stock.toDouble());
}

QStringList CentralOfficeFigures::centralMovements(int pedido)
{
    Statement read(central().DalmorQuib,
                   QStringLiteral("select PRODUTO, QTDSAIDA from MOVESTS where PEDIDO = ? order by ID"));
    read.exec({pedido});
    QStringList movements;
    while (read.next())
        movements << QStringLiteral("%1:%2").arg(read.value(0).toString().trimmed()).arg(std::llround(read.number(1)));
    return movements;
}

} // namespace repquib::testing
