/*
 * Loads the clients into the shared QCli query and narrows them with a row filter, so typing runs
 * no new statement. activate opens the list and applies the start filter, search replaces that
 * filter with the typed condition, and columnChosen loads a sorted list of active clients. Filters
 * replace one another and are never combined. The tipo passed around is an index into one column
 * table, which gives the field, letter case, match and sort order.
 */
#include "ui/lookup/client_lookup_search.h"

#include "data/dmtab.h"
#include "data/shared_query.h"
#include "ui/lookup/like_pattern.h"
#include "ui/lookup/lookup_keys.h"

namespace repquib {

namespace {

using TextCase = ClientLookupColumn::TextCase;

// A missing situation counts as not active. This agrees with the where clause in columnChosen,
// since in SQL a comparison with null does not hold and the row drops out.
bool isActive(const QVariant &situacao)
{
    return !situacao.isNull() && situacao.toInt() != 1 && situacao.toInt() != 3;
}

} // namespace

// Each entry must sit at the position given by its tipo, because the callers index the array with
// it. The range checks below repeat the size 7 and have to change with it.
const std::array<ClientLookupColumn, 7> &clientLookupColumns()
{
    static const std::array<ClientLookupColumn, 7> columns{{
        {0, QStringLiteral("Codigo"), TextCase::AsTyped, true, QStringLiteral("ORDER BY CODIGO")},
        {1, QStringLiteral("Nome"), TextCase::Upper, false, QStringLiteral("ORDER BY NOME")},
        {2, QStringLiteral("Cidade"), TextCase::Upper, false, QStringLiteral("ORDER BY CIDADE")},
        {3, QStringLiteral("Telefone"), TextCase::Upper, false, QStringLiteral("ORDER BY TELEFONE")},
        {4, QStringLiteral("CGC"), TextCase::Upper, false, QStringLiteral("ORDER BY CGC")},
        {5, QStringLiteral("EMAIL"), TextCase::Lower, false, QStringLiteral("ORDER BY EMAIL")},
        {6, QStringLiteral("NOMEFAN"), TextCase::Upper, false, QStringLiteral("ORDER BY NOMEFAN")},
    }};
    return columns;
}

ClientLookupSearch::ClientLookupSearch(TDMTab &dm) : m_dm(dm) {}

SharedQuery &ClientLookupSearch::query() const
{
    return m_dm.QCli;
}

// For example, "ana" becomes "ANA" for the name, while an e-mail text is lowered and a code stays
// as typed. A tipo outside the table leaves the text unchanged.
QString ClientLookupSearch::searchTextFor(const QString &typed, int tipo)
{
    if (tipo < 0 || tipo >= 7)
        return typed;
    switch (clientLookupColumns().at(static_cast<std::size_t>(tipo)).textCase) {
    case TextCase::Upper:
        return asciiUpperCase(typed);
    case TextCase::Lower:
        return asciiLowerCase(typed);
    case TextCase::AsTyped:
        break;
    }
    return typed;
}

ListEntries ClientLookupSearch::activate()
{
    SharedQuery &q = query();
    // QCli is shared, so a filter left on it is removed before the new statement opens. The cursor
    // is placed last, after the start filter.
    q.clearFilter();
    q.setSql(QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODIGOTRANSPORTADORA from "
                            "CLIENTE"));
    q.open();
    JaFezSql = 1;
    applyStartFilter();
    if (CliPos != 0)
        q.locate(QStringLiteral("Codigo"), CliPos);
    return {};
}

// Serves both the opening and the return to an empty search text, so the two cases cannot drift
// apart.
void ClientLookupSearch::applyStartFilter()
{
    if (ConAti == 1)
        query().setFilter([situacao = FieldRef(QStringLiteral("SITUACAO"))](const RowView &row) {
            return isActive(row.value(situacao));
        });
    else
        query().clearFilter();
}

void ClientLookupSearch::search(const QString &text, int tipo)
{
    if (text.isEmpty()) {
        applyStartFilter();
        return;
    }
    if (tipo < 0 || tipo >= 7)
        return;
    const ClientLookupColumn &column = clientLookupColumns().at(static_cast<std::size_t>(tipo));
    const QString wanted = searchTextFor(text, tipo);
    // Replaces the start filter, so ConAti has no effect while there is text. A code of 12 matches
    // only 12, whereas other columns accept the text anywhere in the value; null values never
    // match. Field and pattern are built once in the capture, not for each row.
    query().setFilter([field = FieldRef(column.field),
                       pattern = LikePattern(column.wholeValue ? wanted : LikePattern::containing(wanted))](
                          const RowView &row) {
        const QVariant value = row.value(field);
        return !value.isNull() && pattern.matches(SharedQuery::textOf(value));
    });
}

void ClientLookupSearch::columnChosen(int tipo)
{
    if (tipo < 0 || tipo >= 7)
        return;
    SharedQuery &q = query();
    // The statement itself leaves out situations 1 and 3, so later filters choose among active
    // clients only, whatever ConAti says.
    q.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN,CONTATO from CLIENTE"),
              QStringLiteral("where Situacao <> 1 and Situacao <> 3"),
              clientLookupColumns().at(static_cast<std::size_t>(tipo)).orderBy});
    q.clearFilter();
    q.open();
}

int RolaGradeConsultaClientes(SharedQuery &query, bool up, const std::function<void(int)> &wait)
{
    const int limit = up ? 25 : 31;
    for (int step = 1; step <= limit; ++step) {
        // An upward swipe slows towards its end: 12 rows at 10 ms and 13 at 25 ms make 445 ms of
        // waiting. A downward one waits 31 x 10 = 310 ms.
        wait(up && step > 12 ? 25 : 10);
        if (up)
            query.next();
        else
            query.prior();
    }
    return limit;
}

} // namespace repquib
