// The product lookup: the filters that narrow the loaded catalogue, the caller's
// starting point and the sizes, colours and prices of the product under the cursor.
#include "tests/lookup/lookup_fixture.h"
#include "tests/patience.h"
#include "ui/lookup/class_lookup_025.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/lookup/product_details.h"
#include "ui/lookup/product_lookup_033.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::LookupFixture;

namespace {

// The window works on the queries of the fixture's data module, so these tests read the result
// straight from QPro instead of from the grid. SetUp refills the catalogue for each test, because
// filters and row positions are left changed.
class ProductLookupTest : public ::testing::Test {
protected:
    void SetUp() override { f.fillCatalogue(); }

    // The caller's fields are set after construction but before show() and FormActivate(), so they
    // are in place when the opening code reads them. An empty function tests false, which is how
    // the default opens the window with nothing asked.
    std::unique_ptr<TRepForDet033> open(const std::function<void(TRepForDet033 &)> &callerFields = {})
    {
        auto window = std::make_unique<TRepForDet033>(f.dm());
        if (callerFields)
            callerFields(*window);
        window->show();
        window->FormActivate();
        return window;
    }

    // Codes are sorted, so a comparison tells which products are listed and says nothing about
    // their order; the row position is checked separately through current().
    std::vector<int> listed() { return sorted(LookupFixture::codes(f.dm().QPro, QStringLiteral("SEQ_USUARIO"))); }
    int current() { return LookupFixture::currentCode(f.dm().QPro, QStringLiteral("SEQ_USUARIO")); }

    // Leaves a lookup's query on the row with that code, as a pick there would.
    void pick(SharedQuery &query, const QString &sql, int code)
    {
        query.setSql(sql);
        query.open();
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a failed pick still run.
        ASSERT_TRUE(query.locate(QStringLiteral("CODIGO"), code));
    }

    LookupFixture f;
};

} // namespace

