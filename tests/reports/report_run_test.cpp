// The report run of the shells: an invalid date stops it, a valid run hands the
// checked dates and the set filters to the report, which binds them as parameters.
#include "reports/abc_curve_report_101.h"
#include "reports/orders_in_period_report_053.h"
#include "reports/product_list_report_091.h"
#include "reports/products_by_class_report_099.h"

#include "tests/lookup/lookup_fixture.h"
#include "tests/notice_catcher.h"
#include "tests/reports/stand_in_lookup.h"
#include "ui/template/period_panel.h"
#include "ui/template/selection_filter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::LookupFixture;
using repquib::testing::NoticeCatcher;
using repquib::testing::StandInLookup;

namespace {

// A report that keeps the requests it is given instead of printing.
template <class Window>
class Recording : public Window {
public:
    using Window::Window;
    // Grows by one entry for each run, so its size tells a test both that a run happened and that
    // it happened once.
    std::vector<ReportRequest> requests;

protected:
    // Copies the request, so a test can still read it after the click on Executa has returned.
    void Relatorio(const ReportRequest &request) override { requests.push_back(request); }
};

// Calls the activation directly after showing the window, so its first-activation steps have run
// before the test's next statement and need no activation event from the window system.
template <class Window>
void activate(Window &window)
{
    window.show();
    window.FormActivate();
}

class ReportRunTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the fixture is ready to take the catalogue
    // rows whose codes and names the tests pick.
    ReportRunTest() { f.fillCatalogue(); }
    LookupFixture f;
    // Refers into f and must stay declared after it, because members are initialised in the order
    // of their declaration.
    TDMTab &dm = f.dm();
};

} // namespace

TEST_F(ReportRunTest, AnInvalidDateIsRefusedAndTheReportDoesNotRun)
{
    // Each pair has one bad date beside a good one, so both fields are shown to stop the run
    // alone: 31 February does not exist, 2023 has no 29 February, and an empty start or a
    // two-digit year does not count as a date.
    const struct {
        const char *start;
        const char *end;
    } invalid[] = {{"31/02/2024", "15/03/2024"}, {"24/02/2024", "29/02/2023"}, {"", "15/03/2024"}, {"24/02/20", "15/03/2024"}};
    // One window serves all the pairs, so the check for no requests also covers the passes before
    // it.
    Recording<TRepForDet053> window(dm);
    activate(window);
    for (const auto &period : invalid) {
        SCOPED_TRACE(period.start);
        window.DatPedIni()->setText(QString::fromLatin1(period.start));
        window.DatPedFin()->setText(QString::fromLatin1(period.end));
        // Made anew in each pass, so the comparison sees one notice for this click and none from
        // an earlier pair.
        NoticeCatcher catcher;
        window.Executa->click();
        EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Data Inválida")});
        EXPECT_TRUE(window.requests.empty());
    }

    // Without a report of its own the shell says so once the period is good.
    TelaRelatorio shell(dm, 100);
    activate(shell);
    NoticeCatcher catcher;
    // No dates are typed here: window 100 proposes a period at its activation, and that gets the
    // click past the date check.
    shell.Executa->click();
    EXPECT_EQ(catcher.notices, QStringList{notAvailableMessage()});

}

