// The client reports: the registry 055 (cards per situation, segment and sales person,
// the segment marks, the workbook), the clients by region 062 and the clients with their
// last orders 065, their PDFs read back with pdftotext and the workbook cell by cell.
#include "data/dmtab.h"
#include "data/statement.h"
#include "platform/spreadsheet_reader.h"
#include "reports/client_columns.h"
#include "reports/client_registry_055.h"
#include "reports/clients_by_region_report_062.h"
#include "reports/clients_last_order_065.h"
#include "reports/clients_last_order_report_065.h"
#include "reports/clients_report_055.h"
#include "tests/notice_catcher.h"
#include "tests/platform/zip_entry.h"
#include "tests/reports/client_reports_fixture.h"
#include "tests/reports/shown_report.h"
#include "ui/template/selection_filter.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace repquib::testing {

namespace {

// The client codes of the cards, in the order printed ("Nome: 20 ALFA...").
QStringList cardCodes(const QString &text)
{
    // The whitespace after the digits makes the match take the whole number. Matches come in text
    // order, so tests that care about the printing order compare this list unsorted.
    QStringList codes;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Nome:\\s+(\\d+)\\s")).globalMatch(text);
    while (it.hasNext())
        codes << it.next().captured(1);
    return codes;
}

// The same codes taken from the data set, to set beside those read from the printed text.
QStringList codesOf(const ReportRows &rows)
{
    QStringList codes;
    for (int row = 0; row < rows.rowCount(); ++row)
        codes << rows.value(row, QStringLiteral("CODIGO")).toString();
    return codes;
}

// For tests where the order is not the point. The sort is by text, which for the fixture's
// two-digit codes is also the numeric order.
QStringList sortedList(QStringList list)
{
    list.sort();
    return list;
}

// Chooses the segment of the grid row that holds this code, as a click does.
void chooseSegment(TRepForDet055 &window, TDMTab &dm, int code)
{
    // The row found in QSeg is used as the row of the grid, so both must be in the same order. The
    // window has to be open before this is called.
    for (int row = 0; row < dm.QSeg.recordCount(); ++row) {
        if (dm.QSeg.value(row, dm.QSeg.fieldIndex(QStringLiteral("CODIGO"))).toInt() == code) {
            window.DBGrid1CellClick(window.DBGrid1->model()->index(row, 0));
            return;
        }
    }
    // This marks the test as failed but does not stop it, so the run goes on with whatever segment
    // was chosen before.
    ADD_FAILURE() << "no segment " << code;
}

class ClientReports : public ClientReportsFixture {};

TEST_F(ClientReports, TheRegistryPrintsTheCardsOfEachSituationSegmentAndSalesPerson)
{
    const struct {
        int sit;
        int segment; // 0: none
        int seller;  // 0: none
        QStringList codes;
        const char *situacao;
    } cases[] = {
        {0, 0, 0, {"20", "21", "22", "23", "24", "25", "26", "27", "28"}, "TODOS"},
        {0, 0, 3, {"20", "22", "24", "25", "28"}, "TODOS"},
        {0, 1, 0, {"20", "21", "23"}, "TODOS"},
        {0, 1, 3, {"20"}, "TODOS"},
        {1, 0, 0, {"20", "21", "25", "26", "27", "28"}, "SOMENTE OS ATIVADOS - SEM SEGMENTO"},
        {1, 0, 3, {"20", "25", "28"}, "SOMENTE OS ATIVADOS - SEM SEGMENTO"},
        {1, 1, 0, {"20", "21"}, "SOMENTE OS ATIVADOS - CALCADOS - 1"},
        {1, 2, 3, {"20", "25"}, "SOMENTE OS ATIVADOS - CONFECCAO - 2"},
        {2, 0, 0, {"22"}, "SOMENTE OS DESATIVADOS - SEM SEGMENTO"},
        {2, 0, 3, {"22"}, "SOMENTE OS DESATIVADOS - SEM SEGMENTO"},
        {2, 1, 0, {}, "SOMENTE OS DESATIVADOS - CALCADOS - 1"},
        {2, 2, 3, {"22"}, "SOMENTE OS DESATIVADOS - CONFECCAO - 2"},
        {3, 0, 0, {"23"}, "SOMENTE OS BLOQUEADOS - SEM SEGMENTO"},
        {3, 0, 3, {}, "SOMENTE OS BLOQUEADOS - SEM SEGMENTO"},
        {3, 1, 0, {"23"}, "SOMENTE OS BLOQUEADOS - CALCADOS - 1"},
        {3, 1, 3, {}, "SOMENTE OS BLOQUEADOS - CALCADOS - 1"},
        {4, 0, 0, {"24"}, "SOMENTE OS EM POTENCIAL - SEM SEGMENTO"},
        {4, 0, 3, {"24"}, "SOMENTE OS EM POTENCIAL - SEM SEGMENTO"},
        {4, 3, 0, {"24"}, "SOMENTE OS EM POTENCIAL - ACESSORIOS - 3"},
        {4, 1, 3, {}, "SOMENTE OS EM POTENCIAL - CALCADOS - 1"},
    };
    // One window serves all the cases, so each case must set the situation, the segment and the
    // sales person again or it would inherit those of the case before.
    Shown<TRepForDet055> open(dm());
    EXPECT_EQ(open.window.Executa->objectName(), QStringLiteral("Executa2"));
    EXPECT_EQ(open.window.Executa->text(), QStringLiteral("IMPRIMIR"));
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "Sit " << c.sit << " segment " << c.segment << " seller " << c.seller);
        open.window.setSitIndex(c.sit);
        if (c.segment != 0)
            chooseSegment(open.window, dm(), c.segment);
        else
            open.window.Cancela->click();
        open.filter(Filtro::Vendedor, c.seller, QStringLiteral("JOAO SILVA"));
        const QString text = open.print(open.window.Executa);
        EXPECT_EQ(sortedList(cardCodes(text)), c.codes) << text.toStdString();
        // The window's own rows are checked against the same codes, so a difference tells a fault
        // in the query from one in the printing.
        EXPECT_EQ(sortedList(codesOf(open.window.TClientes)), c.codes);
        for (const QString &code : c.codes)
            EXPECT_TRUE(text.contains(QStringLiteral("RUA DAS FLORES ") + code)) << code.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.situacao))) << "Situacao";
        EXPECT_TRUE(text.contains(c.seller != 0 ? QStringLiteral("JOAO SILVA") : QStringLiteral("TODOS"))) << "NomVen";
        EXPECT_TRUE(text.contains(QStringLiteral("RELAÇÃO DE CLIENTES")));
        EXPECT_TRUE(text.contains(QStringLiteral("QUIB REPRESENTACOES")));
        // The total is left open because the number of cards, and so of pages, changes from case
        // to case.
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1 de ")));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A run with a segment writes SELECIONADO for the clients that pass its other filters: 1 for those
// linked to the segment, 0 for the rest. Clients outside those filters are not touched.
TEST_F(ClientReports, ARunWithASegmentMarksTheClientsItListsAndNoOthers)
{
    // Client 21 is linked to segment 1 but belongs to sales person 7, so the run for sales person
    // 3 below must pass it by.
    dm().QServ.setSql(QStringLiteral("update CLIENTE set SELECIONADO = 1 where CODIGO = 21"));
    dm().QServ.execSql();
    Shown<TRepForDet055> open(dm());
    chooseSegment(open.window, dm(), 1);
    open.filter(Filtro::Vendedor, 3, QStringLiteral("JOAO SILVA"));
    open.print(open.window.Executa);
    // Sales person 3's clients are listed: 20 is of the segment, 22, 24, 25 and 28 are not.
    for (const auto &[client, expected] : std::vector<std::pair<int, int>>{{20, 1}, {22, 0}, {24, 0}, {25, 0}, {28, 0}})
        EXPECT_EQ(mark(client), expected) << client;
    EXPECT_EQ(mark(21), 1) << "another sales person's client of the segment is not listed and keeps its mark";
    // Client 26 has no sales person, so the filter leaves it out and the 1 set by the fixture
    // stays.
    EXPECT_EQ(mark(26), 1) << "a client the run does not list keeps its mark";

    // Without a segment nothing is written.
    open.window.Cancela->click();
    open.filter(Filtro::Vendedor, 0, QString());
    // Client 22 is among those listed when no filter is set and has no link to segment 1, so a run
    // that still wrote marks would turn this 1 back to 0.
    dm().QServ.setSql(QStringLiteral("update CLIENTE set SELECIONADO = 1 where CODIGO = 22"));
    dm().QServ.execSql();
    open.print(open.window.Executa);
    EXPECT_EQ(mark(22), 1);
    EXPECT_EQ(open.window.Segmento->text(), QStringLiteral("SEM SEGMENTO"));
    EXPECT_EQ(open.window.CodSeg, 0);
}

