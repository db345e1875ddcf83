#include "data/limbo_transactions.h"

#include "data/fb_connection.h"
#include "data/fb_native.h"
#include "data/service_manager.h"

#include <QFile>
#include <QStringList>

#include <array>

namespace repquib {

namespace {

// The engine's recovery of one transaction in limbo; why it failed, empty when it went through.
QString recoverTransaction(const QString &database, qint64 transaction)
{
    ServiceRequest request(isc_action_svc_repair);
    if (!request.addText(isc_spb_dbname, QFile::encodeName(database)))
        return QStringLiteral("nome de arquivo inválido: %1").arg(database);
    request.addBigNumber(isc_spb_rpr_recover_two_phase_64, static_cast<quint64>(transaction));
    return runService(request);
}

QString numbers(const QList<qint64> &transactions)
{
    QStringList texts;
    for (const qint64 transaction : transactions)
        texts << QString::number(transaction);
    return texts.join(QStringLiteral(", "));
}

} // namespace

QList<qint64> limboTransactions(FbConnection &connection)
{
    // Room for thousands of numbers; any beyond them are found once these are settled.
    std::array<char, 16384> buffer{};
    const char item = isc_info_limbo;
    ISC_STATUS_ARRAY status = {};
    isc_database_info(status, &connection.native().handle, 1, &item, static_cast<short>(buffer.size()),
                      buffer.data());
    checkStatus(status, QStringLiteral("Não foi possível consultar as transações pendentes do banco de dados %1")
                            .arg(connection.database()));
    // Clusters of the item, a length of two bytes and the number, up to the end or a truncation.
    QList<qint64> found;
    const char *const end = buffer.data() + buffer.size();
    for (const char *at = buffer.data(); end - at >= 3 && *at == isc_info_limbo;) {
        const auto length = static_cast<short>(isc_vax_integer(at + 1, 2));
        if (length <= 0 || length > 8 || end - at - 3 < length)
            break;
        found << isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(at + 3), length);
        at += 3 + length;
    }
    return found;
}

QString settleLimboTransactions(FbConnection &connection)
{
    QList<qint64> pending = limboTransactions(connection);
    if (pending.isEmpty())
        return {};
    if (connection.isRemote())
        return QStringLiteral("transações pendentes: %1 - o sistema só as resolve nos bancos de dados deste "
                              "computador, não nos de um servidor")
            .arg(numbers(pending));
    QList<qint64> tried;
    QStringList refusals;
    const auto notTried = [&tried](const QList<qint64> &transactions) {
        QList<qint64> fresh;
        for (const qint64 transaction : transactions) {
            if (!tried.contains(transaction))
                fresh << transaction;
        }
        return fresh;
    };
    // Settling one settles its parts in the other databases too, and a long list comes in parts:
    // ask again until nothing new is left.
    for (QList<qint64> fresh = pending; !fresh.isEmpty(); fresh = notTried(pending)) {
        for (const qint64 transaction : fresh) {
            tried << transaction;
            if (const QString refused = recoverTransaction(connection.database(), transaction); !refused.isEmpty())
                refusals << refused;
        }
        pending = limboTransactions(connection);
    }
    if (pending.isEmpty())
        return {};
    return (refusals << QStringLiteral("transações pendentes: %1").arg(numbers(pending))).join(QLatin1Char('\n'));
}

} // namespace repquib