TEST_F(ProductLookupTest, CallerFieldsSetWhereTheListStartsAndWhatItHolds)
{
    // The fields narrow the list, move the cursor, or both. With NumLer = 2 the cursor goes two
    // rows down from product 1 and rests on product 3, while the list keeps its four products.
    const struct {
        const char *name;
        std::function<void(TRepForDet033 &)> fields;
        std::vector<int> listed;
        int current;
    } cases[] = {
        {"nothing asked", {}, {1, 2, 3, 4}, 1},
        {"collection", [](TRepForDet033 &w) { w.FilColTra = QStringLiteral("VERAO"); }, {1, 3, 4}, 1},
        {"factory code", [](TRepForDet033 &w) { w.FilProTra = QStringLiteral("B2"); }, {2}, 2},
        {"manufacturer", [](TRepForDet033 &w) { w.FilRepTra = 3; }, {3, 4}, 3},
        {"rows moved", [](TRepForDet033 &w) { w.NumLer = 2; }, {1, 2, 3, 4}, 3},
        {"product handed in",
         [](TRepForDet033 &w) {
             // With NumLer = 1 alone the cursor would end on product 2. The three codes together
             // name product 4, and a product that is found wins over the row count.
             w.NumLer = 1;
             w.CodLinhaS = 3;
             w.CodClasseS = 2;
             w.SeqUsuarioS = 4;
         },
         {1, 2, 3, 4}, 4},
        {"product not listed",
         [](TRepForDet033 &w) {
             // No product has these codes, so the row count applies after all: one row down from
             // product 1 is product 2.
             w.NumLer = 1;
             w.CodLinhaS = 9;
             w.CodClasseS = 9;
             w.SeqUsuarioS = 9;
         },
         {1, 2, 3, 4}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This filter rejects each row, so the expected lists can only appear if opening the
        // window replaces it.
        f.dm().QPro.setFilter([](const RowView &) { return false; }); // as an earlier user might leave it
        auto window = open(c.fields);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(window->Tipo, 1);
        EXPECT_EQ(window->CampoT, QStringLiteral("DESCRICAO"));
        EXPECT_EQ(f.registryRows(), 0) << "the product lookup stays out of the registry";
    }

    // QCla has to stand on the class before the window opens, because the filter takes its class
    // from that query's current row.
    pick(f.dm().QCla, QStringLiteral("select * from CLASSE"), 1);
    auto window = open([](TRepForDet033 &w) { w.FilClaTra = 1; });
    EXPECT_EQ(listed(), (std::vector<int>{1, 3})) << "the class of QCla's current row";
    EXPECT_EQ(window->FCla->text(), QStringLiteral("CAMISA"));
}

TEST_F(ProductLookupTest, TypingClassAndCollectionFiltersCombine)
{
    auto window = open([](TRepForDet033 &w) { w.FilColTra = QStringLiteral("VERAO"); });
    EXPECT_EQ(window->FCol->text(), QStringLiteral("VERAO"));
    // The keys go to the grid, not to Edit1: the grid passes them on as search text, in capitals,
    // and drops those that cannot be searched for.
    QTest::keyClicks(window->Grade, QStringLiteral("ca+"));
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("CA")) << "+ is not a search key";
    EXPECT_EQ(listed(), (std::vector<int>{1, 3})) << "description within the collection";
    // One Backspace for each accepted letter; the "+" never entered the text, so two are enough to
    // empty it.
    QTest::keyClick(window->Grade, Qt::Key_Backspace);
    QTest::keyClick(window->Grade, Qt::Key_Backspace);
    EXPECT_EQ(listed(), (std::vector<int>{1, 3, 4})) << "erasing puts the collection back alone";

    // classPicked() reads QCla's current row, so the pick must come first. Class 2 holds products
    // 2 and 4, the collection holds 1, 3 and 4, and only 4 is in both.
    pick(f.dm().QCla, QStringLiteral("select * from CLASSE"), 2);
    window->classPicked();
    EXPECT_EQ(window->FilCla(), 2);
    EXPECT_EQ(window->FCla->text(), QStringLiteral("BERMUDA"));
    EXPECT_EQ(listed(), std::vector<int>{4}) << "class and collection";
    QTest::keyClicks(window->Grade, QStringLiteral("q"));
    EXPECT_EQ(listed(), std::vector<int>{}) << "typing searches within both filters";

    // The "Q" typed above had emptied the list. Products 2 and 4 can only return if removing the
    // collection also drops the typed condition.
    window->SpeedButton3Click();
    EXPECT_EQ(window->FCol->text(), QStringLiteral("COLEC.sem filtro"));
    EXPECT_EQ(listed(), (std::vector<int>{2, 4})) << "the class stays; the typed condition goes";
    // Backspace rebuilds the filter from the parts the window remembers, so a collection still
    // remembered after its removal would show up here.
    QTest::keyClick(window->Grade, Qt::Key_Backspace);
    EXPECT_EQ(listed(), (std::vector<int>{2, 4})) << "an undone collection does not come back";

    pick(f.dm().QLin, QStringLiteral("select * from LINHA"), 2);
    window->collectionPicked();
    EXPECT_EQ(window->FilCol(), QStringLiteral("INVERNO"));
    EXPECT_EQ(listed(), std::vector<int>{2});
    // INVERNO holds only product 2, with or without the class, so the list stays the same and the
    // label is what shows that the class is gone.
    window->SpeedButton2Click();
    EXPECT_EQ(window->FCla->text(), QStringLiteral("CLAS.sem filtro"));
    EXPECT_EQ(listed(), std::vector<int>{2}) << "the collection stays";

    // A closed query has no row to read. The window then clears the collection instead of keeping
    // INVERNO, and with the class already removed the four products are back.
    f.dm().QLin.close();
    window->collectionPicked();
    EXPECT_EQ(window->FCol->text(), QStringLiteral("COLEC.sem filtro")) << "an unreadable pick leaves no filter";
    EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 4}));

    window->DBGridTitleClick(2); // the price is no search column
    EXPECT_EQ(window->Tipo, 1);
    // The seven columns are checked one by one, since the refused click must not have moved the
    // red title mark to any of them.
    for (int column = 0; column < 7; ++column) {
        EXPECT_FALSE(window->gridModel().headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color()
                     == titleRed())
            << "no column is marked, column " << column;
    }
    // Column 6 can be searched, so the click changes Tipo. The percent sign is accepted as search
    // text, yet it matches nothing because the products have no bar code.
    window->DBGridTitleClick(6);
    QTest::keyClicks(window->Grade, QStringLiteral("%"));
    EXPECT_EQ(window->Tipo, 6);
    EXPECT_EQ(listed(), std::vector<int>{}) << "no product has a bar code";
}