// The marks live in the CLIENTE table, which both connections share, so a run that listed by them
// could print another user's segment. The list is therefore made from the set of linked clients
// that the run read at its start.
TEST_F(ClientReports, TwoRunsOnTwoConnectionsEachListTheirOwnSegmentsClients)
{
    const std::unique_ptr<TDMTab> other = f.anotherDataModule();
    ClientRegistryChoice shoes;
    shoes.CodSeg = 1;
    shoes.Segmento = QStringLiteral("CALCADOS - 1");
    ClientRegistryChoice clothes;
    clothes.CodSeg = 2;
    clothes.Segmento = QStringLiteral("CONFECCAO - 2");

    // This run marks its segment's clients; the other run marks its own before this one lists.
    const QSet<int> linked = ClientRegistryReport::segmentClients(dm(), shoes);
    ClientRegistryReport::marcaClientesSegmento(dm(), shoes, linked, true);
    ReportRows otherRows = ClientRegistryReport::cardRows();
    // This complete run for segment 2 replaces the marks just written for segment 1: 21 and 23
    // lose theirs, 22 and 25 gain one.
    ClientRegistryReport::build(*other, clothes, otherRows);
    ReportRows rows = ClientRegistryReport::cardRows();
    ClientRegistryReport::listaClientes(dm(), shoes, linked, rows);

    // 21 and 23 are listed although their marks are gone by now. Client 20 is linked to both
    // segments and appears in both lists.
    EXPECT_EQ(sortedList(codesOf(rows)), (QStringList{"20", "21", "23"}));
    EXPECT_EQ(sortedList(codesOf(otherRows)), (QStringList{"20", "22", "25"}));
    // The first run had set this mark to 1; client 21 has no link to segment 2, so the second run
    // cleared it.
    EXPECT_EQ(mark(21), 0) << "the marks are the last run's";
}

