#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The folder of the files to be mailed and of the attachment list "Anexo.TXT": the
// folder of the logged-in user (the current row of TUsuSen) followed by "Email", or
// "C:\DistribuidoraQuib\Email" below the data folder when nobody is logged in.
QString emailFolder(TDMTab &dm);

// Creates the folder when it is missing; false when that fails.
bool makeEmailFolder(const QString &folder);

// The error for a folder that cannot be created.
QString folderNotCreatedMessage(const QString &folder);

} // namespace repquib
