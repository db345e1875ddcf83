#pragma once

#include "data/mem_dataset.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace repquib {

class TDMTab;
class TServerMethods1Client;

// "CARREGAR DADOS INICIAIS": prepares a computer for its first use. The company settings row
// (USUARIO, with its picture) comes from the replica database, the manufacturers (REPRES) and the
// sales people (VENDEDOR) from the server, and the user accounts (USUSEN) are replaced by one
// administrator with the password given, so the installation always keeps a user who can log in.
//
// The replica and the server are read first; only when all answered is anything replaced, each
// table in a transaction of its own.
class InitialLoad {
public:
    InitialLoad(TDMTab &dm, TServerMethods1Client &proxy);

    // Why the administrator's password cannot be taken; empty when it can.
    static QString passwordRefusal(const QString &password, const QString &confirmation);
    // The question asked before the load.
    static QString confirmationQuestion();
    // The administrator's login name.
    static QString administratorName(); // "ADMINISTRADOR"

    // The load. Returns the messages of the steps that failed (none when all went well).
    QStringList run(const QString &administratorPassword);

    // The USUARIO row of the installation from a row of the replica (code 1, its own password
    // hashed, the picture's bytes as they are). Throws DbError for a value that cannot be used.
    static QVariantMap usuarioRow(const QVariantMap &replica);

    MemDataSet FDMemTable{QStringLiteral("FDMemTable")};

private:
    QVariantMap CopiaUsuarioReplica();

    TDMTab &m_dm;
    TServerMethods1Client &m_proxy;
};

} // namespace repquib
