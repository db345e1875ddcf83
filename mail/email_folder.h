#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The folder of the files to be mailed and of the attachment list "Anexo.TXT": the
// folder of the logged-in user (the current row of TUsuSen) followed by "Email", or
// "C:\DistribuidoraQuib\Email" below the data folder when nobody is logged in.
QString emailFolder(TDMTab &dm);
// The same rule with another folder for when nobody is logged in (a fixed Windows path,
// mapped below the data folder); a user without a folder of their own gets it too.
QString emailFolder(TDMTab &dm, const QString &defaultFolder);

// Creates the folder when it is missing; false when that fails.
bool makeEmailFolder(const QString &folder);

// The error for a folder that cannot be created.
QString folderNotCreatedMessage(const QString &folder);

} // namespace repquib
