// Each lookup window as its callers see it: the table it lists, where it stands when
// it is ready, what the first typed keys find, and that closing leaves the pick.
#include "tests/lookup/lookup_fixture.h"
#include "tests/patience.h"
#include "ui/lookup/carrier_lookup_010.h"
#include "ui/lookup/city_lookup_019.h"
#include "ui/lookup/class_lookup_025.h"
#include "ui/lookup/client_group_lookup_017.h"
#include "ui/lookup/client_lookup_031.h"
#include "ui/lookup/collection_lookup_029.h"
#include "ui/lookup/colour_lookup_027.h"
#include "ui/lookup/contact_lookup_094.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/lookup/manufacturer_lookup_023.h"
#include "ui/lookup/product_lookup_033.h"
#include "ui/lookup/region_lookup_011.h"
#include "ui/lookup/sales_person_lookup_009.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::LookupFixture;

namespace {

using Factory = std::function<ConsultaPadrao *(TDMTab &)>;

// Opens twelve lookup windows in turn on one shared data module and puts each through the same
// life: create, show, activate, type, confirm, destroy. A table gives the expected values, and
// this template supplies its factories, so one loop can handle every window class through the base
// type. Because the rounds share the queries, the registry and the global references, each must
// leave them as the next expects, which is why closing and destruction are checked as strictly as
// opening.
template <class Window>
Factory make()
{
    return [](TDMTab &dm) -> ConsultaPadrao * { return new Window(dm); };
}

} // namespace