TEST_F(ClientReports, TheRegistryWorkbookHoldsTheClientColumnsAndOneColumnPerSegment)
{
    // These 39 fixed columns and one for each of the three segments make the 42 expected further
    // down.
    ASSERT_EQ(clientRegistryColumns().size(), 39u);
    Shown<TRepForDet055> open(dm());
    EXPECT_EQ(open.window.SpeedButton2->objectName(), QStringLiteral("ParaExc"));
    open.filter(Filtro::Vendedor, 3, QStringLiteral("JOAO SILVA")); // the workbook ignores it
    NoticeCatcher catcher;
    open.window.SpeedButton2->click();
    // value(0) gives an empty string when no file was opened, so the comparison fails cleanly; the
    // size is asserted before opened[0] is used.
    EXPECT_EQ(catcher.notices, QStringList{workbookDoneMessage(opened.value(0))});
    EXPECT_EQ(open.window.SpeedButton2->text(), QStringLiteral("PARA O EXCEL"));
    EXPECT_TRUE(open.window.SpeedButton2->isEnabled());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("Clientes_")));

    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    // Counts rows and columns from 1, as a spreadsheet does, while sheet.rows counts from 0:
    // cell(4, 1) is the first cell of sheet.rows[3].
    auto cell = [&sheet](int row, int column) { return sheet.cell(row - 1, column - 1); };
    EXPECT_EQ(cell(1, 1), QStringLiteral("RELAÇÃO DE CLIENTES"));
    ASSERT_EQ(sheet.columnCount, 42);
    const QStringList headings{"CÓDIGO", "NOME", "NOME FANTASIA", "DATA DE CADASTRO", "INSC.ESTATUAL", "CNPJ", "CONTATO",
                               "END.PRINCIPAL", "BAIRRO", "CIDADE", "UF", "CEP", "TELEFONE", "CELULAR", "EMAIL",
                               "END. COBRANÇA", "BAIRRO COBRANÇA", "CIDADE COBRANÇA", "U.F. COBRANÇA", "CEP COBRANÇA",
                               "TELEFONE COBRANÇA", "CELULAR COBRANÇA", "CNPJ COBRANÇA", "INSC.EST. COBRANÇA", "END. ENTREGA",
                               "CIDADE ENTREGA", "BAIRRO ENTREGA", "U.F. ENTREGA", "CEP. ENTREGA", "CNPJ. ENTREGA",
                               "INSCR.EST. ENTREGA", "CÓDIGO TRANSPORTADORA", "TRANSPORTADORA", "CÓDIGO REGIÃO", "REGIÃO",
                               "CÓDIGO GRUPO DE CLIENTE", "GRUPO DE CLIENTE", "CÓDIGO VENDEDOR", "NOME VENDEDOR",
                               "CALCADOS", "CONFECCAO", "ACESSORIOS"};
    EXPECT_EQ(sheet.rows[1], headings);
    EXPECT_EQ(sheet.rows[2], QStringList(42)) << "row 3 stays empty";
    // Title, headings and an empty row, then nine clients. The filter for sales person 3 would
    // have left five.
    ASSERT_EQ(sheet.rowCount(), 3 + 9) << "every client, whatever the sales person";

    // Client 20 in full; the others by the cells that differ.
    // The registration date is a date cell, which reads back as its day number.
    const QString registered = QStringLiteral("10/05/2023"); // a date cell, read back as the spreadsheet shows it
    // The empty cells are the billing and delivery columns the fixture does not fill, and at the
    // end the segment client 20 is not linked to. The date follows from its code: 20 less 10 is 10
    // May.
    const QStringList alfa{"20", "ALFA MODAS LTDA", "FANTASIA 20", registered, "IE-20", "11.222.333/0001-20", "CONTATO 20",
                           "RUA DAS FLORES 20", "CENTRO", "CAMPINAS", "SP", "13000-020", "(19) 3200-0020", "(19) 99100-0020",
                           "cliente20@lojas.com.br", "RUA COBRANCA 20", "BAIRRO COB 20", "CIDADE COB 20", "MG", "", "", "", "", "",
                           "RUA ENTREGA 20", "CIDADE ENT 20", "BAIRRO ENT 20", "RJ", "", "", "", "5", "TRANSPORTES RAPIDO", "1",
                           "INTERIOR", "1", "VAREJO", "3", "JOAO SILVA", "CALCADOS", "CONFECCAO", ""};
    // The row is searched for because the order of the clients in the workbook is not part of this
    // test. It stays -1 when the client is missing, and the assertion below stops the test before
    // the index is used.
    int alfaRow = -1;
    for (int row = 4; row <= sheet.rowCount(); ++row) {
        if (cell(row, 1) == QStringLiteral("20"))
            alfaRow = row;
    }
    ASSERT_GT(alfaRow, 0);
    EXPECT_EQ(sheet.rows[static_cast<std::size_t>(alfaRow - 1)], alfa);

    // An unknown code gives an empty list, so the comparisons below fail instead of reading
    // outside the sheet.
    auto rowOf = [&](int code) {
        for (int row = 4; row <= sheet.rowCount(); ++row) {
            if (cell(row, 1) == QString::number(code))
                return sheet.rows[static_cast<std::size_t>(row - 1)];
        }
        return QStringList();
    };
    // mid() counts from 0: column 31 is the carrier's code, 33 the region's, 35 the group's, 37
    // the sales person's, and the segments start at 39. Client 21 has carrier 99, which no table
    // knows, and the cell shows 0 rather than 99.
    EXPECT_EQ(rowOf(21).mid(31, 11), (QStringList{"0", "SEM TRANSPORTADORA", "1", "INTERIOR", "2", "ATACADO", "7", "MARIA SOUZA",
                                                  "CALCADOS", "", ""}));
    // A null carrier and a null group read like unknown ones: code 0 and a text saying there is
    // none.
    EXPECT_EQ(rowOf(23).mid(31, 8), (QStringList{"0", "SEM TRANSPORTADORA", "2", "LITORAL", "0", "SEM GRUPO DE CLIENTE", "7",
                                                 "MARIA SOUZA"}));
    EXPECT_EQ(rowOf(22).mid(35, 2), (QStringList{"0", "SEM GRUPO DE CLIENTE"}));
    EXPECT_EQ(rowOf(26).mid(37, 2), (QStringList{"0", "SEM VENDEDOR"}));
    // The stored region 9 is replaced by 0 because REGIAO has no such row.
    EXPECT_EQ(rowOf(28).mid(33, 2), (QStringList{"0", "SEM REGIÃO"}));
    // The column is found by the segment's code, so the old name "BIJUTERIAS" kept in the link
    // does not matter.
    EXPECT_EQ(rowOf(24).mid(39, 3), (QStringList{"", "", "ACESSORIOS"})) << "linked before the segment was renamed";
    // The cell holds a number and its look comes from the format in styles.xml, so the format
    // itself is checked there.
    EXPECT_TRUE(QString::fromUtf8(zipEntry(opened[0], QStringLiteral("xl/styles.xml"))).contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")))
        << "the date shows dd/mm/yyyy";

    // A situation and a segment narrow the workbook.
    dm().QServ.setSql(QStringLiteral("update CLIENTE set SELECIONADO = 1 where CODIGO = 22"));
    dm().QServ.execSql();
    // Emptied so that the size check below counts only the second workbook.
    opened.clear();
    open.window.setSitIndex(1);
    chooseSegment(open.window, dm(), 2);
    open.window.SpeedButton2->click();
    ASSERT_EQ(opened.size(), 1);
    const SpreadsheetGrid narrowed = readSpreadsheet(opened[0]);
    QStringList codes;
    // Row 3 counted from 0 is the fourth row, the first below the title, headings and empty row.
    for (int row = 3; row < narrowed.rowCount(); ++row)
        codes << narrowed.cell(row, 0);
    EXPECT_EQ(sortedList(codes), (QStringList{"20", "25"}));
    EXPECT_EQ(mark(22), 1) << "a deactivated client is not listed and keeps its mark";
    EXPECT_EQ(mark(25), 1);
    // The fixture had set this mark to 1. The workbook ignores the sales person filter still set
    // in the window, so client 26 counts as one of its active clients and is cleared, unlike in
    // the printed run for sales person 3.
    EXPECT_EQ(mark(26), 0) << "an active client outside the segment";
}

