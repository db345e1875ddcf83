/*
 * Plays a sales person's laptops and the central office against each other on temporary databases,
 * with a temporary directory as the cloud folder between them. Orders are stored and calculated on
 * a laptop, packed into the orders folder by a send and stored at the central office by a
 * reception; an update is published from the central database and imported on a laptop within one
 * call. Both laptops go through the same private helpers, which are told the data module and the
 * work folder to use. The results of the last send, reception and publication stay in public
 * fields for the test to read.
 */
#include "tests/remote_update/two_installations.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "exchange/dropbox_destination.h"
#include "exchange/reception_sources.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_records.h"
#include "orders/order_calculation.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace repquib::testing {

namespace {

const QString kFirstDay = QStringLiteral("01/03/2026");
const QString kLastDay = QStringLiteral("31/03/2026");

QString fourPlaces(const QVariant &value)
{
    return QString::number(std::llround(value.toDouble() * 10000));
}

} // namespace

// Members are built in the order the header declares them, whatever the order here: each database
// set, then the data module made from it, then the installation that refers to that module.
TwoInstallations::TwoInstallations()
    : m_laptopDm(m_laptopSet.dataModule()), m_centralDm(m_centralSet.dataModule()),
      m_laptop(std::make_unique<RealisticInstallation>(*m_laptopDm)),
      m_central(std::make_unique<RealisticInstallation>(*m_centralDm))
{
    QDir cloud(m_cloud.path());
    EXPECT_TRUE(cloud.mkpath(QStringLiteral("AtualizacaoRemotaQuib/PEDIDOS")));
}

// The order of these members matters: dm is made from set, and data refers to *dm.
struct TwoInstallations::SecondLaptop {
    TestDatabases set;
    std::unique_ptr<TDMTab> dm = set.dataModule();
    RealisticInstallation data{*dm};
    QTemporaryDir work;
};

// Defined here, where SecondLaptop is a complete type, because the unique_ptr that holds it must
// be able to delete it.
TwoInstallations::~TwoInstallations() = default;

TwoInstallations::SecondLaptop &TwoInstallations::second()
{
    if (!m_second)
        m_second = std::make_unique<SecondLaptop>();
    return *m_second;
}

TDMTab &TwoInstallations::secondLaptop()
{
    return *second().dm;
}

RealisticInstallation &TwoInstallations::secondLaptopData()
{
    return second().data;
}

int TwoInstallations::secondLaptopTakes(const RealisticOrder &order)
{
    return takes(*second().dm, second().data, order);
}

QList<int> TwoInstallations::sendFromSecond(const QList<int> &orders)
{
    return sendFrom(*second().dm, second().work.path(), orders);
}

UpdateImportResult TwoInstallations::updateSecond(const std::function<bool(const QString &)> &answer)
{
    return updateOn(*second().dm, answer);
}

QString TwoInstallations::salesPersonEntry()
{
    const int code = m_central->salesPerson();
    const QString name =
        Statement(m_centralDm->DalmorQuibTransFB, QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"))
            .scalar({code})
            .toString();
    return repquib::salesPersonEntry(code, name);
}

int TwoInstallations::laptopTakes(const RealisticOrder &order)
{
    return takes(*m_laptopDm, *m_laptop, order);
}

// Reads the manufacturer's flags from the same database the order went into, so each laptop
// calculates by its own switches. A calculation that does not finish fails the test but still
// returns the order's number.
int TwoInstallations::takes(TDMTab &dm, RealisticInstallation &data, const RealisticOrder &order)
{
    const int pedido = data.addOrder(order);
    CalculationRequest request;
    request.recalculation.pedido = pedido;
    request.parEmp = readManufacturerFlags(dm, order.manufacturer).text();
    request.dataEntregaD = QStringLiteral("01/04/2026");
    EXPECT_TRUE(OrderCalculation(dm, m_copies.path()).CalPedIDOClick(request).done);
    return pedido;
}

QList<int> TwoInstallations::send(const QList<int> &orders)
{
    return sendFrom(*m_laptopDm, m_laptopWork.path(), orders);
}

QList<int> TwoInstallations::sendFrom(TDMTab &dm, const QString &work, const QList<int> &orders)
{
    QList<PackageOrder> list;
    for (int pedido : orders)
        list << PackageOrder{pedido, QString()};
    DropboxDestination destination(QDir(m_cloud.path()).filePath(QStringLiteral("AtualizacaoRemotaQuib/PEDIDOS")));
    // Moved on a minute before each send, from either laptop, so no two sends share a moment; the
    // first one is at 10:01.
    m_moment = m_moment.addSecs(60);
    lastSend = sendOrdersToCentral(dm, list, destination, work, m_moment);
    return lastSend.sent;
}

QList<int> TwoInstallations::receive()
{
    OrderReception reception(*m_centralDm, receptionDialog, m_centralWork.path());
    reception.prepare();
    FolderReceptionSource source(QDir(m_cloud.path()).filePath(QStringLiteral("AtualizacaoRemotaQuib/PEDIDOS")));
    lastReception = reception.receive(source, OrderReception::ImportedBefore::Remove);
    QList<int> stored;
    for (const ReceivedArchive &archive : lastReception.archives)
        stored << archive.import.orders;
    return stored;
}

UpdateImportResult TwoInstallations::update(const std::function<bool(const QString &)> &answer)
{
    return updateOn(*m_laptopDm, answer);
}

UpdateImportResult TwoInstallations::updateOn(TDMTab &dm, const std::function<bool(const QString &)> &answer)
{
    const QString folder = QDir(m_cloud.path()).filePath(QStringLiteral("AtualizacaoRemotaQuib/"));
    UpdatePublisher publisher(*m_centralDm, folder);
    publisher.setSectionWriters(salesPersonFileWriters());
    const QString entry = salesPersonEntry();
    publication = publisher.publish({entry, false, everyClient, kFirstDay, kLastDay});
    EXPECT_EQ(publication.result, PublicationResult::Published) << publication.error.toStdString();
    // Cleared between the publication and the import, so the list holds this import's questions
    // alone; each is recorded before it is answered, a refused one included.
    questions.clear();
    return ImportaAtualizacaoRemota(dm, updateFilePath(folder, updateFileNameFor(entry)), {},
                                    [this, &answer](const QString &question) {
                                        questions << question;
                                        return answer(question);
                                    });
}

// The four header figures come first, then one group per item: 12 pieces at 50 making 600 read
// "120000x500000=6000000". An order that is not there gives a sentence with its number.
QString orderFigures(TDMTab &dm, int pedido)
{
    Statement header(dm.DalmorQuib, QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, QTDTOTAL from CAPPED where PEDIDO = ?"));
    header.exec({pedido});
    if (!header.next())
        return QStringLiteral("(sem o pedido %1)").arg(pedido);
    QStringList figures;
    for (int column = 0; column < 4; ++column)
        figures << fourPlaces(header.value(column));
    header.close();
    Statement items(dm.DalmorQuib, QStringLiteral("select QTDTOTAL, PRECOUNITARIO, PRECOTOTAL from IMPPED where PEDIDO = ? "
                                                  "order by ITEM"));
    items.exec({pedido});
    while (items.next())
        figures << QStringLiteral("%1x%2=%3").arg(fourPlaces(items.value(0)), fourPlaces(items.value(1)),
                                                 fourPlaces(items.value(2)));
    return figures.join(QLatin1Char(' '));
}

} // namespace repquib::testing
