// The report and chart window shells: what each one prepares at its first
// activation, which windows its minimise-all button reaches, its close steps, its
// keyboard extras and its swipes.
#include "reports/daily_sales_chart_103.h"
#include "reports/report_rows_model.h"
#include "reports/report_window.h"

#include "data/query_model.h"
#include "tests/lookup/lookup_fixture.h"
#include "ui/template/open_window_registry.h"
#include "ui/template/period_panel.h"
#include "ui/template/window_fader.h"
#include "ui/template/window_references.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace repquib;
using repquib::testing::LookupFixture;

namespace {

// Hands the window back as its base type, so a test that needs the report's own members has to
// cast it.
std::unique_ptr<TelaPadrao> activated(TDMTab &dm, int number)
{
    std::unique_ptr<TelaPadrao> window = std::make_unique<TelaRelatorio>(dm, number);
    window->show();
    window->FormActivate();
    return window;
}

// Looks up the registry row by its code and returns an empty string when there is none, which is
// how the closing test sees that the row is gone. It puts its own statement into the shared
// QProAbe query.
QString registeredName(TDMTab &dm, int codAbe)
{
    SharedQuery &q = dm.QProAbe;
    q.setSql(QStringLiteral("select NOMEPROGRAMA from PROGRAMASABERTOS where CODIGO = :Codigo"));
    q.setParam(QStringLiteral("Codigo"), codAbe);
    q.open();
    return q.isEmpty() ? QString() : q.asString(QStringLiteral("NOMEPROGRAMA")).trimmed();
}

QString shortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

class ReportWindowsTest : public ::testing::Test {
protected:
    LookupFixture f;
    TDMTab &dm = f.dm();
};

} // namespace

