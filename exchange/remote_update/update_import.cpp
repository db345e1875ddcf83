/*
 * Runs one import from the file's bytes to the committed store. The file is read and checked in
 * full before a transaction opens, the store then works inside it, and each early return or
 * DbError leaves ok false with the reason in error. Only the commit keeps what the store wrote, so
 * the lists of what it did are copied out after it.
 */
#include "exchange/remote_update/update_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "exchange/client_moves.h"
#include "exchange/remote_update/received_update.h"
#include "exchange/remote_update/received_update_store.h"

#include <QFile>
#include <QFileInfo>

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
    // readAll returns what it got even when reading fails, so a short read shows only in the
    // file's error state.
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    // The file holds no date: when the central office wrote it is when it was last written to.
    const QDateTime made = QFileInfo(file).lastModified();
    file.close();

    progress(QStringLiteral("Conferindo o arquivo"), QString());
    ReceivedUpdateReading reading = readReceivedUpdate(bytes);
    if (reading.damage) {
        result.error = reading.damage->describe(path);
        return result;
    }
    // A reading without damage is taken to hold an update; the time is set here because the reader
    // gets the bytes alone.
    reading.update->made = made;
    try {
        // The stock of the orders replaced comes back in the master-data database.
        FbTransaction transaction(dm.DalmorQuib, dm.DalmorQuibTransFB);
        const ReceivedUpdateStore stored = storeReceivedUpdate(dm, *reading.update, progress, confirm);
        if (stored.declined) {
            result.declined = true;
            result.error = clientMovesDeclinedMessage();
            return result; // the transaction rolls back, though nothing was written
        }
        if (!stored.refusal.isEmpty()) {
            result.error = QStringLiteral("%1: %2").arg(path, stored.refusal);
            return result; // the transaction rolls back
        }
        transaction.commit();
        result.dropped = stored.dropped;
        result.placed = stored.placed;
        result.unheld = stored.unheld;
        result.moved = stored.moved;
        result.retyped = stored.retyped;
        result.keptAsSent = stored.keptAsSent;
    } catch (const DbError &error) {
        result.error = QStringLiteral("%1: %2").arg(path, error.message());
        return result;
    }
    // These count what the file carries, dropped orders included: 40 orders with 2 dropped still
    // give 40.
    result.clients = static_cast<int>(reading.update->clients.size());
    result.orders = static_cast<int>(reading.update->orders.size());
    result.ok = true;
    return result;
}

} // namespace repquib
