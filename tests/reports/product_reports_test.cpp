// The product and stock reports: the price list 091 with its further price columns and its
// workbook, the ABC curve 101 over three periods with its workbook, the stock entries 100,
// the lots by expiry 102 and the products by class with their lots 099. Each runs through its
// window and is read back from its PDF (and its workbook through the spreadsheet reader).
#include "data/dmtab.h"
#include "platform/spreadsheet_reader.h"
#include "reports/abc_curve_101.h"
#include "reports/abc_curve_report_101.h"
#include "reports/lots_report_102.h"
#include "reports/product_list_091.h"
#include "reports/product_list_report_091.h"
#include "reports/products_by_class_report_099.h"
#include "reports/report_run.h"
#include "reports/stock_entries_report_100.h"
#include "tests/notice_catcher.h"
#include "tests/registered_client.h"
#include "tests/reports/report_fixture.h"
#include "tests/reports/shown_report.h"
#include "tests/reports/stand_in_lookup.h"
#include "ui/template/period_panel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace repquib::testing {

namespace {

// The PDF's lines that hold a text.
QStringList productReportLines(const QString &text, const QString &part)
{
    // Returns the lines with their spacing as it is, since the price list's test works out columns
    // from the positions in them.
    QStringList found;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(part))
            found << line;
    }
    return found;
}

// Where a right-aligned text ends on its line: the column after its last character.
qsizetype productReportEnd(const QString &line, const QString &text)
{
    // Gives -1 for a text the line does not hold. A text that occurs more than once is measured at
    // its first place.
    const qsizetype at = line.indexOf(text);
    return at < 0 ? -1 : at + text.size();
}

// Reduces blanks and tabs but keeps the line breaks, unlike QString::simplified(), so a search
// text made of several columns can only match within one line.
QString productReportSimplified(const QString &text)
{
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

} // namespace

// The own company's catalogue (manufacturer 1) and a product of manufacturer 2; classes 1
// "CAMISAS" and 2 "CALCAS".
class ProductReports : public ReportFixture {
protected:
    // Two classes are registered. Tests that need a product without a class give it class 7, which
    // is in no table.
    ProductReports()
    {
        f.insertCodes(QStringLiteral("CLASSE"), QStringLiteral("DESCRICAO"),
                      {{1, QStringLiteral("CAMISAS")}, {2, QStringLiteral("CALCAS")}});
    }

    // Fills a product from a few values and derives the rest: the bar code is 789 with the
    // sequence number behind it, the minimum price is the price less 1 and the purchase price half
    // of it. A price of 59,9 gives 58,9 and 29,95. The first argument is the manufacturer, and an
    // ativado of 0 is an active product.
    void product(int linha, int classe, int seq, const QString &code, const QString &description, double stock,
                 double price, const QString &collection = QStringLiteral("VERAO"), int ativado = 0)
    {
        insert(QStringLiteral("PRODUTO"),
               {{QStringLiteral("COD_LINHA"), linha}, {QStringLiteral("COD_CLASSE"), classe}, {QStringLiteral("SEQ_USUARIO"), seq},
                {QStringLiteral("COD_DA_FABRICA"), code}, {QStringLiteral("DESCRICAO"), description},
                {QStringLiteral("COD_BARRA"), QStringLiteral("789%1").arg(seq)}, {QStringLiteral("UNIDADE"), QStringLiteral("PC")},
                {QStringLiteral("ESTOQUE"), stock}, {QStringLiteral("PRECO_VENDA"), price},
                {QStringLiteral("PRECO_MINIMO"), price - 1}, {QStringLiteral("PRECO_COMPRA"), price / 2},
                {QStringLiteral("LINHA"), collection}, {QStringLiteral("ATIVADO"), ativado}});
    }
    // A further price of a product of manufacturer 1. The class and the sequence number together
    // have to be those of the product, or the price belongs to none.
    void price(int classe, int seq, const QString &reference, double value)
    {
        insert(QStringLiteral("PREPRO"), {{QStringLiteral("LINHA"), 1}, {QStringLiteral("CLASSE"), classe},
                                          {QStringLiteral("SEQ"), seq}, {QStringLiteral("REFERENCIA"), reference},
                                          {QStringLiteral("PRECO"), value}});
    }
    // A lot points to its product by the factory code alone, not by manufacturer, class and
    // sequence number. Two products with one code therefore share their lots, and a lot may name a
    // code that no product has.
    void lot(int id, const QString &number, const QDate &expiry, double stock, const QString &code,
             const QString &invoice = QStringLiteral("NF-1"), int supplier = 2)
    {
        insert(QStringLiteral("LOTE"), {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGOFORNECEDOR"), supplier},
                                        {QStringLiteral("LOTE"), number}, {QStringLiteral("DATAVENCIMENTO"), expiry},
                                        {QStringLiteral("ESTOQUE"), stock}, {QStringLiteral("CODPRO"), code},
                                        {QStringLiteral("NOTAFISCAL"), invoice}});
    }
    void purge(const char *table)
    {
        // A table's name cannot be passed as a parameter of a statement, so it is put into the
        // text; the callers give fixed names.
        dm().QTransf.setSql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        dm().QTransf.execSql();
    }
};

