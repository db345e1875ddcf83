// What sets some lookups apart from the template: the caller fields (CodRep, Todas,
// ConAti, CliPos), deactivated manufacturers and clients, title resets and the
// client lookup's sorting.
#include "tests/lookup/lookup_fixture.h"
#include "ui/lookup/class_lookup_025.h"
#include "ui/lookup/client_lookup_031.h"
#include "ui/lookup/collection_lookup_029.h"
#include "ui/lookup/colour_lookup_027.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/lookup/manufacturer_lookup_023.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace repquib;
using repquib::testing::LookupFixture;

namespace {

// gtest builds a new object of this class for each test, so a filter, sort order or cursor left in
// a shared query by one test does not reach the next.
class LookupDifferencesTest : public ::testing::Test {
protected:
    void SetUp() override { f.fillCatalogue(); }

    // Sets the caller fields before show() and FormActivate(), because the tests read the loaded
    // list as soon as this returns and its rows depend on those fields. Window cannot be deduced
    // from a lambda, so callers name it, as in open<TRepForDet029>(...).
    template <class Window>
    std::unique_ptr<Window> open(const std::function<void(Window &)> &callerFields = {})
    {
        auto window = std::make_unique<Window>(f.dm());
        if (callerFields)
            callerFields(*window);
        window->show();
        window->FormActivate();
        return window;
    }

    // With no role given, headerData answers for Qt::DisplayRole, the title text; colours need
    // their own role.
    QString caption(const ConsultaPadrao &window, int column)
    {
        return window.gridModel().headerData(column, Qt::Horizontal).toString();
    }

    // The windows work on this object's data module, so it must outlive them; they are locals of
    // the test bodies and are destroyed first.
    LookupFixture f;
};

} // namespace

TEST_F(LookupDifferencesTest, ManufacturerLookupKeepsDeactivatedOnesOutUnlessAllAreAskedFor)
{
    // Typed text is found anywhere in the name: "a" is in ALFA CALCADOS (2) and BETA MODAS (3) but
    // not in QUIB (1). Todas 0 then drops 2, whose ESTADO is 1. In the trade names, "al" is in
    // ALFA alone.
    const struct {
        int todas;
        int titleColumn; // -1: the name column of the start
        const char *typed;
        std::vector<int> found;
    } cases[] = {
        {0, -1, "a", {3}},    // ALFA CALCADOS is deactivated
        {1, -1, "a", {2, 3}},
        {0, 0, "2", {}},      // by code: a deactivated one stays out
        {1, 0, "2", {2}},
        {0, 0, "2x", {}},     // not a number: nothing, no error
        {1, 2, "al", {2}},    // trade name
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " Todas " + std::to_string(c.todas));
        // A new window for each case, so the column chosen by one case's title click does not
        // carry over to the next.
        auto window = open<TRepForDet023>([&c](TRepForDet023 &w) { w.Todas = c.todas; });
        SharedQuery &q = f.dm().QRep;
        EXPECT_EQ(LookupFixture::codes(q), (std::vector<int>{2, 3, 1})) << "the grid lists all by name";
        EXPECT_EQ(LookupFixture::currentCode(q), 2) << "the first by name, a deactivated one included";
        EXPECT_EQ(window->V, (std::vector<int>{3, 1})) << "the list view never holds a deactivated one";
        if (c.titleColumn >= 0)
            window->DBGridTitleClick(c.titleColumn);
        QTest::keyClicks(window->Grade, QString::fromLatin1(c.typed));
        EXPECT_EQ(sorted(LookupFixture::codes(q)), c.found);
        // Two presses clear the longest text of the table; after a one-letter text the second
        // press meets an empty field and must do no harm.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(window->Grade, Qt::Key_Backspace);
        EXPECT_EQ(LookupFixture::codes(q), (std::vector<int>{2, 3, 1})) << "erasing reloads all by name";
    }
    auto window = open<TRepForDet023>();
    window->DBGridTitleClick(2);
    EXPECT_EQ(window->Tipo, 2);
    EXPECT_EQ(caption(*window, 2), QStringLiteral("NOME FANTASIA"));
    EXPECT_EQ(caption(*window, 1), QStringLiteral("Nome *"));
    EXPECT_EQ(window->gridModel().headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), titleRed());
}

