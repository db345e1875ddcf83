#pragma once

#include "ui/lookup/lookup_source.h"

#include <QVariantMap>

#include <functional>

namespace repquib {

class RowView;

// How a search column compares the typed text.
enum class MatchKind {
    Contains,     // the column (a number through its decimal text) contains the typed
                  // text; a "%" in the text is a wildcard
    EqualsNumber, // the number column equals the typed whole number; other text finds nothing
};

struct SearchColumn {
    int tipo = 0;
    QString field;
    MatchKind kind = MatchKind::Contains;
};

// The statements of a lookup over one table. Lines go to the query as given; no
// typed value ever enters them: the text is bound as the parameter Texto.
struct LookupSql {
    QString table;                 // "REGIAO"
    QStringList fullList;          // {"select * from REGIAO", "ORDER BY DESCRICAO"}
    QString emptyText;             // "select * from REGIAO ORDER BY DESCRICAO"
    QString codeColumn;            // "Codigo"
    QString listColumn;            // "Descricao"; empty: the lookup has no list view
    std::vector<SearchColumn> searchColumns;
    bool startsOnLastRow = false;  // else on the first row
    // The rows the list view shows; unset: all (the manufacturer lookup leaves the
    // deactivated ones out).
    std::function<bool(const RowView &)> listed;
};

// The statements of a lookup over a table of codes: the full list "select * from
// <table>" ordered by orderBy, and the same in one line when the text is emptied.
LookupSql codeTableSql(const QString &table, const QString &orderBy, const QString &codeColumn,
                       const QString &listColumn, std::vector<SearchColumn> searchColumns, bool startsOnLastRow);

// The search-and-pick logic of the lookup template: the full list, whose rows also
// fill the list view, a search per typed text that reopens the query on a new
// statement, and a pick in the list view.
class LookupSearch : public LookupSource {
public:
    LookupSearch(SharedQuery &query, LookupSql sql);

    SharedQuery &query() const override { return m_query; }
    QString listColumn() const override { return m_sql.listColumn; }
    const LookupSql &sql() const { return m_sql; }

    // A caller's narrower list to start with (lines with ":Name" parameters); it
    // narrows only the grid at activation.
    void setStartList(QStringList lines, QVariantMap params);
    // A condition added to every typed search (no values: fixed text only).
    void setSearchCondition(QString condition) { m_searchCondition = std::move(condition); }

    ListEntries activate() override;
    void search(const QString &text, int tipo) override;
    void pickEntry(std::optional<int> code) override;

    // The full list in its order.
    void openFullList();
    // The search column of tipo, or null when tipo searches nothing.
    const SearchColumn *searchColumn(int tipo) const;

private:
    ListEntries readEntries() const;

    SharedQuery &m_query;
    LookupSql m_sql;
    QStringList m_startLines;
    QVariantMap m_startParams;
    QString m_searchCondition;
};

} // namespace repquib
