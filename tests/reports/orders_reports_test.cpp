// The orders reports 053, 070 and 074 on the two-month fixture: the report's PDF read back
// with pdftotext per filter setting, the text export, and each workbook read back cell by
// cell; and the run frame on its error paths.
#include "platform/spreadsheet_reader.h"
#include "reports/orders_in_period_053.h"
#include "reports/orders_in_period_report_053.h"
#include "reports/product_share_report_074.h"
#include "reports/programmed_orders_report_070.h"
#include "reports/report_run.h"
#include "tests/notice_catcher.h"
#include "tests/platform/zip_entry.h"
#include "tests/reports/report_fixture.h"
#include "tests/reports/shown_report.h"
#include "ui/template/period_panel.h"
#include "ui/template/selection_filter.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

namespace repquib::testing {

namespace {

// The order numbers at the start of the report's lines, in the order printed.
QStringList printedOrders(const QString &text)
{
    QStringList orders;
    // Three digits followed by a date mark an order's line, so the headings, the totals line and
    // the print stamp fall through. The orders 101 to 108 used here fit the pattern; a number of
    // four digits would not be found.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("^\\s*(\\d{3})\\s+\\d\\d/\\d\\d/\\d{4}"), QRegularExpression::MultilineOption).globalMatch(text);
    while (it.hasNext())
        orders << it.next().captured(1);
    return orders;
}

// Joins the two words after the first TOTAIS with a single blank, so that the width of the
// layout's columns does not matter: a line with 109 and 3.399,90 gives "109 3.399,90". Without a
// totals line the result is empty and differs from each expected total, so a report that lost its
// totals fails.
QString totalsLine(const QString &text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("TOTAIS\\s+(\\S+)\\s+(\\S+)")).match(text);
    return m.hasMatch() ? m.captured(1) + QLatin1Char(' ') + m.captured(2) : QString();
}

// Expects the cells of a sheet's row (counted from 1, as the spreadsheet shows it) from column 1.
void expectRow(const SpreadsheetGrid &sheet, int row, const QStringList &cells)
{
    // SpreadsheetGrid counts from 0 and the tests from 1, so row 7, column 1 is read as cell(6,
    // 0). Cells to the right of the given list are not looked at; a test that cares about them
    // compares the whole row or the column count.
    for (int column = 1; column <= cells.size(); ++column)
        EXPECT_EQ(sheet.cell(row - 1, column - 1), cells[column - 1]) << "row " << row << " column " << column;
}

// Expects the header block: the texts of column 1 from the row given down.
void expectHeader(const SpreadsheetGrid &sheet, int firstRow, const QStringList &lines)
{
    // With firstRow 2 the first text is looked for in cell(1, 0), the second in cell(2, 0) and so
    // on; a header block therefore has to be given without gaps.
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(sheet.cell(firstRow - 1 + i, 0), lines[i]) << "row " << firstRow + i;
}

// Adds nothing to the fixture. It gives these tests a suite name of their own and ProgrammedOrders
// a base to put its further data on.
class OrdersReports : public ReportFixture {};

// One window runs all the settings one after the other, so a filter or a row that stayed behind
// from the run before would show up as a wrong list or total in the next case.
TEST_F(OrdersReports, OrdersInThePeriodPrintTheOrdersOfEachFilterSettingWithTheirTotals)
{
    // A 0 stands for a filter that is not set. The totals follow from the pieces and amounts of
    // the orders: sales person 3 has 101 (16 pieces, 800,00), 104 (3, 99,90) and 105 (60,
    // 1.800,00), which makes 79 pieces and 2.699,90.
    const struct {
        const char *name;
        const char *start;
        const char *end;
        int manufacturer;
        int client;
        int seller;
        // In the order in which they must be printed, since the lists are compared position by
        // position.
        QStringList orders;
        const char *totals;
    } cases[] = {
        {"no filter", "01/03/2024", "30/04/2024", 0, 0, 0, {"101", "102", "103", "104", "105", "106"}, "109 3.399,90"},
        {"manufacturer", "01/03/2024", "30/04/2024", 1, 0, 0, {"101", "103", "105", "106"}, "100 3.000,00"},
        {"client", "01/03/2024", "30/04/2024", 0, 10, 0, {"101", "104"}, "19 899,90"},
        {"sales person", "01/03/2024", "30/04/2024", 0, 0, 3, {"101", "104", "105"}, "79 2.699,90"},
        {"all three", "01/03/2024", "30/04/2024", 1, 11, 3, {"105"}, "60 1.800,00"},
        {"one day", "04/03/2024", "04/03/2024", 0, 0, 0, {"101"}, "16 800,00"},
        {"start after end", "30/04/2024", "01/03/2024", 0, 0, 0, {}, "0 0,00"},
    };
    Shown<TRepForDet053> shown(dm());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both the period and the filters are set anew in each case, because the window keeps what
        // the case before left in it.
        shown.period(c.start, c.end);
        shown.filters(c.manufacturer, c.client, c.seller);
        const QString text = shown.runText();
        // The whole text goes into the message, so that a failure shows what the report printed
        // instead.
        EXPECT_EQ(printedOrders(text), c.orders) << text.toStdString();
        EXPECT_EQ(totalsLine(text), QString::fromLatin1(c.totals));
        EXPECT_TRUE(text.contains(QStringLiteral("QUIB REPRESENTACOES")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pedidos Efetivados no Período")));
        EXPECT_TRUE(text.contains(QStringLiteral("%1 A %2").arg(QString::fromLatin1(c.start), QString::fromLatin1(c.end))));
        // Covers both directions with one comparison. With manufacturer 1 the title must hold
        // "REPRESENTADA 1"; with 0 the searched text is "REPRESENTADA 0", which must be absent, so
        // an unset filter may not print its code. The client and the sales person below work
        // alike.
        EXPECT_EQ(text.contains(QStringLiteral("REPRESENTADA %1").arg(c.manufacturer)), c.manufacturer != 0) << "FilRepR";
        EXPECT_EQ(text.contains(QStringLiteral("CLIENTE %1").arg(c.client)), c.client != 0) << "FilCliR";
        EXPECT_EQ(text.contains(QStringLiteral("VENDEDOR %1").arg(c.seller)), c.seller != 0) << "FilVenR";
        // The longest list has six orders, so each setting fits on one page, the empty one
        // included: a run without orders still prints its page with zero totals.
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1 de 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("Impresso em: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    }
    EXPECT_EQ(shown.titles.front(), QStringLiteral("Pedidos Efetivados no Período"));
    // Checked once after the loop, because the fixture collects the errors of all the runs in one
    // list.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Checks the same run twice: as the text export of its preview, and as the rows that stay in the
// window's TCapPed once the report is done.
TEST_F(OrdersReports, OrdersInThePeriodRowsShowTheClientAndSaveAsTextSeparatedBySemicolons)
{
    Shown<TRepForDet053> shown(dm());
    shown.period("01/03/2024", "31/03/2024");
    shown.window.Executa->click();
    // Ends the test when there is no preview, since back() on an empty container is undefined. The
    // click returns after the run, so there is nothing to wait for.
    ASSERT_EQ(shown.previews.size(), 1u);
    const QStringList lines = ReportFixture::textExport(shown.previews.back());
    // Skips the three heading lines and compares all the rest, so a surplus line at the end fails
    // too. The totals are those of the three March orders: 16 + 6 + 4 = 26 pieces and 800 + 300 +
    // 200 = 1.300,00.
    EXPECT_EQ(lines.mid(3), (QStringList{QStringLiteral("PEDIDO;DT.PED. ;CLIENTE;NOME FAN;QTD.;TOTAL"),
                                         QStringLiteral("101;04/03/2024;ARMAZEM CENTRAL LTDA;CENTRAL;16;800,00"),
                                         QStringLiteral("102;15/03/2024;BAZAR DAS FLORES ME;FLORES;6;300,00"),
                                         QStringLiteral("103;28/03/2024;CASA DO SAPATO EIRELI;SAPATO;4;200,00"),
                                         QStringLiteral("TOTAIS;26;1.300,00"),
                                         QStringLiteral("Impresso em: %1;Pagina 1 de 1")
                                             .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))}))
        << lines.join(QLatin1Char('\n')).toStdString();
    // The title object of the manufacturer filter is empty here but still takes its place on the
    // line, hence the semicolon after the company's name with nothing behind it.
    EXPECT_EQ(lines.value(0), QStringLiteral("QUIB REPRESENTACOES;")) << "with the blank FilRepR";
    EXPECT_EQ(shown.window.TCapPed.rowCount(), 3);
    // The field holds one blank, neither an empty string nor null; a comparison with an empty text
    // would fail.
    EXPECT_EQ(shown.window.TCapPed.value(0, QStringLiteral("SEL")), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(shown.window.TCapPed.value(2, QStringLiteral("CondicaoPagamento")), QVariant(QStringLiteral("30/60")));
}

// Runs the export twice in one window: first for the three orders of sales person 3, where each
// cell has a known place, then for a period without orders, where the totals move up.
TEST_F(OrdersReports, OrdersInThePeriodWorkbookHoldsTheCellsAtTheirPlaces)
{
    Shown<TRepForDet053> shown(dm());
    shown.period("01/03/2024", "30/04/2024");
    shown.filters(0, 0, 3);
    // Stands before the click because the export gives its notice while the click is being
    // handled.
    NoticeCatcher catcher;
    shown.window.SpeedButton2->click();
    // The checks below read opened[0], so the test stops here when no workbook was opened.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).absolutePath(), QDir(dataFolder()).filePath(QStringLiteral("Relatorios")));
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("PedidosEfetivados_")));
    // The folder is compared in the platform's own notation, since the message is put together for
    // a person to read; on Windows that means backslashes where Qt's paths have slashes.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PROCESSO EFETIVADO. A PLANILHA FOI GRAVADA NA PASTA %1 COM O NOME %2")
                                               .arg(QDir::toNativeSeparators(QFileInfo(opened[0]).absolutePath()),
                                                    QFileInfo(opened[0]).fileName())})
        << "where the workbook lies";

    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    // Takes rows and columns as the spreadsheet shows them, counted from 1.
    auto cell = [&sheet](int row, int column) { return sheet.cell(row - 1, column - 1); };
    EXPECT_EQ(cell(1, 1), QString());
    // The block starts in row 2, below an empty first row. A filter that is not set reads SEM
    // FILTRO, and the manufacturer's line has the caption NOME here, where the workbook of the
    // programmed orders has REPRESENTADA.
    expectHeader(sheet, 2, {QStringLiteral("PEDIDOS EFETIVADOS NO PERÍODO"), QStringLiteral("01/03/2024 A 30/04/2024"),
                            QStringLiteral("NOME: SEM FILTRO"), QStringLiteral("CLIENTE: SEM FILTRO"),
                            QStringLiteral("VENDEDOR: VENDEDOR 3")});
    expectRow(sheet, 7, {QStringLiteral("PEDIDO"), QStringLiteral("DATA"), QStringLiteral("CÓDIGO CLIENTE"),
                         QStringLiteral("CLIENTE"), QStringLiteral("NOME FAN"), QStringLiteral("QTD."), QStringLiteral("TOTAL")});
    // QStringList built from a number holds that many empty strings, so this compares the full
    // width of the row. Index 7 is row 8, between the captions in row 7 and the first order in row
    // 9.
    EXPECT_EQ(sheet.rows[7], QStringList(sheet.columnCount)) << "row 8 stays empty";
    // Dates are dates, which the reader gives back as dd/mm/yyyy.
    const QStringList rows[] = {
        {"101", "04/03/2024", "10", "ARMAZEM CENTRAL LTDA", "CENTRAL", "16", "800"},
        {"104", "02/04/2024", "10", "ARMAZEM CENTRAL LTDA", "CENTRAL", "3", "99,9"},
        {"105", "18/04/2024", "11", "BAZAR DAS FLORES ME", "FLORES", "60", "1800"},
    };
    // The three orders take the rows 9, 10 and 11.
    for (int r = 0; r < 3; ++r)
        expectRow(sheet, 9 + r, rows[r]);
    EXPECT_EQ(cell(12, 6), QString()) << "the totals stand two rows below";
    // Pieces of the three rows above: 16 + 3 + 60 = 79. The amount next to it is 800 + 99,9 + 1800
    // = 2699,9.
    EXPECT_EQ(cell(13, 6), QStringLiteral("79"));
    // The reader gives a number without its format, so there is no thousands point and no closing
    // zero; the format itself is looked up in the styles below.
    EXPECT_EQ(cell(13, 7), QStringLiteral("2699,9"));
    EXPECT_EQ(sheet.rowCount(), 13);
    // The workbook is a zip archive, and its number formats stand in xl/styles.xml. The quotes
    // around R$ appear as &quot; because the format is the value of an XML attribute.
    EXPECT_TRUE(QString::fromUtf8(zipEntry(opened[0], QStringLiteral("xl/styles.xml")))
                    .contains(QStringLiteral("formatCode=\"&quot;R$ &quot;#,##0.00\"")))
        << "amounts show as R$ 1.234,50";
    EXPECT_TRUE(QString::fromUtf8(zipEntry(opened[0], QStringLiteral("xl/styles.xml"))).contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")))
        << "dates show as 04/03/2024";

    // A second workbook of the same second takes a new name; an empty period has the header and zero totals in row 10.
    shown.period("01/01/2020", "31/01/2020");
    NoticeCatcher second;
    shown.window.SpeedButton2->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[1], opened[0]);
    // With no orders the totals come two rows below row 8, in row 10; with the three orders above,
    // the same distance from row 11 gave row 13. The filter of sales person 3 is still set, which
    // makes no difference for an empty period.
    const SpreadsheetGrid empty = readSpreadsheet(opened[1]);
    EXPECT_EQ(empty.rowCount(), 10);
    EXPECT_EQ(empty.cell(9, 5), QStringLiteral("0"));
    EXPECT_EQ(empty.cell(9, 6), QStringLiteral("0"));
    EXPECT_EQ(empty.cell(8, 0), QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Makes the print and the export fail first on the database and then the export on its folder, and
// checks after each failure that the window can be used. The error counts add up through the test:
// 1, 2, 3, and still 3 after the good runs.
TEST_F(OrdersReports, AnErrorOfTheDatabaseOrOfTheReportsFolderGivesTheWindowBack)
{
    Shown<TRepForDet053> shown(dm());
    TRepForDet053 &window = shown.window;
    shown.period("01/03/2024", "30/04/2024");
    // What a finished run must leave behind: both buttons on, the activity indicator gone and the
    // window no longer marked as running. Buttons alone would not do, because a window that still
    // counts as running refuses the next run.
    auto usable = [&window] {
        return window.Executa->isEnabled() && window.SpeedButton2->isEnabled() && window.ActivityIndicator2->isHidden()
               && !window.executando();
    };

    // Kept so that the connection can be pointed back to the fixture's database further down.
    const QString database = dm().DalmorQuib.database();
    // No file of this name exists in the data folder, so reading the orders fails with a message
    // of the database.
    dm().DalmorQuib.setDatabase(QDir(dataFolder()).filePath(QStringLiteral("sumiu.fdb")));
    window.Executa->click();
    EXPECT_EQ(errors.size(), 1) << "the database's message";
    EXPECT_TRUE(shown.previews.empty());
    EXPECT_TRUE(usable());
    window.SpeedButton2->click();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(usable());

    // Has to come before the next export; otherwise it would fail on the database again and the
    // folder would not be the cause.
    dm().DalmorQuib.setDatabase(database);
    // Takes the name of the folder the export wants to create. A directory cannot be made where a
    // file of the same name lies, which gives a failure without touching any permissions.
    QFile blocker(QDir(dataFolder()).filePath(QStringLiteral("Relatorios")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    NoticeCatcher catcher;
    window.SpeedButton2->click();
    ASSERT_EQ(errors.size(), 3);
    // QFile::fileName() returns the name as it was given, here the full path, and that is what the
    // message ends with.
    EXPECT_EQ(errors.back(), QStringLiteral("Não Pude Criar o diretório ") + blocker.fileName());
    EXPECT_TRUE(catcher.notices.isEmpty()) << "the export stops after its message";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(usable());

    // With the file gone the folder can be created, and the same window must now print and export
    // without having been opened anew.
    blocker.remove();
    window.Executa->click();
    window.SpeedButton2->click();
    EXPECT_EQ(shown.previews.size(), 1u) << "the window runs again";
    EXPECT_EQ(opened.size(), 1);
    // Still the three errors from before: neither of the two last runs added one.
    EXPECT_EQ(errors.size(), 3);
}

// Calls runReport with a body of its own, which gives the test a place to stand in the middle of a
// run. The body looks at the buttons, tries to close the window and to start a second run, and
// ends with an exception to show that this path cleans up too.
TEST_F(OrdersReports, WhileARunLastsItsButtonsAreOffAndTheWindowStaysOpen)
{
    Shown<TRepForDet053> shown(dm());
    TRepForDet053 &window = shown.window;
    // Starts as false, so that the check after the run also fails if the body was not called at
    // all.
    bool during = false;
    // Returns false both when the body throws and when a run is already going on; the two cases
    // are told apart by the error list.
    const bool done = runReport(window, [&](ReportRun &) {
        during = !window.Executa->isEnabled() && !window.SpeedButton2->isEnabled() && window.ActivityIndicator2->isVisible();
        // Both ways out are tried, the window's own FechaTela and the close of Qt; the window has
        // to be visible after the two.
        window.FechaTela();
        window.close();
        EXPECT_TRUE(window.isVisible()) << "closing is refused during a run";
        // The inner call must return false without calling its body, which would report a failure
        // of its own.
        EXPECT_FALSE(runReport(window, [](ReportRun &) { ADD_FAILURE() << "a second run started"; }));
        // The exception does not leave runReport: its text arrives in the errors and the call
        // returns false.
        throw std::runtime_error("falhou");
    });
    EXPECT_TRUE(during);
    EXPECT_FALSE(done);
    EXPECT_EQ(errors, QStringList{QStringLiteral("falhou")});
    EXPECT_TRUE(window.Executa->isEnabled());
    // The run leaves the button with its usual caption, not only enabled.
    EXPECT_EQ(window.Executa->text(), QStringLiteral("IMPRIMIR RELATÓRIO"));
    EXPECT_TRUE(window.ActivityIndicator2->isHidden());
    // The same call that was refused during the run must now close the window.
    window.close();
    EXPECT_FALSE(window.isVisible());
}

// Programmed orders: 105 for 10/05 and 108 for 03/05; 104 has a programmed date in the
// period but is no programmed order, 101 is programmed for June.
class ProgrammedOrders : public OrdersReports {
protected:
    // The base fixture is complete by the time this body runs, so the orders changed here exist
    // already. Each of the three lines sets up one case for May: 108 belongs in the list, 104
    // fails on its mark and 101 on its date.
    ProgrammedOrders()
    {
        programme(108, 1, "2024-05-03");
        programme(104, 0, "2024-05-05");
        programme(101, 1, "2024-06-20");
    }
    // Marks an existing order as programmed (1) or not (0) and gives it a date in ISO form, such
    // as 2024-05-03. An order number that does not exist changes nothing, since the update then
    // matches no row.
    void programme(int pedido, int programado, const char *date)
    {
        dm().QServ.setSql(QStringLiteral("update CAPPED set PROGRAMADO = :P, DATAPROGRAMACAO = :D where PEDIDO = :N"));
        dm().QServ.setParam(QStringLiteral("P"), programado);
        dm().QServ.setParam(QStringLiteral("D"), QDate::fromString(QString::fromLatin1(date), Qt::ISODate));
        dm().QServ.setParam(QStringLiteral("N"), pedido);
        dm().QServ.execSql();
    }
};

// The list follows the programmed date, not the order number: 108 of 03/05 comes before 105 of
// 10/05.
TEST_F(ProgrammedOrders, ProgrammedOrdersPrintByProgrammedDateForEachFilterSetting)
{
    // Client 10 gives an empty list although the orders 101 and 104 are his: one is programmed for
    // June, the other is not marked as programmed. The full total is 2 + 60 = 62 pieces and 70 +
    // 1.800 = 1.870,00.
    const struct {
        const char *name;
        int manufacturer;
        int client;
        int seller;
        QStringList orders;
        const char *totals;
    } cases[] = {
        {"no filter", 0, 0, 0, {"108", "105"}, "62 1.870,00"},
        {"manufacturer", 1, 0, 0, {"105"}, "60 1.800,00"},
        {"client", 0, 11, 0, {"108", "105"}, "62 1.870,00"},
        {"sales person", 0, 0, 7, {"108"}, "2 70,00"},
        {"all three", 2, 11, 7, {"108"}, "2 70,00"},
        {"nothing", 0, 10, 0, {}, "0 0,00"},
    };
    Shown<TRepForDet070> shown(dm());
    // Set once, because all the cases share the period and only the filters change.
    shown.period("01/05/2024", "31/05/2024");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shown.filters(c.manufacturer, c.client, c.seller);
        const QString text = shown.runText();
        EXPECT_EQ(printedOrders(text), c.orders) << text.toStdString();
        EXPECT_EQ(totalsLine(text), QString::fromLatin1(c.totals));
        EXPECT_TRUE(text.contains(QStringLiteral("PEDIDOS PROGRAMADOS")));
        EXPECT_TRUE(text.contains(QStringLiteral("01/05/2024 A 31/05/2024")));
        EXPECT_EQ(text.contains(QStringLiteral("CLIENTE %1").arg(c.client)), c.client != 0) << "FilCliR";
        EXPECT_EQ(text.contains(QStringLiteral("REPRESENTADA %1").arg(c.manufacturer)), c.manufacturer != 0) << "FilRepR";
    }
    // The last case left client 10 in the filters, which prints no order; the rows checked below
    // need all of them.
    shown.filters(0, 0, 0);
    const QString text = shown.runText();
    // The date in the row is the programmed one, and the gaps are matched as any run of white
    // space, since the PDF's text pads the columns.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("108\\s+03/05/2024\\s+BAZAR DAS FLORES ME\\s+CALCADOS AURORA\\s+2\\s+70,00")).match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("105\\s+10/05/2024\\s+BAZAR DAS FLORES ME\\s+QUIB DISTRIBUIDORA\\s+60\\s+1.800,00")).match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("PEDIDO\\s+DT.Prog.\\s+NOME CLIENTE\\s+REPRESENTADA\\s+QTD.\\s+VALOR")).match(text).hasMatch());
}

// Orders of 16,5 and 7,5 pieces print them as the order layouts do, in their rows and in the
// totals of both order lists, and their workbooks hold them so.
TEST_F(ProgrammedOrders, FractionsOfPiecesPrintAsTheOrderPrintsThem)
{
    // Order 101 with 6,5 shirts in place of 6, calculated again: 16,5 pieces of 825,00. Order
    // 108, typed with its total only, of 7,5 pieces.
    dm().QServ.setSql(QStringLiteral("update IMPPED set QTDTOTAL = 6.5 where PEDIDO = 101 and ITEM = 1"));
    dm().QServ.execSql();
    // Brings the order's own totals into line with the changed item. Half a shirt more at 50,00
    // makes 25,00, so the order goes from 16 pieces and 800,00 to 16,5 pieces and 825,00.
    calculateOrder(101);
    // Changes the pieces in the order's header and leaves its amount at 70,00, so the total of the
    // programmed list gains 5,5 pieces and no money.
    dm().QServ.setSql(QStringLiteral("update CAPPED set QTDTOTAL = 7.5 where PEDIDO = 108"));
    dm().QServ.execSql();
    Shown<TRepForDet053> effected(dm());
    effected.period("01/03/2024", "31/03/2024");
    QString text = effected.runText();
    // The dot does not match a line break, so the number, the pieces and the amount belong to one
    // row and cannot be gathered from different orders.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b101\\b.*\\s16,5\\s+825,00")).match(text).hasMatch()) << text.toStdString();
    // 16,5 + 6 + 4 = 26,5 pieces and 825 + 300 + 200 = 1.325,00.
    EXPECT_EQ(totalsLine(text), QStringLiteral("26,5 1.325,00"));

    Shown<TRepForDet070> programmed(dm());
    programmed.period("01/05/2024", "31/05/2024");
    text = programmed.runText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("108\\s+03/05/2024\\s.*\\s7,5\\s+70,00")).match(text).hasMatch()) << text.toStdString();
    // 7,5 pieces of order 108 and 60 of order 105.
    EXPECT_EQ(totalsLine(text), QStringLiteral("67,5 1.870,00"));

    // The workbooks of both lists, and of the most sold products, hold the pieces as they are.
    NoticeCatcher catcher;
    // The order of these clicks settles what opened holds: the effected orders at 0, the
    // programmed ones at 1 and the products at 2.
    effected.window.SpeedButton2->click();
    programmed.window.SpeedButton2->click();
    Shown<TRepForDet074> products(dm());
    products.period("01/03/2024", "30/04/2024");
    products.window.SpeedButton2->click();
    ASSERT_EQ(opened.size(), 3);
    const SpreadsheetGrid effectedSheet = readSpreadsheet(opened[0]);
    EXPECT_EQ(effectedSheet.cell(8, 0), QStringLiteral("101"));
    EXPECT_EQ(effectedSheet.cell(8, 5), QStringLiteral("16,5"));
    // The totals are the last row of this workbook, so they are found from its end and not by a
    // fixed row number.
    EXPECT_EQ(effectedSheet.cell(effectedSheet.rowCount() - 1, 5), QStringLiteral("26,5"));
    const SpreadsheetGrid programmedSheet = readSpreadsheet(opened[1]);
    // Row 10, the second order: the workbook goes by order number and has 105 above 108, other
    // than the printed list.
    EXPECT_EQ(programmedSheet.cell(9, 0), QStringLiteral("108"));
    // The pieces are in the fifth column here and in the sixth of the other order list, which has
    // a column more for the client's code.
    EXPECT_EQ(programmedSheet.cell(9, 4), QStringLiteral("7,5"));
    EXPECT_EQ(programmedSheet.cell(programmedSheet.rowCount() - 1, 4), QStringLiteral("67,5"));
    const SpreadsheetGrid productsSheet = readSpreadsheet(opened[2]);
    EXPECT_EQ(productsSheet.cell(8, 0), QStringLiteral("CAM-01"));
    // The 6,5 shirts of order 101 and the 4 of order 103. With 10,5 pieces CAM-01 is still the
    // product with the fewest, so it stays in the first row.
    EXPECT_EQ(productsSheet.cell(8, 4), QStringLiteral("10,5")) << "6,5 and 4 pieces";
}

// Pins down two differences from the workbook of the effected orders: no notice tells where the
// file lies, and the totals follow after one empty row below two orders, in row 12.
TEST_F(ProgrammedOrders, ProgrammedOrdersWorkbookListsByOrderNumberWithoutANotice)
{
    Shown<TRepForDet070> shown(dm());
    shown.period("01/05/2024", "31/05/2024");
    NoticeCatcher catcher;
    shown.window.SpeedButton2->click();
    EXPECT_TRUE(catcher.notices.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("PedidosProgramados_")));
    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    auto cell = [&sheet](int row, int column) { return sheet.cell(row - 1, column - 1); };
    // The header has the same five lines in the same rows as that of the effected orders, with the
    // title and the manufacturer's caption changed.
    expectHeader(sheet, 2, {QStringLiteral("PEDIDOS PROGRAMADOS"), QStringLiteral("01/05/2024 A 31/05/2024"),
                            QStringLiteral("REPRESENTADA: SEM FILTRO"), QStringLiteral("CLIENTE: SEM FILTRO"),
                            QStringLiteral("VENDEDOR: SEM FILTRO")});
    expectRow(sheet, 7, {QStringLiteral("PEDIDO"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                         QStringLiteral("REPRESETNADA"), QStringLiteral("QTD."), QStringLiteral("TOTAL")});
    // Date cells read back as the spreadsheet shows them.
    const QStringList rows[] = {
        {"105", "10/05/2024", "BAZAR DAS FLORES ME", "QUIB DISTRIBUIDORA", "60", "1800"},
        {"108", "03/05/2024", "BAZAR DAS FLORES ME", "CALCADOS AURORA", "2", "70"},
    };
    for (int r = 0; r < 2; ++r)
        expectRow(sheet, 9 + r, rows[r]);
    // 60 + 2 = 62 pieces in row 12, two rows below the last order in row 10.
    EXPECT_EQ(cell(12, 5), QStringLiteral("62"));
    EXPECT_EQ(cell(12, 6), QStringLiteral("1870"));
    EXPECT_EQ(sheet.rowCount(), 12);
}

// A product's share is its pieces divided by the pieces of all listed products. For client 11
// there are 20 and 40 of 60, which print as 33,3333 and 66,6667.
TEST_F(OrdersReports, MostSoldProductsSumTheOwnCompanysItemsAndListThemFromTheFewestPieces)
{
    const struct {
        const char *name;
        int client;
        int seller;
        // Joined with single blanks, the way the lines read once their spacing is reduced. A share
        // shows at least one decimal place and at most four.
        QStringList lines; // product, description, complement, amount, pieces, share
    } cases[] = {
        {"no filter", 0, 0,
         {"CAM-01 CAMISA POLO LINHA VERAO 500,00 10 10,0", "CAL-02 CALCA JEANS LINHA VERAO 1.500,00 30 30,0",
          "MEI-03 MEIA SOQUETE LINHA VERAO 1.000,00 60 60,0"}},
        {"client", 11, 0,
         {"CAL-02 CALCA JEANS LINHA VERAO 1.000,00 20 33,3333", "MEI-03 MEIA SOQUETE LINHA VERAO 800,00 40 66,6667"}},
        {"sales person: a cancelled order counts, another manufacturer's does not", 0, 7,
         {"CAM-01 CAMISA POLO VERDE LINHA VERAO 200,00 4 100,0"}},
    };
    Shown<TRepForDet074> shown(dm());
    // The window does not offer this filter because the report is tied to the own company; after
    // each run below, the manufacturer's code is 1 although the test set 0.
    EXPECT_FALSE(shown.window.Filtros->oferece(Filtro::Representada));
    shown.period("01/03/2024", "30/04/2024");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shown.filters(0, c.client, c.seller);
        const QString text = shown.runText();
        EXPECT_EQ(shown.window.Filtros->campos().CodRepFil, 1);
        QStringList lines;
        // Taken as a copy, since the line is changed in the loop.
        for (QString line : text.split(QLatin1Char('\n'))) {
            line = line.simplified();
            // A product's line starts with its code, three capitals, a dash and two digits. The
            // pattern needs the reduced line, because the PDF's text may indent it.
            if (QRegularExpression(QStringLiteral("^[A-Z]{3}-\\d\\d ")).match(line).hasMatch())
                lines << line;
        }
        EXPECT_EQ(lines, c.lines);
        // Added up from the rows the window keeps, not from the printed text. A third has no exact
        // binary form, hence the comparison with a small tolerance.
        double shares = 0;
        for (int row = 0; row < shown.window.TRepresentatividade.rowCount(); ++row)
            shares += shown.window.TRepresentatividade.value(row, QStringLiteral("Per")).toDouble();
        EXPECT_NEAR(shares, 100.0, 1e-9);
    }
    // The last preview is that of the sales person's case, which is why VENDEDOR 7 is among the
    // expected captions.
    const QString text = ReportFixture::pdfText(shown.previews.back());
    for (const char *caption : {"REPRESENTATIVIDADES DOS PRODUTOS", "PRODUTO", "DESCRIÇÃO", "COMPLEM.", "VALOR", "QTD.", "PERC.",
                                "VENDEDOR 7", "01/03/2024 A 30/04/2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_FALSE(text.contains(QStringLiteral("TOTAIS"))) << "no totals";

    // Items that add up to no pieces have a share of 0.
    insertOrder(109, QDate(2024, 6, 10), 10, 1, 3);
    // An item of 0 pieces makes the sum of the period 0, and the share would be 0 divided by 0;
    // the report has to print 0,0 for it.
    insertItem(109, 1, QStringLiteral("ZER-09"), QStringLiteral("BRINDE"), 0, 0);
    // Sales person 7 is still set from the last case, and the new orders belong to sales person 3.
    shown.filters(0, 0, 0);
    shown.period("01/06/2024", "30/06/2024");
    EXPECT_TRUE(shown.runText().simplified().contains(QStringLiteral("ZER-09 BRINDE LINHA VERAO 0,00 0 0,0")));
    EXPECT_EQ(shown.window.QtdTot, 0.0);

    // Fractions of pieces are summed as they are and print: two items of 12,5 make 25, not
    // 26, and with 0,5 of another product the shares still add up to 100.
    insertOrder(110, QDate(2024, 7, 10), 10, 1, 3);
    insertItem(110, 1, QStringLiteral("FRA-10"), QStringLiteral("TECIDO"), 12.5, 125);
    insertItem(110, 2, QStringLiteral("FRA-10"), QStringLiteral("TECIDO"), 12.5, 125);
    insertItem(110, 3, QStringLiteral("FRA-11"), QStringLiteral("RETALHO"), 0.5, 5);
    shown.period("01/07/2024", "31/07/2024");
    const QString fractions = shown.runText().simplified();
    // The sum is 25,5 pieces: 0,5 of them are 1,9608 percent and 25 are 98,0392. The two rows are
    // searched as one text, which also checks that the smaller one comes first and that nothing
    // stands between them.
    EXPECT_TRUE(fractions.contains(QStringLiteral("FRA-11 RETALHO LINHA VERAO 5,00 0,5 1,9608 FRA-10 TECIDO LINHA VERAO 250,00 25 98,0392")))
        << fractions.toStdString();
    double shares = 0;
    for (int row = 0; row < shown.window.TRepresentatividade.rowCount(); ++row)
        shares += shown.window.TRepresentatividade.value(row, QStringLiteral("Per")).toDouble();
    EXPECT_NEAR(shares, 100.0, 1e-9);
}

TEST_F(OrdersReports, MostSoldProductsWorkbookHasItsHeaderFromRowOneAndNoTotals)
{
    Shown<TRepForDet074> shown(dm());
    shown.period("01/03/2024", "30/04/2024");
    NoticeCatcher catcher;
    shown.window.SpeedButton2->click();
    // value(0) gives an empty name when nothing was opened, so this line fails cleanly and leaves
    // the stop to the one below.
    EXPECT_EQ(catcher.notices, QStringList{workbookDoneMessage(opened.value(0))});
    ASSERT_EQ(opened.size(), 1);
    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    // The block starts in row 1, without the empty first row of the two order lists, yet the
    // captions are in row 7 here as well.
    expectHeader(sheet, 1, {QStringLiteral("REPRESENTATIVIVIDADE DOS PRODUTOS"), QStringLiteral("01/03/2024 A 30/04/2024"),
                            QStringLiteral("REPRESENTADA: SEM FILTRO"), QStringLiteral("CLIENTE: SEM FILTRO"),
                            QStringLiteral("VENDEDOR: SEM FILTRO")});
    EXPECT_EQ(sheet.rows[5], QStringList(sheet.columnCount)) << "row 6 stays empty";
    expectRow(sheet, 7, {QStringLiteral("PRODUTO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("COMPLEMENTO"),
                         QStringLiteral("VALOR"), QStringLiteral("QUANTIDADE"), QStringLiteral("PERCENTUAL")});
    EXPECT_EQ(sheet.rows[7], QStringList(sheet.columnCount)) << "row 8 stays empty";
    const QStringList rows[] = {
        {"CAM-01", "CAMISA POLO", "LINHA VERAO", "500", "10", "10"},
        {"CAL-02", "CALCA JEANS", "LINHA VERAO", "1500", "30", "30"},
        {"MEI-03", "MEIA SOQUETE", "LINHA VERAO", "1000", "60", "60"},
    };
    for (int r = 0; r < 3; ++r)
        expectRow(sheet, 9 + r, rows[r]);
    // Rows 9 to 11 hold the three products, and the sheet ends with them.
    EXPECT_EQ(sheet.rowCount(), 11) << "no totals row";
}

} // namespace

} // namespace repquib::testing
