/*
 * Finds the e-mail addresses of a segment's clients in three steps: it reads the client codes from
 * SegCli, marks those clients in CLIENTE, then selects the marked rows. The marks carry the
 * selection from one database to the other. The queries are shared ones of TDMTab, and their
 * statements are replaced here.
 */
#include "mail/segment_mailing.h"

#include "data/dmtab.h"

#include <QSet>

namespace repquib {

namespace {

// A null Situacao fails both comparisons, so such a client is neither marked, cleared nor
// returned.
const QString kListed = QStringLiteral("Situacao <> 1 and Situacao <> 3");

} // namespace

bool usableAddress(const QString &address)
{
    const QString text = address.trimmed();
    return !text.isEmpty() && text != QLatin1String("..") && text != QLatin1String(".");
}

QStringList segmentRecipients(TDMTab &dm, int segment)
{
    // The segment's clients are kept in the other database.
    SharedQuery &members = dm.QSegCli;
    members.clearFilter();
    members.setSql({QStringLiteral("select * from SegCli"), QStringLiteral(" WHERE CODSEG = :CodSeg")});
    members.setParam(QStringLiteral("CodSeg"), segment);
    members.open();
    // The set drops repeated codes, so each client is updated once.
    QSet<int> codes;
    for (bool more = members.first(); more; more = members.next())
        codes.insert(members.asInteger(QStringLiteral("CODCLI")));

    SharedQuery &q = dm.QServ;
    {
        FbTransaction transaction(dm.DalmorQuib);
        q.setSql(QStringLiteral("update  Cliente set  SELECIONADO=0 Where %1").arg(kListed));
        q.execSql();
        for (const int code : std::as_const(codes)) {
            q.setSql(QStringLiteral("update  Cliente set  SELECIONADO=1 Where CODIGO=:CODIGO and %1").arg(kListed));
            q.setParam(QStringLiteral("CODIGO"), code);
            q.execSql();
        }
        transaction.commit();
    }

    SharedQuery &clients = dm.QCli;
    clients.clearFilter();
    // The condition is repeated because the clearing above skips clients in situations 1 and 3: an
    // old mark on one of them survives and must not select it.
    clients.setSql({QStringLiteral("select SELECIONADO, EMAIL from CLIENTE"),
                    QStringLiteral("where SELECIONADO = 1 and %1").arg(kListed)});
    clients.open();
    QStringList addresses;
    for (bool more = clients.first(); more; more = clients.next()) {
        const QString email = clients.asString(QStringLiteral("EMAIL")).trimmed();
        if (usableAddress(email))
            addresses << email;
    }
    return addresses;
}

} // namespace repquib
