#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace repquib::report {

// A named source of rows that a report reads: the fields it offers, and a current row
// that the report moves through when the data set drives its item band.
class ReportDataSet {
public:
    virtual ~ReportDataSet() = default;

    virtual QString name() const = 0;
    // The fields a layout may name; anything else is an error when the layout loads.
    virtual QStringList fieldNames() const = 0;

    // Moves to the first row; false when there is none.
    virtual bool first() = 0;
    // Moves to the next row; false past the last one.
    virtual bool next() = 0;
    // The value of a field of the current row; null without a current row.
    virtual QVariant value(const QString &field) const = 0;

    bool hasField(const QString &field) const;
};

// The data sets a report is bound to, found by name without regard to case.
class ReportDataSets {
public:
    void add(ReportDataSet &dataSet) { m_sets.push_back(&dataSet); }
    ReportDataSet *find(const QString &name) const;
    const std::vector<ReportDataSet *> &all() const { return m_sets; }

private:
    std::vector<ReportDataSet *> m_sets;
};

} // namespace repquib::report
