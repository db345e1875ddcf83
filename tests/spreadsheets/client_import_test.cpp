// The client import (050) driven through its window: the map, the run over workbooks made
// here, and what it stores.
#include "spreadsheets/client_import.h"
#include "spreadsheets/client_import_window_050.h"
#include "spreadsheets/sheet_import_texts.h"

#include "data/statement.h"
#include "data/table_rows.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "registrations/client_record.h"
#include "tests/client_code_rows.h"
#include "tests/consistency/consistency_check.h"
#include "tests/notice_catcher.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/registered_client.h"
#include "tests/test_databases.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Drives the client import through its window and checks the three places where a run shows its
// outcome: the notices, the memo and the CLIENTE table. window() builds the map that ties client
// fields to sheet columns, a test then sets chooseFile in place of the file dialog and types the
// start line, and the run is started by the button or by SpeedButtonCancelaClick(). One client,
// code 5, is registered beforehand, so new ones normally start at 6. The name built here has 90
// characters, over the limit of 80 the import accepts.
const QString kLongName = QString(90, QLatin1Char('N'));

// Name, CNPJ, street, district, city, state, postal code, sales person, region.
const SheetRows kClientSheet{
    {QStringLiteral("NOME"), QStringLiteral("CNPJ"), QStringLiteral("RUA"), QStringLiteral("BAIRRO"),
     QStringLiteral("CIDADE"), QStringLiteral("UF"), QStringLiteral("CEP"), QStringLiteral("VEND"), QStringLiteral("REG")},
    {QStringLiteral("LOJA A"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("Rua A"), QStringLiteral("Centro"),
     QStringLiteral("Joinville"), QStringLiteral("SC"), QStringLiteral("1310100"), 12, QStringLiteral("x")},
    {QStringLiteral("LOJA RUIM"), QStringLiteral("123"), QStringLiteral("Rua B")},
    {QStringLiteral("JA EXISTE"), QStringLiteral("60.701.190/0001-04"), QStringLiteral("Rua C")},
    {QStringLiteral("JOSE"), QStringLiteral("52998224725"), QStringLiteral("Rua D"), QVariant(), QVariant(), QVariant(),
     QStringLiteral("89201-100"), QStringLiteral("12,5"), 3},
    {kLongName, QStringLiteral("11444777000161"), QStringLiteral("Rua E")},
    {QStringLiteral("LOJA F' or '1'='1"), QStringLiteral("45.723.174/0001-10"), QStringLiteral("Rua F")},
};

// Holds the databases, the recorded errors and a folder for the workbooks a test writes. Counts of
// clients in the tests include the one registered by the constructor, so a size of 1 means that
// nothing was imported.
class ClientImportTest : public ::testing::Test {
protected:
    ClientImportTest()
    {
        setErrorDialogHandler([this](const QString &text) { errors << text; });
        // This client has the same CNPJ as the "JA EXISTE" line of kClientSheet, which must
        // therefore be counted as registered and not stored again.
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("JA EXISTE")},
                   {QStringLiteral("CGC"), QStringLiteral("60.701.190/0001-04")}, {QStringLiteral("SITUACAO"), 0}});
    }
    // The handler writes to errors through this fixture, so it is removed before the members go.
    ~ClientImportTest() override { setErrorDialogHandler(nullptr); }

    // A window on its map, the map's columns typed into its grid.
    std::unique_ptr<TRepForDet050> window(const std::map<int, QString> &columns)
    {
        auto w = std::make_unique<TRepForDet050>(*dm);
        // Creates the map's rows, which have to exist before the loop below can type into them.
        w->CriaMapaColunas();
        // Field numbers count from 1 and grid rows from 0: {4, "2"} writes "2" into row 3, so
        // field 4 is read from the second column of the sheet.
        for (const auto &[number, column] : columns)
            w->map()->item(number - 1, 1)->setText(column);
        return w;
    }

    // Reads the listed columns of the stored clients in code order, so that tests can address them
    // by position. The number of values comes from the commas: "CODIGO, NOME, CGC" has two and
    // gives three values. An expression with a comma of its own, such as a function call, would be
    // miscounted.
    std::vector<QVariantList> clients(const QString &columns)
    {
        Statement select(dm->DalmorQuib, QStringLiteral("select %1 from CLIENTE order by CODIGO").arg(columns));
        select.exec();
        std::vector<QVariantList> rows;
        while (select.next()) {
            QVariantList row;
            for (int c = 0; c <= columns.count(QLatin1Char(',')); ++c)
                row << select.value(c);
            rows.push_back(row);
        }
        return rows;
    }

    // The complete run over kClientSheet, shared by the tests of both file formats so that the two
    // readers must lead to the same stored clients, memo and map.
    void expectRun(const QString &file)
    {
        NoticeCatcher notices;
        // Field 12 (postal code) still in its editor when "PROCESSA" is pressed.
        auto w = window({{1, QStringLiteral("1")}, {4, QStringLiteral("2")}, {6, QStringLiteral("3")},
                         {9, QStringLiteral("4")}, {10, QStringLiteral("5")}, {11, QStringLiteral("6")},
                         {24, QStringLiteral("0")}, {34, QStringLiteral("8")}, {35, QStringLiteral("9")}});
        w->show();
        // Row 11 is field 12, which window() above left without a column.
        const QModelIndex cep = w->map()->index(11, 1);
        w->DBGrid1()->setCurrentIndex(cep);
        w->DBGrid1()->edit(cep);
        // The open editor is a child of the grid's viewport. The "7" is put into it without
        // leaving the cell, so the run itself has to take it over; the postal codes and rows[11]
        // below show that it did.
        auto *editor = w->DBGrid1()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("7"));

        int asked = 0;
        // Counts the requests as well as answering them: one run must ask for the workbook once.
        w->chooseFile = [&] {
            ++asked;
            return file;
        };
        w->Inicio()->setText(QStringLiteral("2"));
        w->processButton()->click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(notices.notices, QStringList{kImportDone});
        EXPECT_EQ(w->processButton()->text(), QStringLiteral("PROCESSA"));
        EXPECT_TRUE(w->processButton()->isEnabled());
        EXPECT_FALSE(w->activityIndicator()->isVisible());

        // Of the six client lines, three are stored. The memo has one line for the invalid CNPJ,
        // one for the long name and a closing one with the number already registered.
        const QStringList memo = w->Memo1()->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(memo.size(), 3) << w->Memo1()->toPlainText().toStdString();
        EXPECT_EQ(memo[0], QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - 123"));
        EXPECT_EQ(memo[1], QStringLiteral("LINHA 6 COLUNA A - \"%1\" TEM MAIS DE 80 CARACTERES, CLIENTE NÃO IMPORTADO")
                               .arg(kLongName));
        EXPECT_EQ(memo[2], clientsAlreadyRegisteredLine(1));

        // The indexes used below are positions in this list, so a column inserted in the middle
        // shifts the expectations after it.
        const auto stored = clients(QStringLiteral("CODIGO, NOME, CGC, RUA, RUACOB, RUAENT, CEP, CEPCOB, CEPENT, CGCCOB, "
                                                   "BAIRROCOB, CODVEN, CODIGOREGIAO, SITUACAO, DATACADASTRO, OBSERVACAO, "
                                                   "TELEFONECOB, CONTATOFINANCEIRO, UFENT"));
        // Client 5 plus the three accepted lines, LOJA A, JOSE and LOJA F, which take codes 6, 7
        // and 8 in sheet order.
        ASSERT_EQ(stored.size(), 4u);
        EXPECT_EQ(stored[0][0].toInt(), 5);
        const auto &a = stored[1];
        EXPECT_EQ(a[0].toInt(), 6);
        EXPECT_EQ(a[1].toString(), QStringLiteral("LOJA A"));
        EXPECT_EQ(a[2].toString(), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(a[3].toString(), QStringLiteral("Rua A"));
        EXPECT_EQ(a[4].toString(), QStringLiteral("Rua A")); // the billing street took the street's column
        EXPECT_EQ(a[5].toString(), QStringLiteral("Rua A"));
        // The sheet has "1310100", seven digits: the missing leading zero is put back before the
        // hyphen is set.
        EXPECT_EQ(a[6].toString(), QStringLiteral("01310-100"));
        EXPECT_EQ(a[7].toString(), QStringLiteral("01310-100")); // entry 24 at 0: the client's own
        EXPECT_EQ(a[8].toString(), QStringLiteral("01310-100"));
        EXPECT_EQ(a[9].toString(), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(a[10].toString(), QStringLiteral("Centro"));
        EXPECT_EQ(a[11].toInt(), 12);
        // The region cell holds "x", which is no number, and is stored as 0 without refusing the
        // client.
        EXPECT_EQ(a[12].toInt(), 0);
        EXPECT_EQ(a[13].toInt(), 0);
        EXPECT_EQ(a[14].toDate(), QDate::currentDate());
        EXPECT_EQ(QString::fromUtf8(a[15].toByteArray()), QStringLiteral("."));
        // Fields without a column do not look alike once stored: this one is empty, while
        // OBSERVACAO and CONTATOFINANCEIRO hold ".".
        EXPECT_EQ(a[16].toString(), QString());
        EXPECT_EQ(a[17].toString(), QStringLiteral("."));
        EXPECT_EQ(a[18].toString(), QStringLiteral("SC"));
        const auto &jose = stored[2];
        EXPECT_EQ(jose[0].toInt(), 7);
        // Eleven digits are a CPF and get its mask; the fourteen of a CNPJ get the other one, as
        // for client 6.
        EXPECT_EQ(jose[2].toString(), QStringLiteral("529.982.247-25"));
        EXPECT_EQ(jose[6].toString(), QStringLiteral("89201-100"));
        // "12,5" is not a whole number and becomes 0, neither 12 nor 13; the numeric cell 3 of the
        // region is kept.
        EXPECT_EQ(jose[11].toInt(), 0);
        EXPECT_EQ(jose[12].toInt(), 3);
        const auto &quoted = stored[3];
        EXPECT_EQ(quoted[0].toInt(), 8);
        // The apostrophes are part of the name and must come back exactly as they stood in the
        // sheet.
        EXPECT_EQ(quoted[1].toString(), QStringLiteral("LOJA F' or '1'='1"));

        // The completion and the edit left in the editor are in the map.
        const SpreadsheetColumnMap map = clientColumnMap(*dm);
        // This map is made anew from the data module, so it shows what was stored and not what the
        // window still holds. Fields 18 and 27 were left blank and took column 3 from the street,
        // field 6. Field 24 was typed as 0 and keeps it: a zero counts as filled in. Field 13
        // stays null.
        const std::vector<ColumnMapRow> rows = map.rows();
        ASSERT_EQ(rows.size(), 36u);
        EXPECT_EQ(rows[11].column.toInt(), 7);
        EXPECT_EQ(rows[17].column.toInt(), 3);
        EXPECT_EQ(rows[23].column.toInt(), 0);
        EXPECT_EQ(rows[26].column.toInt(), 3);
        EXPECT_TRUE(rows[12].column.isNull());

        // Closing gives QCli back the main window's list, the new clients in it.
        w->close();
        // The four stored clients, 5 to 8.
        EXPECT_EQ(dm->QCli.recordCount(), 4);
    }

    // Declared before dm, which is made from it and has to be destroyed first.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    QStringList errors;
    QTemporaryDir dir;
};

TEST_F(ClientImportTest, MapHasItsThirtySixRowsBackWheneverMissing)
{
    auto w = window({});
    ASSERT_EQ(w->map()->rowCount(), 36);
    // The space at the end belongs to the stored label.
    EXPECT_EQ(w->map()->item(5, 0)->text(), QStringLiteral("Enderêço "));
    EXPECT_EQ(w->map()->item(35, 0)->text(), QStringLiteral("Suframa"));
    EXPECT_EQ(w->map()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Campos do cliente"));
    w->map()->item(3, 1)->setText(QStringLiteral("4"));
    w->map()->item(4, 1)->setText(QStringLiteral("E")); // no column: the stored one shows again
    EXPECT_EQ(w->map()->item(4, 1)->text(), QString());
    // Takes away the last six fields, 31 to 36. The next call must add just these, without
    // touching the column typed for field 4.
    Statement(dm->DalmorQuib, QStringLiteral("delete from IMPCLIEXC where CODIGO > 30")).exec();
    w->CriaMapaColunas();
    ASSERT_EQ(w->map()->rowCount(), 36);
    EXPECT_EQ(w->map()->item(3, 1)->text(), QStringLiteral("4")); // existing rows stay as they are
    EXPECT_EQ(w->map()->item(33, 0)->text(), QStringLiteral("Cod.Vendedor"));
}

TEST_F(ClientImportTest, MapRowsDeletedInTheGridAfterAConfirmationComeBackWithoutAColumn)
{
    auto w = window({{3, QStringLiteral("4")}});
    QStringList questions;
    // The handler reads this variable by reference, so changing it later changes the reply to the
    // next question.
    Answer answer = Answer::No;
    setQuestionHandler([&](const QString &text, bool) {
        questions << text;
        return answer;
    });
    w->show();
    QTableView *grid = w->DBGrid1();
    // The key press is meant for the grid's current row, so focus and current cell are set first.
    grid->setFocus();
    grid->setCurrentIndex(w->map()->index(2, 1)); // field 3
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Exclui o registro?")});
    EXPECT_EQ(w->map()->rowCount(), 36) << "refused: the row stays";
    answer = Answer::Yes;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w->map()->rowCount(), 35);
    // The row has to be gone from the table as well as from the grid, otherwise the call below
    // would have nothing to recreate.
    EXPECT_EQ(Statement(dm->DalmorQuib, QStringLiteral("select count(*) from IMPCLIEXC where CODIGO = 3")).scalar().toInt(), 0);
    w->CriaMapaColunas();
    ASSERT_EQ(w->map()->rowCount(), 36);
    EXPECT_EQ(w->map()->item(2, 1)->text(), QString()) << "back, without its column";
    setQuestionHandler({});

    // The start line is typed in upper case.
    w->Inicio()->clear();
    // Real key presses are sent, not setText(), because the conversion to upper case is expected
    // of typing.
    QTest::keyClicks(w->Inicio(), QStringLiteral("a2"));
    EXPECT_EQ(w->Inicio()->text(), QStringLiteral("A2"));
}

TEST_F(ClientImportTest, ColumnMapsPerManufacturerStayApart)
{
    // Both maps live in one table, and the last name is the column that tells their rows apart: 7
    // for one map and 8 for the other.
    const ColumnMapTable table{QStringLiteral("IMPPROEXC"), QStringLiteral("CAMPO"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("REPRESENTADA")};
    const std::vector<ColumnMapField> fields{{1, QStringLiteral("CODIGO")}, {2, QStringLiteral("CODIGO DE BARRA")}};
    SpreadsheetColumnMap seven(dm->DalmorQuib, table, fields, QStringLiteral(" "), 7);
    SpreadsheetColumnMap eight(dm->DalmorQuib, table, fields, QStringLiteral(" "), 8);
    seven.ensureRows();
    // The repeated call must add nothing; the size of 2 checked below would otherwise be exceeded.
    seven.ensureRows();
    eight.ensureRows();
    // Field 2 is given column 3 in the map of 7 alone. The map of 8 has the same field and must
    // still show null.
    seven.setColumn(2, 3);
    ASSERT_EQ(seven.rows().size(), 2u);
    EXPECT_EQ(seven.rows()[1].column.toInt(), 3);
    EXPECT_TRUE(eight.rows()[1].column.isNull());

    // A sheet of one row and three columns built by hand, enough to tell a missing column, a row
    // before the sheet and a cell past its end from each other.
    SpreadsheetGrid grid;
    grid.columnCount = 3;
    grid.rows = {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}};
    // The column set above goes to the map's rows; the test reloads the map before it reads cells
    // through it, and does so again after the next change.
    seven.reload();
    // Columns count from 1 and rows from 0, so column 3 of row 0 is "c". The " " expected next is
    // the blank handed to the constructor, used where there is no cell to look for; a position
    // past the used range gives an empty string instead.
    EXPECT_EQ(seven.cell(grid, 2, 0), QStringLiteral("c"));
    EXPECT_EQ(seven.cell(grid, 1, 0), QStringLiteral(" "));  // no column
    EXPECT_EQ(seven.cell(grid, 2, -1), QStringLiteral(" ")); // before the sheet
    EXPECT_EQ(seven.cell(grid, 2, 1), QString());            // beyond the used range
    // Column 9 is a valid entry but lies past the three columns of the grid, so the cell is empty
    // and not the blank.
    seven.setColumn(1, 9);
    seven.reload();
    EXPECT_EQ(seven.cell(grid, 1, 0), QString());
}

// Same rows and expectations as the .xls test that follows; the file format is the one difference.
TEST_F(ClientImportTest, RunOverAnXlsxRegistersNewClientsAndListsTheOthers)
{
    const QString file = dir.filePath(QStringLiteral("clientes.xlsx"));
    writeXlsx(file, kClientSheet);
    expectRun(file);
}

TEST_F(ClientImportTest, RunOverAnXlsRegistersNewClientsAndListsTheOthers)
{
    const QString file = dir.filePath(QStringLiteral("clientes.xls"));
    writeXls(file, kClientSheet);
    expectRun(file);
}

TEST_F(ClientImportTest, StartLineAndFirstLineAreCheckedBeforeAnythingIsStored)
{
    const QString file = dir.filePath(QStringLiteral("clientes.xlsx"));
    writeXlsx(file, kClientSheet);
    auto w = window({{1, QStringLiteral("1")}, {4, QStringLiteral("2")}});
    w->chooseFile = [&] { return file; };
    // An empty text and "A" are no line numbers and bring the message about the start line. "99"
    // is a number, but past the seven lines of the sheet, and brings the one about the missing
    // sheet.
    for (const char *start : {"", "A", "99"}) {
        NoticeCatcher notices;
        w->Inicio()->setText(QString::fromLatin1(start));
        // In spite of its name this call runs the import, as a click on the process button does.
        w->SpeedButtonCancelaClick();
        EXPECT_EQ(notices.notices, QStringList{std::string(start) == "99" ? kImportNoSheet : kImportStartLine}) << start;
        EXPECT_TRUE(w->processButton()->isEnabled());
        // The memo still shows the rules, so the run stopped before it replaced them with its own
        // report.
        EXPECT_EQ(w->Memo1()->toPlainText(), clientImportRules());
    }
    EXPECT_EQ(clients(QStringLiteral("CODIGO")).size(), 1u);

    // 0: the row before the sheet reads every field as "." and is refused; the header line too.
    NoticeCatcher notices;
    w->Inicio()->setText(QStringLiteral("0"));
    w->SpeedButtonCancelaClick();
    const QStringList memo = w->Memo1()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(memo.size(), 2);
    // Nothing follows the dash for the row before the sheet, while the heading line is reported
    // with its own text, "CNPJ", as the number.
    EXPECT_EQ(memo[0], QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - "));
    EXPECT_EQ(memo[1], QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - CNPJ"));
    EXPECT_EQ(clients(QStringLiteral("CODIGO")).size(), 4u);
}

TEST_F(ClientImportTest, ZeroDocumentsAreLookedUpByDocumentOrByName)
{
    const QString file = dir.filePath(QStringLiteral("zerados.xlsx"));
    writeXlsx(file, {{QStringLiteral("ANA"), QStringLiteral("  .   .   /    -  ")},
                     {QStringLiteral("BIA"), QStringLiteral("00000000000000")},
                     {QStringLiteral("ANA"), QStringLiteral("00.000.000/0000-00")}});
    auto w = window({{1, QStringLiteral("1")}, {4, QStringLiteral("2")}});
    w->chooseFile = [&] { return file; };
    w->Inicio()->setText(QStringLiteral("1"));
    NoticeCatcher notices;
    w->SpeedButtonCancelaClick(); // by document: the first only
    // Client 5 and the first ANA. BIA has another name but the same zero document, so she and the
    // second ANA are the two counted as registered.
    EXPECT_EQ(clients(QStringLiteral("NOME")).size(), 2u);
    EXPECT_EQ(w->Memo1()->toPlainText(), clientsAlreadyRegisteredLine(2));

    // Puts the table back to the fixture's client, so that the second run starts from the same
    // state as the first.
    Statement(dm->DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO <> 5")).exec();
    // With the box off, clients without a number are told apart by name: BIA is now new and the
    // repeated ANA is the one already registered.
    w->Ver()->setChecked(false);
    w->SpeedButtonCancelaClick(); // by name: ANA and BIA
    const auto names = clients(QStringLiteral("NOME, CGC"));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1][0].toString(), QStringLiteral("ANA"));
    EXPECT_EQ(names[2][0].toString(), QStringLiteral("BIA"));
    // The sheet had bare digits for BIA; the document is stored in the common form.
    EXPECT_EQ(names[2][1].toString(), kZeroCnpj);
    EXPECT_EQ(w->Memo1()->toPlainText(), clientsAlreadyRegisteredLine(1));
}

// Clients without a number, in Latin, Chinese and Arabic names, registered from a sheet: the same
// sheet again adds none, and so does the sheet as a system on Windows-1252 keeps it ("?" for each
// character the code page lacks), whose lines are named with the client each is.
TEST_F(ClientImportTest, ASheetOfClientsWithoutANumberAddsNoneTheSecondTimeNorInTheCodePagesForm)
{
    const QString whole = dir.filePath(QStringLiteral("sem_numero.xlsx"));
    writeXlsx(whole, {{QStringLiteral("MARIA SOUZA"), kZeroCnpj},
                      {QStringLiteral("東京商店 0002"), kZeroCnpj},
                      {QStringLiteral("القاهرة 0002"), kZeroCnpj}});
    // One "?" stands for each lost character: four for 東京商店 and seven for القاهرة. The name in
    // plain Latin letters is unchanged.
    const QString carried = dir.filePath(QStringLiteral("sem_numero_1252.xlsx"));
    writeXlsx(carried, {{QStringLiteral("MARIA SOUZA"), kZeroCnpj},
                        {QStringLiteral("???? 0002"), kZeroCnpj},
                        {QStringLiteral("??????? 0002"), kZeroCnpj}});
    auto w = window({{1, QStringLiteral("1")}, {4, QStringLiteral("2")}});
    w->Inicio()->setText(QStringLiteral("1"));
    // All three share the zero document. A look-up by document would store the first and take the
    // others for the same client.
    w->Ver()->setChecked(false);
    NoticeCatcher notices;
    w->chooseFile = [&] { return whole; };
    w->SpeedButtonCancelaClick();
    // Code and name of every client after the first run, the reference for the two runs that
    // follow.
    const auto first = clients(QStringLiteral("CODIGO, NOME"));
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(w->Memo1()->toPlainText(), clientsAlreadyRegisteredLine(0));

    w->SpeedButtonCancelaClick();
    // Comparing codes and names, not just the size, would also show a client that was renamed or
    // replaced.
    EXPECT_EQ(clients(QStringLiteral("CODIGO, NOME")), first);
    EXPECT_EQ(w->Memo1()->toPlainText(), clientsAlreadyRegisteredLine(3));

    w->chooseFile = [&] { return carried; };
    w->SpeedButtonCancelaClick();
    EXPECT_EQ(clients(QStringLiteral("CODIGO, NOME")), first);
    const int tokyo = first[2][0].toInt();
    const int cairo = first[3][0].toInt();
    // MARIA SOUZA matches by her unchanged name and gets no line of her own, but she is counted in
    // the 3 of the closing line.
    EXPECT_EQ(w->Memo1()->toPlainText(),
              QStringList({QStringLiteral("CLIENTE DA LINHA 2 JÁ CADASTRADO: %1 - 東京商店 0002, DE MESMO NOME NA PÁGINA DE "
                                          "CÓDIGO DA PLANILHA")
                               .arg(tokyo),
                           QStringLiteral("CLIENTE DA LINHA 3 JÁ CADASTRADO: %1 - القاهرة 0002, DE MESMO NOME NA PÁGINA DE "
                                          "CÓDIGO DA PLANILHA")
                               .arg(cairo),
                           clientsAlreadyRegisteredLine(3)})
                  .join(QLatin1Char('\n')));
}

// The code after the highest client holds the rows a deleted client left (its order, with what
// was posted on it): the clients of the workbook take the codes after those and find none of them
// under their own.
TEST_F(ClientImportTest, NewClientsTakeCodesPastTheRowsADeletedClientLeft)
{
    // Client 6, with a row in every table that keeps a client's code, deleted with its order.
    registerClient(*dm, 6, QStringLiteral("CONFECÇÕES SEIS IRMÃOS LTDA"), QStringLiteral("33.444.555/0001-81"));
    addClientCodeRows(*dm, 6, 900, QDate(2024, 2, 1));
    ASSERT_TRUE(ClientRecord(*dm).remove(6));
    allowOrdersKeptByClientDeletion(dbs.folder(), 6);
    // Taken after the deletion and before the import, to be compared at the end: the import must
    // neither add to these rows nor alter them.
    const QMap<QString, QStringList> left = clientCodeRows(*dm, Database::Main, 6);
    // Makes sure the deletion did leave rows under code 6. Without them a plain "highest client
    // plus one" would pass the test too.
    ASSERT_TRUE(left.contains(QStringLiteral("CAPPED")));
    const QString file = dir.filePath(QStringLiteral("novos.xlsx"));
    writeXlsx(file, {{QStringLiteral("LOJA A"), QStringLiteral("11.222.333/0001-81")},
                     {QStringLiteral("JOSE"), QStringLiteral("52998224725")}});
    auto w = window({{1, QStringLiteral("1")}, {4, QStringLiteral("2")}});
    w->chooseFile = [&] { return file; };
    w->Inicio()->setText(QStringLiteral("1"));
    NoticeCatcher notices;
    w->SpeedButtonCancelaClick();

    QList<int> codes;
    for (const QVariantList &row : clients(QStringLiteral("CODIGO")))
        codes << row[0].toInt();
    // The highest client is 5, but 6 is still in use by the rows left behind, so the new clients
    // get 7 and 8.
    EXPECT_EQ(codes, (QList<int>{5, 7, 8}));
    for (const int code : {7, 8}) {
        // Rows with a client's code are looked for in both databases, and the new codes must find
        // none in either.
        for (const Database database : {Database::Main, Database::MasterData})
            EXPECT_EQ(clientCodeRows(*dm, database, code), (QMap<QString, QStringList>())) << code;
    }
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 6), left);
}