TEST_F(ReportRunTest, TheRunHandsTheDatesAndFiltersThatTheReportBinds)
{
    // Orders 3 and 4 miss the period by one day on either side, while 5 and 6 lie inside it and
    // differ only in client or sales person. Each unwanted order therefore fails exactly one
    // condition, and a lost condition would let its own order through.
    for (const auto &[order, client, seller, date] : std::vector<std::tuple<int, int, int, QDate>>{
             {1, 13, 2, QDate(2024, 2, 24)},  // first day
             {2, 13, 2, QDate(2024, 3, 15)},  // last day
             {3, 13, 2, QDate(2024, 2, 23)},  // a day early
             {4, 13, 2, QDate(2024, 3, 16)},  // a day late
             {5, 10, 2, QDate(2024, 3, 1)},   // another client
             {6, 13, 3, QDate(2024, 3, 1)}}) { // another sales person
        f.insert(QStringLiteral("CAPPED"), {{QStringLiteral("PEDIDO"), order}, {QStringLiteral("CODIGOCLIENTE"), client},
                                           {QStringLiteral("CODIGOVENDEDOR"), seller}, {QStringLiteral("DATAPEDIDO"), date}});
    }
    Recording<TRepForDet053> window(dm);
    activate(window);
    StandInLookup clients(31, dm.QCli, QStringLiteral("select * from CLIENTE"));
    StandInLookup salesPeople(9, dm.QVen, QStringLiteral("select * from VENDEDOR"));
    clients.pick(13);
    salesPeople.pick(2);
    window.Filtros->botaoFiltro(Filtro::Cliente)->click();
    window.Filtros->botaoFiltro(Filtro::Vendedor)->click();
    window.DatPedIni()->setText(QStringLiteral("24/02/2024"));
    window.DatPedFin()->setText(QStringLiteral("15/03/2024"));
    window.Executa->click();

    // An assertion rather than an expectation, because front() on an empty vector would be
    // undefined.
    ASSERT_EQ(window.requests.size(), 1u);
    const ReportRequest &request = window.requests.front();
    ASSERT_EQ(request.periodos.size(), 1);
    EXPECT_EQ(request.periodos[0].inicio, QDate(2024, 2, 24));
    EXPECT_EQ(request.periodos[0].fim, QDate(2024, 3, 15));
    EXPECT_EQ(request.filtros.label(Filtro::Cliente), QStringLiteral("CAIO E FILHOS"));
    // No manufacturer was picked, so this filter must still carry its label for being off.
    EXPECT_EQ(request.filtros.label(Filtro::Representada), QStringLiteral("SEM FILTRO"));

    // Builds a statement from nothing but the request and runs it on the rows above, which shows
    // that the request holds enough to select the right orders.
    SharedQuery &q = dm.QCapPed;
    q.setSql(QStringLiteral("select PEDIDO from CAPPED"));
    // Each call appends to the SQL text, so the order counts: the period comes first, the filter
    // conditions follow with "and", and "order by" has to close the statement.
    addPeriod(q, request.dateColumn.column, request.periodos[0]);
    addConditions(q, conditionsOn(request.condicoes, request.dateColumn.table), QStringLiteral("and"));
    q.addSql(QStringLiteral("order by PEDIDO"));
    q.open();
    EXPECT_EQ(LookupFixture::codes(q, QStringLiteral("PEDIDO")), (std::vector<int>{1, 2}));
    // The year and the client code must not show up in the SQL text, as they would if values were
    // written into it instead of being bound as parameters.
    EXPECT_FALSE(q.sqlText().contains(QStringLiteral("2024"))) << q.sqlText().toStdString();
    EXPECT_FALSE(q.sqlText().contains(QStringLiteral("13")));
}

TEST_F(ReportRunTest, TheAbcCurveHandsItsThreePeriods)
{
    Recording<TRepForDet101> window(dm);
    activate(window);
    // Start and end dates alternate, and fields count from 1 while the array counts from 0: field
    // 3 takes texts[2], 01/02/2024, which becomes the start of periods[1].
    const char *const texts[] = {"01/01/2024", "31/01/2024", "01/02/2024", "29/02/2024", "01/03/2024", "31/03/2024"};
    for (int field = 1; field <= 6; ++field)
        window.Periodo->campo(field)->setText(QString::fromLatin1(texts[field - 1]));
    window.Executa->click();
    ASSERT_EQ(window.requests.size(), 1u);
    const QList<DatePeriod> &periods = window.requests.front().periodos;
    ASSERT_EQ(periods.size(), 3);
    EXPECT_EQ(periods[1].inicio, QDate(2024, 2, 1));
    EXPECT_EQ(periods[1].fim, QDate(2024, 2, 29));
    EXPECT_EQ(periods[2].fim, QDate(2024, 3, 31));

    // Each period takes its own pair of parameters in one statement.
    SharedQuery &q = dm.QCapPed;
    q.setSql(QStringLiteral("select count(*) from CAPPED"));
    addPeriod(q, QStringLiteral("DataPedido"), periods[0]);
    addPeriod(q, QStringLiteral("DataPedido"), periods[1], QStringLiteral("or"));
    // The number at the end of each name rises with the period. With the same names twice, the
    // second period's dates would replace the first's.
    EXPECT_EQ(q.paramNames(), (QStringList{QStringLiteral("DatIni1"), QStringLiteral("DatFin1"), QStringLiteral("DatIni2"),
                                           QStringLiteral("DatFin2")}));
    EXPECT_EQ(q.param(QStringLiteral("DatFin2")), QVariant(QDate(2024, 2, 29)));
}

