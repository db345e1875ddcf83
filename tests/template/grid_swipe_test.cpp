#include "data/table_rows.h"
#include "tests/test_databases.h"
#include "ui/template/grid_swipe.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::TestDatabases;

TEST(GridSwipe, MovesItsRowsAndStopsAtTheEnds)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    for (int code = 1; code <= 40; ++code)
        insertRow(dm->QServ, schemaTable(QStringLiteral("GRUCLI")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("DESCRICAO"), QStringLiteral("G%1").arg(code)}});
    SharedQuery &q = dm->QGruCli;
    q.setSql(QStringLiteral("select * from GRUCLI order by CODIGO"));
    q.open();

    int stop = 0;
    int waits = 0;
    const auto wait = [&waits](int) { ++waits; };
    const struct {
        int startRow;
        bool up;
        SwipeSteps steps;
        int endRow;
        int waits;
    } cases[] = {
        {0, true, {16, 31, 10}, 16, 16},   // lookups: 16 forward with a pause each
        {35, true, {16, 31, 10}, 39, 16},  // stops on the last row
        {39, false, {16, 31, 10}, 8, 31},  // 31 back
        {29, false, {12, 23, 0}, 6, 0},    // 23 back without pause: row 30 ends on row 7
        {0, true, {12, 23, 0}, 12, 0},
    };
    for (const auto &c : cases) {
        q.moveTo(c.startRow);
        waits = 0;
        RolaGrade(q, c.up, c.steps, stop, wait);
        EXPECT_EQ(q.recNo(), c.endRow) << "from " << c.startRow;
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(stop, 1);
    }
}
