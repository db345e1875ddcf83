#pragma once

#include <QString>

namespace repquib {

struct FirebirdCredentials {
    QString user;
    QString password;
};

// User and password of the database connections: the settings "Firebird/User" and
// "Firebird/Password", defaulting to the installation's standard account.
FirebirdCredentials firebirdCredentials();

} // namespace repquib
