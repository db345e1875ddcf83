/*
 * Drives the main window, TRepFor001, with keys, clicks and direct calls, and reads the outcome
 * from widgets found by object name, from the window's fields and from DMTab. The fixture fills
 * the databases, names them in ArqDir.txt, moves to that folder and calls FormActivate, which
 * connects and shows the first client. Windows, operations, questions and error messages are
 * replaced by recorders set through free functions, so their effect outlasts the object or test
 * that set them and has to be undone. At the end the window is deleted before DMTab, and the
 * working folder is put back.
 */
#include "app/old_password_pages.h"
#include "backup/animation_thread_surface.h"
#include "backup/database_rewrite_notice.h"
#include "main_window/contacts_panel.h"
#include "main_window/main_window_001.h"
#include "main_window/observation_panel.h"
#include "platform/error_dialog.h"
#include "tests/patience.h"
#include "ui/template/window_catalog.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "data/table_rows.h"
#include "registrations/password_hash.h"
#include "tests/test_databases.h"
#include "tests/test_files.h"
#include "tests/user_input.h"
#include "tests/window_driver.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QRegion>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <limits>
#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::contentOf;
using repquib::testing::NoticeCatcher;
using repquib::testing::TestDatabases;

namespace {

// The main window started on fresh databases named by an ArqDir.txt in the
// working folder, as the program does.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // This data module lives just in the inner block, so it is gone before the window
            // opens the same databases.
            auto dm = dbs.dataModule();
            // The three clients stand in a different order by code (MARIANA, JOSÉ, BAZAR), by name
            // (BAZAR, JOSÉ, MARIANA) and by city (ARARAS, BAURU, CAMPINAS), so a list shows which
            // order it was made with.
            const struct {
                int code;
                const char *name;
                const char *city;
            } clients[] = {{1, "MARIANA MODAS", "CAMPINAS"}, {2, "JOSÉ CALÇADOS", "ARARAS"}, {3, "BAZAR 3", "BAURU"}};
            for (const auto &c : clients) {
                insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                          {{QStringLiteral("CODIGO"), c.code}, {QStringLiteral("NOME"), QString::fromUtf8(c.name)},
                           {QStringLiteral("CIDADE"), QString::fromUtf8(c.city)},
                           {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                           {QStringLiteral("SITUACAO"), 0}});
            }
        }
        QFile arqDir(dbs.root() + QStringLiteral("/ArqDir.txt"));
        ASSERT_TRUE(arqDir.open(QIODevice::WriteOnly));
        // One path on each line, in the order main, master data, local.
        arqDir.write((QStringList{dbs.path(Database::Main), dbs.path(Database::MasterData), dbs.path(Database::Local)}
                          .join(QLatin1Char('\n'))
                      + QLatin1Char('\n'))
                         .toUtf8());
        arqDir.close();
        previous = QDir::currentPath();
        // Has to come before FormActivate, since ArqDir.txt is looked for in the working folder.
        QDir::setCurrent(dbs.root());

        window = new TRepFor001;
        window->show();
        // Called directly, so the start-up is over when SetUp returns and does not wait for the
        // system to activate the window.
        window->FormActivate();
        grid = window->findChild<QTableView *>(QStringLiteral("DBGridCli"));
    }

    void TearDown() override
    {
        // The window goes first because its grid follows DMTab's client query. The folder is
        // restored while dbs still exists, as dbs is destroyed with the fixture after TearDown.
        delete window;
        delete DMTab;
        QDir::setCurrent(previous);
    }

    // Reads the model and not the painted cells, so clients scrolled out of view are included.
    // Column 1 holds the name.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << grid->model()->index(row, 1).data().toString();
        return names;
    }

    // The current client as "NAME   /   CGC", with three spaces on each side of the slash.
    QString status() const { return window->findChild<QLineEdit *>(QStringLiteral("Edit3"))->text(); }

    TestDatabases dbs;
    QString previous;
    TRepFor001 *window = nullptr;
    QTableView *grid = nullptr;
};

} // namespace

