#pragma once

#include "platform/report/report_data.h"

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
    QString m_name;
    SharedQuery &m_query;
    QStringList m_fields;
};

// True for a column that holds a password.
bool isPasswordColumn(const QString &column);

} // namespace repquib
