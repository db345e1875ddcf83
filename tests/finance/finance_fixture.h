#pragma once

#include "finance/invoice_posting.h"
#include "tests/finance/scripted_answers.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << (value.isNull() ? std::string("null") : value.toString().toStdString());
}

namespace repquib::testing {

// Fresh databases holding the own company (REPRES row 1) and one order to post: order 1234 of 1.000,00 (no taxes, stored
// percentages 5 and 3, condition 30/60/90, dated 01/03/2024) of client 152 at
// manufacturer 7 (5 %, COMIPI 0, commission not following the payments, no PERCOMFAT)
// through sales person 4 (3 %). Manufacturer 8 and sales people 10 to 12 stand by.
class FinanceFixture : public ::testing::Test {
protected:
    void SetUp() override;

    TDMTab &dm() { return *m_dm; }
    // A row by column name.
    void insert(const QString &table, const QVariantMap &values);
    // An order typed by its total, its header alone (what is posted is an order's value).
    void insertTypedOrder(const QVariantMap &values);
    // An earlier order of client 152 at manufacturer 7, delivered whole and posted: the order an
    // invoice or instalment of another order is of.
    void insertEarlierOrder(int pedido);
    // Runs one statement on the main or the master-data database.
    void execute(const QString &sql);
    void executeMaster(const QString &sql);
    // Every row of a select on the main database, each as its values in column order.
    QList<QVariantList> rows(const QString &sql);
    QVariant value(const QString &sql);
    const QString &databaseFolder() const { return m_dbs.folder(); }

    // The panel's fields for a whole delivery of order 1234 as invoice 5501 of 10/03/2024
    // with a commission of 50,00.
    static PostingRequest request();
    // Plans and, when a plan comes out, writes it.
    PostingOutcome post(const PostingRequest &request, PostingQuestions &questions);

    static constexpr int kOrder = 1234;
    static inline const QDate kInvoiceDate{2024, 3, 10};

private:
    TestDatabases m_dbs;
    std::unique_ptr<TDMTab> m_dm;
};

} // namespace repquib::testing
