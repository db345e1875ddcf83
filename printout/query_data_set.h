#pragma once

#include "platform/report/report_data.h"

#include <QHash>
#include <QSet>

namespace repquib {

class SharedQuery;

// Exposes one shared query to the order layouts under a data-set name, with a fixed
// list of fields. Password columns are never among them.
class QueryDataSet : public report::ReportDataSet {
public:
    // Every column of the table, less its password columns.
    QueryDataSet(QString name, SharedQuery &query, const QString &table);
    // Only the fields listed, less password columns.
    QueryDataSet(QString name, SharedQuery &query, const QStringList &fields);

    QString name() const override { return m_name; }
    QStringList fieldNames() const override { return m_fields; }
    bool first() override;
    bool next() override;
    QVariant value(const QString &field) const override;

    SharedQuery &query() const { return m_query; }

private:
    bool knowsField(const QString &field) const;
    int columnOf(const QString &field) const;

    QString m_name;
    SharedQuery &m_query;
    QStringList m_fields;
    QSet<QString> m_upperFields;
    // The query's column of each field name a layout asked for, for the query's current
    // open: a layout reads the same fields on every row.
    mutable QHash<QString, int> m_columns;
    mutable int m_columnsGeneration = -1;
};

// True for a column that holds a password.
bool isPasswordColumn(const QString &column);

} // namespace repquib