TEST_F(ClientReports, ClientsByRegionPrintTheActiveClientsUnderTheirCityAndDistrict)
{
    Shown<TRepForDet062> open(dm());
    EXPECT_EQ(open.window.Executa->text(), QStringLiteral("IMPRIMIR"));
    const QString all = open.print(open.window.Executa);
    // Of the nine clients, 22, 23 and 24 have a situation other than 0, which leaves 20, 21, 25,
    // 26, 27 and 28.
    EXPECT_EQ(cardCodes(all).size(), 6) << "active clients only: " << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("GAMA BAZAR")));
    EXPECT_FALSE(all.contains(QStringLiteral("DELTA STORE")));
    EXPECT_FALSE(all.contains(QStringLiteral("EPSILON")));
    EXPECT_TRUE(all.contains(QStringLiteral("IOTA SEM REGIAO"))) << "a region no table knows is listed without a filter";

    open.filter(Filtro::Regiao, 1, QStringLiteral("INTERIOR"));
    const QString interior = open.print(open.window.Executa);
    EXPECT_TRUE(interior.contains(QStringLiteral("INTERIOR"))) << "Situacao";
    // City by city, district by district within each, a header where either changes.
    const QStringList order{"AMERICANA", "CENTRO", "26", "CAMPINAS", "27", "CAMBUI", "21", "CENTRO", "20"};
    qsizetype at = 0;
    for (const QString &step : order) {
        // Each search starts just after the last hit, so a text that is present but too early does
        // not count. That is how the second CENTRO is told from the first. A step that is not
        // found gives -1, fails the check and leaves the position where it was, so the later steps
        // are still tested.
        const qsizetype found = step.size() == 2 ? interior.indexOf(QStringLiteral("Nome: ") + step, at) : interior.indexOf(step, at);
        EXPECT_GE(found, at) << step.toStdString() << "\n" << interior.toStdString();
        at = found < 0 ? at : found + 1;
    }
    EXPECT_EQ(sortedList(cardCodes(interior)), (QStringList{"20", "21", "26", "27"}));
    // Clients 27, 21 and 20 share the city, so a header repeated for each district or card would
    // raise this count.
    EXPECT_EQ(interior.count(QStringLiteral("CAMPINAS")), 1) << "one header per city";
    // The street number is "1" followed by the code, so 120 belongs to client 20.
    EXPECT_TRUE(interior.contains(QStringLiteral("120")));
    EXPECT_TRUE(interior.contains(QStringLiteral("SALA 20")));
    EXPECT_TRUE(interior.contains(QStringLiteral("(19) 99100-0020")));
    EXPECT_TRUE(interior.contains(QStringLiteral("CONTATO 20")));
    EXPECT_TRUE(interior.contains(QStringLiteral("cliente20@lojas.com.br")));

    // A region without active clients prints the title and the footer.
    open.filter(Filtro::Regiao, 7, QStringLiteral("SERRA"));
    const QString none = open.print(open.window.Executa);
    EXPECT_TRUE(cardCodes(none).isEmpty());
    EXPECT_TRUE(none.contains(QStringLiteral("RELAÇÃO DE CLIENTES")));
    EXPECT_TRUE(none.contains(QStringLiteral("Pagina 1 de 1")));
    EXPECT_TRUE(open.window.Executa->isEnabled());
}