TEST_F(ProductLookupTest, TitlesAtTheFirstShowing)
{
    auto window = open();
    const auto title = [&window](int column) {
        return window->gridModel().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(title(5), QStringLiteral("COLEÇÃO"));
    EXPECT_EQ(title(1), QStringLiteral("DESCRICAO"));
}

TEST_F(ProductLookupTest, SideGridsShowTheProductUnderTheCursor)
{
    auto window = open();
    const ProductDetails &details = window->details();
    EXPECT_EQ(LookupFixture::column(f.dm().QTamPro, QStringLiteral("TAMANHO")),
              (QStringList{QStringLiteral("M"), QStringLiteral("G")}));
    EXPECT_EQ(LookupFixture::column(f.dm().QCorPro, QStringLiteral("DESCRICAO")), QStringList{QStringLiteral("AZUL")});
    // Prices are displayed with a decimal comma, and from a thousand up with a dot between the
    // groups, as the second product's 1.234,50 shows further down.
    EXPECT_EQ(window->DBGrPrePro->model()->index(0, 1).data().toString(), QStringLiteral("55,50"));
    EXPECT_TRUE(window->DBGrTamPro->isEnabled());

    // Moving the grid's cursor moves QPro's row too, and the side grids reload for the new
    // product.
    QTest::keyClick(window->Grade, Qt::Key_Down);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(window->DBGrTamPro->model()->rowCount(), 0) << "the second product has no sizes";
    EXPECT_EQ(window->gridModel().index(window->Grade->currentIndex().row(), 2).data().toString(),
              QStringLiteral("1.234,50"));

    // No description matches "ZZ", so there is no current product and the side grids are switched
    // off instead of keeping the last product's rows.
    QTest::keyClicks(window->Grade, QStringLiteral("zz"));
    EXPECT_FALSE(details.sizesShown());
    EXPECT_FALSE(window->DBGrPrePro->isEnabled()) << "no product: the side grids show nothing";
    // Emptying the search text lists the products again and puts the cursor on the first one,
    // which must both enable the side grids and load them again.
    QTest::keyClick(window->Grade, Qt::Key_Backspace);
    QTest::keyClick(window->Grade, Qt::Key_Backspace);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(window->DBGrPrePro->isEnabled());
    EXPECT_EQ(window->DBGrPrePro->model()->rowCount(), 1) << "the prices come back with the next listed product";

    QTest::mouseClick(window->RolaAbaixo, Qt::LeftButton);
    EXPECT_EQ(current(), 2) << "the arrow buttons move one row";
}

// The class button opens the class lookup modally, as any caller does; the row the
// user leaves it on becomes the class filter, and the lookup is freed.
TEST_F(ProductLookupTest, ClassButtonOpensTheClassLookupAndFiltersByItsPick)
{
    auto window = open();
    bool picked = false;
    // VerPedClick() does not return until the lookup closes, so the steps that work the lookup are
    // queued beforehand and run inside its event loop.
    QTimer::singleShot(0, [&picked] {
        // The pointer is tested before JaFez because the lookup does not exist until the button's
        // code creates it. JaFez reaching 1 is the sign that it is ready for keys.
        ASSERT_TRUE(QTest::qWaitFor([&] { return RepForDet025 && RepForDet025->JaFez == 1; }, kPatienceMs));
        // Typing narrows the classes to CAMISA and leaves the cursor there. Escape only closes the
        // lookup, and the row it stood on still counts as the pick.
        QTest::keyClicks(RepForDet025->Grade, QStringLiteral("cam"));
        picked = true;
        QTest::keyClick(RepForDet025->Grade, Qt::Key_Escape);
    });
    window->VerPedClick();
    EXPECT_TRUE(picked);
    EXPECT_EQ(RepForDet025, nullptr) << "the lookup is freed once it has closed";
    EXPECT_EQ(window->FilCla(), 1);
    EXPECT_EQ(window->FCla->text(), QStringLiteral("CAMISA"));
    EXPECT_EQ(listed(), (std::vector<int>{1, 3}));
}
