// The client export (044): the workbook of each situation read back cell by cell.
#include "spreadsheets/client_export.h"
#include "spreadsheets/client_export_window_044.h"

#include "data/statement.h"
#include "data/table_rows.h"
#include "platform/error_dialog.h"
#include "platform/open_file.h"
#include "platform/spreadsheet_reader.h"
#include "registrations/radio_choice.h"
#include "tests/notice_catcher.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Runs the client export through its window and reads the written workbook back. The constructor
// registers five clients that differ in situation and in what their codes refer to, and replaces
// the desktop opener and the error dialog with handlers that record into opened and errors.
// exported() picks a situation, clicks the button and reads the file whose path reached opened;
// the tests then compare its cells. The handlers and REPQUIB_HOME are shared by the whole process,
// so the destructor takes them back before the members the handlers write to are gone.
class ClientExportTest : public ::testing::Test {
protected:
    ClientExportTest()
    {
        // Reports are written below this folder, so they land among the test's own databases. It
        // must be set before an export runs.
        qputenv("REPQUIB_HOME", QDir(dbs.root()).filePath(QStringLiteral("home")).toLocal8Bit());
        // The path is noted and no desktop program is started; exported() later reads the workbook
        // from this path.
        setOpenWithDesktopHandler([this](const QString &path) {
            opened << path;
            return true;
        });
        setErrorDialogHandler([this](const QString &text) { errors << text; });
        const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
        // Client 1 refers to group 2, region 4 and sales person 9, which are registered further
        // down, so its row shows every look-up that finds a name.
        insertRow(dm->QServ, cliente,
                  {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("NOME"), QStringLiteral("ATIVA")},
                   {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")}, {QStringLiteral("FAX"), QStringLiteral("47 9999")},
                   {QStringLiteral("SITUACAO"), 0}, {QStringLiteral("CODIGOREGIAO"), 4}, {QStringLiteral("CODVEN"), 9},
                   {QStringLiteral("CODGRU"), 2}, {QStringLiteral("DATACADASTRO"), QDate(2024, 3, 15)},
                   {QStringLiteral("SUFRAMA"), QStringLiteral("SF1")}, {QStringLiteral("CONTATOFINANCEIRO"), QStringLiteral("Rita")}});
        // Client 2 refers to region 0, sales person 77 and group 99, which stay unregistered: its
        // row shows what a failed look-up leaves in the cells.
        insertRow(dm->QServ, cliente,
                  {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("NOME"), QStringLiteral("DESATIVADA")},
                   {QStringLiteral("SITUACAO"), 1}, {QStringLiteral("CODIGOREGIAO"), 0}, {QStringLiteral("CODVEN"), 77},
                   {QStringLiteral("CODGRU"), 99}});
        insertRow(dm->QServ, cliente, {{QStringLiteral("CODIGO"), 3}, {QStringLiteral("NOME"), QStringLiteral("BLOQUEADA")}, {QStringLiteral("SITUACAO"), 2}});
        insertRow(dm->QServ, cliente, {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("NOME"), QStringLiteral("POTENCIAL")}, {QStringLiteral("SITUACAO"), 3}});
        // SITUACAO is left out here and so is null, a case apart from 0: the full export names
        // this client "ATIVADO", yet the export of item 1 leaves it out.
        insertRow(dm->QServ, cliente, {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("SEM SITUACAO")}});
        insertRow(dm->QServ, schemaTable(QStringLiteral("GRUCLI")), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("DESCRICAO"), QStringLiteral("ATACADO")}});
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLINOTFISELE")),
                  {{QStringLiteral("CODCLI"), 1}, {QStringLiteral("SITNOT"), 1}, {QStringLiteral("EMAIL"), QStringLiteral("nf@ativa.com")}});
        // Regions and sales people are written through QTransf, while clients, groups and invoice
        // settings go through QServ.
        insertRow(dm->QTransf, schemaTable(QStringLiteral("REGIAO")), {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("DESCRICAO"), QStringLiteral("NORTE")}});
        insertRow(dm->QTransf, schemaTable(QStringLiteral("VENDEDOR")), {{QStringLiteral("CODIGO"), 9}, {QStringLiteral("NOME"), QStringLiteral("PAULO")}});
    }
    ~ClientExportTest() override
    {
        // Both handlers hold a pointer to this fixture and must not outlive it.
        setOpenWithDesktopHandler({});
        setErrorDialogHandler(nullptr);
        qunsetenv("REPQUIB_HOME");
    }

    // Exports the situation item through the window and reads the workbook opened.
    SpreadsheetGrid exported(int item)
    {
        NoticeCatcher notices;
        TRepForDet044 window(*dm);
        chooseItem(window.Sit(), item);
        // A test may export several times on one fixture, so older paths are dropped to let the
        // check below count this run's file alone. errors is not cleared: an error from an earlier
        // run fails here as well.
        opened.clear();
        window.Executa()->click();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(notices.notices, QStringList{clientExportMinimiseMessage()});
        EXPECT_EQ(window.Executa()->text(), QStringLiteral("Exporta"));
        EXPECT_TRUE(window.Executa()->isEnabled());
        // An empty grid goes back when no file, or more than one, was opened, so the caller's
        // comparison fails and front() is not called on an empty list.
        if (opened.size() != 1)
            return {};
        EXPECT_EQ(opened.front(), window.lastWorkbook());
        return readSpreadsheet(opened.front());
    }

    // The cells of one column, client by client. Columns count from 1, as in the tables of the
    // tests: column 48 is read at index 47. Reading starts at row 2, because row 0 is the title
    // and row 1 the headings.
    static QStringList column(const SpreadsheetGrid &grid, int column)
    {
        QStringList cells;
        for (int row = 2; row < grid.rowCount(); ++row)
            cells << grid.cell(row, column - 1);
        return cells;
    }

    // dbs comes before dm because members are built in this order and destroyed in reverse: the
    // data module is made from dbs and must go first.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    QStringList opened;
    QStringList errors;
};

