#pragma once

#include <QString>

namespace repquib {

struct FirebirdCredentials {
    QString user;
    QString password;
};

// User and password of the database connections: the settings "Firebird/User" and
// "Firebird/Password", defaulting to the installation's standard account. A password typed
// into the settings is kept sealed there from its first use on.
FirebirdCredentials firebirdCredentials();

} // namespace repquib
