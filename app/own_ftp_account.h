#pragma once

#include <QVariantList>

#include <optional>

namespace repquib {

class FbConnection;
class SecretBox;

// The FTP account of this computer (CONREM row 1) keeps its password sealed under this
// computer's key. The master data the central office publishes bring the central office's row,
// whose password opens only there: across their copy this computer keeps the account it uses.

// This computer's row (server, port, user and the password as stored) when its password opens
// here; nothing when there is no such row or it cannot be read. The connection is left as it was.
std::optional<QVariantList> usableFtpAccount(FbConnection &masterData, const SecretBox &secrets);

// Puts `own` back into row 1 when the row there holds a password this computer cannot open;
// true when it did. The connection is left as it was. Throws DbError (and std::runtime_error
// when the key cannot be used).
bool keepUsableFtpAccount(FbConnection &masterData, const QVariantList &own, const SecretBox &secrets);

} // namespace repquib