// Books whose formulas' results the files do not really hold are refused with the reader's
// message, and no client is stored (neither without a name nor named "0").
TEST_F(ClientImportTest, RunOverFormulasWithoutTheirResultsStoresNoClient)
{
    for (const QString &name : formulaWorkbookNames()) {
        // Names the workbook in the message of a failing check, as the same checks run for each of
        // them.
        SCOPED_TRACE(name.toStdString());
        NoticeCatcher notices;
        auto w = window({{1, QStringLiteral("8")}, {4, QStringLiteral("9")}}); // the name H from a formula, CNPJ I
        w->chooseFile = [&] { return savedWorkbook(name); };
        w->Inicio()->setText(QStringLiteral("2"));
        w->processButton()->click();
        // The refusal is the one notice expected; a run that went on to its end would add the
        // closing message.
        EXPECT_EQ(notices.notices, QStringList{formulasRefusal(name)});
        // Just client 5 is there. The count holds in each pass because no earlier workbook may
        // have stored anything.
        EXPECT_EQ(clients(QStringLiteral("CODIGO")).size(), 1u);
    }
}

TEST_F(ClientImportTest, SheetPanelAndUnreadableWorkbooks)
{
    const QString good = dir.filePath(QStringLiteral("clientes.xlsx"));
    writeXlsx(good, kClientSheet);
    const QString bad = dir.filePath(QStringLiteral("ruim.xlsx"));
    QFile::copy(good, bad);
    // Cuts the copy to its first 200 bytes. An .xlsx is a zip archive with its directory at the
    // end, so the file keeps its name but can no longer be read.
    QFile(bad).resize(200);
    auto w = window({{1, QStringLiteral("1")}, {4, QStringLiteral("2")}});
    w->resize(1300, 700);
    // A child widget counts as visible only while its window is shown, so the checks of the panel
    // below need this.
    w->show();

    // A workbook that cannot be read stops the run before its first line.
    NoticeCatcher notices;
    w->chooseFile = [&] { return bad; };
    w->Inicio()->setText(QStringLiteral("2"));
    w->SpeedButtonCancelaClick();
    // Checked before the next click, which tries to load the same broken file again.
    ASSERT_EQ(notices.notices.size(), 1);
    EXPECT_TRUE(notices.notices[0].contains(QStringLiteral("ruim.xlsx")));
    w->SpeedButton2Click();
    // The failed load must leave both the flag and the panel as they were.
    EXPECT_EQ(w->AbrExe, 0);
    EXPECT_FALSE(w->MostraPlanilha()->isVisible());

    // A cancelled dialog still shows the panel, and the run asks for no workbook after it.
    int asked = 0;
    w->chooseFile = [&] {
        ++asked;
        return QString();
    };
    w->SpeedButton2Click();
    EXPECT_EQ(w->AbrExe, 1);
    EXPECT_TRUE(w->MostraPlanilha()->isVisible());
    // With no workbook loaded the worksheet grid still has five rows.
    EXPECT_EQ(w->StringGrid1()->rowCount(), 5);
    // While the panel shows, Tab goes from the map to the worksheet; "FECHA" gives the map the focus back.
    w->activateWindow();
    // A widget has the focus only in the active window, so the checks with hasFocus() must wait
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->DBGrid1()->setFocus();
    QTest::keyClick(w->DBGrid1(), Qt::Key_Tab);
    EXPECT_TRUE(w->StringGrid1()->hasFocus());
    w->MostraPlanilha()->findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click(); // "FECHA"
    EXPECT_FALSE(w->MostraPlanilha()->isVisible());
    EXPECT_TRUE(w->DBGrid1()->hasFocus());
    // Drops the notices gathered so far so that the comparison below sees those of this run alone.
    notices.notices.clear();
    w->SpeedButtonCancelaClick();
    // Still 1: after the cancelled choice the run reports that there is no sheet and does not open
    // the dialog again.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(notices.notices, QStringList{kImportNoSheet});

    // Opening the panel once more asks for a file again, and this time the worksheet fills with
    // the headings and the six client lines.
    w->chooseFile = [&] { return good; };
    w->SpeedButton2Click();
    EXPECT_EQ(w->StringGrid1()->rowCount(), 7);
    // Row and column count from 0 here: this is the CNPJ on the sheet's second line, shown as it
    // stands in the file.
    EXPECT_EQ(w->StringGrid1()->item(1, 1)->text(), QStringLiteral("11.222.333/0001-81"));
}

} // namespace
} // namespace repquib::testing
