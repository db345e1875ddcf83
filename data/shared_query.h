#pragma once

#include "data/kept_statement.h"
#include "data/result_store.h"
#include "data/run_counts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace repquib {

class FbConnection;
class SharedQuery;

// A field named once and looked up once per open of the query: filters that run over
// many rows read their fields through it.
class FieldRef {
public:
    explicit FieldRef(QString name) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }

private:
    friend class RowView;
    QString m_name;
    mutable int m_generation = -1;
    mutable int m_index = -1;
};

// A read-only view of one fetched row, handed to filters.
class RowView {
public:
    RowView(const SharedQuery &query, const QVariantList &values) : m_query(query), m_values(&values) {}
    QVariant value(const QString &field) const;
    QString asString(const QString &field) const;
    // A missing field reads as null.
    QVariant value(const FieldRef &field) const;

private:
    friend class SharedQuery;
    // A row of the query's own store, by its place among all fetched rows.
    RowView(const SharedQuery &query, int storedRow) : m_query(query), m_storedRow(storedRow) {}
    QVariant at(int column) const;

    const SharedQuery &m_query;
    const QVariantList *m_values = nullptr;
    int m_storedRow = -1;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // the field starts with the value
};

// A named query of a data module. It keeps its statement, its parameters, the rows
// of its last open, a current row and a filter, so windows can hand rows to each
// other by leaving the query on a row. Values never enter the statement text:
// ":Name" marks a parameter, bound when the statement runs.
//
// The statement is prepared once per connection and text and reused while the
// text stays the same: reopening with new parameters runs it again without
// preparing it. Rows are read in bulk into one flat store, reused by the next open.
class SharedQuery {
public:
    using RowFilter = std::function<bool(const RowView &)>;

    SharedQuery(QString name, FbConnection &connection, QStringList sql = {});
    SharedQuery(const SharedQuery &) = delete;
    SharedQuery &operator=(const SharedQuery &) = delete;

    const QString &name() const { return m_name; }
    FbConnection &connection() const { return m_connection; }

    // Statement.
    void setSql(const QStringList &lines);
    void setSql(const QString &text) { setSql(QStringList{text}); }
    void addSql(const QString &line);
    const QStringList &sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    // Puts back the statement the query was defined with.
    void restoreBuiltinSql() { setSql(m_builtinSql); }
    const QStringList &builtinSql() const { return m_builtinSql; }

    // Parameters, matched by name without regard to case.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    QStringList paramNames() const;
    // Sets the parameter of the marker at this place in the statement (0-based, in
    // the order of paramNames()), with no search by name.
    void setParamAt(int marker, const QVariant &value);

    // Runs the statement and keeps its rows; throws DbError when it fails.
    void open();
    void close();
    bool isActive() const { return m_active; }
    // Runs a statement that returns no rows; throws DbError when it fails.
    void execSql();
    // Rows changed by the last execSql() of a data-changing statement, read from the engine
    // on the first call.
    int rowsAffected() const;

    // Navigation over the rows that pass the filter.
    int recordCount() const { return static_cast<int>(m_visible.size()); }
    bool isEmpty() const { return m_visible.empty(); }
    int recNo() const { return m_current; } // 0-based; -1 with no rows
    bool first();
    bool last();
    bool next();
    bool prior();
    bool moveTo(int index);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool hasCurrentRow() const { return m_current >= 0 && m_current < recordCount(); }

    // Values of the current row; throws DbError with no current row or an unknown field.
    QVariant value(const QString &field) const;
    QString asString(const QString &field) const;
    int asInteger(const QString &field) const;
    double asDouble(const QString &field) const;

    QStringList fieldNames() const { return m_active ? m_fields : QStringList(); }
    int fieldIndex(const QString &field) const;
    // Counts the opens: a field index taken from an earlier open may name another field now.
    int generation() const { return m_generation; }
    // One value of a row that passes the filter; column as given by fieldIndex(). A column
    // the rows do not have (-1 for a missing field) reads as null.
    QVariant value(int row, int column) const;
    // The same value as text (as textOf() gives it); texts are converted once.
    QString text(int row, int column) const;
    RowView rowView(int row) const;
    // The whole row as a list, built when first asked for; value(row, column) reads
    // without building it.
    const QVariantList &row(int index) const;

    void setFilter(RowFilter filter);
    void clearFilter();
    bool isFiltered() const { return static_cast<bool>(m_filter); }

    // Moves to the first row whose field matches; stays put and returns false otherwise.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});

    static QString textOf(const QVariant &value);

private:
    friend class RowView;
    // The statement with its ":Name" markers turned into "?", and for each marker
    // the slot of its value.
    struct Parsed {
        QString text;
        QStringList names;
        std::vector<int> slots;
        bool changesRows = false; // an insert, update, delete or merge
    };
    const Parsed &parsed() const;
    int slotOf(const QString &name) const;
    std::vector<const QVariant *> boundValues() const;
    void run(bool fetch);
    void takeFields();
    void rebuildVisible();
    void setCurrent(int index);
    int storedRow(int index) const { return m_visible.at(static_cast<std::size_t>(index)); }

    QString m_name;
    FbConnection &m_connection;
    QStringList m_builtinSql;
    QStringList m_sql;
    mutable std::optional<Parsed> m_parsed;
    // Parameter values by slot; a slot per distinct upper-case name.
    mutable QHash<QString, int> m_slots;
    mutable std::vector<QVariant> m_values;
    mutable std::vector<bool> m_valueSet;
    // The statement last used.
    KeptStatement m_statement;
    bool m_active = false;
    bool m_changesRows = false;
    mutable RunCounts m_counts;
    int m_generation = 0; // counts the opens
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex; // upper-case names
    ResultStore m_store;
    mutable std::unordered_map<int, QVariantList> m_rowLists; // by stored row
    std::vector<int> m_visible;
    RowFilter m_filter;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace repquib
