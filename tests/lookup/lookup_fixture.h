#pragma once

#include "data/dmtab.h"
#include "data/schema.h"
#include "tests/test_databases.h"

#include <QVariantMap>

class QWidget;

#include <algorithm>
#include <memory>
#include <vector>

namespace repquib {

// The codes in ascending order.
inline std::vector<int> sorted(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace repquib

namespace repquib::testing {

// Fresh databases with a data module, and rows put into their tables.
class LookupFixture {
public:
    LookupFixture();

    TDMTab &dm() const { return *m_dm; }
    // A second data module on the same databases, with connections of its own.
    std::unique_ptr<TDMTab> anotherDataModule() const { return m_dbs.dataModule(); }
    // The databases' folder.
    const QString &folder() const { return m_dbs.folder(); }

    // Inserts one row into a table of any of the three databases.
    void insert(const QString &table, const QVariantMap &values) const;
    // Code and text rows: {code, text} into table's CODIGO and the named column.
    void insertCodes(const QString &table, const QString &textColumn,
                     const std::vector<std::pair<int, QString>> &rows) const;

    // The values of a field on every row the query shows, in order.
    static QStringList column(SharedQuery &query, const QString &field);
    static std::vector<int> codes(SharedQuery &query, const QString &field = QStringLiteral("Codigo"));
    // The code of the current row; -1 when the query has none.
    static int currentCode(const SharedQuery &query, const QString &field = QStringLiteral("Codigo"));

    int registryRows() const;

    // Types text into a widget as key presses, accented letters included.
    static void type(QWidget *widget, const QString &text);

    // A few rows in every table a lookup shows (see lookup_fixture.cpp for the rows).
    void fillCatalogue() const;

private:
    TestDatabases m_dbs;
    std::unique_ptr<TDMTab> m_dm;
};

} // namespace repquib::testing