// Texts left empty in the client's registration are stored as a mark, which the cards print as
// nothing.
TEST_F(ClientReports, TextsLeftEmptyPrintAsNothingOnTheCards)
{
    // Only client 20 is changed, in five columns at once, so one print covers each of these texts.
    Statement(dm().DalmorQuib, QStringLiteral("update CLIENTE set NOMEFAN = '..', CONTATO = '..', COMPLEMENTO = '..', "
                                              "FAX = '..', EMAIL = '..' where CODIGO = 20"))
        .exec({});
    Shown<TRepForDet062> open(dm());
    const QString cards = open.print(open.window.Executa);
    // Makes sure the card was printed at all; without it an empty print would pass the next check.
    EXPECT_TRUE(cards.contains(QStringLiteral("ALFA MODAS LTDA"))) << cards.toStdString();
    // Looks for one or two dots standing alone between blanks or at either end of the text. Dots
    // inside a value, as in an e-mail address, do not match.
    EXPECT_FALSE(cards.contains(QRegularExpression(QStringLiteral("(^|\\s)\\.{1,2}(\\s|$)")))) << cards.toStdString();
}

// Each line of Obs is manufacturer, date, condition and discounts, ended by a carriage return and
// line feed. The last order of a manufacturer is found first and the sales person is applied to it
// afterwards: for sales person 3, order 302 of sales person 7 drops out of client 20's lines and
// the older 304 does not take its place.
TEST_F(ClientReports, TheLastOrderOfEachManufacturerFollowsTheClientsCard)
{
    // Order 305's cascade is stored as the mark of an empty text: it prints as nothing, as the
    // null one of order 303.
    const struct {
        const char *name;
        int manufacturer;
        int seller;
        QStringList codes;
        QString alfa; // client 20's lines
        QString beta; // client 21's lines
    } cases[] = {
        {"no filter", 0, 0, {"26", "27", "21", "20"},
         QStringLiteral("QUIB DISTRIBUIDORA - 20/02/2024 - 28 DDL - 10\r\nCALCADOS AURORA - 05/02/2024 - A VISTA - \r\n"),
         QStringLiteral("CALCADOS AURORA - 01/03/2024 - 30 - \r\n")},
        {"manufacturer", 2, 0, {"26", "27", "21", "20"}, QStringLiteral("CALCADOS AURORA - 05/02/2024 - A VISTA - \r\n"),
         QStringLiteral("CALCADOS AURORA - 01/03/2024 - 30 - \r\n")},
        {"sales person", 0, 3, {"20"}, QStringLiteral("CALCADOS AURORA - 05/02/2024 - A VISTA - \r\n"), QString()},
        {"sales person 7", 0, 7, {"27", "21"}, QString(), QStringLiteral("CALCADOS AURORA - 01/03/2024 - 30 - \r\n")},
    };
    TDMTab &data = dm();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data set for each case keeps the rows of one from showing up in the next.
        ReportRows rows = ClientsLastOrderReport::dataSet();
        // The leading 1 is the region. A manufacturer narrows only the order lines, so clients
        // without orders stay in the list; a sales person also narrows the clients.
        ClientsLastOrderReport::build(data, LastOrderChoice{1, c.manufacturer, c.seller}, rows);
        // Compared unsorted: AMERICANA comes first, then CAMPINAS with no district (27), CAMBUI
        // (21) and CENTRO (20).
        EXPECT_EQ(codesOf(rows), c.codes) << "city, then district";
        for (int row = 0; row < rows.rowCount(); ++row) {
            const int code = rows.value(row, QStringLiteral("CODIGO")).toInt();
            const QString obs = rows.value(row, QStringLiteral("Obs")).toString();
            if (code == 20)
                EXPECT_EQ(obs, c.alfa);
            else if (code == 21)
                EXPECT_EQ(obs, c.beta);
            else
                EXPECT_EQ(obs, QString()) << code << " has no order";
        }
    }
    ReportRows rows = ClientsLastOrderReport::dataSet();
    ClientsLastOrderReport::build(data, LastOrderChoice{1, 0, 0}, rows);
    // City and district are joined without a separator. Row 0 is client 26 and row 3 is client 20,
    // as in the unfiltered case above.
    EXPECT_EQ(rows.value(0, QStringLiteral("Classifica")), QVariant(QStringLiteral("AMERICANACENTRO")));
    EXPECT_EQ(rows.value(3, QStringLiteral("Grupo")), QVariant(QStringLiteral("VAREJO")));
    EXPECT_EQ(rows.value(3, QStringLiteral("ContatoCompra")), QVariant(QStringLiteral("COMPRADOR 20")));
}

