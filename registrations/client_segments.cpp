/*
 * Reads and changes the links between clients and segments through the shared queries QSeg and
 * QSegCli. Attaching and detaching run their own statements on QSegCli, so it no longer holds the
 * client's list afterwards and AtualizaSegmentosCliente must run before that list is used again.
 * Database errors are not caught here; they reach the caller.
 */
#include "registrations/client_segments.h"

#include "data/dmtab.h"

namespace repquib {

QString alreadyAttachedMessage()
{
    return QStringLiteral("JÁ LANÇADO !!");
}

ClientSegments::ClientSegments(TDMTab &dm) : m_dm(dm) {}

void ClientSegments::openSegments()
{
    SharedQuery &q = m_dm.QSeg;
    q.clearFilter();
    q.setSql(QStringLiteral("select * from SEGMENTO"));
    q.open();
    q.first();
}

void ClientSegments::AtualizaSegmentosCliente(int client)
{
    SharedQuery &q = m_dm.QSegCli;
    q.clearFilter();
    q.setSql({QStringLiteral("select * from SegCli"), QStringLiteral(" Where CodCli = :CodCli")});
    q.setParam(QStringLiteral("CodCli"), client);
    q.open();
    q.last();
    // An open QSeg is only rewound, not read again; seeing newly registered segments takes
    // openSegments.
    if (!m_dm.QSeg.isActive())
        openSegments();
    m_dm.QSeg.first();
}

ClientSegments::Attach ClientSegments::attach(int client, int segment, const QString &description)
{
    SharedQuery &q = m_dm.QSegCli;
    FbTransaction transaction(m_dm.DalmorQuibTransFB);
    q.setSql({QStringLiteral("select * from SegCli"), QStringLiteral(" Where CodCli = :CodCli"),
              QStringLiteral(" and   CodSeG = :CodSeg")});
    q.setParam(QStringLiteral("CodCli"), client);
    q.setParam(QStringLiteral("CodSeg"), segment);
    q.open();
    // Nothing has been written yet, so this return leaves the transaction without a commit.
    if (q.hasCurrentRow())
        return Attach::AlreadyAttached;
    // No columns are named, so the three values must keep the column order of SEGCLI.
    q.setSql(QStringLiteral("insert into SEGCLI values (:CodCli, :CodSeq, :Descricao)"));
    q.setParam(QStringLiteral("CodCli"), client);
    q.setParam(QStringLiteral("CodSeq"), segment);
    q.setParam(QStringLiteral("Descricao"), description);
    q.execSql();
    transaction.commit();
    return Attach::Attached;
}

bool ClientSegments::detach(int client, int segment)
{
    SharedQuery &q = m_dm.QSegCli;
    FbTransaction transaction(m_dm.DalmorQuibTransFB);
    q.setSql(QStringLiteral("delete from SEGCLI where CODcli =:CODCLI and CodSeg =:CodSeg"));
    q.setParam(QStringLiteral("CODCLI"), client);
    q.setParam(QStringLiteral("CodSeg"), segment);
    q.execSql();
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

} // namespace repquib
