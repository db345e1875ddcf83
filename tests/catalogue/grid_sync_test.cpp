// A grid that shows a shared query: the query and the grid's current row follow each other.
#include "catalogue/catalogue_layout.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "tests/catalogue/catalogue_rows.h"

#include <QTableView>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Binds a view, a model and a shared query over three products. Sequences 1 to 3 give codes A1 to
// A3.
class GradeDaConsultaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int seq = 1; seq <= 3; ++seq)
            insertProduct(f, ChaveProduto{1, 2, seq}, QStringLiteral("A%1").arg(seq));
        // The fixed order makes row numbers predictable: rows count from 0, so row 2 is sequence
        // 3.
        q.setSql(QStringLiteral("select SEQ_USUARIO, COD_DA_FABRICA from PRODUTO order by SEQ_USUARIO"));
        q.open();
        model = new QueryModel(q, colunasDe({QStringLiteral("SEQ_USUARIO"), QStringLiteral("COD_DA_FABRICA")}), &view);
        grade = new GradeDaConsulta(&view, model, q);
    }

    RegistrationFixture f;
    SharedQuery &q = f.dm().QTransf;
    QTableView view;
    QueryModel *model = nullptr;
    GradeDaConsulta *grade = nullptr;
};

} // namespace

// The argument of mostra is the column to make current; without it the grid lands on column 0.
TEST_F(GradeDaConsultaTest, ShowingPutsTheGridOnTheQueryRowWithoutMovingTheQuery)
{
    ASSERT_EQ(view.model(), model);
    ASSERT_TRUE(q.moveTo(2));
    grade->mostra(1);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(view.currentIndex(), model->index(2, 1));
    EXPECT_EQ(q.recNo(), 2);

    // Shown again after the query moved on its own: the reload leaves the query where it stands.
    ASSERT_TRUE(q.moveTo(0));
    // The grid still stands on row 2 here, so a reload that followed the grid would drag the query
    // back there.
    grade->mostra();
    EXPECT_EQ(view.currentIndex(), model->index(0, 0));
    EXPECT_EQ(q.recNo(), 0);
}

// Picks cells in different columns to show that only the row decides where the query goes.
TEST_F(GradeDaConsultaTest, TheRowMadeCurrentInTheGridMovesTheQuery)
{
    grade->mostra();
    view.setCurrentIndex(model->index(2, 0));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.asString(QStringLiteral("COD_DA_FABRICA")), QStringLiteral("A3"));
    view.setCurrentIndex(model->index(1, 1));
    EXPECT_EQ(q.recNo(), 1);
}

// Closing comes before showing, so the reload has to cope with a query that has no rows.
TEST_F(GradeDaConsultaTest, AClosedQueryLeavesTheGridEmptyAndWithoutCurrentRow)
{
    q.close();
    grade->mostra();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(view.currentIndex().isValid());
}
