/*
 * Fills the stock grids by choosing a statement and its values and handing both to reopen(). The
 * queries are shared, so each call replaces the rows seen by everything else that reads the same
 * query. Typed values travel as bound parameters and never become part of the SQL text.
 */
#include "stock/stock_lists.h"

#include "data/shared_query.h"

namespace repquib {

namespace {

// The order matters: the query is closed before its text changes, a filter left by an earlier user
// is dropped so it cannot hide rows, and values are bound after setSql because their names belong
// to the new text.
void reopen(SharedQuery &q, const QStringList &sql, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    q.close();
    q.clearFilter();
    q.setSql(sql);
    for (const auto &[name, value] : values)
        q.setParam(QString::fromLatin1(name), value);
    q.open();
}

} // namespace

void listaLinhasDaNota(SharedQuery &q, int codigoFornecedor, const QString &notaFiscal)
{
    reopen(q,
           {QStringLiteral("select * from MOVESTE"),
            QStringLiteral("where CODLINHA = :CODLINHA and NOTAFISCAL = :NOTAFISCAL"), QStringLiteral("order by ID")},
           {{"CODLINHA", codigoFornecedor}, {"NOTAFISCAL", notaFiscal}});
}

// ID settles the order of invoices with the same date.
void listaNotas(SharedQuery &q)
{
    reopen(q, {QStringLiteral("select * from MOVESTECAB"), QStringLiteral("order by DATAMOVIMENTO, ID")}, {});
}

// The same date twice lists that one day; a start later than the end matches nothing.
void listaNotasDoPeriodo(SharedQuery &q, const QDate &inicio, const QDate &fim)
{
    reopen(q,
           {QStringLiteral("select * from MOVESTECAB"), QStringLiteral("where DATAMOVIMENTO between :INICIO and :FIM"),
            QStringLiteral("order by DATAMOVIMENTO, ID")},
           {{"INICIO", inicio}, {"FIM", fim}});
}

void listaNotasDoFornecedor(SharedQuery &q, int codigoFornecedor, const QString &notaFiscal)
{
    // Binding a blank number would match only invoices whose number is blank, so the condition is
    // left out instead.
    if (notaFiscal.isEmpty()) {
        reopen(q,
               {QStringLiteral("select * from MOVESTECAB"), QStringLiteral("where CODIGOFORNECEDOR = :CODIGOFORNECEDOR"),
                QStringLiteral("order by ID")},
               {{"CODIGOFORNECEDOR", codigoFornecedor}});
        return;
    }
    reopen(q,
           {QStringLiteral("select * from MOVESTECAB"),
            QStringLiteral("where CODIGOFORNECEDOR = :CODIGOFORNECEDOR and NOTAFISCAL = :NOTAFISCAL"),
            QStringLiteral("order by ID")},
           {{"CODIGOFORNECEDOR", codigoFornecedor}, {"NOTAFISCAL", notaFiscal}});
}

void listaLotes(SharedQuery &q)
{
    reopen(q, {QStringLiteral("select * from LOTE"), QStringLiteral("order by CODIGOFORNECEDOR, LOTE, ID")}, {});
}

void listaLotesDoFornecedor(SharedQuery &q, int codigoFornecedor)
{
    reopen(q,
           {QStringLiteral("select * from LOTE"), QStringLiteral("where CODIGOFORNECEDOR = :CODIGOFORNECEDOR"),
            QStringLiteral("order by ID")},
           {{"CODIGOFORNECEDOR", codigoFornecedor}});
}

void listaLote(SharedQuery &q, int codigoFornecedor, const QString &lote, const QString &codPro)
{
    // Without a product the lot number alone decides, so lots of several products may be listed.
    if (codPro.isEmpty()) {
        reopen(q,
               {QStringLiteral("select * from LOTE"),
                QStringLiteral("where CODIGOFORNECEDOR = :CODIGOFORNECEDOR and LOTE = :LOTE"), QStringLiteral("order by ID")},
               {{"CODIGOFORNECEDOR", codigoFornecedor}, {"LOTE", lote}});
        return;
    }
    reopen(q,
           {QStringLiteral("select * from LOTE"),
            QStringLiteral("where CODIGOFORNECEDOR = :CODIGOFORNECEDOR and LOTE = :LOTE and CODPRO = :CODPRO"),
            QStringLiteral("order by ID")},
           {{"CODIGOFORNECEDOR", codigoFornecedor}, {"LOTE", lote}, {"CODPRO", codPro}});
}

} // namespace repquib