// The first start after an older version writes the databases anew, which takes minutes on a big
// one: the main window says so over itself, database by database, while its event loop runs (the
// band moves, the windows repaint). An activation meanwhile (the notice's own, the system's) does
// not start the start-up a second time over the first.
TEST(MainWindowStart, SaysThatItWritesTheDatabasesAnewAndStartsOnce)
{
    TestDatabases dbs;
    {
        auto dm = dbs.dataModule();
        FbTransaction transaction(dm->DalmorQuib);
        // This password is the trace the test looks for at the end. It is stored as clear text and
        // committed, and after the rewrite its bytes must no longer be in the main database file.
        insertRow(dm->QServ, schemaTable(QStringLiteral("CONFEMAIL")),
                  {{QStringLiteral("USUARIO"), QStringLiteral("SEM USUARIO")}, {QStringLiteral("PORTA"), 587},
                   {QStringLiteral("SENHA"), QStringLiteral("Mail!9zq")}});
        transaction.commit();
    }
    QFile arqDir(dbs.root() + QStringLiteral("/ArqDir.txt"));
    ASSERT_TRUE(arqDir.open(QIODevice::WriteOnly));
    arqDir.write((QStringList{dbs.path(Database::Main), dbs.path(Database::MasterData), dbs.path(Database::Local)}
                      .join(QLatin1Char('\n'))
                  + QLatin1Char('\n'))
                     .toUtf8());
    arqDir.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dbs.root());

    auto *window = new TRepFor001;
    window->show();
    QStringList shown;
    bool visibleOverTheWindow = false;
    int framesShown = 0;
    // FormActivate returns when the start-up is over, too late to see the notice. The timer looks
    // during the call and can fire only if the start-up keeps an event loop running, so it also
    // tests that.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto *notice = window->findChild<DatabaseRewriteNotice *>();
        // There is no notice before the rewrite begins or after it ends; those ticks record
        // nothing.
        if (!notice || !notice->isVisible())
            return;
        const QString text = notice->heading() + QLatin1Char('\n') + notice->detail();
        // Each different text is kept once, however many ticks see it, so the list ends up with
        // one entry for each database announced.
        if (!shown.contains(text)) {
            shown << text;
            visibleOverTheWindow = window->geometry().contains(notice->geometry().center());
            // An activation sent in the middle of the start-up, once for each new text. If it
            // started everything over, the window would work on databases the first run is still
            // writing.
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(window, &activation);
        }
        // The highest count is kept here because the notice and its band no longer exist when the
        // result is checked.
        framesShown = std::max(framesShown, notice->band()->framesShown());
    });
    watch.start();
    window->FormActivate();
    watch.stop();

    // Only the main database needs the rewrite, hence "1 DE 1" and a single entry.
    EXPECT_EQ(shown, QStringList{QStringLiteral("REESCREVENDO O BANCO DE DADOS…\n1 DE 1\n")
                                 + QDir::toNativeSeparators(dbs.path(Database::Main))});
    EXPECT_TRUE(visibleOverTheWindow);
    EXPECT_GT(framesShown, 0) << "the band moves while the database is written anew";
    EXPECT_EQ(window->findChild<DatabaseRewriteNotice *>(), nullptr) << "the notice goes when the rewrite ends";
    EXPECT_EQ(window->fields.JaFez, 1);
    EXPECT_FALSE(QFileInfo::exists(oldPasswordPagesMarkOf(dbs.path(Database::Main))));
    delete window;
    delete DMTab;
    QDir::setCurrent(previous);
    // Searches the raw bytes of the file, so it would also find the text in space that no row uses
    // any more. It runs after the window and DMTab are deleted and have let go of the database.
    EXPECT_FALSE(contentOf(dbs.path(Database::Main)).contains("Mail!9zq"));
}

TEST_F(MainWindowTest, StartsOnTheFirstClientByName)
{
    ASSERT_EQ(window->fields.JaFez, 1);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("BAZAR 3"), QStringLiteral("JOSÉ CALÇADOS"),
                                         QStringLiteral("MARIANA MODAS")}));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(status(), QStringLiteral("BAZAR 3   /   11.222.333/0001-81"));
    // The column the list is sorted by has its title in capitals; the others are in mixed case
    // with an asterisk.
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código *"));
}

TEST_F(MainWindowTest, TypingNarrowsTheListAndBackspaceWidensIt)
{
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("ari"));
    // The search is for text anywhere in the name and ignores case: "ari" is found inside MARIANA.
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("MARIANA MODAS")});
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("Label3"))->text(), QStringLiteral("ARI"));
    QTest::keyClick(grid, Qt::Key_Backspace);
    // The text is now "AR", which MARIANA and BAZAR contain and JOSÉ CALÇADOS does not.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("MARIANA MODAS"), QStringLiteral("BAZAR 3")}))
        << "the first search of a run lists the clients as the table holds them";
    // The first of these two leaves "A", found in all three names, and the second empties the
    // search.
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(shownNames().size(), 3);
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("Label3"))->text().isEmpty());
}

TEST_F(MainWindowTest, AnEmptiedSearchShowsEveryListedClientAgain)
{
    {
        auto dm = dbs.dataModule();
        // The deactivated client also begins with M, so it would turn up in the search for M as
        // well as in the emptied one if either left out the condition on SITUACAO.
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("NOME"), QStringLiteral("MOVEIS DESATIVADOS")},
                   {QStringLiteral("SITUACAO"), 1}});
    }
    window->MostraClienteAtual(1);
    auto *contacts = window->findChild<ContactsPanel *>();
    ASSERT_NE(contacts, nullptr);
    QStringList errors;
    // Collects what the contacts panel would report, so that the F7 below can be checked for
    // having nothing to complain about after the search was emptied.
    contacts->showError = [&errors](const QString &text) { errors << text; };

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_M);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("MARIANA MODAS")});
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(shownNames().size(), 3) << "an empty search text filters nothing, and a deactivated client stays out";
    EXPECT_FALSE(shownNames().contains(QStringLiteral("MOVEIS DESATIVADOS")));
    window->functionKey(Qt::Key_F7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindowTest, PercentAndUnderscoreAreWildcardsAsInTheLookups)
{
    // An underscore stands for one character and a percent sign for any run of them, both inside a
    // search that may match anywhere. "b_z" finds BAZ in BAZAR, and "a_a_" finds AZAR there and
    // "ANA " with its space in MARIANA MODAS.
    const struct {
        const char *typed;
        QStringList names;
    } cases[] = {
        {"b_z", {QStringLiteral("BAZAR 3")}},
        {"j%s", {QStringLiteral("JOSÉ CALÇADOS")}},
        {"m%m%s", {QStringLiteral("MARIANA MODAS")}},
        {"%", {QStringLiteral("MARIANA MODAS"), QStringLiteral("JOSÉ CALÇADOS"), QStringLiteral("BAZAR 3")}},
        {"a_a_", {QStringLiteral("BAZAR 3"), QStringLiteral("MARIANA MODAS")}},
    };
    grid->setFocus();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this the next text would be added to the one typed in the case before.
        window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->clear();
        QTest::keyClicks(grid, QString::fromLatin1(c.typed));
        QStringList shown = shownNames();
        QStringList wanted = c.names;
        // Both lists are sorted because just the set of clients matters here, not the order the
        // search leaves them in.
        shown.sort();
        wanted.sort();
        EXPECT_EQ(shown, wanted);
    }
}

