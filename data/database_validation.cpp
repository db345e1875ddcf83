#include "data/database_validation.h"

#include "data/service_manager.h"

#include <QFile>
#include <QRegularExpression>

namespace repquib {

namespace {

const QString kSummaryHeading = QStringLiteral("Summary of validation errors");

// A count of warnings only: pages nobody points at, or a pointer page's bits that lag behind an
// emptied data page. The engine's careful writes leave them in a file copied while it runs (a
// page the garbage collector freed a moment before the copy), the validation releases them as it
// goes, and they lose no row.
bool warningsOnly(const QString &account)
{
    static const QRegularExpression count(QStringLiteral(R"(^Number of (.+) (warnings|errors) ?: ?(\d+)$)"));
    bool counted = false;
    // The engine's messages come one a line, or joined by " - " as its status gives them.
    static const QRegularExpression between(QStringLiteral("\n| - "));
    for (QString line : account.split(between)) {
        line = line.simplified();
        if (line.isEmpty() || line == kSummaryHeading)
            continue;
        const QRegularExpressionMatch match = count.match(line);
        if (!match.hasMatch())
            return false;
        if (match.captured(2) == QLatin1String("errors") && match.captured(3).toInt() != 0)
            return false;
        counted = true;
    }
    return counted;
}

// What of the engine's account tells that the file is unsound: nothing for counts of warnings alone.
QString validationErrorsOf(const QString &account)
{
    if (account.trimmed().isEmpty() || warningsOnly(account))
        return {};
    // The engine lays its summary out with tabs and line breaks under a heading: only the
    // counts, on one line, for the message window.
    return QString(account).remove(kSummaryHeading).simplified();
}

} // namespace

QString databaseValidationProblems(const QString &path, const ServiceStop &stop)
{
    ServiceRequest request(isc_action_svc_repair);
    if (!request.addText(isc_spb_dbname, QFile::encodeName(path)))
        return QStringLiteral("nome de arquivo inválido");
    request.addNumber(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    return validationErrorsOf(runService(request, stop));
}

} // namespace repquib
