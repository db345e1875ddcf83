#pragma once

#include "printout/printout_fields.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/test_databases.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace repquib::testing {

// One set of databases for a whole test program, reset to a small order before each
// test: order 1234 of client 152 (account "A77" at the manufacturer) from manufacturer 7,
// which has size grids 1 and 3 only; carrier 3, sales person 4, no second carrier; a
// logged-in user whose folder is a temporary one. The order has no items yet (its total
// typed) and a cascade of 5 % and 3 % on the order.
class PrintoutFixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    TDMTab &dm() { return *s_dm; }
    void insert(const QString &table, const QVariantMap &values);
    void update(const QString &table, const QString &column, const QVariant &value);
    void execute(const QString &table, const QString &sql);
    // Items 1..count of order 1234, then the order calculated: item i is "SAND-1nn" in
    // "Preto i", 12 pieces (2, 4 and 6 in sizes 1, 2 and 4) of grid A for an odd i and C for an
    // even one, typed at 49,90 less 8 % with 5 % of IPI: 48,403 a piece, 580,84 a line.
    void addItems(int count);
    // "Calculo do pedido" of an order (1234 unless named) by its manufacturer's switches, as the
    // order window calculates it once its items were typed or changed.
    void calculate(int pedido = 1234);
    // Manufacturer 7's switch string stored as the settings window stores it, its orders'
    // figures with it.
    void setManufacturerSwitches(const QString &flags);
    // Order 1234 as a client's order really reads: an 80-character client name and own
    // company name, long streets with billing and delivery addresses, trade name, district,
    // city, buyer, purchase order, price table, payment terms, the sales person's name and
    // the phones of the own company and both carriers near their columns' widths, a second
    // carrier, a long remark, a five-step cascade on the order, and twelve items with
    // descriptions that wrap, product codes up to 20 characters, four-letter units,
    // discounts on several of them (a single one, cascades of two and of five steps), ten sizes
    // on two of them, IPI and ST; then calculated, so that prices, line totals, discount texts
    // and the header's totals are what the calculation stores. Item i's total quantity is
    // realisticQuantity(i), its product code realisticCode(i).
    void addRealisticOrder();
    static int realisticQuantity(int item);
    static QString realisticCode(int item);
    QString userFolder() const { return m_userFolder.path(); }
    // The folder of the test program's databases.
    static QString databaseFolder();

    // pdftotext -layout of a PDF, NFKC-normalised (an ellipsis reads as three dots).
    static QString pdfText(const QString &path);
    // The pages of a PDF with their words and the words' boxes.
    static std::vector<PdfWordPage> pdfWords(const QString &path);
    static int pdfPages(const QString &path);

    PrintoutFields fields;

private:
    static TestDatabases *s_dbs;
    static TDMTab *s_dm;
    QTemporaryDir m_userFolder;
};

} // namespace repquib::testing