TEST_F(MainWindowTest, TheFooterShowsTheCurrentClientAtStartAndAfterOneKeystroke)
{
    auto *situation = window->findChild<QLabel *>(QStringLiteral("SituacaoCliente"));
    auto *group = window->findChild<QLabel *>(QStringLiteral("GruCli"));
    EXPECT_EQ(situation->text(), QStringLiteral("ATIVADO")) << "the first client's, at start-up";
    EXPECT_EQ(group->text(), QStringLiteral("SEM GRUPO"));
    window->resize(1280, 1000);
    // The new size has to pass through the layout and the pending events first, or the footer's
    // position would still be that of the smaller window.
    window->layout()->activate();
    QCoreApplication::processEvents();
    auto *panel = window->findChild<QWidget *>(QStringLiteral("Tela1"));
    auto *footer = window->findChild<QWidget *>(QStringLiteral("RodaPeTela1"));
    EXPECT_TRUE(panel->mask().contains(footer->geometry().center())) << "the panel's rounded shape follows its size";
    {
        // BAZAR is blocked so that its footer differs from MARIANA's. With both ATIVADO, the check
        // after the keystroke could not tell a fresh footer from one left standing.
        auto dm = dbs.dataModule();
        dm->QServ.setSql(QStringLiteral("update CLIENTE set SITUACAO = 2 where CODIGO = 3"));
        dm->QServ.execSql();
    }
    // The change was made through another data module; showing the client again brings it to the
    // footer.
    window->MostraClienteAtual(3);
    EXPECT_EQ(situation->text(), QStringLiteral("BLOQUEADO"));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_M);
    EXPECT_EQ(status(), QStringLiteral("MARIANA MODAS   /   11.222.333/0001-81"));
    EXPECT_EQ(situation->text(), QStringLiteral("ATIVADO")) << "MARIANA's, not BAZAR's before the key";
}

namespace {

// A click as the user makes it: at a point of the window, reaching whatever is there.
void clickAt(QWidget *window, QWidget *target, QPoint at)
{
    // The event goes to the window handle, so Qt itself picks the widget at that point. Sent
    // straight to the target, it would arrive even if something lay over it.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, at));
}

// A point of the workspace that no panel covers.
QPoint bareWorkspacePoint(QWidget *window, QWidget *page)
{
    // Searches from the bottom right corner in steps of 10 pixels. childAt returns the innermost
    // widget, so getting the page itself means that nothing lies there. If every point is covered
    // the result is a null point, which the caller must check for.
    for (int y = page->height() - 5; y > 0; y -= 10)
        for (int x = page->width() - 5; x > 0; x -= 10) {
            if (window->childAt(page->mapTo(window, QPoint(x, y))) == page)
                return QPoint(x, y);
        }
    return {};
}

} // namespace

TEST_F(MainWindowTest, AClickOnAGridCellTheNameListOrTheWorkspaceHidesTheKeyboard)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *keyboard = window->findChild<QWidget *>(QStringLiteral("TouchKeyboard1"));
    auto *names = window->findChild<QListView *>(QStringLiteral("LBCli"));
    auto *page = window->findChild<QWidget *>(QStringLiteral("Pagina1"));
    const std::function<void()> clicks[] = {
        [&] { clickAt(window, grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center()); },
        [&] {
            window->MudConClick();
            clickAt(window, names->viewport(), names->visualRect(names->model()->index(0, 0)).center());
            window->MudConClick();
        },
        [&] {
            const QPoint bare = bareWorkspacePoint(window, page);
            ASSERT_FALSE(bare.isNull());
            clickAt(window, page, bare);
        },
    };
    int n = 0;
    for (const auto &click : clicks) {
        SCOPED_TRACE(++n);
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("TecTel")), Qt::LeftButton);
        ASSERT_TRUE(keyboard->isVisible());
        // Showing the keyboard can move the panels, so the layout is settled before the click
        // works out its position.
        window->layout()->activate();
        QCoreApplication::processEvents();
        click();
        EXPECT_FALSE(keyboard->isVisible());
    }
    EXPECT_EQ(status(), QStringLiteral("JOSÉ CALÇADOS   /   11.222.333/0001-81")) << "the cell click reached the grid";
}

