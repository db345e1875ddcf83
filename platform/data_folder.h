#pragma once

#include <QString>

namespace repquib {

// The folder that holds the installation's files: $REPQUIB_HOME, by default ~/RepQuib.
QString dataHome();

// Maps one of the system's fixed Windows locations ("C:\DistribuidoraQuib\Email\x")
// to the same folders below the data folder. Other paths are returned unchanged.
QString mapFixedPath(const QString &windowsPath);

} // namespace repquib
