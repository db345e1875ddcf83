#include "printout/dispatch_fill_steps.h"

#include "data/dmtab.h"
#include "mail/email_folder.h"
#include "platform/data_folder.h"
#include "platform/report/report.h"
#include "printout/fill_rules.h"
#include "printout/fill_values.h"
#include "printout/printout_fields.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace repquib {

namespace {

void reopenCompany(TDMTab &dm)
{
    dm.QUsu.close();
    dm.QUsu.setSql(QStringLiteral("SELECT *  FROM usuario"));
    dm.QUsu.open();
    dm.QUsu.first();
}

} // namespace

QString dispatchPrintoutFolder(TDMTab &dm)
{
    const QString fixed = QStringLiteral("C:\\RepQuib\\Email");
    const QString folder = emailFolder(dm, fixed);
    // The default lies in the program's own folder, which the machines the fixed path was
    // made for always have: it is made here when the data folder lacks it, so that only
    // "Email" is left to the printout to create.
    if (folder == mapFixedPath(fixed))
        QDir().mkpath(QFileInfo(folder).path());
    return folder;
}

void dispatchCompanyHeading(FillContext &c)
{
    reopenCompany(c.dm);
    companyHeadingByPriority(c, wholeNumber(c.dm.QUsu, QStringLiteral("Prioridade")));
}

void dispatchCompanyHeadingGuarded(FillContext &c)
{
    reopenCompany(c.dm);
    companyHeadingRule(c);
}

void dispatchClientName(FillContext &c)
{
    clientNameRule(c);
    if (c.dm.QCli.value(QStringLiteral("Nome")).isNull())
        requiredObject(c.report, QStringLiteral("NomCli")).setText(QString());
    try {
        const std::optional<int> number = wholeNumberOf(c.dm.QNumCli.value(QStringLiteral("Cliente")));
        if (number && *number != c.fields.CodCli)
            c.fields.CodCli = *number;
    } catch (const std::exception &) {
        // No account number to read: CodCli stays the client's own code.
    }
}

} // namespace repquib