TEST_F(MainWindowTest, ADragOnTheGridScrollsItAsASwipe)
{
    {
        auto dm = dbs.dataModule();
        // Forty clients, whose names sort between BAZAR 3 and JOSÉ CALÇADOS, make 43 rows in all.
        // A move of 25 then fits for any pressed row up to index 17.
        for (int code = 10; code < 50; ++code)
            insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                      {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("CLIENTE %1").arg(code)},
                       {QStringLiteral("SITUACAO"), 0}});
    }
    window->MostraClienteAtual(3); // BAZAR 3, the first by name
    ASSERT_EQ(DMTab->QCli.recNo(), 0);
    QWidget *surface = grid->viewport();
    // Near the bottom edge, which leaves room for a drag of 80 pixels upwards.
    const QPoint from(surface->width() / 2, surface->height() - 10);
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    const int pressed = DMTab->QCli.recNo(); // the touch picks the row under the finger
    ASSERT_EQ(pressed, grid->indexAt(from).row());
    // Four moves of 20 pixels, as a finger makes them, instead of one jump; the button is released
    // where the last one ended.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(surface, from - QPoint(0, 20 * step));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, from - QPoint(0, 80));
    EXPECT_EQ(DMTab->QCli.recNo(), pressed + 25) << "a one-finger swipe up moves 25 clients forward";
    // The query and the grid each have a current row, and they must agree after the swipe.
    EXPECT_EQ(grid->currentIndex().row(), pressed + 25);
}

TEST_F(MainWindowTest, FocusStaysWhereTheUserPutItWhenTheWindowComesBack)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->functionKey(Qt::Key_F3);
    auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("CliObs"));
    ASSERT_TRUE(memo->isVisible());
    memo->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), memo);

    QWidget other; // a message or another window takes the front for a moment
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.close();
    // The main window is activated a second time here. If that moved the focus to the client list,
    // the text typed next would end up in the search field, which the last check rules out.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // Goes to whichever widget has the focus, as a real key would, and not to the memo by name.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("paga em dia"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("paga em dia"));
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text().isEmpty())
        << "nothing went to the client search";
}

TEST_F(MainWindowTest, ThePanelsLetGoOfTheFocusWhenTheyGo)
{
    window->functionKey(Qt::Key_F3);
    window->functionKey(Qt::Key_F7);
    QWidget *survivor = grid;
    // The casts give two different panel types one common type for the list. Deleting the panels
    // here is no conflict with TearDown, because a deleted child takes itself off its parent's
    // list.
    for (QWidget *panel : {static_cast<QWidget *>(window->findChild<ObservationPanel *>()),
                           static_cast<QWidget *>(window->findChild<ContactsPanel *>())}) {
        ASSERT_NE(panel, nullptr);
        QWidget *field = panel->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        // The panel is deleted while one of its own fields holds the focus, the moment when a
        // focus handler could still reach for a control that is already gone.
        field->setFocus();
        delete panel; // the focus moves on while its controls go
        survivor->setFocus();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), survivor);
}

TEST_F(MainWindowTest, TheSalesPersonPanelChecksThePasswordOfThePickedSalesPerson)
{
    {
        auto dm = dbs.dataModule();
        SharedQuery master(QStringLiteral("Cadastro"), dm->DalmorQuibTransFB);
        insertRow(master, schemaTable(QStringLiteral("VENDEDOR")), {{"CODIGO", 7}, {"NOME", QStringLiteral("ANA")}});
        insertRow(master, schemaTable(QStringLiteral("VENDEDOR")), {{"CODIGO", 8}, {"NOME", QStringLiteral("BIA")}});
        // Only BIA has a password, stored as a hash. She is the second row in the list, so
        // checking the first sales person instead of the picked one would not pass.
        insertRow(master, schemaTable(QStringLiteral("VENSEN")),
                  {{"CODVEN", 8}, {"NOME", QStringLiteral("BIA")}, {"SENHA", hashLoginPassword(QStringLiteral("SEGREDO1234"))}});
    }
    NoticeCatcher notices;
    window->MostraPainelVendedores();
    auto *panel = window->findChild<QWidget *>(QStringLiteral("TelaCon"));
    auto *salesPeople = window->findChild<QTableView *>(QStringLiteral("GridCon"));
    auto *password = window->findChild<QLineEdit *>(QStringLiteral("PassTxt"));
    auto *update = window->findChild<QPushButton *>(QStringLiteral("SpeedButton16"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(password->maxLength(), 20) << "a password as long as the registration takes can be typed";

    salesPeople->selectRow(1); // BIA
    // Differs from the right password in the eleventh and last character alone, so a check that
    // looked at just the first ten would let it through.
    password->setText(QStringLiteral("SEGREDO1233"));
    update->click();
    // The notice may come after click() returns, so the test waits for it. The catcher keeps
    // earlier notices, which is why the second wait asks for two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.notices.size() == 1; }, kPatienceMs))
        << notices.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(notices.notices.last(),
              QStringLiteral("SENHA DO VENDEDOR INCORRETA - ESTA SENHA É DIFINIDA NO CADASTRO DE VENDEDOR"));
    EXPECT_TRUE(panel->isVisible());
    // The field has the focus again, ready for another try.
    EXPECT_EQ(window->focusWidget(), password);

    // Her own password lets her through, to her own file (none was published here).
    password->setText(QStringLiteral("SEGREDO1234"));
    update->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.notices.size() == 2; }, kPatienceMs))
        << notices.notices.join(QLatin1Char('|')).toStdString();
    // The path is made from the picked person's code, 8 filled up to three digits. Reaching it
    // shows that the password was accepted and that the file looked for is hers.
    EXPECT_TRUE(notices.notices.last().contains(QStringLiteral("VEN008/VEN008.Txt"))) << notices.notices.last().toStdString();
    EXPECT_TRUE(panel->isVisible());

    window->findChild<QPushButton *>(QStringLiteral("SpeedButton17"))->click();
    EXPECT_FALSE(panel->isVisible());
}

