#pragma once

#include <QString>

namespace repquib {

// Prepares the in-process database engine before the first connection: a lock folder of
// this user's own when none is configured, in the user's runtime folder or else in the
// temporary folder. Returns why it could not (empty when ready); the engine must not be used
// then, since its lock files would sit where another user can reach them.
[[nodiscard]] QString prepareFirebirdEnvironment();

// Makes sure that path is a folder only this user can enter: created 0700 when missing, and
// refused when it is a link or not a folder, or belongs to someone else. A folder of this user
// that others may enter is closed to them. Returns why it is refused (empty when fit).
[[nodiscard]] QString preparePrivateFolder(const QString &path);

} // namespace repquib
