#include "data/database_validation.h"

#include "data/service_manager.h"

#include <QFile>

namespace repquib {

QString databaseValidationProblems(const QString &path)
{
    ServiceRequest request(isc_action_svc_repair);
    if (!request.addText(isc_spb_dbname, QFile::encodeName(path)))
        return QStringLiteral("nome de arquivo inválido");
    request.addNumber(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    ServiceManager service;
    if (const QString refused = service.attach(); !refused.isEmpty())
        return refused;
    // The engine lays its summary out with tabs and line breaks under a heading: only the
    // counts, on one line, for the message window.
    return service.run(request).remove(QStringLiteral("Summary of validation errors")).simplified();
}

} // namespace repquib
