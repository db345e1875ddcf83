/*
 * Runs a backup or a restore by filling a ServiceRequest with both file names and one option, then
 * handing it to runService, whose text is returned as the outcome. A name the request does not
 * accept ends the call before the service is started.
 */
#include "data/database_backup.h"

#include <QFile>

namespace repquib {

namespace {

QString invalidName(const QString &path)
{
    return QStringLiteral("nome de arquivo inválido: %1").arg(path);
}

} // namespace

QString backUpDatabase(const QString &database, const QString &backupFile, const ServiceStop &stop)
{
    ServiceRequest request(isc_action_svc_backup);
    if (!request.addText(isc_spb_dbname, QFile::encodeName(database)))
        return invalidName(database);
    if (!request.addText(isc_spb_bkp_file, QFile::encodeName(backupFile)))
        return invalidName(backupFile);
    request.addNumber(isc_spb_options, isc_spb_bkp_no_garbage_collect);
    return runService(request, stop);
}

QString restoreDatabase(const QString &backupFile, const QString &database, const ServiceStop &stop)
{
    ServiceRequest request(isc_action_svc_restore);
    if (!request.addText(isc_spb_bkp_file, QFile::encodeName(backupFile)))
        return invalidName(backupFile);
    if (!request.addText(isc_spb_dbname, QFile::encodeName(database)))
        return invalidName(database);
    // The create option makes the engine refuse a database file that already exists instead of
    // replacing it.
    request.addNumber(isc_spb_options, isc_spb_res_create);
    return runService(request, stop);
}

} // namespace repquib
