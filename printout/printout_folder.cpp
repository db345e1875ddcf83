#include "printout/printout_folder.h"

#include "data/dmtab.h"
#include "platform/data_folder.h"
#include "printout/fill_values.h"
#include "printout/printout_error.h"

#include <QDir>
#include <QFileInfo>

namespace repquib {

QString printoutFolder(TDMTab &dm)
{
    SharedQuery &user = dm.TUsuSen;
    if (user.isActive() && user.hasCurrentRow() && !user.value(QStringLiteral("Nome")).isNull()) {
        const QString folder = textOf(user.value(QStringLiteral("Pasta")));
        // A folder stored in the Windows form maps below the data folder, like the fixed ones.
        if (folder.contains(QLatin1Char('\\')))
            return mapFixedPath(folder + QStringLiteral("\\Email"));
        return QDir::cleanPath(folder + QStringLiteral("/Email"));
    }
    return mapFixedPath(QStringLiteral("C:\\DistribuidoraQuib\\Email"));
}

void ensurePrintoutFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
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
