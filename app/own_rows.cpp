#include "app/own_rows.h"

#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/statement.h"

namespace repquib {

namespace {

// A connection of its own to a database file.
void attach(FbConnection &connection, const QString &file)
{
    const FirebirdCredentials credentials = firebirdCredentials();
    connection.setCredentials(credentials.user, credentials.password);
    connection.setDatabase(file);
}

// This computer's switches, null when it has none.
QVariant switchesOf(FbConnection &local)
{
    return Statement(local, QStringLiteral("select PARAMETRO from PARRAMETRO where CODIGO = 1")).scalar();
}

// The highest order number this computer reserved, 0 when none.
int lastReservedNumber(FbConnection &masterData)
{
    return Statement(masterData, QStringLiteral("select max(PEDIDO) from CONTPED")).scalar().toInt();
}

} // namespace

OwnRows OwnRows::plan(Database db, FbConnection &live, const QString &copy, const SecretBox &secrets)
{
    OwnRows own;
    if (db == Database::Local) {
        own.m_accounts.db = db;
        own.m_switches = switchesOf(live);
        return own;
    }
    const OwnAccounts usable = usableAccounts(db, live, secrets);
    FbConnection received(QStringLiteral("CopiaRecebida"));
    attach(received, copy);
    own.m_accounts = accountsKept(db, received, usable, secrets);
    if (db == Database::MasterData)
        own.m_lastReserved = lastReservedNumber(live);
    return own;
}

void OwnRows::writeInto(const QString &copy, const std::function<void(FbConnection &copy)> &alsoWrite) const
{
    if (m_accounts.rows.empty() && m_switches.isNull() && m_lastReserved == 0 && !alsoWrite)
        return;
    FbConnection received(QStringLiteral("CopiaRecebida"));
    attach(received, copy);
    FbTransaction transaction(received);
    putAccountsBack(received, m_accounts);
    if (!m_switches.isNull())
        Statement(received, QStringLiteral("update or insert into PARRAMETRO (CODIGO, PARAMETRO) values (1, ?) "
                                           "matching (CODIGO)"))
            .exec({m_switches});
    // Numbering goes on above the last reservation: one below this computer's would give again a
    // number its orders already carried, sent ones among them.
    if (m_lastReserved != 0 && m_lastReserved > lastReservedNumber(received))
        Statement(received, QStringLiteral("insert into CONTPED values (?)")).exec({m_lastReserved});
    if (alsoWrite)
        alsoWrite(received);
    transaction.commit();
}

} // namespace repquib