// A database whose table of electronic-invoice settings holds several rows of one client
// (made without the key) exports one defined e-mail, whatever order the rows come in.
TEST_F(ClientExportTest, OneDefinedInvoiceEmailWhenAClientHasSeveralRows)
{
    // Dropping the table also loses the row the constructor gave client 1, so that address is
    // inserted again with the others.
    Statement(dm->DalmorQuib, QStringLiteral("drop table CLINOTFISELE")).exec();
    Statement(dm->DalmorQuib, QStringLiteral("create table CLINOTFISELE (CODCLI integer, SITNOT integer, "
                                             "EMAIL varchar(50))")).exec();
    Statement insert(dm->DalmorQuib, QStringLiteral("insert into CLINOTFISELE values (?, ?, ?)"));
    for (const QVariantList &row : {QVariantList{1, 1, QStringLiteral("nf@ativa.com")}, QVariantList{1, 2, QStringLiteral(".")},
                                    QVariantList{2, 0, QVariant()}, QVariantList{2, 1, QStringLiteral("b@x.com")},
                                    QVariantList{2, 1, QStringLiteral("a@x.com")}})
        insert.exec(row);
    const SpreadsheetGrid grid = exported(0);
    // Seven rows are the title, the headings and the five clients of the fixture.
    ASSERT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(column(grid, 45), (QStringList{QStringLiteral("nf@ativa.com"), QStringLiteral("b@x.com"), QString(),
                                             QString(), QString()}));
}