TEST_F(ReportWindowsTest, FirstActivationPreparesEachWindow)
{
    // None means the window has no period panel at all, Default a period from 20 days ago up to
    // today, and Empty a panel whose six fields hold no valid date.
    enum class Period { None, Default, Empty };
    // Holds a pointer to member instead of a query, so the table can name queries of TDMTab and
    // the same pointer can be compared with the entries of the watched list.
    struct Opened {
        SharedQuery TDMTab::*query;
        const char *sql;
    };
    // These texts are compared exactly, including the capital in "Select" and the spelling of the
    // table names.
    const Opened segments{&TDMTab::QSeg, "select * from SEGMENTO"};
    const Opened regions{&TDMTab::QReg, "select * from REGIAO"};
    const Opened classes{&TDMTab::QCla, "select * from CLASSE"};
    const Opened sizes{&TDMTab::QTamPro, "Select * from TAMPRO"};
    const Opened colours{&TDMTab::QCorPro, "Select * from CorPro"};
    const Opened prices{&TDMTab::QPrePro, "Select * from PrePro"};
    const struct {
        int window;
        Period period;
        bool clearsClientFilter;
        std::vector<Opened> opened;
        const char *focus; // empty: not checked
        bool escCloses;
    } cases[] = {
        {53, Period::Default, true, {}, "", true},
        {55, Period::None, false, {segments}, "", true},
        {56, Period::None, false, {}, "", true},
        {57, Period::None, false, {}, "", true},
        {58, Period::None, false, {}, "", true},
        {60, Period::Default, false, {}, "DatPedIni", false},
        {61, Period::None, false, {}, "A1", false},
        {62, Period::None, true, {regions}, "", true},
        {63, Period::Default, true, {}, "", true},
        {65, Period::None, true, {regions}, "", true},
        {70, Period::Default, true, {}, "", true},
        {74, Period::Default, true, {}, "", true},
        {78, Period::Default, true, {}, "", false},
        {81, Period::Default, true, {}, "", true},
        {91, Period::None, true, {classes, sizes, colours, prices}, "", true},
        {98, Period::Default, true, {}, "", true},
        {99, Period::None, true, {sizes, colours, prices}, "", true},
        {100, Period::Default, true, {}, "", false},
        {101, Period::Empty, true, {classes}, "", false},
        {102, Period::Default, true, {}, "", true},
        {103, Period::Default, false, {}, "DatPedIni", false},
    };
    const QDate today = QDate::currentDate();
    // The queries that some case opens. All of them are checked for every window, so a query that
    // a window opens beyond its list fails too.
    const std::vector<SharedQuery TDMTab::*> watched{&TDMTab::QSeg,    &TDMTab::QReg,    &TDMTab::QCla,
                                                     &TDMTab::QTamPro, &TDMTab::QCorPro, &TDMTab::QPrePro};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // Puts the built-in statements back, so a text left by the case before cannot satisfy this
        // one's check.
        for (SharedQuery TDMTab::*query : watched)
            (dm.*query).restoreBuiltinSql();
        // Lets every row pass and only serves as a mark: after the activation, isFiltered() tells
        // whether the window removed it.
        dm.QCli.setFilter([](const RowView &) { return true; });

        const auto window = activated(dm, c.window);
        // Pads the number to three digits, so 53 gives RepForDet053 and 101 gives RepForDet101.
        EXPECT_EQ(registeredName(dm, window->CodAbe), QStringLiteral("RepForDet%1").arg(c.window, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(dm.QCli.isFiltered(), !c.clearsClientFilter);
        for (SharedQuery TDMTab::*query : watched) {
            // Reaching the end of the list means the window does not name this query, which must
            // then be closed.
            const auto expected = std::find_if(c.opened.begin(), c.opened.end(),
                                               [&](const Opened &o) { return o.query == query; });
            const SharedQuery &q = dm.*query;
            EXPECT_EQ(q.isActive(), expected != c.opened.end()) << q.name().toStdString();
            if (expected != c.opened.end()) {
                EXPECT_EQ(q.sqlText(), QString::fromLatin1(expected->sql));
            }
        }

        auto *report = dynamic_cast<TelaRelatorio *>(window.get());
        PainelPeriodo *period = report ? report->Periodo : nullptr;
        switch (c.period) {
        case Period::None:
            EXPECT_EQ(period, nullptr);
            break;
        case Period::Default:
            ASSERT_NE(period, nullptr);
            EXPECT_EQ(period->DatPedIni()->text(), shortDate(today.addDays(-20)));
            EXPECT_EQ(period->DatPedFin()->text(), shortDate(today));
            break;
        case Period::Empty:
            ASSERT_NE(period, nullptr);
            // Six fields are three pairs of start and end; the loop relies on this count.
            ASSERT_EQ(period->fieldCount(), 6);
            for (int field = 1; field <= 6; ++field)
                EXPECT_FALSE(period->data(field).isValid()) << field;
            break;
        }
        if (*c.focus) {
            // May be null when nothing has the focus; the empty name then fails the comparison
            // instead of crashing the test.
            const QWidget *focus = window->focusWidget();
            EXPECT_EQ(focus ? focus->objectName() : QString(), QString::fromLatin1(c.focus));
        }

        // Sent to the window itself, not to a field. A running fade-out is the sign that the
        // window has begun to close.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_EQ(window->fader().fadeOutRunning(), c.escCloses);
    }
}

TEST_F(ReportWindowsTest, MinimiseAllReachesTheWindowsOfItsList)
{
    // Plain widgets stand in for the four windows, since only their minimised state matters. They
    // live through all the cases.
    QWidget mainWindow, reportsMenu, maintenanceMenu, orderWindow;
    const std::pair<const char *, QWidget *> others[] = {{"RepFor001", &mainWindow},
                                                         {"RepForDet054", &reportsMenu},
                                                         {"RepForDet020", &maintenanceMenu},
                                                         {"RepForDet037", &orderWindow}};
    for (const auto &[name, widget] : others)
        setWindowReference(QString::fromLatin1(name), widget);
    // The maintenance menu and the order window are open and registered; the reports
    // menu is not in the registry, so only a window that names it as companion reaches it.
    RegistraPrograma(dm, QStringLiteral("RepForDet020"));
    RegistraPrograma(dm, QStringLiteral("RepForDet037"));

    const struct {
        int window;
        bool reportsMenu;
        bool maintenanceMenu;
        bool orderWindow;
    } cases[] = {
        {53, true, true, false},  {101, true, true, false}, {62, false, true, false},
        {65, false, true, false}, {60, false, false, true}, {103, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // Undoes the minimising of the case before, which would otherwise make the next case pass
        // or fail wrongly.
        for (const auto &[name, widget] : others)
            widget->showNormal();
        TelaRelatorio window(dm, c.window);
        window.show();
        window.FormActivate();
        window.ATClick();
        // Expected for every window in the table, whatever its list, while the window that was
        // clicked stays up.
        EXPECT_TRUE(mainWindow.isMinimized());
        EXPECT_EQ(reportsMenu.isMinimized(), c.reportsMenu);
        EXPECT_EQ(maintenanceMenu.isMinimized(), c.maintenanceMenu);
        EXPECT_EQ(orderWindow.isMinimized(), c.orderWindow);
        EXPECT_FALSE(window.isMinimized());
    }
    // The references point to local widgets that are destroyed when this test ends, so they must
    // be cleared for the tests that follow.
    for (const auto &[name, widget] : others)
        setWindowReference(QString::fromLatin1(name), nullptr);
}

TEST_F(ReportWindowsTest, ClosingSwitchesOffTheFiltersItsWindowLeavesBehind)
{
    const struct {
        int window;
        SharedQuery TDMTab::*query;
        bool filteredAfterClose;
    } cases[] = {
        {55, &TDMTab::QCli, false},
        {99, &TDMTab::QPro, false},
        {53, &TDMTab::QCli, true}, // no close steps of its own
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // The filter is set after the activation because the activation of window 53 removes a
        // filter on QCli, which would spoil the case that expects it to stay.
        const auto window = activated(dm, c.window);
        (dm.*c.query).setFilter([](const RowView &) { return false; });
        // Read before the window closes, since the registry row is looked up by this code
        // afterwards.
        const int code = window->CodAbe;
        window->reject();
        EXPECT_EQ((dm.*c.query).isFiltered(), c.filteredAfterClose);
        EXPECT_TRUE(registeredName(dm, code).isEmpty()) << "the registry row goes";
        (dm.*c.query).clearFilter();
    }
}

TEST_F(ReportWindowsTest, EscInTheCommissionWindowClosesItOnlyFromTheStartField)
{
    TelaRelatorio window(dm, 78);
    window.show();
    window.FormActivate();
    // Neither the window nor the end field may start the fade, so one check after both keys is
    // enough; the start field comes last because it does start it.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(window.DatPedFin(), Qt::Key_Escape);
    EXPECT_FALSE(window.fader().fadeOutRunning());
    QTest::keyClick(window.DatPedIni(), Qt::Key_Escape);
    EXPECT_TRUE(window.fader().fadeOutRunning());
}

TEST_F(ReportWindowsTest, EscOnThePrintButtonClosesTheRegionReport)
{
    const struct {
        int window;
        bool closes;
    } cases[] = {{62, true}, {60, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        TelaRelatorio window(dm, c.window);
        window.show();
        window.FormActivate();
        // The key goes to the button, not to the window as in the first test. Window 62 closes
        // from there too, and 60 stays open.
        QTest::keyClick(window.Executa, Qt::Key_Escape);
        EXPECT_EQ(window.fader().fadeOutRunning(), c.closes);
    }
}

TEST_F(ReportWindowsTest, KeyboardHidesThePagesAndGivesBackThePrintButton)
{
    const struct {
        int window;
        bool pages;
        bool showsExecuta;
    } cases[] = {{60, true, true}, {61, true, true}, {62, false, true}, {53, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        TelaRelatorio window(dm, c.window);
        window.show();
        window.FormActivate();
        EXPECT_EQ(window.Pag1 != nullptr, c.pages);
        EXPECT_EQ(window.Tela2 != nullptr, c.pages);
        // Hidden beforehand, so a visible button at the end can only come from the keyboard steps.
        // In window 53 nothing brings it back.
        window.Executa->hide();
        window.MostraTeclado();
        // Stops here unless the keyboard counts as shown, because the checks on hiding it would
        // then prove nothing.
        ASSERT_EQ(window.TecOri, 1);
        if (c.pages) {
            EXPECT_TRUE(window.Pag1->isHidden());
            EXPECT_TRUE(window.Pag2->isHidden());
        }
        window.EscondeTeclado();
        EXPECT_EQ(window.Executa->isHidden(), !c.showsExecuta);
        if (c.pages) {
            EXPECT_FALSE(window.Pag1->isHidden());
            EXPECT_FALSE(window.Pag2->isHidden());
        }
    }
}

TEST_F(ReportWindowsTest, SwipesMoveTheGridsDataSet)
{
    // Thirty rows leave room for the swipe down, which ends at row 13, well before the last one.
    for (int code = 1; code <= 30; ++code)
        f.insert(QStringLiteral("SEGMENTO"), {{QStringLiteral("CODIGO"), code},
                                             {QStringLiteral("DESCRICAO"), QStringLiteral("SEGMENTO %1").arg(code)}});
    TelaRelatorio clients(dm, 55);
    clients.show();
    clients.FormActivate();
    EXPECT_EQ(clients.Segmento->text(), QStringLiteral("SEM SEGMENTO"));
    EXPECT_EQ(clients.CodSeg, 0);
    ASSERT_EQ(clients.DBGrid1->model()->rowCount(), 30) << "the grid shows the segments";
    // Fixes the starting point: recNo counts from 0, so the swipes go from 0 to 13 and back to 0,
    // and the grid's current row has to follow the query.
    dm.QSeg.first();
    clients.RolaGradeDBGrid1(true);
    EXPECT_EQ(dm.QSeg.recNo(), 13);
    EXPECT_EQ(clients.DBGrid1->currentIndex().row(), 13);
    clients.RolaGradeDBGrid1(false);
    EXPECT_EQ(dm.QSeg.recNo(), 0);

    TRepForDet103 chart(dm);
    // Day 1 gives 2 January 2024 with 10.0 and day 40 gives 10 February with 400.0, so the grid
    // has row indexes 0 to 39.
    for (int day = 1; day <= 40; ++day)
        chart.TCapPed.append({QDate(2024, 1, 1).addDays(day), day * 10.0});
    // The rows were appended straight to TCapPed, so the model is told to read them again before a
    // row can be selected.
    static_cast<ReportRowsModel *>(chart.DBGrid1->model())->reload();
    chart.DBGrid1->selectRow(29); // row 30
    // This grid moves without a query behind it, and by different steps: from index 29 back to 6
    // is 23 rows, and from 6 forward to 18 is 12.
    chart.RolaGradeDBGrid1(false);
    EXPECT_EQ(chart.DBGrid1->currentIndex().row(), 6); // row 7
    chart.RolaGradeDBGrid1(true);
    EXPECT_EQ(chart.DBGrid1->currentIndex().row(), 18);
}
