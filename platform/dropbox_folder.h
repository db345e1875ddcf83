#pragma once

#include <QString>

namespace repquib {

// The synchronised cloud folder through which the central office publishes its updates,
// "C:\Users\<user>\Dropbox\AtualizacaoRemotaQuib\" below the data folder; ends with "/".
QString dropboxUpdateFolder(const QString &userName);

// The same folder for the user running the program, unless the setting "Dropbox/Pasta" names
// another (where the cloud client of this computer keeps it); ends with "/".
QString dropboxUpdateFolder();

// Its "PEDIDOS" folder, where the other computers leave their exchange archives; ends with "/".
QString dropboxOrdersFolder();

// "Não existe o caminhoa para o DROPBOX!!! - PASTA PEDIDOS" and, on the next line, the folder
// looked for.
QString dropboxFolderMissingMessage(const QString &folder);

} // namespace repquib
