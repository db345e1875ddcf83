#pragma once

#include "platform/report/prepared_report.h"
#include "tests/lookup/lookup_fixture.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

// Orders over two months for the reports and charts, in fresh databases, with a data
// folder of their own for the workbooks; the desktop's file opening and the error display
// are replaced so that a test sees what they were given.
//
// Manufacturers 1 "QUIB DISTRIBUIDORA" (the own company) and 2 "CALCADOS AURORA"; clients
// 10, 11, 12; sales people 3 and 7; the own company's name "QUIB REPRESENTACOES".
//
//   order  date        client manuf. seller  value     pieces
//   107    29/02/2024  10     1      3         50,00      1    before the period
//   101    04/03/2024  10     1      3        800,00     16
//   102    15/03/2024  11     2      7        300,00      6
//   103    28/03/2024  12     1      7        200,00      4    cancelled
//   104    02/04/2024  10     2      3         99,90      3    typed with its total only
//   105    18/04/2024  11     1      3      1.800,00     60    programmed for 10/05/2024
//   106    30/04/2024  12     1      -        200,00     20    no sales person
//   108    01/05/2024  11     2      7         70,00      2    typed with its total only, after the period
//
// The orders with items are calculated as the order window calculates them, so that their value
// and pieces are their items': 101 CAM-01 6 pieces at 50,00 and CAL-02 10 at 50,00; 102 CAM-01
// 6 at 50,00; 103 CAM-01 4 at 50,00; 105 MEI-03 40 at 20,00 and CAL-02 20 at 50,00; 106 MEI-03
// 20 at 10,00; 107 CAM-01 1 at 50,00. Items of manufacturer 1's orders in the period: CAM-01 10
// pieces (500,00), CAL-02 30 (1.500,00) and MEI-03 60 (1.000,00); order 102 of manufacturer 2
// also sells CAM-01.
class ReportFixture : public ::testing::Test {
public:
    // The text of a prepared report as pdftotext reads its PDF.
    static QString pdfText(const report::PreparedReport &prepared);
    // The text export of a prepared report, without its byte order mark, line by line.
    static QStringList textExport(const report::PreparedReport &prepared);

protected:
    ReportFixture();
    ~ReportFixture() override;

    TDMTab &dm() { return f.dm(); }
    void insert(const QString &table, const QVariantMap &values) { f.insert(table, values); }
    // An order's header: one given a value here is typed with its total only; one given items
    // next (insertItem) takes their value and pieces at its calculation.
    void insertOrder(int pedido, const QDate &date, int client, int manufacturer, const QVariant &seller, double value = 0,
                     double pieces = 0);
    // An item of the order, typed at the price that makes its line total (the total over its
    // pieces, 0 for no pieces) and saved behind the window; then the order is calculated as the
    // order window's "Calculo do pedido" calculates it.
    void insertItem(int pedido, int item, const QString &product, const QString &description, double pieces, double total);
    // The order's calculation, by its manufacturer's switches in place, after a test changed its items.
    void calculateOrder(int pedido);

    // The data folder, where the workbooks go (in its folder "Relatorios").
    QString dataFolder() const { return m_home.path(); }


    LookupFixture f;
    QStringList opened; // files handed to the desktop
    QStringList errors; // messages of the error display

private:
    QTemporaryDir m_home;
    QByteArray m_homeBefore;
};

} // namespace repquib::testing
