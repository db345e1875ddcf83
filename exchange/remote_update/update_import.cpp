#include "exchange/remote_update/update_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "exchange/remote_update/received_update.h"
#include "exchange/remote_update/received_update_store.h"

#include <QFile>

namespace repquib {

UpdateImportResult ImportaAtualizacaoRemota(TDMTab &dm, const QString &path, const UpdateProgress &progress,
                                            const UpdateQuestion &confirm)
{
    UpdateImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    file.close();

    progress(QStringLiteral("Conferindo o arquivo"), QString());
    const ReceivedUpdateReading reading = readReceivedUpdate(bytes);
    if (reading.damage) {
        result.error = reading.damage->describe(path);
        return result;
    }
    try {
        FbTransaction transaction(dm.DalmorQuib);
        result.dropped = storeReceivedUpdate(dm, *reading.update, progress, confirm);
        transaction.commit();
    } catch (const DbError &error) {
        result.dropped.clear();
        result.error = QStringLiteral("%1: %2").arg(path, error.message());
        return result;
    }
    result.clients = static_cast<int>(reading.update->clients.size());
    result.orders = static_cast<int>(reading.update->orders.size());
    result.ok = true;
    return result;
}

} // namespace repquib