TEST(MainWindowStart, FunctionsWaitForTheDatabasesAndAFailedStartSaysSoOnce)
{
    const TestDatabases dbs;
    QFile arqDir(dbs.root() + QStringLiteral("/ArqDir.txt"));
    ASSERT_TRUE(arqDir.open(QIODevice::WriteOnly));
    // Names a database that does not exist, so every start-up before the file is rewritten fails.
    arqDir.write((dbs.root() + QStringLiteral("/NAO_EXISTE.FDB\n")).toUtf8());
    arqDir.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dbs.root());
    QStringList errors;
    // The handler refers to the local list, so it has to be taken out again before the test ends.
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });

    auto *window = new TRepFor001;
    const QStringList functions{QStringLiteral("Man"), QStringLiteral("Cli"), QStringLiteral("FazPed"),
                                QStringLiteral("CopSeg"), QStringLiteral("ResCop"), QStringLiteral("ObsCli"),
                                QStringLiteral("ConLim"), QStringLiteral("MudCon")};
    // True as soon as one function is enabled. The false results therefore cover all eight, while
    // the true one after the repair shows that at least one came back.
    const auto anyEnabled = [&] {
        for (const QString &name : functions)
            if (window->findChild<QWidget *>(name)->isEnabled())
                return true;
        return false;
    };
    EXPECT_FALSE(anyEnabled()) << "nothing acts before the databases are connected";
    window->show();
    // The same failing start-up three times over, as when the user switches between windows; just
    // the first may report it.
    for (int activation = 0; activation < 3; ++activation)
        window->FormActivate();
    EXPECT_EQ(errors.size(), 1) << "the same failure is not shown at every activation";
    EXPECT_FALSE(anyEnabled()) << "a failed start-up leaves nothing to click that needs a database";
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("Image1"))->isEnabled()) << "closing stays possible";

    // Once the file is in place the next activation brings the system up.
    arqDir.open(QIODevice::WriteOnly | QIODevice::Truncate);
    arqDir.write((QStringList{dbs.path(Database::Main), dbs.path(Database::MasterData), dbs.path(Database::Local)}
                      .join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    arqDir.close();
    window->FormActivate();
    EXPECT_TRUE(anyEnabled());
    // Still the one message from before: the start that worked added none.
    EXPECT_EQ(errors.size(), 1);

    setErrorDialogHandler(nullptr);
    delete window;
    delete DMTab;
    QDir::setCurrent(previous);
}

TEST_F(MainWindowTest, TitleClickSortsByThatColumn)
{
    // Emits the header's signal directly, which has the effect of a click on the title without
    // depending on where it is drawn.
    grid->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(window->fields.Tipo, 4);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("CIDADE"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome *"));
    // Ordered by city: ARARAS, BAURU, CAMPINAS.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("JOSÉ CALÇADOS"), QStringLiteral("BAZAR 3"),
                                         QStringLiteral("MARIANA MODAS")}));
    grid->setFocus();
    // No client's name contains "bau", only the city BAURU does, so a search still running on
    // names would leave the list empty.
    QTest::keyClicks(grid, QStringLiteral("bau"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("BAZAR 3")}) << "the city column is searched now";
}

TEST_F(MainWindowTest, TheNameListShowsTheCurrentClient)
{
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(status(), QStringLiteral("MARIANA MODAS   /   11.222.333/0001-81"));
    window->MudConClick();
    auto *names = window->findChild<QListView *>(QStringLiteral("LBCli"));
    ASSERT_TRUE(names->isVisible());
    EXPECT_FALSE(grid->isVisible());
    // Both views list the clients in the same order, so the row chosen in the grid is also the row
    // in the name list.
    EXPECT_EQ(names->currentIndex().row(), 2);
    names->clicked(names->model()->index(1, 0));
    EXPECT_EQ(status(), QStringLiteral("JOSÉ CALÇADOS   /   11.222.333/0001-81"));
    window->MudConClick();
    EXPECT_TRUE(grid->isVisible());
}

namespace {

// Stand-ins for the windows the main window opens, recording their inputs.
class OpenedWindows {
public:
    // Registers one recorder for each window number. The result is what the main window gets back
    // when the opened window closes; left empty, it stands for a window closed without choosing
    // anything. The recorders keep a pointer to this object, so it has to stay in place while they
    // are registered.
    explicit OpenedWindows(std::initializer_list<int> numbers, QVariantMap result = {})
        : m_numbers(numbers)
    {
        for (int number : m_numbers) {
            registerWindow(number, WindowOpener([this, number, result](const QVariantMap &inputs) {
                               opened.push_back({number, inputs});
                               return result;
                           }));
        }
    }
    ~OpenedWindows()
    {
        // Replaces each recorder with an empty opener, since a later call would otherwise write to
        // an object that no longer exists.
        for (int number : m_numbers)
            registerWindow(number, WindowOpener());
    }
    // One entry for each opening, in order: the window number and the inputs it was given.
    std::vector<std::pair<int, QVariantMap>> opened;

private:
    std::vector<int> m_numbers;
};

} // namespace

