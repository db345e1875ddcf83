#include "app/login_check.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "registrations/password_hash.h"

#include <stdexcept>

namespace repquib {

namespace {

void storeHash(TDMTab &dm, int codusu, const QString &typed)
{
    try {
        SharedQuery &q = dm.QTransf;
        q.setSql(QStringLiteral("update USUSEN set SENHA = :Senha where CODUSU = :Codusu"));
        q.setParam(QStringLiteral("Senha"), hashLoginPassword(typed));
        q.setParam(QStringLiteral("Codusu"), codusu);
        q.execSql();
    } catch (const DbError &) {
        // The clear value stays and is rewritten at a later login.
    } catch (const std::runtime_error &) {
    }
}

} // namespace

bool checkLoginPassword(TDMTab &dm, const QString &typed)
{
    SharedQuery &users = dm.TUsuSen;
    if (!users.hasCurrentRow())
        return false;
    const PasswordMatch match = matchLoginPassword(users.value(QStringLiteral("SENHA")), typed);
    if (match == PasswordMatch::No)
        return false;
    const int codusu = users.asInteger(QStringLiteral("CODUSU"));
    if (match == PasswordMatch::YesClearText)
        storeHash(dm, codusu, typed);

    SharedQuery &chosen = dm.QUsuSen;
    chosen.setSql({QStringLiteral("select * from USUSEN"), QStringLiteral(" WHERE CODUSU = :Codusu")});
    chosen.setParam(QStringLiteral("Codusu"), codusu);
    chosen.open();
    return true;
}

} // namespace repquib
