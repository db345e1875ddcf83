#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlQuery;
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
    RowView(const SharedQuery &query, const QVariantList &values) : m_query(query), m_values(values) {}
    QVariant value(const QString &field) const;
    QString asString(const QString &field) const;
    // A missing field reads as null.
    QVariant value(const FieldRef &field) const;

private:
    const SharedQuery &m_query;
    const QVariantList &m_values;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // the field starts with the value
};

// A named query of a data module. It keeps its statement, its parameters, the rows
// of its last open, a current row and a filter, so windows can hand rows to each
// other by leaving the query on a row. Values never enter the statement text:
// ":Name" marks a parameter, bound when the statement runs.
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

    // Runs the statement and keeps its rows; throws DbError when it fails.
    void open();
    void close();
    bool isActive() const { return m_active; }
    // Runs a statement that returns no rows; throws DbError when it fails.
    void execSql();
    int rowsAffected() const { return m_rowsAffected; }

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

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    const QVariantList &row(int index) const;

    void setFilter(RowFilter filter);
    void clearFilter();
    bool isFiltered() const { return static_cast<bool>(m_filter); }

    // Moves to the first row whose field matches; stays put and returns false otherwise.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});

    static QString textOf(const QVariant &value);

private:
    friend class RowView;
    struct Prepared {
        QString text;
        QStringList names;
    };
    Prepared prepare() const;
    void bind(QSqlQuery &query, const Prepared &prepared) const;
    void rebuildVisible();
    void setCurrent(int index);

    QString m_name;
    FbConnection &m_connection;
    QStringList m_builtinSql;
    QStringList m_sql;
    QHash<QString, QVariant> m_params; // upper-case names
    bool m_active = false;
    int m_rowsAffected = 0;
    int m_generation = 0; // counts the opens
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex; // upper-case names
    std::vector<QVariantList> m_rows;
    std::vector<int> m_visible;
    RowFilter m_filter;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace repquib