TEST_F(MainWindowTest, FunctionKeysOpenTheirWindowsAndComeBackToTheSameClient)
{
    OpenedWindows windows{8, 37};
    // Not the first row, so coming back to the start of the list instead of to the same client
    // would be noticed.
    grid->setCurrentIndex(grid->model()->index(1, 1)); // JOSÉ CALÇADOS, code 2
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].first, 8);
    EXPECT_EQ(windows.opened[0].second.value(QStringLiteral("CodCliTra")).toInt(), 2);
    EXPECT_EQ(status(), QStringLiteral("JOSÉ CALÇADOS   /   11.222.333/0001-81")) << "the same client is current again";

    QTest::keyClick(grid, Qt::Key_F5);
    ASSERT_EQ(windows.opened.size(), 2u);
    EXPECT_EQ(windows.opened[1].first, 37);
    EXPECT_EQ(windows.opened[1].second.value(QStringLiteral("Label12")).toString(), QStringLiteral("Pedido: JOSÉ CALÇADOS"));
    // The two windows take the client's code under different names: CodCliTra for window 8, CodCli
    // for window 37.
    EXPECT_EQ(windows.opened[1].second.value(QStringLiteral("CodCli")).toInt(), 2);
}

TEST_F(MainWindowTest, PagesAndHalvesOfTheFunctionPanel)
{
    auto *pag2 = window->findChild<QRadioButton *>(QStringLiteral("Pag2"));
    auto *pag4 = window->findChild<QRadioButton *>(QStringLiteral("Pag4"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_TRUE(pag2->isChecked());
    EXPECT_EQ(window->fields.NaoFazMou, 777);
    window->functionKey(Qt::Key_Escape);
    EXPECT_FALSE(pag2->isChecked());
    EXPECT_EQ(window->fields.NaoFazMou, 222);

    // F11 switches back and forth: the first press checks Pag4 and leaves TaNoTopo at 3, the
    // second undoes it and leaves 1.
    window->functionKey(Qt::Key_F11);
    EXPECT_TRUE(pag4->isChecked());
    EXPECT_EQ(window->fields.TaNoTopo, 3);
    window->functionKey(Qt::Key_F11);
    EXPECT_FALSE(pag4->isChecked());
    EXPECT_EQ(window->fields.TaNoTopo, 1);
}

// Page 2 reached with a click on its radio button: the keys of the client list still work there
// (the click put the keyboard on the button).
TEST_F(MainWindowTest, FunctionKeysWorkAfterAClickOnAPageButton)
{
    int checks = 0;
    // F9 runs two operations, but just this one counts, so one press adds one. The other is
    // replaced by an empty function so that no real check for orders runs.
    registerOperation(QStringLiteral("VerificaPedidosDropbox"), [&checks] { ++checks; });
    registerOperation(QStringLiteral("VerificaPedidosFtp"), [] {});
    auto *pag2 = window->findChild<QRadioButton *>(QStringLiteral("Pag2"));
    auto *pag4 = window->findChild<QRadioButton *>(QStringLiteral("Pag4"));
    repquib::testing::WindowDriver::settle(*window);
    repquib::testing::clickAsUser(pag2);
    ASSERT_TRUE(pag2->isChecked());
    // The starting point of the test: the focus really is on the button and not on the client
    // list.
    ASSERT_EQ(window->focusWidget(), pag2);

    repquib::testing::keyAsUser(Qt::Key_F9);
    EXPECT_EQ(checks, 1);
    repquib::testing::keyAsUser(Qt::Key_F12);
    EXPECT_FALSE(pag2->isChecked()) << "back on the client list";

    // The same on the function panel's own page buttons.
    window->MostraPagina2();
    repquib::testing::clickAsUser(pag4);
    repquib::testing::keyAsUser(Qt::Key_F9);
    EXPECT_EQ(checks, 2);
    repquib::testing::keyAsUser(Qt::Key_F12);
    EXPECT_FALSE(pag2->isChecked());
    // Taken out because the function refers to the local counter.
    registerOperation(QStringLiteral("VerificaPedidosDropbox"), nullptr);
    registerOperation(QStringLiteral("VerificaPedidosFtp"), nullptr);
}

TEST_F(MainWindowTest, ABlockedClientIsAnnouncedAndOnlyYesCancels)
{
    {
        auto dm = dbs.dataModule();
        dm->QServ.setSql(QStringLiteral("update CLIENTE set SITUACAO = 2 where CODIGO = 3"));
        dm->QServ.execSql();
    }
    window->MostraClienteAtual(3);
    OpenedWindows windows{37};
    // The question is whether to cancel the order, so Yes is the answer that opens nothing. No and
    // Cancel both let it go on.
    for (const auto &[answer, opens] : {std::pair{Answer::Yes, false}, {Answer::No, true}, {Answer::Cancel, true}}) {
        windows.opened.clear();
        QStringList asked;
        // Set anew in each round, because it refers to that round's list and gives that round's
        // answer. The capture makes a copy under the same name, as C++17 does not let a lambda
        // capture a structured binding directly.
        setQuestionHandler([&asked, answer = answer](const QString &text, bool) {
            asked << text;
            return answer;
        });
        NoticeCatcher notices;
        window->IniciaPedido();
        EXPECT_EQ(notices.notices, QStringList{QStringLiteral("ESTE CLIENTE ESTÁ BLOQUEADO")});
        EXPECT_EQ(asked, QStringList{QStringLiteral("Cancela Pedido?")});
        EXPECT_EQ(!windows.opened.empty(), opens);
    }
    setQuestionHandler(nullptr);
}

TEST_F(MainWindowTest, AChosenOrderOpensInTheOrderWindow)
{
    grid->setCurrentIndex(grid->model()->index(2, 1)); // MARIANA MODAS, code 1
    {
        // The query window returns an empty result here, so no order number comes back and the
        // order window must stay closed.
        OpenedWindows query{3}; // closed without choosing
        OpenedWindows order{37};
        window->VerPedClick();
        ASSERT_EQ(query.opened.size(), 1u);
        EXPECT_EQ(query.opened[0].second.value(QStringLiteral("CodCliFil")).toInt(), 1);
        EXPECT_TRUE(order.opened.empty());
    }
    OpenedWindows query{3}, order{37};
    // Takes the place of the recorder that query has just registered for window 3 and answers with
    // a chosen order. query therefore records nothing this time, but its destructor still clears
    // the number.
    registerWindow(3, WindowOpener([](const QVariantMap &) { return QVariantMap{{QStringLiteral("PedTra"), 4711}}; }));
    window->VerPedClick();
    ASSERT_EQ(order.opened.size(), 1u);
    EXPECT_EQ(order.opened[0].second.value(QStringLiteral("PedTra")).toInt(), 4711);
    EXPECT_EQ(order.opened[0].second.value(QStringLiteral("Label12")).toString(), QStringLiteral("PEDIDO: MARIANA MODAS"));
    // The number is cleared once it has been handed over, so the next window opened does not get
    // this order again.
    EXPECT_EQ(window->fields.PedTra, 0);
    EXPECT_EQ(status(), QStringLiteral("MARIANA MODAS   /   11.222.333/0001-81"));
}

TEST_F(MainWindowTest, CheckingForOrdersDoesNothingOnAProxyComputer)
{
    int runs = 0;
    registerOperation(QStringLiteral("VerificaPedidosDropbox"), [&runs] { ++runs; });
    registerOperation(QStringLiteral("VerificaPedidosFtp"), [&runs] { ++runs; });
    window->functionKey(Qt::Key_F9);
    // One press runs both operations, hence two. The second press, with SouPreposto set, must
    // leave the count where it is.
    EXPECT_EQ(runs, 2);
    window->fields.SouPreposto = 1;
    window->functionKey(Qt::Key_F9);
    EXPECT_EQ(runs, 2);
    registerOperation(QStringLiteral("VerificaPedidosDropbox"), nullptr);
    registerOperation(QStringLiteral("VerificaPedidosFtp"), nullptr);
}

TEST_F(MainWindowTest, EveryFunctionPanelButtonOpensItsWindow)
{
    const struct {
        const char *button;
        int window;
    } buttons[] = {{"Man", 20},       {"Rel", 54},    {"Grafico", 59}, {"EnvEma", 2},  {"ConPro", 33},
                   {"Cli", 8},        {"FazPed", 37}, {"VerPed", 3},   {"EnvPed", 7},  {"EnvPedFtp", 42},
                   {"RecPed", 43},    {"Panel6", 47}, {"Panel5", 48},  {"Panel8", 92}};
    for (const auto &entry : buttons) {
        // Only the window expected for this button has a recorder, so a button that opened another
        // one would leave the list empty.
        OpenedWindows windows{entry.window};
        window->findChild<QPushButton *>(QString::fromLatin1(entry.button))->click();
        ASSERT_EQ(windows.opened.size(), 1u) << entry.button;
        EXPECT_EQ(windows.opened[0].first, entry.window) << entry.button;
        EXPECT_EQ(status(), QStringLiteral("BAZAR 3   /   11.222.333/0001-81")) << entry.button << ": same client again";
    }
    // Panel9 opens no window; it runs an operation directly, so the operation is counted instead.
    int received = 0;
    registerOperation(QStringLiteral("RecebePedidosServidor"), [&received] { ++received; });
    window->findChild<QPushButton *>(QStringLiteral("Panel9"))->click();
    EXPECT_EQ(received, 1);
    registerOperation(QStringLiteral("RecebePedidosServidor"), nullptr);

    OpenedWindows map{73};
    window->functionKey(Qt::Key_F4);
    ASSERT_EQ(map.opened.size(), 1u);
    // BAZAR 3 is still the current client after all those windows, so the map is opened for code
    // 3.
    EXPECT_EQ(map.opened[0].second.value(QStringLiteral("CodCliTra")).toInt(), 3);
}

namespace {

// What a user finds on the function panel: the buttons wholly in its view, each under the
// heading nearest above it ("FUNÇÕES" above the panel for the first rows).
struct SeenButton {
    QPushButton *button;
    QString heading;
};

// The widget's rectangle in the coordinates of the view. Scrolling moves it, so something above
// the visible part has a negative top.
QRect inView(QWidget *widget, QWidget *view)
{
    return {widget->mapTo(view, QPoint(0, 0)), widget->size()};
}

std::vector<SeenButton> seenButtons(QWidget &window)
{
    auto *view = window.findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->viewport();
    auto *contents = window.findChild<QWidget *>(QStringLiteral("ScrollBox1Contents"));
    std::vector<SeenButton> seen;
    for (QPushButton *button : contents->findChildren<QPushButton *>()) {
        const QRect at = inView(button, view);
        // Buttons wholly outside the view belong to the other half and are passed over. One that
        // is partly inside goes on to the next check and fails there as cut.
        if (!button->isVisible() || !at.intersects(view->rect()))
            continue;
        EXPECT_TRUE(view->rect().contains(at)) << button->text().toStdString() << ": shown cut";
        QString heading = QStringLiteral("FUNÇÕES");
        // Starts below any possible position, so the first label above the button is taken. After
        // that only one at least as low replaces it: for a button at 260 with labels at 40 and
        // 200, the one at 200 wins in whichever order they come.
        int nearest = std::numeric_limits<int>::min();
        for (QLabel *label : contents->findChildren<QLabel *>()) {
            const QRect labelAt = inView(label, view);
            if (!label->isVisible() || labelAt.top() > at.top() || labelAt.top() < nearest)
                continue;
            EXPECT_TRUE(view->rect().contains(labelAt)) << label->text().toStdString() << ": heading shown cut";
            nearest = labelAt.top();
            // The underscores that decorate a heading are dropped, so "__FTP__" would become
            // "FTP", the form the table of expected buttons uses.
            heading = label->text().remove(QLatin1Char('_')).trimmed();
        }
        seen.push_back({button, heading});
    }
    return seen;
}

} // namespace

// Both halves of the function panel (F11) show whole groups, each under its own heading, and
// every button opens the window its heading and caption name; run at several screen sizes.
TEST_F(MainWindowTest, EachHalfOfTheFunctionPanelShowsWholeGroupsThatOpenTheirOwnWindows)
{
    // The heading is part of the key because "Recebe pedidos" stands under three of them and leads
    // somewhere different each time. A positive number is the window to open, 0 marks a button
    // that is looked for but not clicked, and -1 one that runs an operation instead.
    const std::map<std::pair<QString, QString>, int> expected = {
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Manutenção/Funcôes")}, 20},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Gráficos")}, 59},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Relatórios")}, 54},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Enviar email")}, 2},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Cons.produtos")}, 33},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Clientes  - F2")}, 8},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Pedidos - F5")}, 37},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Ver pedidos")}, 3},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Enviar para as empresas")}, 7},
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Cópia de segurança")}, 0}, // the backup: not clicked here
        {{QStringLiteral("FUNÇÕES"), QStringLiteral("Restaura cópia de segurança")}, 0},
        {{QStringLiteral("FTP"), QStringLiteral("Enviar para a central")}, 42},
        {{QStringLiteral("FTP"), QStringLiteral("Recebe pedidos")}, 43},
        {{QStringLiteral("DROPBOX"), QStringLiteral("Envia para a central")}, 47},
        {{QStringLiteral("DROPBOX"), QStringLiteral("Recebe pedidos")}, 48},
        {{QStringLiteral("AMAZON"), QStringLiteral("Envia para a central")}, 92},
        {{QStringLiteral("AMAZON"), QStringLiteral("Recebe pedidos")}, -1}, // the server's orders
    };
    // All the windows are recorded at once, so a button that opens the wrong one is reported with
    // the number it opened.
    OpenedWindows windows{20, 59, 54, 2, 33, 8, 37, 3, 7, 42, 43, 47, 48, 92};
    int received = 0;
    registerOperation(QStringLiteral("RecebePedidosServidor"), [&received] { ++received; });
    std::set<std::pair<QString, QString>> found;

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F12);
    // The upper half is examined first as page 2 opens; F11 then brings up the lower one.
    for (const bool lower : {false, true}) {
        if (lower)
            window->functionKey(Qt::Key_F11);
        const std::vector<SeenButton> seen = seenButtons(*window);
        EXPECT_FALSE(seen.empty());
        for (const SeenButton &entry : seen) {
            const std::pair key{entry.heading, entry.button->text()};
            SCOPED_TRACE((entry.heading + QLatin1Char('/') + entry.button->text()).toStdString());
            const auto wanted = expected.find(key);
            ASSERT_NE(wanted, expected.end()) << "a button under a heading it does not belong to";
            // Noted before the buttons that are not clicked are skipped, so those still count as
            // seen. One that shows in both halves counts once.
            found.insert(key);
            if (wanted->second == 0)
                continue;
            windows.opened.clear();
            const int receivedBefore = received;
            entry.button->click();
            if (wanted->second < 0) {
                EXPECT_EQ(received, receivedBefore + 1);
                EXPECT_TRUE(windows.opened.empty());
            } else {
                ASSERT_EQ(windows.opened.size(), 1u);
                EXPECT_EQ(windows.opened[0].first, wanted->second);
            }
        }
    }
    // Whatever was found is known to be in the table, so equal sizes mean that no expected button
    // was missed.
    EXPECT_EQ(found.size(), expected.size()) << "every button is seen whole in one of the halves";
    window->functionKey(Qt::Key_F11);
    // The second F11 goes all the way back to the top, not just near it.
    EXPECT_EQ(window->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->verticalScrollBar()->value(), 0);
    registerOperation(QStringLiteral("RecebePedidosServidor"), nullptr);
}

TEST_F(MainWindowTest, SideFunctionKeysOpenTheirPanels)
{
    const struct {
        int key;
        const char *panel;
    } keys[] = {{Qt::Key_F3, "TelaCliObls"}, {Qt::Key_F7, "TelaContatos"}, {Qt::Key_F8, "TelaGru"}};
    {
        auto dm = dbs.dataModule();
        dm->QServ.setSql(QStringLiteral("update CLIENTE set CODGRU = 0"));
        dm->QServ.execSql();
    }
    window->MostraClienteAtual(3);
    for (const auto &entry : keys) {
        // A new catcher for each key, so a notice is blamed on the key that caused it.
        NoticeCatcher notices;
        window->functionKey(entry.key);
        auto *panel = window->findChild<QWidget *>(QString::fromLatin1(entry.panel));
        ASSERT_NE(panel, nullptr) << entry.panel;
        EXPECT_TRUE(panel->isVisible()) << entry.panel;
        EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(QLatin1Char('|')).toStdString();
        // Hidden again so that the next key starts without this panel in front.
        panel->hide();
    }
}
