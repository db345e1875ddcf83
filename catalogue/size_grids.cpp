/*
 * Reads and writes the size grids in REPTAM, all through the shared query QRepTam. Each method
 * replaces the SQL of the one before, so a caller showing the list must call abre last. The writes
 * open a transaction first and commit only after their statement has run.
 */
#include "catalogue/size_grids.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/shared_query.h"

namespace repquib {

namespace {

// A missing or empty title becomes a dot, so a short list still gives a value for each column.
QString title(const QStringList &titles, int index)
{
    const QString text = index < titles.size() ? titles.at(index) : QString();
    return text.isEmpty() ? QStringLiteral(".") : text;
}

} // namespace

QString limiteGradesMessage()
{
    return QStringLiteral("Não pode ser usado mais de SETE sequencia de tamanhos por representada");
}

GradesTamanho::GradesTamanho(TDMTab &dm) : m_dm(dm) {}

void GradesTamanho::abre(int rep)
{
    SharedQuery &q = m_dm.QRepTam;
    // The query is shared, and a filter left by another user of it could hide grids.
    q.clearFilter();
    q.setSql({QStringLiteral("select * from REPTAM"), QStringLiteral("where CODIGOREP = :CODIGOREP"),
              QStringLiteral("ORDER BY CODIGOREP, Seq")});
    q.setParam(QStringLiteral("CODIGOREP"), rep);
    q.open();
    // The rows are in Seq order, so the last one has the highest number.
    q.last();
}

int GradesTamanho::proximaSequencia(int rep)
{
    SharedQuery &q = m_dm.QRepTam;
    q.setSql(QStringLiteral("select max(SEQ) as ULTIMO from REPTAM where CODIGOREP = :CODIGOREP"));
    q.setParam(QStringLiteral("CODIGOREP"), rep);
    q.open();
    const QVariant last = q.value(QStringLiteral("ULTIMO"));
    // max over no rows gives one row holding null, which makes the first number 1. Gaps are not
    // filled: after 1, 2 and 4 comes 5.
    return (last.isNull() ? 0 : last.toInt()) + 1;
}

bool GradesTamanho::inclui(int rep, int seq, const QStringList &titles)
{
    if (seq < 1 || seq > kLimite)
        return false;
    SharedQuery &q = m_dm.QRepTam;
    FbTransaction transaction(q.connection());
    q.setSql(QStringLiteral("select count(*) as N from REPTAM where CODIGOREP = :CODIGOREP and SEQ = :SEQ"));
    q.setParam(QStringLiteral("CODIGOREP"), rep);
    q.setParam(QStringLiteral("SEQ"), seq);
    q.open();
    // Leaves before anything is written.
    if (q.asInteger(QStringLiteral("N")) > 0)
        return false;
    QStringList markers;
    // The insert names no columns, so it needs a value for each one in table order: the key, the
    // fifteen titles, and a dot for each of T16 to T20.
    for (int i = 1; i <= 20; ++i)
        markers << QStringLiteral(":T%1").arg(i);
    q.setSql(QStringLiteral("insert into REPTAM values (:CODIGOREP, :SEQ, %1)").arg(markers.join(QStringLiteral(", "))));
    q.setParam(QStringLiteral("CODIGOREP"), rep);
    q.setParam(QStringLiteral("SEQ"), seq);
    for (int i = 0; i < 20; ++i)
        q.setParam(QStringLiteral("T%1").arg(i + 1), i < kTitulos ? title(titles, i) : QStringLiteral("."));
    q.execSql();
    transaction.commit();
    return true;
}

bool GradesTamanho::altera(int rep, int seq, const QStringList &titles)
{
    SharedQuery &q = m_dm.QRepTam;
    FbTransaction transaction(q.connection());
    QStringList assignments;
    // arg replaces both marks, so 3 gives T3=:T3. T16 to T20 are left out and keep their values.
    for (int i = 1; i <= kTitulos; ++i)
        assignments << QStringLiteral("T%1=:T%1").arg(i);
    q.setSql(QStringLiteral("update  REPTAM set %1 Where CODIGOREP=:CODIGOREP and SEQ=:SEQ")
                 .arg(assignments.join(QStringLiteral(", "))));
    q.setParam(QStringLiteral("CODIGOREP"), rep);
    q.setParam(QStringLiteral("SEQ"), seq);
    for (int i = 0; i < kTitulos; ++i)
        q.setParam(QStringLiteral("T%1").arg(i + 1), title(titles, i));
    q.execSql();
    const bool changed = q.rowsAffected() > 0;
    transaction.commit();
    return changed;
}

bool GradesTamanho::elimina(int rep, int seq)
{
    SharedQuery &q = m_dm.QRepTam;
    FbTransaction transaction(q.connection());
    q.setSql(QStringLiteral("delete from REPTAM where CODIGOREP =:CodigoRep and Seq =:Seq"));
    q.setParam(QStringLiteral("CodigoRep"), rep);
    q.setParam(QStringLiteral("Seq"), seq);
    q.execSql();
    // Zero rows means there was no such grid; that is reported as false, not as an error.
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

} // namespace repquib