TEST(LookupWindows, EachListsItsTableAndStandsWhereItsCallersExpect)
{
    LookupFixture f;
    f.fillCatalogue();
    TDMTab &dm = f.dm();
    // query and database are pointers into the shared data module, so the checks compare identity
    // and not just equal content. Two connections occur: client groups, contacts and clients use
    // DalmorQuib, the other windows DalmorQuibTransFB. The product lookup is also the only one
    // whose code field is SEQ_USUARIO.
    const struct {
        Factory open;
        int number;
        const char *title;
        SharedQuery *query;
        FbConnection *database;
        const char *codeField;
        int startCode;       // current row when the window is ready
        int startTipo;
        const char *typed;   // keys typed in the grid
        std::vector<int> found;
        // A function and not a stored pointer, because the global changes while the test runs: it
        // is read once with the window open and again after it is destroyed. The cast brings the
        // different window types to the base type.
        std::function<ConsultaPadrao *()> reference;
    } windows[] = {
        {make<TRepForDet011>(), 11, "Consulta região por descrição - 011", &dm.QReg, &dm.DalmorQuibTransFB, "Codigo", 1, 0,
         "r", {2, 3}, [] { return static_cast<ConsultaPadrao *>(RepForDet011); }},
        {make<TRepForDet019>(), 19, "Consulta cidades por nome - 019", &dm.QCid, &dm.DalmorQuibTransFB, "Codigo", 2, 1,
         "ri", {2, 3}, [] { return static_cast<ConsultaPadrao *>(RepForDet019); }},
        {make<TRepForDet017>(), 17, "Consulta grupos clientes por descr. - 017", &dm.QGruCli, &dm.DalmorQuib, "Codigo", 1,
         0, "ac", {2}, [] { return static_cast<ConsultaPadrao *>(RepForDet017); }},
        {make<TRepForDet010>(), 10, "CONSULTA TRASPORTADORA  POR NOME - 010", &dm.QTra, &dm.DalmorQuibTransFB, "Codigo", 1,
         1, "s", {1, 2}, [] { return static_cast<ConsultaPadrao *>(RepForDet010); }},
        {make<TRepForDet094>(), 94, "Consulta contatos por nome - 094", &dm.QContatos, &dm.DalmorQuib, "Codigo", 2, 1,
         "ar", {1}, [] { return static_cast<ConsultaPadrao *>(RepForDet094); }},
        {make<TRepForDet029>(), 29, "Consulta coleção - 029", &dm.QLin, &dm.DalmorQuibTransFB, "Codigo", 3, 2, "ver",
         {1, 2, 3}, [] { return static_cast<ConsultaPadrao *>(RepForDet029); }},
        {make<TRepForDet027>(), 27, "Consulta cor - 027", &dm.QCor, &dm.DalmorQuibTransFB, "Codigo", 2, 2, "az", {1},
         [] { return static_cast<ConsultaPadrao *>(RepForDet027); }},
        {make<TRepForDet025>(), 25, "Consulta classe por descrição - 025", &dm.QCla, &dm.DalmorQuibTransFB, "Codigo", 3, 1,
         "mi", {1}, [] { return static_cast<ConsultaPadrao *>(RepForDet025); }},
        {make<TRepForDet009>(), 9, "CONSULTA VENDEDORES POR NOME - 009", &dm.QVen, &dm.DalmorQuibTransFB, "Codigo", 3, 1,
         "si", {3}, [] { return static_cast<ConsultaPadrao *>(RepForDet009); }},
        {make<TRepForDet023>(), 23, "Consulta fornecedor por nome - 023", &dm.QRep, &dm.DalmorQuibTransFB, "Codigo", 2, 1,
         "a", {3}, [] { return static_cast<ConsultaPadrao *>(RepForDet023); }},
        {make<TRepForDet031>(), 31, "Conusulta clientes- 031", &dm.QCli, &dm.DalmorQuib, "Codigo", 10, 1, "a",
         {10, 11, 12, 13}, [] { return static_cast<ConsultaPadrao *>(RepForDet031); }},
        {make<TRepForDet033>(), 33, "Consulta produtos - 033", &dm.QPro, &dm.DalmorQuibTransFB, "SEQ_USUARIO", 1, 1, "cam",
         {1, 3}, [] { return static_cast<ConsultaPadrao *>(RepForDet033); }},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.title);
        std::unique_ptr<ConsultaPadrao> window(w.open(dm));
        // Holds right after construction, before the window is shown or activated.
        EXPECT_EQ(w.reference(), window.get()) << "the global reference holds the open window";
        window->show();
        // The start row, the start column and the registry row are checked only after this call,
        // when the window is ready.
        window->FormActivate();
        EXPECT_EQ(window->TitleLabel->text(), QString::fromUtf8(w.title));
        EXPECT_EQ(&window->resultQuery(), w.query);
        EXPECT_EQ(&w.query->connection(), w.database);
        // The product lookup, number 33, is the exception: it adds no registry row and its
        // registered name stays empty.
        const bool registered = w.number != 33;
        // Exactly 1 also shows that the windows of earlier rounds left no row behind.
        EXPECT_EQ(f.registryRows(), registered ? 1 : 0);
        EXPECT_EQ(window->parameters().registeredName, registered ? lookupRegisteredName(w.number) : QString());
        EXPECT_EQ(LookupFixture::currentCode(*w.query, QString::fromLatin1(w.codeField)), w.startCode);
        // The grid and the query each keep a position of their own; if they drifted apart, the
        // user would confirm a different row from the one highlighted.
        EXPECT_EQ(window->Grade->currentIndex().row(), w.query->recNo()) << "the grid shows the current row";
        EXPECT_EQ(window->Tipo, w.startTipo);

        // The keys are sent in lower case, and the label shows them in capitals.
        QTest::keyClicks(window->Grade, QString::fromLatin1(w.typed));
        EXPECT_EQ(window->Label3->text(), QString::fromLatin1(w.typed).toUpper());
        // Sorted because the query returns rows in its own order, while the table lists the codes
        // in ascending order. For the region lookup, "r" has to leave codes 2 and 3.
        EXPECT_EQ(sorted(LookupFixture::codes(*w.query, QString::fromLatin1(w.codeField))), w.found);
        EXPECT_EQ(window->gridModel().rowCount(), static_cast<int>(w.found.size()));

        // Read before closing, to have a value to compare with afterwards. It is the row the
        // search left current, not the start row.
        const int pick = LookupFixture::currentCode(*w.query, QString::fromLatin1(w.codeField));
        window->SelecionaClick();
        // Works for both ways of closing: a window that closes at once is already hidden, and one
        // that fades out gets time to finish.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, kPatienceMs));
        EXPECT_EQ(f.registryRows(), 0) << "closing removes the registry row";
        EXPECT_EQ(LookupFixture::currentCode(*w.query, QString::fromLatin1(w.codeField)), pick)
            << "the query keeps the current row: the pick";
        // Destroyed here and not at the end of the round, since closing only hides the window and
        // the global reference is expected to be null once the object is gone.
        window.reset();
        EXPECT_EQ(w.reference(), nullptr);
    }
}
