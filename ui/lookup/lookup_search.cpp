/*
 * Runs a lookup over one table by putting successive statements on a single shared query: the full
 * list, an optional narrower start list, a search per typed text and the whole table for a pick.
 * Each statement replaces the previous result, so whatever is needed from one must be read before
 * the next is opened.
 */
#include "ui/lookup/lookup_search.h"

#include "data/db_error.h"
#include "data/shared_query.h"
#include "ui/lookup/like_pattern.h"

namespace repquib {

namespace {

// Must stay equal to the :Texto placeholder written by condition().
const QString kTextParam = QStringLiteral("Texto");

// The typed text as the value its column is compared with. Text that is not a whole
// number compares a number column with null, which no row equals.
QVariant boundValue(MatchKind kind, const QString &text)
{
    // "ana" is bound as "%ana%" for a text column; for a number column "12" is bound as 12 and
    // "12a" as a null integer.
    if (kind != MatchKind::EqualsNumber)
        return LikePattern::containing(text);
    bool whole = false;
    const int number = text.toInt(&whole);
    return whole ? QVariant(number) : QVariant(QMetaType::fromType<int>());
}

// The pattern is cast to a long text: a parameter compared with a column otherwise
// takes the column's length, and "%" + text + "%" may not fit in it.
QString condition(const SearchColumn &column)
{
    if (column.kind == MatchKind::EqualsNumber)
        return column.field + QStringLiteral(" = :Texto");
    return column.field + QStringLiteral(" Like cast(:Texto as varchar(250))");
}

} // namespace

int findListEntry(const QStringList &names, const QString &text)
{
    const qsizetype count = names.size();
    // With three entries the order is 1, 2, 0. An empty list never enters the loop, so there is no
    // division by zero.
    for (qsizetype k = 1; k <= count; ++k) {
        const qsizetype i = k % count;
        if (names.at(i).startsWith(text, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}

LookupSql codeTableSql(const QString &table, const QString &orderBy, const QString &codeColumn,
                       const QString &listColumn, std::vector<SearchColumn> searchColumns, bool startsOnLastRow)
{
    LookupSql sql;
    sql.table = table;
    sql.fullList = QStringList{QStringLiteral("select * from ") + table, QStringLiteral("ORDER BY ") + orderBy};
    sql.emptyText = QStringLiteral("select * from %1 ORDER BY %2").arg(table, orderBy);
    sql.codeColumn = codeColumn;
    sql.listColumn = listColumn;
    sql.searchColumns = std::move(searchColumns);
    sql.startsOnLastRow = startsOnLastRow;
    return sql;
}

LookupSearch::LookupSearch(SharedQuery &query, LookupSql sql) : m_query(query), m_sql(std::move(sql)) {}

void LookupSearch::setStartList(QStringList lines, QVariantMap params)
{
    m_startLines = std::move(lines);
    m_startParams = std::move(params);
}

const SearchColumn *LookupSearch::searchColumn(int tipo) const
{
    for (const SearchColumn &column : m_sql.searchColumns) {
        if (column.tipo == tipo)
            return &column;
    }
    return nullptr;
}

void LookupSearch::openFullList()
{
    m_query.setSql(m_sql.fullList);
    m_query.open();
}

ListEntries LookupSearch::activate()
{
    // A filter another window left on the shared query would hide rows here.
    m_query.clearFilter();
    openFullList();
    // The entries come from the full list, so they must be read before a start list replaces it;
    // the list view then still offers rows the grid leaves out.
    const ListEntries entries = readEntries();
    if (!m_startLines.isEmpty()) {
        m_query.setSql(m_startLines);
        for (auto it = m_startParams.cbegin(); it != m_startParams.cend(); ++it)
            m_query.setParam(it.key(), it.value());
        m_query.open();
    } else if (m_sql.startsOnLastRow) {
        m_query.last();
    } else {
        m_query.first();
    }
    return entries;
}

ListEntries LookupSearch::readEntries() const
{
    ListEntries entries;
    if (m_sql.listColumn.isEmpty())
        return entries;
    const int name = m_query.fieldIndex(m_sql.listColumn);
    const int code = m_query.fieldIndex(m_sql.codeColumn);
    // A missing column is reported as an error here, since an index of -1 could not be read in the
    // loop below.
    if (name < 0 || code < 0)
        throw DbError(QStringLiteral("%1: campos %2 e %3 não encontrados").arg(m_query.name(), m_sql.listColumn, m_sql.codeColumn));
    for (int i = 0; i < m_query.recordCount(); ++i) {
        // Name and code are skipped or added together, which keeps both lists aligned by index.
        if (m_sql.listed && !m_sql.listed(m_query.rowView(i)))
            continue;
        entries.names << m_query.text(i, name).trimmed();
        entries.codes.push_back(m_query.value(i, code).toInt());
    }
    return entries;
}

void LookupSearch::search(const QString &text, int tipo)
{
    // Emptying the text brings back the whole table, without the start list and without the extra
    // search condition.
    if (text.isEmpty()) {
        m_query.setSql(m_sql.emptyText);
        m_query.open();
        return;
    }
    const SearchColumn *column = searchColumn(tipo);
    // An unknown tipo leaves the query on its present statement and rows.
    if (!column)
        return;
    QStringList lines{QStringLiteral("select * from ") + m_sql.table, QStringLiteral("where ") + condition(*column)};
    if (!m_searchCondition.isEmpty())
        lines << QStringLiteral("AND ") + m_searchCondition;
    m_query.setSql(lines);
    // The parameter belongs to the statement just set, so it is bound after setSql and before
    // open.
    m_query.setParam(kTextParam, boundValue(column->kind, text));
    m_query.open();
}

// Reopens the whole table first, because the picked row may be absent from the result of the last
// search.
void LookupSearch::pickEntry(std::optional<int> code)
{
    m_query.setSql(QStringLiteral("select * from ") + m_sql.table);
    m_query.open();
    if (code)
        m_query.locate(m_sql.codeColumn, *code);
}

} // namespace repquib
