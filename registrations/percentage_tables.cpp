/*
 * Keeps percentages in one of three tables through a single class, steered by a definition that
 * names the table, the percentage column and the optional key parts. keyCondition writes the where
 * clause and bindKey fills the same parameters, so find, save and remove agree on which row a key
 * means. Reading ends in rowOf: find calls it itself, while a caller of list can use it on the row
 * the query stands on. The two free functions at the end turn typed text into a percentage and
 * back, and touch no table.
 */
#include "registrations/percentage_tables.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"

#include <QRegularExpression>

#include <cmath>

namespace repquib {

const TabelaPercentualDef &TabelaPercentualDef::venRepCom()
{
    static const TabelaPercentualDef def{QStringLiteral("VENREPCOM"), QStringLiteral("PERCOM"), true, false, true};
    return def;
}

const TabelaPercentualDef &TabelaPercentualDef::venRepCli()
{
    static const TabelaPercentualDef def{QStringLiteral("VENREPCLI"), QStringLiteral("PERCOM"), true, true, true};
    return def;
}

const TabelaPercentualDef &TabelaPercentualDef::subTriEmpCli()
{
    static const TabelaPercentualDef def{QStringLiteral("SUBTRIEMPCLI"), QStringLiteral("PER"), false, true, false};
    return def;
}

// Both arguments are kept as references and must outlive the object. The three definitions above
// are function statics, so they do.
TabelaPercentual::TabelaPercentual(TDMTab &dm, const TabelaPercentualDef &def) : m_dm(dm), m_def(def) {}

TabelaPercentual::~TabelaPercentual() = default;

FbConnection &TabelaPercentual::connection() const
{
    // The schema entry of the table decides between the two databases, so the definition carries
    // no such setting.
    return schemaTable(m_def.table).database == Database::Main ? m_dm.DalmorQuib : m_dm.DalmorQuibTransFB;
}

QString TabelaPercentual::keyCondition() const
{
    // For VENREPCLI this grows to "CODREP = :CODREP and CODVEN = :CODVEN and CODCLI = :CODCLI";
    // SUBTRIEMPCLI leaves the CODVEN part out.
    QString where = QStringLiteral("CODREP = :CODREP");
    if (m_def.salesPerson)
        where += QStringLiteral(" and CODVEN = :CODVEN");
    if (m_def.client)
        where += QStringLiteral(" and CODCLI = :CODCLI");
    return where;
}

// Tests the same flags as keyCondition, so a parameter is set exactly when the clause names it. A
// key part the table lacks is ignored: for VENREPCOM the value of key.cli has no effect.
void TabelaPercentual::bindKey(SharedQuery &query, const ChavePercentual &key) const
{
    query.setParam(QStringLiteral("CODREP"), key.rep);
    if (m_def.salesPerson)
        query.setParam(QStringLiteral("CODVEN"), key.ven);
    if (m_def.client)
        query.setParam(QStringLiteral("CODCLI"), key.cli);
}

std::optional<LinhaPercentual> TabelaPercentual::find(const ChavePercentual &key)
{
    SharedQuery q(QStringLiteral("QPercentual"), connection());
    q.setSql(QStringLiteral("select * from %1 where %2").arg(m_def.table, keyCondition()));
    bindKey(q, key);
    q.open();
    if (!q.hasCurrentRow())
        return std::nullopt;
    return rowOf(q);
}

void TabelaPercentual::save(const LinhaPercentual &row)
{
    SharedQuery q(QStringLiteral("QGravaPercentual"), connection());
    // The count and the write chosen from it belong to one transaction, which is committed only
    // after the write has succeeded.
    FbTransaction transaction(connection());
    q.setSql(QStringLiteral("select count(*) as N from %1 where %2").arg(m_def.table, keyCondition()));
    bindKey(q, row.key);
    q.open();
    const bool exists = q.asInteger(QStringLiteral("N")) > 0;
    if (exists) {
        QString sets = QStringLiteral("%1 = :PERCENTUAL").arg(m_def.percentColumn);
        if (m_def.release)
            sets += QStringLiteral(", CONCOM = :CONCOM");
        // The update replaces the count on the same query, so the key is bound again along with
        // the new values.
        q.setSql(QStringLiteral("update %1 set %2 where %3").arg(m_def.table, sets, keyCondition()));
        bindKey(q, row.key);
        q.setParam(QStringLiteral("PERCENTUAL"), row.percent);
        if (m_def.release)
            q.setParam(QStringLiteral("CONCOM"), row.release ? 1 : 0);
        q.execSql();
    } else {
        // Unlike the update, the insert has to supply the key columns too, and just those the
        // table has.
        QVariantMap values{{QStringLiteral("CODREP"), row.key.rep}, {m_def.percentColumn, row.percent}};
        if (m_def.salesPerson)
            values.insert(QStringLiteral("CODVEN"), row.key.ven);
        if (m_def.client)
            values.insert(QStringLiteral("CODCLI"), row.key.cli);
        if (m_def.release)
            values.insert(QStringLiteral("CONCOM"), row.release ? 1 : 0);
        insertRow(q, schemaTable(m_def.table), values);
    }
    transaction.commit();
}

bool TabelaPercentual::remove(const ChavePercentual &key)
{
    SharedQuery q(QStringLiteral("QExcluiPercentual"), connection());
    FbTransaction transaction(connection());
    q.setSql(QStringLiteral("delete from %1 where %2").arg(m_def.table, keyCondition()));
    bindKey(q, key);
    q.execSql();
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

void TabelaPercentual::list(SharedQuery &query, int rep, std::optional<int> ven, std::optional<int> cli)
{
    QStringList where;
    if (rep != 0)
        where << QStringLiteral("CODREP = :CODREP");
    // A sales person or client narrows the list only together with a manufacturer: rep 0 with ven
    // 7 still lists every row.
    if (rep != 0 && ven && m_def.salesPerson)
        where << QStringLiteral("CODVEN = :CODVEN");
    if (rep != 0 && cli && m_def.client)
        where << QStringLiteral("CODCLI = :CODCLI");
    QString order = QStringLiteral("CODREP");
    if (m_def.salesPerson)
        order += QStringLiteral(", CODVEN");
    if (m_def.client)
        order += QStringLiteral(", CODCLI");
    query.setSql(QStringLiteral("select * from %1%2 order by %3")
                     .arg(m_def.table,
                          where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")),
                          order));
    // These conditions must stay equal to the ones that built the where clause; otherwise the
    // statement and its parameters no longer match.
    if (rep != 0)
        query.setParam(QStringLiteral("CODREP"), rep);
    if (rep != 0 && ven && m_def.salesPerson)
        query.setParam(QStringLiteral("CODVEN"), *ven);
    if (rep != 0 && cli && m_def.client)
        query.setParam(QStringLiteral("CODCLI"), *cli);
    query.open();
}

std::optional<LinhaPercentual> TabelaPercentual::rowOf(const SharedQuery &query) const
{
    if (!query.hasCurrentRow())
        return std::nullopt;
    try {
        LinhaPercentual row;
        row.key.rep = query.asInteger(QStringLiteral("CODREP"));
        if (m_def.salesPerson)
            row.key.ven = query.asInteger(QStringLiteral("CODVEN"));
        if (m_def.client)
            row.key.cli = query.asInteger(QStringLiteral("CODCLI"));
        row.percent = query.value(m_def.percentColumn).toDouble();
        // Only the value 1 counts as released; a table without the flag gives false and CONCOM is
        // not read.
        row.release = m_def.release && query.value(QStringLiteral("CONCOM")).toInt() == 1;
        return row;
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// Rounding keeps four places: "12,34567" is read as 12.34567, scaled to 123456.7, rounded to
// 123457 and returned as 12.3457.
std::optional<double> percentualDigitado(const QString &text)
{
    // Digits with an optional comma part, or a comma followed by digits. A sign or a dot is
    // refused, so "-5" and "1.234,5" give nothing.
    static const QRegularExpression number(QStringLiteral("^\\d+(,\\d*)?$|^,\\d+$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    QString dotted = t;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = dotted.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Read as a fixed-point decimal with four places.
    return std::round(value * 10000.0) / 10000.0;
}

QString percentualTexto(double value)
{
    // Two places are shown although percentualDigitado keeps four: 12.3457 appears as "12,35", so
    // the text is not a full copy of the value.
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace repquib