TEST_F(ReportRunTest, ProductListsHandTheirManufacturerToTheLookupsAndARunSetsItToOne)
{
    // Window 91 passes the manufacturer to both lookups, window 99 only to the class lookup, so
    // there the collection lookup must receive an empty map.
    const struct {
        int window;
        bool collectionGetsCodRep;
    } cases[] = {{91, true}, {99, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        StandInLookup collections(29, dm.QLin, QStringLiteral("select * from LINHA"));
        StandInLookup classes(25, dm.QCla, QStringLiteral("select * from CLASSE"));
        collections.pick(1);
        classes.pick(1);
        std::unique_ptr<TelaRelatorio> window;
        // Points into the report object itself. Moving the unique_ptr hands over ownership without
        // moving the object, so the pointer stays valid while window lives.
        std::vector<ReportRequest> *requests = nullptr;
        if (c.window == 91) {
            auto report = std::make_unique<Recording<TRepForDet091>>(dm);
            requests = &report->requests;
            window = std::move(report);
        } else {
            auto report = std::make_unique<Recording<TRepForDet099>>(dm);
            requests = &report->requests;
            window = std::move(report);
        }
        activate(*window);
        FiltroSelecao &filters = *window->Filtros;
        // Any code other than 1 would do; it makes the change to 1 by the run visible.
        filters.campos().CodRepFil = 7;
        filters.botaoFiltro(Filtro::Colecao)->click();
        filters.botaoFiltro(Filtro::Classe)->click();
        const QVariantMap handed{{QStringLiteral("CodRep"), 7}};
        EXPECT_EQ(collections.inputs.back(), c.collectionGetsCodRep ? handed : QVariantMap());
        EXPECT_EQ(classes.inputs.back(), handed);

        NoticeCatcher catcher;
        window->Executa->click();
        ASSERT_EQ(requests->size(), 1u);
        EXPECT_EQ(requests->back().filtros.CodRepFil, 1) << "the report runs for manufacturer 1";
        // The run changes the window's own filter values as well as the request, which is why the
        // two picks below hand over 1 instead of 7.
        EXPECT_EQ(filters.campos().CodRepFil, 1) << "the run restricts later picks to manufacturer 1";
        filters.botaoFiltro(Filtro::Colecao)->click();
        filters.botaoFiltro(Filtro::Classe)->click();
        const QVariantMap first{{QStringLiteral("CodRep"), 1}};
        EXPECT_EQ(collections.inputs.back(), c.collectionGetsCodRep ? first : QVariantMap());
        EXPECT_EQ(classes.inputs.back(), first);
        EXPECT_EQ(filters.rotulo(Filtro::Colecao)->text(), QStringLiteral("VERAO"));
        EXPECT_EQ(filters.rotulo(Filtro::Classe)->text(), QStringLiteral("CAMISA"));
    }
}

TEST_F(ReportRunTest, AProductListWithoutItsReportLeavesTheManufacturerAsItWas)
{
    for (const int number : {91, 99}) {
        SCOPED_TRACE(number);
        auto window = std::make_unique<TelaRelatorio>(dm, number);
        activate(*window);
        // Differs from the 1 that a run sets, so an unwanted change would show.
        window->Filtros->campos().CodRepFil = 7;
        NoticeCatcher catcher;
        window->Executa->click();
        EXPECT_EQ(catcher.notices, QStringList{notAvailableMessage()});
        EXPECT_EQ(window->Filtros->campos().CodRepFil, 7) << "no report ran, so later picks are not limited";
    }
}
