#pragma once

#include "data/mem_dataset.h"
#include "platform/report/report_data.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace repquib {

// A builder's report of progress, once per row it reads: the number of the order reached.
using RunProgress = std::function<void(int pedido)>;

// A sum of amounts kept to the ten thousandth, each addition rounded there.
class FixedPointTotal {
public:
    void add(double amount);
    double value() const { return static_cast<double>(m_tenThousandths) / 10000; }

private:
    long long m_tenThousandths = 0;
};

// An amount as a money report prints it under a total: to the cent, rounded as the report
// prints it, so that the total is the sum of the amounts printed above it. A null stays
// null (it prints blank).
QVariant printedCents(const QVariant &amount);

// A quantity as a report prints it ("##,##0.####": whole pieces, and the fraction an order
// of 12,5 pieces or 12.500,125 metres has, up to the four places quantities are kept with):
// rounded as printed, so that the total under it is the sum of the quantities printed above
// it. A null stays null.
QVariant printedPieces(const QVariant &quantity);

// The in-memory data set that a report's builder fills (TCapPed, TRepresentatividade...):
// its fields declared once, rows appended as they are read, then put in the order the
// report prints them. A text longer than its field is cut to the field's width. The report
// engine reads it as a data set, a stored mark of an empty text as nothing; the workbook
// export and the tests read its rows.
class ReportRows : public report::ReportDataSet {
public:
    ReportRows(QString name, std::vector<FieldDef> fields);

    // The data set.
    QString name() const override { return m_name; }
    QStringList fieldNames() const override { return m_names; }
    bool first() override;
    bool next() override;
    QVariant value(const QString &field) const override;

    const std::vector<FieldDef> &fields() const { return m_fields; }
    // -1 for a field the data set lacks; names compare without regard to case.
    int fieldIndex(const QString &field) const;

    // The rows.
    void clear();
    // One value per field, in the fields' order.
    void append(QVariantList values);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Null for a row or field out of range.
    QVariant value(int row, const QString &field) const;
    const QVariant &value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);

    // Rows in ascending order of the fields given, the first deciding, empty values first;
    // rows that are equal in all of them keep their order.
    void sortBy(const QStringList &fields);

private:
    QVariant fitted(int column, QVariant value) const;

    QString m_name;
    std::vector<FieldDef> m_fields;
    QStringList m_names;
    mutable QHash<QString, int> m_indexOf; // names as asked for, found once
    std::vector<QVariantList> m_rows;
    int m_current = -1;
};

} // namespace repquib
