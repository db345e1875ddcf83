/*
 * Sends a selection of orders as one package and words for the user what was held back. The orders
 * are built into package contents, a free archive name is sought at the destination, the archive
 * is written in the work folder and delivered, and then the included orders are marked as sent.
 * Marking comes last because an exception at an earlier step, delivery included, must leave
 * MarcaEnviado uncalled. Orders the build leaves out do not stop the others: they come back in the
 * SendResult, which withNotes turns into text.
 */
#include "exchange/central_send.h"

#include "data/db_error.h"
#include "dispatch/manufacturer_dispatch.h"
#include "orders/uncalculated_order.h"

#include <QStringList>

#include <optional>

namespace repquib {

namespace {

// Seconds tried past `now` before giving up on a free name.
constexpr int kStampTries = 60;

QStringList sendOrderNumbers(const QList<PackageOrder> &orders)
{
    QStringList numbers;
    for (const PackageOrder &order : orders)
        numbers << QString::number(order.pedido);
    return numbers;
}

} // namespace

// Starts from the caller's notice and adds lines only for lists that hold something, so a result
// without remarks gives the notice back unchanged.
QString SendResult::withNotes(const QString &notice) const
{
    QStringList lines{notice};
    for (const PackageOverlongText &text : overlong)
        lines << overlongTextMessage(text);
    for (const PackageOrder &order : uncalculated)
        lines << uncalculatedRefusal(order.pedido) + QStringLiteral(" E ENVIE DE NOVO");
    if (!missing.isEmpty())
        lines << QStringLiteral("PEDIDO(S) EXCLUÍDO(S) DEPOIS DA PESQUISA, NÃO ENVIADO(S): ")
                     + sendOrderNumbers(missing).join(QStringLiteral(", "));
    if (!withoutClient.isEmpty())
        lines << orphanOrdersNotice(withoutClient);
    if (!numberTaken.isEmpty())
        lines << QStringLiteral("PEDIDO(S) DA CENTRAL TORNADO(S) DESTE COMPUTADOR QUE NA CENTRAL LEVA(M) O NÚMERO DE OUTRO "
                                "PEDIDO DESTE ENVIO, NÃO ENVIADO(S): ")
                     + sendOrderNumbers(numberTaken).join(QStringLiteral(", "))
                     + QStringLiteral(" - ENVIE-O(S) DE NOVO, À PARTE");
    // A warning rather than a refusal: it depends on what the receiving central office accepts.
    if (!cpfClients.isEmpty())
        lines << QStringLiteral("PEDIDO(S) DE CLIENTE COM CPF: ") + sendOrderNumbers(cpfClients).join(QStringLiteral(", "))
                     + QStringLiteral(" - UMA CENTRAL QUE SÓ ACEITA CNPJ NÃO OS IMPORTA");
    return lines.join(QLatin1Char('\n'));
}

QString orphanOrdersNotice(const QList<PackageOrder> &orders)
{
    return QStringLiteral("PEDIDO(S) DE CLIENTE EXCLUÍDO DO CADASTRO, NÃO ENVIADO(S): ")
           + sendOrderNumbers(orders).join(QStringLiteral(", "))
           + QStringLiteral(" - PARA ENVIAR, ABRA O PEDIDO, DÊ A ELE UM CLIENTE CADASTRADO (\"TROCAR CLIENTE\") E "
                            "ENVIE DE NOVO");
}

// Each arg call fills the lowest markers still open, so the calls must keep the order of %1 to %6.
QString overlongTextMessage(const PackageOverlongText &overlong)
{
    return QStringLiteral("PEDIDO %1 NÃO ENVIADO: O CAMPO %2 DE \"%3\" LEVA %4 CARACTERES E O PEDIDO TEM \"%5\" (%6) - "
                          "ENCURTE-O E ENVIE DE NOVO")
        .arg(overlong.pedido)
        .arg(overlong.field, overlong.packet)
        .arg(overlong.width)
        .arg(overlong.text)
        .arg(overlong.text.size());
}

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
    result.overlong = build.overlong;
    result.refused = build.refused;
    result.missing = build.missing;
    result.uncalculated = build.uncalculated;
    result.withoutClient = build.withoutClient;
    result.cpfClients = build.cpfClients;
    result.numberTaken = build.numberTaken;
    // Called before any delivery, and also when no order is left to send.
    if (refused) {
        for (const PackageOrder &order : build.refused)
            refused(order);
    }
    // Nothing is written, delivered or marked here; sent and archiveName stay unset while the
    // lists of orders left out are already filled.
    if (build.included.isEmpty())
        return result;

    std::optional<OrderExchangePackage> package;
    // Tries offsets 0 to 59 without waiting: with now at 10:00:00 and the names for 10:00:00 and
    // 10:00:01 held, the package takes 10:00:02.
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
    // Outside any try, so what deliver throws reaches the caller as it is, before the marking.
    destination.deliver(archive, package->archiveName());

    try {
        MarcaEnviado(dm, build.included);
    } catch (const DbError &error) {
        // The archive is already delivered at this point, so the message names it; the caller gets
        // this error in place of the result.
        throw SendError(QStringLiteral("O pacote %1 foi entregue, mas os pedidos não puderam ser marcados como "
                                       "enviados: %2").arg(package->archiveName(), error.message()));
    }
    result.sent = build.included;
    result.archiveName = package->archiveName();
    return result;
}

} // namespace repquib
