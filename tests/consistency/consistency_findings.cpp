/*
 * Collects rule violations as rows of rule, table, key and value, then either raises them as
 * GoogleTest failures or returns them as text. Key descriptions are built separately, by choosing
 * a table's key columns and pairing them with a row's values.
 */
#include "tests/consistency/consistency_rules.h"

#include "data/statement.h"

#include <QMap>
#include <QPair>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

// Applies to each rule and table pair, not to the table as a whole.
constexpr int kShownPerTable = 10;

QString shownValue(const QVariant &value)
{
    // Tested first, since a null double would otherwise print as 0.0000.
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', 4);
    return value.toString().trimmed();
}

} // namespace

void ConsistencyFindings::add(const QString &rule, const QString &table, const QString &key, const QString &value)
{
    m_findings.push_back({rule, table, key, value});
}

void ConsistencyFindings::report(const QString &set) const
{
    QMap<QPair<QString, QString>, int> counted;
    for (const Finding &finding : m_findings) {
        // A new pair starts at zero, so its first finding counts as 1.
        const int seen = ++counted[{finding.rule, finding.table}];
        if (seen > kShownPerTable)
            continue;
        // Non-fatal, so the loop goes on to the remaining findings.
        ADD_FAILURE() << "Databases' consistency (" << set.toStdString() << "): "
                      << QStringLiteral("%1: %2 %3: %4").arg(finding.rule, finding.table, finding.key, finding.value).toStdString();
    }
    // With 13 findings for one pair, ten are printed above and this adds "3 more rows".
    for (auto it = counted.cbegin(); it != counted.cend(); ++it) {
        if (it.value() > kShownPerTable)
            ADD_FAILURE() << "Databases' consistency (" << set.toStdString() << "): " << it.key().first.toStdString()
                          << ": " << it.key().second.toStdString() << ": " << it.value() - kShownPerTable
                          << " more rows";
    }
}

QStringList ConsistencyFindings::lines() const
{
    // Uncapped and in insertion order, unlike the report.
    QStringList out;
    for (const Finding &finding : m_findings)
        out << QStringLiteral("%1: %2 %3: %4").arg(finding.rule, finding.table, finding.key, finding.value);
    return out;
}

QStringList keyColumns(const CatalogueTable &table)
{
    // Without a declared key, up to three leading columns stand in, which may not identify a row
    // uniquely.
    return table.key.isEmpty() ? table.columns.mid(0, 3) : table.key;
}

QString keyText(const QStringList &columns, const Statement &row)
{
    QStringList parts;
    // Values are read by position, so the row must begin with these columns in the same order.
    for (int at = 0; at < columns.size(); ++at)
        parts << columns.at(at) + QLatin1Char('=') + shownValue(row.value(at));
    return parts.join(QLatin1Char(' '));
}

} // namespace repquib::testing
