#pragma once

#include "tests/reports/report_fixture.h"

#include <QDate>
#include <QStringList>

namespace repquib::testing {

// Data as a busy agency has it, for reading every report and chart as a reader would: names
// as long as their columns allow, several groups and pages. It replaces the rows of the
// report fixture. March and April 2026 are the period of the reports.
//
// - The own company's name of 80 characters; manufacturers 1 (the own company), 2 and 3 with
//   names of about 80 and districts of 48; sales people 3, 7, 9, 11, 12 and 13 with names of
//   38 to 40 characters, the last three in capitals and without clients of their own.
// - Clients 21 to 28 with names of 80 characters, streets of 68, house numbers of 20 and
//   phones of 50, active, in region 1, in three cities of two districts each; client 21 has
//   every other order.
// - Orders 1001 to 1090 from 02/03 to 30/04 at the three manufacturers, three items each of
//   codes of 20 characters at their sale prices less 10 %, IPI of 5 % at manufacturer 3, some
//   first items of 12,5 or 7,5 pieces, and an order cascade of five steps; calculated as the
//   order window calculates them under the switch of line totals of four decimals, which every
//   manufacturer has. Every fourth one is programmed in the period. Orders 1091 and 1092 of
//   manufacturer 1, on 10/03 and 10/04, are given by their totals alone, of four decimals.
//   Manufacturer 1 also has orders in 2024 and 2025 typed with their totals only, of four
//   decimals (the yearly chart).
// - Products of 20-character codes in three classes and four collections; manufacturer 1's
//   price tables have references of 20 characters ("DISTRIBUIDOR OFICIAL" a word wider than
//   its price column): none for "Coleção Básica", one for
//   "Coleção Outono", three for "Coleção Inverno", five for "Coleção Verão" (eight in all).
// - Lots, stock entries (the last invoice given by its NF-e key of 44 digits), commission
//   movements (two orders of three) and instalments (three for each order of the other
//   clients) of the period.
class RealisticReports : public ReportFixture {
public:
    static QString companyName();
    // Clients by code, from 21.
    static QString clientName(int code);
    static QString street(int code);
    static QString manufacturerName(int code);
    static QString salesPersonName(int code);
    static QString regionName();
    // The price tables' references, in their order.
    static QStringList references();
    // The collections, with as many price tables as the first 0, 1, 3 and 5 references.
    static QStringList collections();

    static QDate periodStart() { return QDate(2026, 3, 1); }
    static QDate periodEnd() { return QDate(2026, 4, 30); }

protected:
    RealisticReports();

private:
    void addMasterData();
    void addCatalogue();
    void addOrders();
    void addStock();
    void addSettlements();
    void execute(const QString &sql);
};

} // namespace repquib::testing
