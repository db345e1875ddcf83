#pragma once

#include <functional>

namespace repquib {

class FbConnection;
class SecretBox;
class TDMTab;

// Called with a database whose clear passwords are about to be replaced, before anything is written.
using BeforeProtecting = std::function<void(FbConnection &)>;

// What the protection of the stored passwords did.
struct StoredPasswordsProtected {
    int sealed = 0; // account passwords (FTP, e-mail) put in their sealed form
    int hashed = 0; // remote-access passwords put in their hashed form
    bool stopped = false; // the stop request came: the databases not yet changed stay as they were
};

// Protects the passwords an older version left in clear in the databases, as the settings' are:
// the FTP account's (CONREM) and the e-mail accounts' (CONFEMAIL), which the program must use
// again, are sealed under this computer's key; the remote-access passwords of the sales people
// and the general one (VENSEN, the own company's USUARIO, and VENDEDOR's copy from the server),
// which are only compared, are hashed, so that they open as they did (exactly as typed). The
// program does it at start-up. Each database's changes are made in one transaction, after
// `before` was told of it. A hash takes a while on purpose: `stop` is asked before each, and when
// it answers true the database under way is left as it was, and the next one untouched. Throws
// DbError (nothing of that database changed) or std::runtime_error when no key or hash can be made.
StoredPasswordsProtected protectStoredPasswords(TDMTab &dm, const SecretBox &secrets,
                                                const BeforeProtecting &before = {},
                                                const std::function<bool()> &stop = {});

} // namespace repquib
