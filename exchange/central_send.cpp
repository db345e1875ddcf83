#include "exchange/central_send.h"

#include "data/db_error.h"
#include "dispatch/manufacturer_dispatch.h"

#include <optional>

namespace repquib {

namespace {

// Seconds tried past `now` before giving up on a free name.
constexpr int kStampTries = 60;

} // namespace

SendResult sendOrdersToCentral(TDMTab &dm, const QList<PackageOrder> &orders, PackageDestination &destination,
                               const QString &workFolder, const QDateTime &now,
                               const std::function<void(const PackageOrder &)> &refused)
{
    SendResult result;
    PackageBuild build;
    try {
        build = PackageWriter(dm).build(orders);
    } catch (const DbError &error) {
        throw SendError(error.message());
    }
    result.refused = build.refused;
    if (refused) {
        for (const PackageOrder &order : build.refused)
            refused(order);
    }
    if (build.included.isEmpty())
        return result;

    std::optional<OrderExchangePackage> package;
    for (int second = 0; second < kStampTries && !package; ++second) {
        const OrderExchangePackage candidate = OrderExchangePackage::ofMoment(now.addSecs(second));
        if (!destination.holds(candidate.archiveName()))
            package = candidate;
    }
    if (!package)
        throw SendError(QStringLiteral("Não há nome livre para o pacote no destino"));

    QString archive;
    try {
        archive = PackageWriter::write(build.contents, *package, workFolder);
    } catch (const PackageError &error) {
        throw SendError(error.message());
    }
    destination.deliver(archive, package->archiveName());

    try {
        MarcaEnviado(dm, build.included);
    } catch (const DbError &error) {
        throw SendError(QStringLiteral("O pacote %1 foi entregue, mas os pedidos não puderam ser marcados como "
                                       "enviados: %2").arg(package->archiveName(), error.message()));
    }
    result.sent = build.included;
    result.archiveName = package->archiveName();
    return result;
}

} // namespace repquib
