/*
 * Keeps one remark per client and manufacturer in CLIOBS and decides what a remark does when an
 * order is made. The two switches are stored as "S" or "N" and turned back into booleans on
 * reading. remarkShowing() works on a loaded remark alone and touches no database.
 */
#include "orders/client_remarks.h"

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/statement.h"

namespace repquib {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// With apresenta set, the panel opens for both kinds and the copy follows trans. With apresenta
// off and trans on, a manufacturer's remark is still copied without the panel, while a general one
// does nothing.
RemarkShowing remarkShowing(const ClientRemark &remark, bool general)
{
    if (remark.apresenta)
        return {true, remark.trans};
    // A general remark that is not shown is not applied either.
    return {false, !general && remark.trans};
}

std::optional<ClientRemark> ClientRemarks::find(int codCli, int codRep)
{
    Statement q(m_dm.DalmorQuib,
                QStringLiteral("SELECT OBSERVACAO, APRESENTA, TRANS FROM CliObs where CodRep = ? and Codigo = ?"));
    q.exec({codRep, codCli});
    if (!q.next())
        return std::nullopt;
    // Only an exact "S" counts as on; "N", an empty value or a lower case "s" reads as off.
    return ClientRemark{q.value(0).toString(), q.value(1).toString() == QLatin1String("S"),
                        q.value(2).toString() == QLatin1String("S")};
}

void ClientRemarks::save(int codCli, int codRep, const ClientRemark &remark)
{
    FbConnection &main = m_dm.DalmorQuib;
    FbTransaction transaction(main);
    // The update is tried first and its row count decides on the insert, so no separate query for
    // an existing row is needed. Both run on the connection that holds the transaction and take
    // effect together at the commit.
    Statement update(main, QStringLiteral("update  CLIOBS set OBSERVACAO = ?, APRESENTA = ?, TRANS = ? "
                                          "Where CodRep = ? and CODIGO = ?"));
    update.exec({remark.observacao, flag(remark.apresenta), flag(remark.trans), codRep, codCli});
    if (update.rowsAffected() < 1) {
        Statement(main, QStringLiteral("insert into CLIOBS (CODIGO, CODREP, OBSERVACAO, APRESENTA, TRANS) "
                                       "values (?, ?, ?, ?, ?)"))
            .exec({codCli, codRep, remark.observacao, flag(remark.apresenta), flag(remark.trans)});
    }
    transaction.commit();
}

bool ClientRemarks::remove(int codCli, int codRep)
{
    Statement remove(m_dm.DalmorQuib, QStringLiteral("delete from CLIOBS where CODREP = ? AND CODIGO = ?"));
    remove.exec({codRep, codCli});
    return remove.rowsAffected() > 0;
}

QString remarkSavedMessage()
{
    return QStringLiteral("Registro ALTERADO");
}

QString remarkDeletedMessage()
{
    return QStringLiteral("Registro Excluído");
}

QString remarkMissingMessage()
{
    return QStringLiteral("Registro inexiste!");
}

} // namespace repquib
