/*
 * Finds fields and data sets by name, ignoring case; of two sets with one name, the first added
 * wins.
 */
#include "platform/report/report_data.h"

namespace repquib::report {

bool ReportDataSet::hasField(const QString &field) const
{
    return fieldNames().contains(field, Qt::CaseInsensitive);
}

ReportDataSet *ReportDataSets::find(const QString &name) const
{
    for (ReportDataSet *set : m_sets) {
        if (set->name().compare(name, Qt::CaseInsensitive) == 0)
            return set;
    }
    return nullptr;
}

} // namespace repquib::report
