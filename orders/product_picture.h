#pragma once

#include <QString>

#include <optional>

namespace repquib {

// The picture file of a product: the manufacturer's picture folder (REPRES.DirFig)
// + the factory code + ".jpg". Empty when there is no folder, or when the code is
// not a plain file name (a separator, a drive colon, "..", a control character) or
// the joined path would leave the folder: codes come from other computers' files.
std::optional<QString> productPicturePath(const QString &dirFig, const QString &factoryCode);

} // namespace repquib
