/*
 * Finds the folder for the order PDFs, makes it when missing and builds the PDF names.
 */
#include "printout/printout_folder.h"

#include "data/dmtab.h"
#include "mail/email_folder.h"
#include "platform/data_folder.h"
#include "printout/fill_values.h"
#include "printout/printout_error.h"

#include <QDir>
#include <QFileInfo>

namespace repquib {

QString printoutFolder(TDMTab &dm)
{
    // The very folder from which the e-mail window takes the attachments.
    return emailFolder(dm);
}

void ensurePrintoutFolder(const QString &folder)
{
    // A plain file of that name is no folder, so it goes on to mkdir, which fails and leads to the
    // error.
    if (QFileInfo(folder).isDir())
        return;
    // mkdir makes the last level only, so a missing parent also ends in the error.
    if (!QDir().mkdir(folder))
        throw PrintoutError(QStringLiteral("Não Pude Criar o diretório ") + folder);
}

QString pdfStamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

QString pdfBaseName(int pedido, const QDateTime &moment)
{
    return QStringLiteral("P%1_%2").arg(pedido).arg(pdfStamp(moment));
}

} // namespace repquib