TEST_F(ClientExportTest, AllClientsCellByCell)
{
    const SpreadsheetGrid grid = exported(0);
    ASSERT_EQ(grid.rowCount(), 7);
    ASSERT_EQ(grid.columnCount, 48);
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("RELATORIO DE CLIENTES   "));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("Codigo"));
    EXPECT_EQ(grid.cell(1, 12), QStringLiteral("Celular"));
    EXPECT_EQ(grid.cell(1, 28), QStringLiteral("Telefone Entrega"));
    EXPECT_EQ(grid.cell(1, 47), QStringLiteral("Ativado/Desat."));
    // The whole heading row is compared with the list the export itself works from. The literal
    // headings above are the independent check, since an error in that list would pass this one.
    QStringList titles;
    for (const WorkbookColumn &c : clientExportColumns())
        titles << c.heading;
    EXPECT_EQ(grid.rows[1], titles);

    const QStringList first = grid.rows[2];
    // Column numbers count from 1. Column 13, headed "Celular", carries the client's FAX, and the
    // date is formatted with the default locale so that the test holds whatever locale it runs
    // under.
    const struct {
        int column;
        QString text;
    } cells[] = {{1, QStringLiteral("1")},
                 {2, QStringLiteral("ATIVA")},
                 {5, QStringLiteral("11.222.333/0001-81")},
                 {13, QStringLiteral("47 9999")},
                 {29, QString()},
                 {36, QString()},
                 {35, QStringLiteral("Rita")},
                 {38, QStringLiteral("2")},
                 {39, QStringLiteral("ATACADO")},
                 {40, QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat)},
                 {41, QStringLiteral("4")},
                 {42, QStringLiteral("NORTE")},
                 {43, QStringLiteral("9")},
                 {44, QStringLiteral("PAULO")},
                 {45, QStringLiteral("nf@ativa.com")},
                 {46, QStringLiteral("SF1")},
                 {47, QStringLiteral(" ")},
                 {48, QStringLiteral("ATIVADO")}};
    for (const auto &cell : cells)
        EXPECT_EQ(first[cell.column - 1], cell.text) << cell.column;

    const QStringList second = grid.rows[3];
    EXPECT_EQ(second[37], QStringLiteral(" ")); // group 99 is not registered
    EXPECT_EQ(second[38], QStringLiteral(" "));
    EXPECT_EQ(second[39], QString());
    // Region and sales person keep their codes, 0 and 77, when no name is found, and just the name
    // turns into a space. The unregistered group above loses its code too.
    EXPECT_EQ(second[40], QStringLiteral("0"));
    EXPECT_EQ(second[41], QStringLiteral(" "));
    EXPECT_EQ(second[42], QStringLiteral("77"));
    EXPECT_EQ(second[43], QStringLiteral(" "));
    // A client without a row of invoice settings gets an empty cell, not the space of a failed
    // look-up.
    EXPECT_EQ(second[44], QString());
    EXPECT_EQ(column(grid, 48), (QStringList{QStringLiteral("ATIVADO"), QStringLiteral("DESATIVADO"), QStringLiteral("BLOQUEADO"),
                                             QStringLiteral("EM POTENCIAL"), QStringLiteral("ATIVADO")}));
    EXPECT_EQ(column(grid, 1), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                            QStringLiteral("5")}));
}

TEST_F(ClientExportTest, EachSituationAndAnEmptyOne)
{
    // Item 0 is the export of all clients, so items 1 to 4 stand for SITUACAO 0 to 3: item 2 lists
    // the client stored with 1.
    const struct {
        int item;
        QStringList names;
    } cases[] = {{1, {QStringLiteral("ATIVA")}},
                 {2, {QStringLiteral("DESATIVADA")}},
                 {3, {QStringLiteral("BLOQUEADA")}},
                 {4, {QStringLiteral("POTENCIAL")}}};
    for (const auto &c : cases)
        EXPECT_EQ(column(exported(c.item), 2), c.names) << c.item;

    Statement(dm->DalmorQuib, QStringLiteral("delete from CLIENTE where SITUACAO = 3")).exec();
    // With no client left in the situation a workbook is still written and opened, holding the
    // title and the headings alone.
    const SpreadsheetGrid empty = exported(4);
    EXPECT_EQ(empty.rowCount(), 2);
    EXPECT_EQ(empty.cell(0, 0), QStringLiteral("RELATORIO DE CLIENTES   "));
}

TEST_F(ClientExportTest, AWorkbookThatCannotBeWrittenStopsTheExport)
{
    const QString home = QDir(dbs.root()).filePath(QStringLiteral("home"));
    // The folder may not exist yet, and the blocking file cannot be created without it.
    QDir().mkpath(home);
    QFile blocker(QDir(home).filePath(QStringLiteral("Relatorios")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    NoticeCatcher notices;
    TRepForDet044 window(*dm);
    // Clicked directly because exported() expects no error. The failure must show one error, open
    // nothing, skip the notice about minimising and leave the button ready for another try.
    window.Executa()->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(notices.notices.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(window.Executa()->isEnabled());
    EXPECT_EQ(window.Executa()->text(), QStringLiteral("Exporta"));
}

TEST_F(ClientExportTest, ClosingGivesTheClientListBack)
{
    TRepForDet044 window(*dm);
    NoticeCatcher notices;
    window.Executa()->click();
    window.close();
    // The two are ATIVA, with situation 0, and BLOQUEADA, with 2.
    EXPECT_EQ(dm->QCli.recordCount(), 2); // neither deactivated nor potential; a null situation is not listed
}

} // namespace
} // namespace repquib::testing