// The number of different references among the listed products decides the layout, and their names
// become the headings of its columns. Each case is a fresh catalogue with prices of its own, read
// back by the position of the printed numbers.
TEST_F(ProductReports, ThePriceListTakesItsLayoutAndPriceColumnsFromTheReferencesOfItsProducts)
{
    struct Price {
        int seq;
        const char *reference;
        double value;
    };
    // The references come out sorted by name and end after eight: TAB9 is inserted first in its
    // case and still gets no column. Three references use the layout for four, whose spare column
    // must then stay without a heading.
    const struct Case {
        const char *name;
        std::vector<Price> prices;
        QString layout;
        QStringList titles;
        // Per product code, the price under each title ("" none).
        std::vector<std::pair<QString, QStringList>> columns;
    } cases[] = {
        {"no further price", {}, QStringLiteral("report091.json"), {}, {}},
        {"three references",
         {{1, "VAREJO", 12.5}, {1, "ATACADO", 10.25}, {1, "PROMO", 9}},
         QStringLiteral("report091_4.json"),
         {QStringLiteral("ATACADO"), QStringLiteral("PROMO"), QStringLiteral("VAREJO")},
         {{QStringLiteral("CAM-01"), {QStringLiteral("10,25"), QStringLiteral("9"), QStringLiteral("12,5")}}}},
        {"nine references",
         {{1, "TAB9", 9}, {1, "TAB1", 1}, {1, "TAB2", 2}, {1, "TAB3", 3}, {1, "TAB4", 4}, {1, "TAB5", 5}, {1, "TAB6", 6},
          {1, "TAB7", 7}, {1, "TAB8", 8}},
         QStringLiteral("report091_8.json"),
         {QStringLiteral("TAB1"), QStringLiteral("TAB2"), QStringLiteral("TAB3"), QStringLiteral("TAB4"), QStringLiteral("TAB5"),
          QStringLiteral("TAB6"), QStringLiteral("TAB7"), QStringLiteral("TAB8")},
         {{QStringLiteral("CAM-01"),
           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
            QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}}}},
        {"two products with different references",
         {{1, "ATACADO", 10}, {2, "VAREJO", 20}},
         QStringLiteral("report091_2.json"),
         {QStringLiteral("ATACADO"), QStringLiteral("VAREJO")},
         {{QStringLiteral("CAM-01"), {QStringLiteral("10"), QString()}},
          {QStringLiteral("CAL-02"), {QString(), QStringLiteral("20")}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The products are inserted again with the same keys in each case, and a price left from
        // the case before would add its reference to the titles.
        purge("PREPRO");
        purge("PRODUTO");
        product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 1234.5, 59.9);
        product(1, 2, 2, QStringLiteral("CAL-02"), QStringLiteral("CALCA JEANS"), 3, 120);
        // Class 7 is not registered; the product must be listed all the same, exactly once.
        product(1, 7, 3, QStringLiteral("BON-03"), QStringLiteral("BONE SEM CLASSE"), 0, 15);
        product(2, 1, 1, QStringLiteral("OUT-09"), QStringLiteral("DE OUTRA REPRESENTADA"), 1, 1);
        // The class follows from the sequence number, because product 1 was inserted in class 1
        // and product 2 in class 2.
        for (const Price &p : c.prices)
            price(p.seq == 1 ? 1 : 2, p.seq, QString::fromLatin1(p.reference), p.value);

        // A new window for each case, so the titles and the count of prices start from nothing.
        Shown<TRepForDet091> shown(dm());
        const QString text = shown.runText();
        EXPECT_EQ(shown.window.TT, c.titles);
        EXPECT_EQ(shown.window.PorVariosPreco, c.titles.size());
        EXPECT_EQ(ProductListReport::layout(shown.window.PorVariosPreco), c.layout);
        EXPECT_EQ(shown.titles.value(0), QStringLiteral("Lista de Preços"));
        EXPECT_TRUE(text.contains(QStringLiteral("LISTA DE PREÇOS")));
        EXPECT_FALSE(text.contains(QStringLiteral("OUT-09"))) << "another manufacturer's product";
        EXPECT_TRUE(text.contains(QStringLiteral("1.234,50"))) << "the stock";
        EXPECT_EQ(productReportLines(text, QStringLiteral("BON-03")).size(), 1);

        // The captions stand on the one line that holds PRODUTO. More than one such line would
        // make the positions measured below ambiguous, so the test stops there.
        const QStringList headings = productReportLines(text, QStringLiteral("PRODUTO"));
        ASSERT_EQ(headings.size(), 1) << text.toStdString();
        const QString heading = headings[0];
        for (const QString &title : c.titles)
            EXPECT_TRUE(heading.contains(title)) << heading.toStdString();
        EXPECT_FALSE(heading.contains(QStringLiteral("TAB9")));
        EXPECT_EQ(heading.count(QStringLiteral("Preço")), 1) << "the sale price's heading; no spare column of the layout";
        for (const auto &[code, values] : c.columns) {
            // Not reduced to single blanks, as the columns are the very thing to be checked here.
            const QStringList lines = productReportLines(text, code);
            ASSERT_EQ(lines.size(), 1) << code.toStdString();
            // Prices stand right-aligned under their own reference; other columns stay blank.
            // Each price goes to the title whose end lies nearest its own.
            QStringList under(values.size());
            // Reading starts at the column of the first reference's title, which leaves out the
            // code, the description and the other values to the left of the further prices.
            const qsizetype firstTitle = heading.indexOf(c.titles.value(0));
            static const QRegularExpression token(QStringLiteral("\\S+"));
            for (auto it = token.globalMatch(lines[0], firstTitle); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                int nearest = 0;
                // Compares ends and not beginnings, since numbers of different length in one
                // column share only their right edge. At equal distance the earlier title is kept.
                for (int i = 1; i < values.size(); ++i) {
                    if (std::abs(productReportEnd(heading, c.titles[i]) - match.capturedEnd()) <
                        std::abs(productReportEnd(heading, c.titles[nearest]) - match.capturedEnd()))
                        nearest = i;
                }
                // A title to which no number comes closest keeps its empty string, which is what a
                // product without that price is expected to show.
                under[nearest] = match.captured();
            }
            EXPECT_EQ(under, values) << code.toStdString() << "\n" << heading.toStdString() << "\n" << lines[0].toStdString();
        }
    }

    // The class name of a product without a registered class, and the filters in the title.
    Shown<TRepForDet091> shown(dm());
    // Runs the report on the data of the last case, which is still in the tables, and looks for
    // the row of the product without a class. The result is -1 when it is missing, and the check
    // below stops the test before the row is used.
    const int bon = [&] {
        shown.runText();
        for (int row = 0; row < shown.window.TLisPre.rowCount(); ++row) {
            if (shown.window.TLisPre.value(row, QStringLiteral("Produto")) == QStringLiteral("BON-03"))
                return row;
        }
        return -1;
    }();
    ASSERT_GE(bon, 0);
    EXPECT_EQ(shown.window.TLisPre.value(bon, QStringLiteral("NomCla")), QStringLiteral("..."));
    // The quote would end a text put directly into a statement. Here it has to reach the query as
    // part of the value, which matches no product.
    shown.window.Filtros->campos().set(Filtro::Colecao, FilterPick{0, QStringLiteral("VER'AO"), QStringLiteral("VER'AO")});
    shown.window.Filtros->campos().set(Filtro::Classe, FilterPick{2, QStringLiteral("CALCAS"), QStringLiteral("CALCAS")});
    // No product fits both filters, so the list is empty, but the page is still printed and names
    // the filters in its title.
    const QString none = shown.runText();
    EXPECT_TRUE(none.contains(QStringLiteral("VER'AO"))) << "a quote in the collection is a value, not SQL";
    EXPECT_TRUE(none.contains(QStringLiteral("CALCAS")));
    EXPECT_EQ(shown.window.TLisPre.rowCount(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Pins down the place of each part: three title lines, the captions in row 5, an empty row 6 and
// the products from row 7.
TEST_F(ProductReports, ThePriceListWorkbookHoldsNineColumnsFromRowSeven)
{
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 1234.5, 59.9);
    product(1, 7, 3, QStringLiteral("BON-03"), QStringLiteral("BONE SEM CLASSE"), 0, 15);
    // A further price that would print in the list. It has to be there for the check of the nine
    // columns to mean something.
    price(1, 1, QStringLiteral("ATACADO"), 40);
    Shown<TRepForDet091> shown(dm());
    NoticeCatcher notices;
    shown.window.SpeedButton2->click();
    ASSERT_EQ(opened.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(notices.notices, QStringList{workbookDoneMessage(opened.value(0))});
    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    auto cell = [&sheet](int row, int column) { return sheet.cell(row - 1, column - 1); };
    EXPECT_EQ(cell(1, 1), QStringLiteral("LISTA DE PREÇO"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("REPRESENTADA: SEM FILTRO"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("Coleção: SEM FILTRO"));
    // Whole rows are compared here, so a surplus or a missing column fails as well. The index is
    // written as the row's number less 1.
    EXPECT_EQ(sheet.rows[5 - 1],
              (QStringList{"PRODUTO", "CODIGO BARRA", "DESCRIÇÃO", "UNIDADE", "SALDO", "PRECO", "PRECO MÍNIMO", "PRECO COMPRA",
                           "NOME CLASSE"}));
    EXPECT_EQ(sheet.rows[6 - 1], QStringList(sheet.columnCount)) << "row 6 stays empty";
    EXPECT_EQ(sheet.rowCount(), 8);
    EXPECT_EQ(sheet.columnCount, 9) << "the further prices are not written";
    // BON-03 comes first although it was inserted second. Its values are derived from the price of
    // 15: 14 is the price less 1 and 7,5 its half; the class reads as three dots because class 7
    // is not registered.
    EXPECT_EQ(sheet.rows[7 - 1], (QStringList{"BON-03", "7893", "BONE SEM CLASSE", "PC", "0", "15", "14", "7,5", "..."}));
    EXPECT_EQ(sheet.rows[8 - 1],
              (QStringList{"CAM-01", "7891", "CAMISA POLO", "PC", "1234,5", "59,9", "58,9", "29,95", "CAMISAS"}))
        << "the stock a number";
}

// A price kept to the tenth of a cent goes into the workbook as the list prints it: 1,005 is
// 1,01 (the binary 1,00499... still counts as a half), 0,285 is 0,29, never a cent less.
TEST_F(ProductReports, ThePriceListWorkbookRoundsPricesAsTheListPrintsThem)
{
    // From 1,005 come a minimum price of 0,005 and a purchase price of 0,5025. The first lies on
    // the half and goes up to 0,01, the second goes down to 0,5.
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 1, 1.005);
    // The minimum price is 0,285 and the purchase price 0,6425, for 0,29 and 0,64 in the workbook.
    product(1, 1, 2, QStringLiteral("CAM-02"), QStringLiteral("CAMISA GOLA"), 1, 1.285);
    Shown<TRepForDet091> shown(dm());
    NoticeCatcher notices;
    shown.window.SpeedButton2->click();
    ASSERT_EQ(opened.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    ASSERT_EQ(sheet.rowCount(), 8);
    // Price, minimum price (the price - 1) and purchase price (half the price).
    EXPECT_EQ(sheet.rows[7 - 1].mid(5, 3), (QStringList{"1,01", "0,01", "0,5"}));
    EXPECT_EQ(sheet.rows[8 - 1].mid(5, 3), (QStringList{"1,29", "0,29", "0,64"}));
}

// Orders of the fixture (see report_fixture.h) in three periods: A = March (103 cancelled on
// the 28th, 101 on the 4th), B = April, C = 30/04 alone; product CAL-02 is in the catalogue
// with stock, MEI-03 too, CAM-01 too; an item of a code no product has is not counted.
TEST_F(ProductReports, TheAbcCurveAddsTheItemsOfEachPeriodInOnePass)
{
    // The stocks 7, 11 and 0 differ from each other, so a value that landed in the wrong product's
    // row would be noticed.
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 7, 10);
    product(1, 2, 2, QStringLiteral("CAL-02"), QStringLiteral("CALCA JEANS"), 11, 10);
    product(1, 7, 3, QStringLiteral("MEI-03"), QStringLiteral("MEIA SOQUETE"), 0, 10);
    // Dated on the last day of April, so its items count in period B and again in period C. It
    // belongs to manufacturer 2, which must not keep CAL-02 from being counted.
    insertOrder(109, QDate(2024, 4, 30), 10, 2, 3);
    insertItem(109, 1, QStringLiteral("GHOST"), QStringLiteral("SEM CADASTRO"), 5, 5);
    insertItem(109, 2, QStringLiteral("CAL-02"), QStringLiteral("CALCA JEANS"), 2.5, 25);

    Shown<TRepForDet101> shown(dm());
    // The six fields are the start and the end of A, then of B, then of C.
    const char *const dates[] = {"01/03/2024", "31/03/2024", "01/04/2024", "30/04/2024", "30/04/2024", "30/04/2024"};
    for (int field = 1; field <= 6; ++field)
        shown.window.Periodo->campo(field)->setText(QString::fromLatin1(dates[field - 1]));
    const QString text = productReportSimplified(shown.runText());
    // A reference to the window's rows, so it shows the result of each later run without being
    // fetched again.
    const ReportRows &abc = shown.window.TABC;
    // Code, A, B, C, stock, class.
    const std::vector<QVariantList> expected{
        {"CAL-02", 10.0, 22.5, 2.5, 11.0, "CALCAS"},
        {"CAM-01", 16.0, 0.0, 0.0, 7.0, "CAMISAS"},   // 101, 102 (another manufacturer) and 103 (cancelled)
        {"MEI-03", 0.0, 60.0, 20.0, 0.0, "..."},       // 105 in B, 106 on the 30th in B and C
    };
    ASSERT_EQ(abc.rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < abc.rowCount(); ++row) {
        const QVariantList &e = expected[static_cast<std::size_t>(row)];
        EXPECT_EQ(abc.value(row, QStringLiteral("PRODUTO")), e[0]);
        // The quantities are compared as numbers, so it does not matter whether a field holds a
        // whole number or a fraction.
        EXPECT_DOUBLE_EQ(abc.value(row, QStringLiteral("QTDA")).toDouble(), e[1].toDouble()) << row;
        EXPECT_DOUBLE_EQ(abc.value(row, QStringLiteral("QTDB")).toDouble(), e[2].toDouble()) << row;
        EXPECT_DOUBLE_EQ(abc.value(row, QStringLiteral("QTDC")).toDouble(), e[3].toDouble()) << row;
        EXPECT_DOUBLE_EQ(abc.value(row, QStringLiteral("ESTOQUE")).toDouble(), e[4].toDouble()) << row;
        EXPECT_EQ(abc.value(row, QStringLiteral("NOMCLA")), e[5]);
    }
    // The value of CAL-02 in period B: 1.000 from order 105 and 25 from order 109.
    EXPECT_DOUBLE_EQ(abc.value(0, QStringLiteral("VALB")).toDouble(), 1025.0);
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/2024 - 31/03/2024 ( A )")));
    EXPECT_TRUE(text.contains(QStringLiteral("30/04/2024 - 30/04/2024 ( C )")));
    EXPECT_TRUE(text.contains(QStringLiteral("CAL-02 CALCA JEANS 10,00 22,50 2,50 11,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("GHOST")));

    // The product filter, picked with the lookup on F2, then typed: only that product; a code
    // no product has clears it.
    StandInLookup products(33, dm().QPro, QStringLiteral("select p.*, SEQ_USUARIO as CODIGO from PRODUTO p"));
    products.pick(2);
    QTest::keyClick(shown.window.CodProFil, Qt::Key_F2);
    EXPECT_EQ(shown.window.CodProFil->text(), QStringLiteral("CAL-02"));
    EXPECT_EQ(shown.window.LDesPro->text(), QStringLiteral("CALCA JEANS"));
    shown.runText();
    ASSERT_EQ(abc.rowCount(), 1);
    EXPECT_EQ(abc.value(0, QStringLiteral("PRODUTO")), QStringLiteral("CAL-02"));
    // Setting the text does not move the focus, so the handler for leaving the field is called by
    // hand to have the code looked up.
    shown.window.CodProFil->setText(QStringLiteral("MEI-03"));
    shown.window.CodProFilExit();
    EXPECT_EQ(shown.window.LDesPro->text(), QStringLiteral("MEIA SOQUETE"));
    shown.runText();
    ASSERT_EQ(abc.rowCount(), 1);
    EXPECT_EQ(abc.value(0, QStringLiteral("PRODUTO")), QStringLiteral("MEI-03"));
    // An unknown code with a quote in it. The search must find nothing rather than fail, and the
    // field and the description are both emptied, so that the next run has no product filter and
    // lists all three again.
    shown.window.CodProFil->setText(QStringLiteral("X'1"));
    shown.window.CodProFilExit();
    EXPECT_EQ(shown.window.CodProFil->text(), QString());
    EXPECT_EQ(shown.window.LDesPro->text(), QString());
    shown.runText();
    EXPECT_EQ(abc.rowCount(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A factory code of two manufacturers is one stock: the 30 pieces imported are held by
// manufacturer 2's product, and manufacturer 3's order of 20 took them from his. The curve,
// one line per code over every manufacturer, shows the code's stock: 10.
TEST_F(ProductReports, TheAbcCurveShowsTheStockOfACodeOfTwoManufacturersOnce)
{
    // Inserted before the product that has the stock, and with a negative one; the expected stock
    // is the sum -20 + 30 = 10.
    product(3, 1, 4, QStringLiteral("BOT-05"), QStringLiteral("BOTA CANO ALTO COURO"), -20, 10);
    product(2, 1, 4, QStringLiteral("BOT-05"), QStringLiteral("BOTA CANO ALTO COURO"), 30, 10);
    insertOrder(120, QDate(2024, 5, 2), 10, 3, 3);
    insertItem(120, 1, QStringLiteral("BOT-05"), QStringLiteral("BOTA CANO ALTO COURO"), 20, 200);

    Shown<TRepForDet101> shown(dm());
    // Odd fields are starts and even fields ends, so the three periods are all the month of May
    // and the order's 20 pieces appear in each of the three columns.
    for (int field = 1; field <= 6; ++field)
        shown.window.Periodo->campo(field)->setText(field % 2 ? QStringLiteral("01/05/2024") : QStringLiteral("31/05/2024"));
    const QString text = productReportSimplified(shown.runText());
    const ReportRows &abc = shown.window.TABC;
    // One row for the code, although two products carry it; a row for each would also show the
    // ordered pieces twice.
    ASSERT_EQ(abc.rowCount(), 1);
    EXPECT_EQ(abc.value(0, QStringLiteral("PRODUTO")), QStringLiteral("BOT-05"));
    EXPECT_DOUBLE_EQ(abc.value(0, QStringLiteral("ESTOQUE")).toDouble(), 10.0);
    EXPECT_TRUE(text.contains(QStringLiteral("BOT-05 BOTA CANO ALTO COURO 20,00 20,00 20,00 10,00"))) << text.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Checks two separate protections: the field and its button are off while a run exists, and the
// reading of the products withstands a search made in the middle of it.
TEST_F(ProductReports, TheAbcCurveKeepsItsProductsWhenTheProductFieldIsLeftDuringARun)
{
    // A run lets the window answer events while it reads: the product field and its lookup
    // wait for the run, and the curve reads its products through a query of its own, so the
    // field's search of the shared QPro cannot drop products from it.
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 7, 10);
    product(1, 2, 2, QStringLiteral("CAL-02"), QStringLiteral("CALCA JEANS"), 11, 10);
    product(1, 7, 3, QStringLiteral("MEI-03"), QStringLiteral("MEIA SOQUETE"), 0, 10);
    Shown<TRepForDet101> shown(dm());
    for (int field = 1; field <= 6; ++field)
        shown.window.Periodo->campo(field)->setText(field % 2 ? QStringLiteral("01/03/2024") : QStringLiteral("30/04/2024"));
    {
        // The run lasts as long as this object: creating it switches the field and its button off,
        // and leaving the block switches them on again.
        ReportRun run(shown.window);
        EXPECT_FALSE(shown.window.CodProFil->isEnabled());
        EXPECT_FALSE(shown.window.F2Produto->isEnabled());
    }
    EXPECT_TRUE(shown.window.CodProFil->isEnabled());
    EXPECT_TRUE(shown.window.F2Produto->isEnabled());

    ReportRows abc = AbcCurveReport::dataSet();
    // Builds the curve without the window's run, and the progress callback does what leaving the
    // field would do: it searches a product through the shared query while the curve is still
    // reading.
    AbcCurveReport::build(dm(), shown.window.pedido(), QString(), abc,
                          [&](int) { AbcCurveReport::findProduct(dm(), QStringLiteral("CAM-01")); });
    ASSERT_EQ(abc.rowCount(), 3);
    // The products are in code order, so MEI-03 is the last row; it would be the first to be lost
    // if the search disturbed the reading.
    EXPECT_EQ(abc.value(2, QStringLiteral("PRODUTO")), QStringLiteral("MEI-03"));
}

// The workbook has a further column for each manufacturer besides the own company, headed by the
// name and the contacts.
TEST_F(ProductReports, TheAbcCurveRefusesABlankPeriodAndItsWorkbookHeadsTheManufacturersWithTheirContacts)
{
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 7, 10);
    // A manufacturer with no contact, whose heading must be the bare name.
    f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"), {{3, QStringLiteral("MALHAS SERRA")}});
    const struct {
        // An associa of 0 makes the owner a manufacturer and 1 a client. Since both number ranges
        // hold a 2, a search by the owner's code alone would bring the client's contact into the
        // heading.
        int code;
        int owner;
        int associa;
        const char *name;
        const char *phone;
        const char *mobile;
    } contacts[] = {{1, 2, 0, "JOSE", "1111", "9999"}, {2, 2, 0, "ANA", "2222", "8888"}, {3, 2, 1, "CLIENTE DOIS", "0", "0"}};
    // The last is a contact of client 2, of the code of manufacturer 2.
    registerClient(dm(), 2, QStringLiteral("CONFECCOES CLIENTE DOIS LTDA"));
    for (const auto &c : contacts)
        insert(QStringLiteral("CONTATOS"), {{QStringLiteral("CODIGO"), c.code}, {QStringLiteral("CODASS"), c.owner},
                                            {QStringLiteral("ASSOCIA"), c.associa}, {QStringLiteral("NOME"), QLatin1String(c.name)},
                                            {QStringLiteral("TELEFONE"), QLatin1String(c.phone)},
                                            {QStringLiteral("CELULAR"), QLatin1String(c.mobile)}});

    Shown<TRepForDet101> shown(dm());
    {
        // Lives in a block of its own, so that its notice is not mixed with that of the successful
        // export further down.
        NoticeCatcher notices;
        // With blank periods the export stops at its notice: no workbook is written or opened.
        shown.window.SpeedButton2->click();
        EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Data Inválida")}) << "the fields start blank";
        EXPECT_TRUE(opened.isEmpty());
    }
    const char *const dates[] = {"01/03/2024", "31/03/2024", "01/04/2024", "30/04/2024", "01/05/2024", "31/05/2024"};
    for (int field = 1; field <= 6; ++field)
        shown.window.Periodo->campo(field)->setText(QString::fromLatin1(dates[field - 1]));
    NoticeCatcher notices;
    shown.window.SpeedButton2->click();
    ASSERT_EQ(opened.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    auto cell = [&sheet](int row, int column) { return sheet.cell(row - 1, column - 1); };
    EXPECT_EQ(cell(1, 1), QStringLiteral("CURVA ABC - AUXILIAR DE COMPRA"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("01/03/2024 - 31/03/2024 ( A )"));
    EXPECT_EQ(cell(4, 1), QStringLiteral("01/05/2024 - 31/05/2024 ( C )"));
    // Seven fixed columns and then the manufacturers. The contacts follow the name as name,
    // telephone and mobile, with a slash between two of them; the client's contact is not among
    // them.
    EXPECT_EQ(sheet.rows[6 - 1], (QStringList{"PRODUTO", "DESC.PRO", "QTD A", "QTD B", "QTD C", "ESTOQUE", "CLASSE",
                                              "CALCADOS AURORA /  ==> JOSE 1111 9999/ANA 2222 8888", "MALHAS SERRA"}));
    EXPECT_EQ(sheet.rows[7 - 1], QStringList(sheet.columnCount));
    EXPECT_EQ(sheet.rowCount(), 8);
    // The manufacturers' columns stay empty in the products' rows; the workbook gives them a
    // heading and no value.
    EXPECT_EQ(sheet.rows[8 - 1], (QStringList{"CAM-01", "CAMISA POLO", "16", "0", "0", "7", "CAMISAS", "", ""}));
}

// The items hang on their entries by the invoice number, and the entry's date decides about the
// period. The list is grouped by product, in the order of the codes.
TEST_F(ProductReports, TheStockEntriesListTheItemsOfThePeriodByProduct)
{
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 7, 10);
    product(1, 2, 2, QStringLiteral("CAL-02"), QStringLiteral("CALCA JEANS"), 11, 10);
    // Entries on the first and on the last day of March, and one on the day before and one on the
    // day after, to check that both limits belong to the period. One invoice number has a quote in
    // it.
    const struct {
        int id;
        const char *invoice;
        QDate date;
    } headers[] = {{1, "NF'10", QDate(2024, 3, 1)}, {2, "NF-20", QDate(2024, 3, 31)}, {3, "NF-30", QDate(2024, 4, 1)},
                   {4, "NF-05", QDate(2024, 2, 29)}};
    // EFETIVADO is 1 for NF'10 and 0 for NF-20; the items of both are expected, so the mark has no
    // influence on this list.
    for (const auto &h : headers)
        insert(QStringLiteral("MOVESTECAB"), {{QStringLiteral("ID"), h.id}, {QStringLiteral("NOTAFISCAL"), QLatin1String(h.invoice)},
                                              {QStringLiteral("DATAMOVIMENTO"), h.date}, {QStringLiteral("CODIGOFORNECEDOR"), 2},
                                              {QStringLiteral("EFETIVADO"), h.id % 2}});
    const struct {
        int id;
        const char *invoice;
        const char *code;
        double quantity;
        const char *lot;
    } items[] = {{1, "NF'10", "CAM-01", 5, "L-A"},  {2, "NF'10", "GHOST", 9, "L-X"}, {3, "NF-20", "CAM-01", 2.5, "L-B"},
                 {4, "NF-20", "CAL-02", 4, "L-C"},  {5, "NF-30", "CAM-01", 1, "L-LATE"}, {6, "NF-05", "CAL-02", 1, "L-EARLY"}};
    for (const auto &i : items)
        insert(QStringLiteral("MOVESTE"),
               {{QStringLiteral("ID"), i.id}, {QStringLiteral("CODLINHA"), 2}, {QStringLiteral("PRODUTO"), QLatin1String(i.code)},
                {QStringLiteral("QUANTIDADE"), i.quantity}, {QStringLiteral("NOTAFISCAL"), QLatin1String(i.invoice)},
                {QStringLiteral("LOTE"), QLatin1String(i.lot)}, {QStringLiteral("PRECOVENDA"), 30.0},
                {QStringLiteral("PRECOMINIMO"), 25.5}, {QStringLiteral("PRECOCOMPRA"), 12.0}});

    Shown<TRepForDet100> shown(dm());
    shown.period("01/03/2024", "31/03/2024");
    const QString text = productReportSimplified(shown.runText());
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/2024 A 31/03/2024")));
    const int calca = text.indexOf(QStringLiteral("CALCA JEANS"));
    const int camisa = text.indexOf(QStringLiteral("CAMISA POLO"));
    ASSERT_GE(calca, 0);
    // CAL-02 is printed before CAM-01, although the invoice of CAM-01 is the earlier one.
    ASSERT_GT(camisa, calca) << "products in code order";
    // After the lot come the quantity 4, the minimum price 25,5, the purchase price 12 and the
    // sale price 30.
    EXPECT_TRUE(text.contains(QStringLiteral("NF-20 31/03/2024 L-C 4 25,5 12 30"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NF'10 01/03/2024 L-A 5 25,5 12 30")));
    // Within CAM-01 the lot of 01/03 comes before that of 31/03.
    EXPECT_GT(text.indexOf(QStringLiteral("L-B")), text.indexOf(QStringLiteral("L-A")));
    for (const char *absent : {"GHOST", "L-X", "L-LATE", "L-EARLY"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
    // L-A, L-B and L-C remain of the six items: one falls out for its unknown code and two for
    // their dates.
    EXPECT_EQ(shown.window.TAnaEnt.rowCount(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A lot is listed for its date alone. Neither a stock of 0 nor a code without a product keeps it
// out, which differs from the lots of the products by class.
TEST_F(ProductReports, TheLotsByExpiryListEveryLotOfThePeriodEarliestFirst)
{
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 7, 10);
    product(1, 2, 2, QStringLiteral("CAL'02"), QStringLiteral("CALCA COM ASPAS"), 11, 10);
    // Inserted in an order other than that of the dates, so the list must be sorted to pass.
    lot(1, QStringLiteral("L-END"), QDate(2024, 3, 31), 4, QStringLiteral("CAM-01"));
    lot(2, QStringLiteral("L-ZERO"), QDate(2024, 3, 10), 0, QStringLiteral("CAL'02"), QStringLiteral("NF'9"));
    lot(3, QStringLiteral("L-START"), QDate(2024, 3, 1), 2.5, QStringLiteral("CAM-01"));
    lot(4, QStringLiteral("L-SAME"), QDate(2024, 3, 10), 1, QStringLiteral("GHOST"));
    lot(5, QStringLiteral("L-AFTER"), QDate(2024, 4, 1), 1, QStringLiteral("CAM-01"));
    lot(6, QStringLiteral("L-BEFORE"), QDate(2024, 2, 29), 1, QStringLiteral("CAM-01"));

    Shown<TRepForDet102> shown(dm());
    EXPECT_EQ(shown.window.Executa->text(), QStringLiteral("IMPRIMIR"));
    shown.period("01/03/2024", "31/03/2024");
    const QString text = productReportSimplified(shown.runText());
    EXPECT_EQ(shown.window.Executa->text(), QStringLiteral("IMPRIMIR")) << "not the last lot's number";
    // Read from the window's rows, because their order is easier to compare there than in the
    // printed text.
    QStringList order;
    for (int row = 0; row < shown.window.Tlote.rowCount(); ++row)
        order << shown.window.Tlote.value(row, QStringLiteral("Lote")).toString();
    // L-ZERO and L-SAME expire on the same day and are expected in this order.
    EXPECT_EQ(order, (QStringList{"L-START", "L-ZERO", "L-SAME", "L-END"}));
    // Both the product's code and the invoice hold a quote, and the description is still found.
    EXPECT_TRUE(text.contains(QStringLiteral("L-ZERO 10/03/2024 CAL'02 CALCA COM ASPAS NF'9 0,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("L-SAME 10/03/2024 NF-1 1,00"))) << "a lot of no product: empty code";
    EXPECT_TRUE(text.contains(QStringLiteral("L-START 01/03/2024 CAM-01 CAMISA POLO NF-1 2,50")));
    // The lots were inserted with supplier 2 by default, and the row shows that supplier's name.
    EXPECT_EQ(shown.window.Tlote.value(0, QStringLiteral("NomeFor")), QStringLiteral("CALCADOS AURORA"));
    EXPECT_FALSE(text.contains(QStringLiteral("L-AFTER")));
    EXPECT_FALSE(text.contains(QStringLiteral("L-BEFORE")));
    EXPECT_TRUE(text.contains(QStringLiteral("Lote com vencimentos")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Groups the products by class and prints under each the lots of its code that still have stock.
TEST_F(ProductReports, ProductsByClassShowTheirLotsWithStockByExpiry)
{
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 7, 10);
    // A second product with the same factory code, to show what happens to lots that are tied to
    // the code.
    product(1, 1, 2, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO GEMEA"), 3, 10);
    product(1, 2, 3, QStringLiteral("CAL'02"), QStringLiteral("CALCA COM ASPAS"), 11, 10, QStringLiteral("INVERNO"));
    product(1, 7, 4, QStringLiteral("BON-03"), QStringLiteral("BONE DESATIVADO"), 1, 10, QStringLiteral("VERAO"), 1);
    lot(1, QStringLiteral("L-LATE"), QDate(2026, 5, 1), 4, QStringLiteral("CAM-01"));
    lot(2, QStringLiteral("L-EARLY"), QDate(2026, 1, 10), 2, QStringLiteral("CAM-01"));
    lot(3, QStringLiteral("L-EMPTY"), QDate(2026, 1, 1), 0, QStringLiteral("CAM-01"));
    lot(4, QStringLiteral("L-Q"), QDate(2026, 2, 1), 6, QStringLiteral("CAL'02"));
    lot(5, QStringLiteral("L-BON"), QDate(2026, 2, 1), 6, QStringLiteral("BON-03"));

    Shown<TRepForDet099> shown(dm());
    const QString text = shown.runText();
    // The reduced text serves the searches for whole phrases; the original one is kept for
    // counting lines.
    const QString flat = productReportSimplified(text);
    EXPECT_TRUE(flat.contains(QStringLiteral("Produtos por classe com seus lotes")));
    // Ordered by the class name and not by its code: CALCAS has code 2 and comes before CAMISAS
    // with code 1.
    EXPECT_LT(flat.indexOf(QStringLiteral("CALCAS")), flat.indexOf(QStringLiteral("CAMISAS"))) << "classes by name";
    EXPECT_FALSE(flat.contains(QStringLiteral("L-EMPTY"))) << "a lot without stock";
    // Inactive products are left out as long as the window is not told otherwise; its lot has
    // stock, so that is not the reason.
    EXPECT_FALSE(flat.contains(QStringLiteral("BONE DESATIVADO")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Carregar")));
    EXPECT_TRUE(flat.contains(QStringLiteral("L-Q"))) << "a quote in the code is a value";
    // Two products of one code: each row takes the code's lots, so both print them twice.
    EXPECT_EQ(productReportLines(text, QStringLiteral("L-EARLY")).size(), 4);
    EXPECT_EQ(productReportLines(text, QStringLiteral("L-LATE")).size(), 4);
    EXPECT_LT(flat.indexOf(QStringLiteral("L-EARLY")), flat.indexOf(QStringLiteral("L-LATE"))) << "earliest expiry first";
    EXPECT_TRUE(flat.contains(QStringLiteral("10/01/2026")));
    // A lot's line: its stock under the product's, one caption, the date.
    for (const QString &line : productReportLines(text, QStringLiteral("L-EARLY")))
        EXPECT_EQ(productReportSimplified(line).trimmed(), QStringLiteral("2,00 Lote: L-EARLY Dt.Vcto.: 10/01/2026"));

    // Every product, narrowed to the class without a name and to a collection.
    shown.window.setAtivados(ProdutosAtivados::Todos);
    // The filter takes the code 7 and finds the product, although no class is registered under it;
    // the report heads it with a text of its own.
    shown.window.Filtros->campos().set(Filtro::Classe, FilterPick{7, QStringLiteral("?"), QStringLiteral("?")});
    const QString inactive = productReportSimplified(shown.runText());
    EXPECT_TRUE(inactive.contains(QStringLiteral("Produto Sem Classe")));
    EXPECT_TRUE(inactive.contains(QStringLiteral("BONE DESATIVADO")));
    EXPECT_TRUE(inactive.contains(QStringLiteral("L-BON")));
    EXPECT_EQ(shown.window.TRepresentatividade2.rowCount(), 1);
    // Cleared first, because the filters add up: the product of the collection INVERNO is in class
    // 2 and would not be found within class 7.
    shown.window.Filtros->campos().clear(Filtro::Classe);
    shown.window.Filtros->campos().set(Filtro::Colecao, FilterPick{0, QStringLiteral("INVERNO"), QStringLiteral("INVERNO")});
    shown.runText();
    // Stops the test when the list is empty, as the next line reads row 0.
    ASSERT_EQ(shown.window.TRepresentatividade2.rowCount(), 1);
    EXPECT_EQ(shown.window.TRepresentatividade2.value(0, QStringLiteral("Produto")), QStringLiteral("CAL'02"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A run that fails gives the window back: the error shown, the buttons on, another run possible.
TEST_F(ProductReports, AFailedReportOrWorkbookLeavesTheWindowUsable)
{
    product(1, 1, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 7, 10);
    // Both windows stay open through the failures and are used again at the end, so the last part
    // shows that they recover and not merely that new ones work.
    Shown<TRepForDet091> list(dm());
    Shown<TRepForDet101> abc(dm());
    // One and the same day in all six fields is enough: the curve refuses a blank period before it
    // reads anything, and then the database's error would not be reached.
    for (int field = 1; field <= 6; ++field)
        abc.window.Periodo->campo(field)->setText(QStringLiteral("01/03/2024"));
    // Through their common base, so that the same steps run on both; the pointers stay valid
    // because the windows outlive the list.
    const std::vector<TelaRelatorio *> windows{&list.window, &abc.window};
    auto usable = [](TelaRelatorio *window) {
        return window->Executa->isEnabled() && window->SpeedButton2->isEnabled() && !window->executando();
    };

    // Blocks the folder for the workbooks by a file of the same name, so the export could not be
    // completed even if the reading succeeded.
    QFile blocker(QDir(dataFolder()).filePath(QStringLiteral("Relatorios")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    // These reports read through another connection than the order lists, so this is the one to be
    // pointed at a missing file.
    const QString master = dm().DalmorQuibTransFB.database();
    dm().DalmorQuibTransFB.setDatabase(QDir(dataFolder()).filePath(QStringLiteral("sumiu.fdb")));
    for (TelaRelatorio *window : windows) {
        window->Executa->click();
        window->SpeedButton2->click();
        EXPECT_TRUE(usable(window)) << window->definicao().number;
    }
    // Two windows with a print and an export each: every one of the four runs shows exactly one
    // error.
    EXPECT_EQ(errors.size(), 4);
    EXPECT_TRUE(list.previews.empty());
    EXPECT_TRUE(abc.previews.empty());
    EXPECT_TRUE(opened.isEmpty());

    dm().DalmorQuibTransFB.setDatabase(master);
    // Both obstacles have to go; with the file still there the exports would fail on the folder.
    blocker.remove();
    NoticeCatcher notices;
    for (TelaRelatorio *window : windows) {
        window->Executa->click();
        window->SpeedButton2->click();
    }
    EXPECT_EQ(list.previews.size(), 1u);
    EXPECT_EQ(abc.previews.size(), 1u);
    EXPECT_EQ(opened.size(), 2);
    // Unchanged from the failing part, so the four repeated runs ended without an error.
    EXPECT_EQ(errors.size(), 4);
}

} // namespace repquib::testing
