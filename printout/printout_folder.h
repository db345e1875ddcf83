#pragma once

#include <QDateTime>
#include <QString>

namespace repquib {

class TDMTab;

// The folder of the order PDFs: the e-mail folder (emailFolder), so the PDFs lie where
// the e-mail window looks for its attachments.
QString printoutFolder(TDMTab &dm);

// Creates the folder (one level) when it is missing; throws PrintoutError
// "Não Pude Criar o diretório " + folder when it cannot.
void ensurePrintoutFolder(const QString &folder);

// The stamp of a PDF name: day, month, year, hours, minutes and seconds, digits only
// (ddMMyyyyHHmmss), whatever the regional settings.
QString pdfStamp(const QDateTime &moment);

// "P" + order number + "_" + stamp, such as P1234_11122026073015.
QString pdfBaseName(int pedido, const QDateTime &moment);

} // namespace repquib