TEST_F(ClientReports, ByRegionWithLastOrderNeedsARegionAndPrintsItsCards)
{
    Shown<TRepForDet065> open(dm());
    EXPECT_EQ(open.window.Executa->text(), QStringLiteral("IMPRIMIR"));
    ASSERT_NE(open.window.EnvEmail, nullptr);
    NoticeCatcher catcher;
    // Without a region the run ends in a notice and prints nothing, which the helper returns as an
    // empty string.
    EXPECT_EQ(open.print(open.window.Executa), QString());
    EXPECT_EQ(catcher.notices, QStringList{regionRequiredMessage()});
    open.window.EnvEmail->click();
    // The notices add up in the catcher, so the second entry is the one the mail button gave.
    EXPECT_EQ(catcher.notices, (QStringList{regionRequiredMessage(), regionRequiredMessage()}));

    open.filter(Filtro::Regiao, 1, QStringLiteral("INTERIOR"));
    open.filter(Filtro::Representada, 1, QStringLiteral("QUIB DISTRIBUIDORA"));
    const QString text = open.print(open.window.Executa);
    EXPECT_EQ(cardCodes(text), (QStringList{"26", "27", "21", "20"})) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QUIB DISTRIBUIDORA - 20/02/2024 - 28 DDL - 10")));
    // "A VISTA" belongs to order 303 of manufacturer 2, which the filter for manufacturer 1 must
    // keep out.
    EXPECT_FALSE(text.contains(QStringLiteral("A VISTA")));
    EXPECT_TRUE(text.contains(QStringLiteral("INTERIOR")));
    EXPECT_TRUE(text.contains(QStringLiteral("COMPRADOR 20")));
    EXPECT_TRUE(text.contains(QStringLiteral("VAREJO")));
    EXPECT_TRUE(open.window.Executa->isEnabled());
    EXPECT_TRUE(open.window.EnvEmail->isEnabled());
}

} // namespace

} // namespace repquib::testing