TEST_F(LookupDifferencesTest, CollectionAndClassLookupsOpenOnTheCallersManufacturer)
{
    // Searches reach past the caller's manufacturer. CodRep 7 lists ALTO VERAO (3) and VERAO (1),
    // yet "ver" also finds INVERNO (2) of manufacturer 8. CodRep 5 lists CAMISA (1) and BERMUDA
    // (2), which has manufacturer 0 and so is common to all, yet "s" also finds ACESSORIO (3) of
    // manufacturer 6.
    const struct {
        const char *name;
        std::function<std::unique_ptr<ConsultaPadrao>()> open;
        SharedQuery *query;
        std::vector<int> grid;
        const char *typed;
        std::vector<int> found;
    } cases[] = {
        {"collections of 7", [this] { return open<TRepForDet029>([](TRepForDet029 &w) { w.CodRep = 7; }); }, &f.dm().QLin,
         {3, 1}, "ver", {1, 2, 3}},
        {"all collections", [this] { return open<TRepForDet029>(); }, &f.dm().QLin, {3, 2, 1}, "alt", {3}},
        {"classes of 5 and common", [this] { return open<TRepForDet025>([](TRepForDet025 &w) { w.CodRep = 5; }); },
         &f.dm().QCla, {2, 1}, "s", {1, 3}},
        {"all classes", [this] { return open<TRepForDet025>(); }, &f.dm().QCla, {3, 2, 1}, "b", {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = c.open();
        EXPECT_EQ(LookupFixture::codes(*c.query), c.grid);
        EXPECT_EQ(c.query->recNo(), 0);
        EXPECT_EQ(window->V.size(), 3u) << "the list view covers every manufacturer";
        QTest::keyClicks(window->Grade, QString::fromLatin1(c.typed));
        // Sorted before comparing, so the order of the found rows is left open; the grid check
        // above does fix the order, by description.
        EXPECT_EQ(sorted(LookupFixture::codes(*c.query)), c.found) << "searches cover every manufacturer";
    }
}

TEST_F(LookupDifferencesTest, TitleResetsKeepTheChosenColumnOrBringBackTheDescription)
{
    auto classes = open<TRepForDet025>([](TRepForDet025 &w) { w.CodRep = 5; });
    SharedQuery &cla = f.dm().QCla;
    // Typing and erasing is not a return to the start: the window opened on classes 2 and 1 for
    // CodRep 5, and the reload after the erasing brings in class 3 of manufacturer 6 as well.
    QTest::keyClicks(classes->Grade, QStringLiteral("x"));
    QTest::keyClick(classes->Grade, Qt::Key_Backspace);
    EXPECT_EQ(LookupFixture::codes(cla), (std::vector<int>{3, 2, 1})) << "every class by description";
    EXPECT_EQ(classes->Tipo, 1);
    EXPECT_EQ(caption(*classes, 1), QStringLiteral("DESCRIÇÃO"));

    classes->DBGridTitleClick(5); // "1 = Desativada" is no search column
    EXPECT_EQ(classes->Tipo, 1);
    classes->DBGridTitleClick(0);
    EXPECT_EQ(caption(*classes, 0), QStringLiteral("CÓDIGO"));
    EXPECT_EQ(caption(*classes, 3), QStringLiteral("Classe *"));
    QTest::keyClicks(classes->Grade, QStringLiteral("1"));
    EXPECT_EQ(LookupFixture::codes(cla), std::vector<int>{1});
    QTest::keyClick(classes->Grade, Qt::Key_Backspace);
    EXPECT_EQ(classes->Tipo, 0) << "erasing keeps the code column";
    EXPECT_EQ(caption(*classes, 0), QStringLiteral("CÓDIGO"));
    // The title of column 3 depends on the way its list was loaded: "Classe *" after the title
    // click, "Coleção *" after the erasing.
    EXPECT_EQ(caption(*classes, 3), QStringLiteral("Coleção *"));
    EXPECT_EQ(classes->gridModel().headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              titleSilver());

    // The class window is still open here. The two do not disturb each other's rows, as classes
    // are read from QCla and colours from QCor.
    auto colours = open<TRepForDet027>();
    EXPECT_EQ(caption(*colours, 2), QStringLiteral("DESCRIÇÃO"));
    colours->DBGridTitleClick(2);
    EXPECT_EQ(caption(*colours, 2), QStringLiteral("DESRCRIÇÃO"));
    colours->DBGridTitleClick(1);
    // Only VERDE (3) has REP 5. AZUL and AMARELO have REP 0 and stay out, so a search by this
    // column does not add the common colours.
    QTest::keyClicks(colours->Grade, QStringLiteral("5"));
    EXPECT_EQ(LookupFixture::codes(f.dm().QCor), std::vector<int>{3}) << "REP by equality";
    QTest::keyClick(colours->Grade, Qt::Key_Backspace);
    EXPECT_EQ(caption(*colours, 1), QStringLiteral("REPRESENTADA"));
    EXPECT_EQ(colours->Tipo, 1);
}

TEST_F(LookupDifferencesTest, ClientLookupListsActiveClientsUntilTheFirstKey)
{
    SharedQuery &cli = f.dm().QCli;
    // This filter rejects every row, so the list would come up empty if opening the window did not
    // replace or remove it.
    cli.setFilter([](const RowView &) { return false; }); // left by another window
    auto window = open<TRepForDet031>([](TRepForDet031 &w) {
        w.ConAti = 1;
        w.CliPos = 13;
    });
    EXPECT_EQ(window->JaFezSql(), 1);
    // ConAti 1 keeps SITUACAO 0 (client 10) and 2 (client 13), and drops 1 (client 11) and 3
    // (client 12).
    EXPECT_EQ(sorted(LookupFixture::codes(cli)), (std::vector<int>{10, 13})) << "deactivated and potential left out";
    EXPECT_EQ(LookupFixture::currentCode(cli), 13) << "on the caller's client";

    // One window serves all the cases, so their order matters: a title click stays in force for
    // the rows after it. Typing "i" finds BIA BOUTIQUE (12), which was left out at the opening.
    // After the clicks, "amp" finds AMPARO (13) but not CAMPINAS, the city of client 11, which is
    // not active.
    const struct {
        int titleColumn; // -1: the name column
        const char *typed;
        std::vector<int> found;
    } cases[] = {
        {-1, "i", {12, 13}},               // every situation once typing starts
        {-1, "Ç", {11}},
        {-1, "ç", {}},                     // ç is kept as typed: the names are in capitals
        // After a title click the list holds active clients only.
        {0, "1", {}},                      // the code is matched whole
        {0, "13", {13}},
        {5, "CAIO@", {13}},                // e-mail text goes lower case; @ is not a key
        {2, "amp", {13}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.titleColumn >= 0)
            window->DBGridTitleClick(c.titleColumn);
        // The literals hold Ç in UTF-8, and type() hands each character over as event text,
        // without needing a key code for it.
        LookupFixture::type(window->Grade, QString::fromUtf8(c.typed));
        EXPECT_EQ(sorted(LookupFixture::codes(cli)), c.found);
        // The field can hold less than was typed: "CAIO@" leaves four characters, as @ is dropped.
        // Erasing until Edit1 is empty gives the next case a clean start whatever was kept.
        while (!window->Edit1->text().isEmpty())
            QTest::keyClick(window->Grade, Qt::Key_Backspace);
    }
    window->DBGridTitleClick(2);
    // AMPARO (13) comes before SANTOS (10).
    EXPECT_EQ(LookupFixture::codes(cli), (std::vector<int>{13, 10})) << "by city, active clients only";
    EXPECT_EQ(caption(*window, 2), QStringLiteral("CIDADE"));
    EXPECT_EQ(window->Tipo, 2);
}
