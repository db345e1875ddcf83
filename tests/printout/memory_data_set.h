/*
 * Serves rows through one cursor: first() rewinds it, next() advances it, and value() finds a
 * field's column by its position in the name list.
 */
#pragma once

#include "platform/report/report_data.h"

#include <vector>

namespace repquib::testing {

// A data set of rows held in memory, for tests of the report engine.
class MemoryDataSet : public report::ReportDataSet {
public:
    MemoryDataSet(QString name, QStringList fields, std::vector<QVariantList> rows = {})
        : m_name(std::move(name)), m_fields(std::move(fields)), m_rows(std::move(rows))
    {
    }

    QString name() const override { return m_name; }
    QStringList fieldNames() const override { return m_fields; }
    bool first() override
    {
        m_current = 0;
        return !m_rows.empty();
    }
    // With two rows, the calls after first() return true, then false, leaving the cursor past the
    // end, where value() yields an invalid QVariant.
    bool next() override
    {
        ++m_current;
        return m_current < static_cast<int>(m_rows.size());
    }
    QVariant value(const QString &field) const override
    {
        const int column = static_cast<int>(m_fields.indexOf(field));
        if (m_current < 0 || m_current >= static_cast<int>(m_rows.size()) || column < 0)
            return {};
        // The list's own value() also covers a row shorter than the field list, giving an invalid
        // QVariant.
        return m_rows[static_cast<std::size_t>(m_current)].value(column);
    }

    std::vector<QVariantList> rows() const { return m_rows; }
    // Rewinds as well, so a position reached in the old rows isn't carried into the new ones.
    void setRows(std::vector<QVariantList> rows) { m_rows = std::move(rows); m_current = 0; }

private:
    QString m_name;
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_current = 0;
};

} // namespace repquib::testing
