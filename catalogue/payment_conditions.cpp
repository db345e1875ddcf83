/*
 * Keeps the payment conditions in CONPGT through one shared query, QConPgt, which serves both as
 * the list a window shows and as the channel for the writes. The opening methods leave it on a set
 * of rows, the name search moves its cursor within them, and the writes put their own statement
 * into it. After a write the list therefore has to be opened again before rows are read from it. A
 * failed write leaves as DbError without reaching its commit.
 */
#include "catalogue/payment_conditions.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/shared_query.h"

namespace repquib {

namespace {

// Serves the insert and the update, which use the same six parameters. The update spells two of
// them :Rep and :Codigo, so this relies on names being matched without regard to case.
void bindCondicao(SharedQuery &q, int rep, int codigo, const CondicaoPagamento &c)
{
    q.setParam(QStringLiteral("REP"), rep);
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.setParam(QStringLiteral("Descricao"), c.descricao);
    q.setParam(QStringLiteral("PrazoMedio"), c.prazoMedio);
    q.setParam(QStringLiteral("PerApl"), c.perApl);
    q.setParam(QStringLiteral("Tipo"), c.tipo);
}

} // namespace

CondicoesPagamento::CondicoesPagamento(TDMTab &dm) : m_dm(dm) {}

void CondicoesPagamento::abreTodas()
{
    SharedQuery &q = m_dm.QConPgt;
    q.close();
    q.setSql(QStringLiteral("SELECT *  FROM CONPGT"));
    q.open();
}

void CondicoesPagamento::abreDaRepresentada(int rep, bool ordenada)
{
    SharedQuery &q = m_dm.QConPgt;
    q.close();
    QStringList sql{QStringLiteral("SELECT *  FROM CONPGT"), QStringLiteral(" where Rep = :Rep")};
    if (ordenada)
        sql << QStringLiteral(" ORDER BY CODIGO");
    q.setSql(sql);
    q.setParam(QStringLiteral("Rep"), rep);
    q.open();
    if (ordenada)
        q.last();
}

// Walks the open rows by index, so the cursor stays where it was when nothing matches. The
// manufacturer is compared too, because after abreTodas the rows of others are in the list.
bool CondicoesPagamento::localizaPorNome(int rep, const QString &descricao)
{
    SharedQuery &q = m_dm.QConPgt;
    if (!q.isActive())
        return false;
    for (int row = 0; row < q.recordCount(); ++row) {
        const RowView view = q.rowView(row);
        if (view.value(QStringLiteral("REP")).toInt() == rep && view.asString(QStringLiteral("DESCRICAO")) == descricao) {
            q.moveTo(row);
            return true;
        }
    }
    return false;
}

// max() over no rows still gives one row holding a null, which counts as 0: the first condition
// gets 1, and after a highest number of 7 comes 8. The number isn't reserved, so inclui must be
// ready for a clash.
int CondicoesPagamento::proximoCodigo(int rep)
{
    SharedQuery &q = m_dm.QConPgt;
    q.setSql(QStringLiteral("select max(CODIGO) as ULTIMO from CONPGT where REP = :Rep"));
    q.setParam(QStringLiteral("Rep"), rep);
    q.open();
    const QVariant last = q.value(QStringLiteral("ULTIMO"));
    return (last.isNull() ? 0 : last.toInt()) + 1;
}

int CondicoesPagamento::inclui(int rep, const CondicaoPagamento &condicao)
{
    SharedQuery &q = m_dm.QConPgt;
    for (int attempt = 1;; ++attempt) {
        // Stays 0 until a number has been read, which lets the handler tell a failed read, thrown
        // at once, from a failed insert, tried again up to kInsertAttempts times.
        int codigo = 0;
        try {
            // A new transaction for each attempt, so that the next max() is not read inside the
            // failed one.
            FbTransaction transaction(q.connection());
            codigo = proximoCodigo(rep);
            // No columns are named, so the values must stay in the order of the table's columns.
            q.setSql(QStringLiteral("insert into CONPGT values (:REP, :CODIGO,  :Descricao,  :PrazoMedio,  :PerApl,  :Tipo)"));
            bindCondicao(q, rep, codigo, condicao);
            q.execSql();
            transaction.commit();
            return codigo;
        } catch (const DbError &) {
            // Another computer may have taken the number: try the next one.
            if (codigo == 0 || attempt == kInsertAttempts)
                throw;
        }
    }
}

bool CondicoesPagamento::altera(int rep, int codigo, const CondicaoPagamento &condicao)
{
    SharedQuery &q = m_dm.QConPgt;
    FbTransaction transaction(q.connection());
    q.setSql(QStringLiteral("update  CONPGT set Descricao=:Descricao, PrazoMedio=:PrazoMedio, PerApl=:PerApl, "
                            "Tipo=:Tipo Where Rep =:Rep and Codigo=:Codigo"));
    bindCondicao(q, rep, codigo, condicao);
    q.execSql();
    const bool changed = q.rowsAffected() > 0;
    transaction.commit();
    return changed;
}

bool CondicoesPagamento::elimina(int rep, int codigo)
{
    SharedQuery &q = m_dm.QConPgt;
    FbTransaction transaction(q.connection());
    q.setSql(QStringLiteral("delete from CONPGT where REP = :REP and CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("REP"), rep);
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.execSql();
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

} // namespace repquib
