// The plain-text printout of an order: its lines built from plain data, and the
// whole run on the fixture's order printed to a file.
#include "data/dmtab.h"
#include "data/statement.h"
#include "platform/text_printer.h"
#include "registrations/client_record.h"
#include "printout/plain_text_printout.h"
#include "tests/printout/printout_fixture.h"
#include "tests/realistic/realistic_installation.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace repquib::testing {

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);
const QString kColumns = QStringLiteral("PRODUTO                                      QTDE.  UNITÁRIO     DESC.    TOTAL");
const QString kRuler(78, QLatin1Char('-'));

PlainTextOrder sampleOrder(int items)
{
    PlainTextOrder order;
    order.PEDIDO = 1234;
    order.DATAPEDIDO = QDate(2026, 12, 11);
    order.CONDICAOPAGAMENTO = QStringLiteral("30/60/90");
    order.VALORPEDIDO = 1234.5;
    order.CODIGO = 152;
    order.NOMEFAN = QStringLiteral("Bela Vista");
    order.RUA = QStringLiteral("Rua das Flores");
    order.NUMERO = QStringLiteral("120");
    order.BAIRRO = QStringLiteral("Centro");
    order.TELEFONE = QStringLiteral("(54) 3222-1000");
    order.ObsPed = QStringLiteral("Entregar pela manhã\nLigar antes\nTerceira linha");
    for (int i = 1; i <= items; ++i)
        order.items << PlainTextItem{QStringLiteral("Sandália %1").arg(i), 12, 49.9, 2.5, 45.9, {}};
    return order;
}

// The number of lines of each page: a page starts at a page header ("Pedido :" or
// "PEDIDO" in columns 30-35).
QList<int> pageLengths(const QStringList &lines)
{
    QList<int> pages{0};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && lines.at(i).mid(29, 6).compare(QLatin1String("PEDIDO"), Qt::CaseInsensitive) == 0)
            pages << 0;
        ++pages.last();
    }
    return pages;
}

} // namespace

TEST(PlainTextPrintout, OneItemOrderLineByLine)
{
    const QStringList lines = plainTextLines(sampleOrder(1), kBrazil);
    QStringList expected{
        QStringLiteral("                             Pedido : 001234                         Pag.: 001"),
        QStringLiteral("CLIENTE:    152 - Bela Vista"),
        QStringLiteral("ENDEREÇO:   Rua das Flores  120 Centro"),
        QStringLiteral("TELEFONE:   (54) 3222-1000 DATA PEDIDO: 11/12/2026"),
        QStringLiteral("COND.PAG:   30/60/90"),
        kColumns,
        kRuler,
        // 40 description, 4 spaces, quantity 6, space, price 9, 3 spaces, discount 6, space, total 9.
        QStringLiteral("Sandália 1                                   12,00     49,90    30,00    550,80"),
        QStringLiteral(" "),
        QStringLiteral("Obs1.:        Entregar pela manhã"),
        QStringLiteral("Obs2.:        Ligar antes"),
        QStringLiteral("--------------------------------------------------------TOTAL:         1.234,50"),
    };
    while (expected.size() < 33)
        expected << QStringLiteral(" ");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.at(0).size(), 78);
    EXPECT_EQ(lines.at(7).size(), 79);
    EXPECT_EQ(lines.at(11).size(), 79);
}

TEST(PlainTextPrintout, PagesByItemCount)
{
    struct Case {
        int items;
        QList<int> pages;   // lines of each page
        QStringList firsts; // first line of the pages after the first, up to the page number
    };
    const QList<Case> cases{
        {0, {34}, {}},
        {18, {33}, {}},                                                  // the closing block still fits
        {19, {33, 33}, {QStringLiteral("                             PEDIDO                       Pag.: 002")}},
        {23, {33, 33}, {QStringLiteral("                             PEDIDO                       Pag.: 002")}},
        {24, {32, 33}, {QStringLiteral("                             Pedido : 001234                         Pag.: 002")}},
        {51, {32, 32, 33}, {QStringLiteral("                             Pedido : 001234                         Pag.: 002"),
                            QStringLiteral("                             Pedido : 001234                         Pag.: 003")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items);
        const QStringList lines = plainTextLines(sampleOrder(c.items), kBrazil);
        EXPECT_EQ(pageLengths(lines), c.pages);
        int page = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines.at(i).mid(29, 6).compare(QLatin1String("PEDIDO"), Qt::CaseInsensitive) != 0)
                continue;
            ASSERT_LT(page, c.firsts.size());
            EXPECT_EQ(lines.at(i), c.firsts.at(page++));
            EXPECT_EQ(lines.at(i - 1), QStringLiteral(" ")) << "a page ends with blank lines";
            EXPECT_EQ(lines.value(i + 1), lines.at(i).contains(QLatin1String("Pedido :")) ? kColumns : kRuler);
        }
        EXPECT_EQ(page, c.firsts.size());
        EXPECT_EQ(lines.filter(QStringLiteral("Sandália")).size(), c.items);
    }
    // Without items: a blank line, the remarks and the total, then 30 blank lines.
    const QStringList empty = plainTextLines(sampleOrder(0), kBrazil);
    EXPECT_EQ(empty.mid(0, 2), QStringList({QStringLiteral(" "), QStringLiteral("Obs1.:        Entregar pela manhã")}));
    EXPECT_EQ(empty.mid(4), QStringList(30, QStringLiteral(" ")));
}

// An item a load carried short prints its mark on the line under it, and both stand on one
// page: the mark of the 23rd item would be the first page's 24th item line, so the item moves
// to the next page with it, and the first page ends as a full page of items does (32 lines).
TEST(PlainTextPrintout, AnItemAndItsLoadsMarkStandOnOnePage)
{
    for (const int marked : {5, 22, 23}) {
        SCOPED_TRACE(marked);
        PlainTextOrder order = sampleOrder(40);
        order.items[marked - 1].loadedMark = QStringLiteral("CARREGADO 8 DE 12");
        const QStringList lines = plainTextLines(order, kBrazil);
        const qsizetype at = lines.indexOf(lines.filter(QStringLiteral("Sandália %1 ").arg(marked)).value(0));
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines.value(at + 1), QStringLiteral("  CARREGADO 8 DE 12"));
        EXPECT_EQ(lines.filter(QStringLiteral("Sandália")).size(), 40);
        const QList<int> pages = pageLengths(lines);
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(pages.front(), 32);
        // Where the item stands: the first page holds 23 item lines at most, item and mark
        // counting two.
        const bool onFirstPage = at < pages.front();
        EXPECT_EQ(onFirstPage, marked <= 22);
    }
}

// Each line total is its quantity times its unit price, with the decimals the order's line
// totals count with; quantities and prices print with the decimals they are used with.
TEST(PlainTextPrintout, WideValuesTakeTheBlanksBeforeThemOrPrintStars)
{
    PlainTextOrder order = sampleOrder(0);
    order.PEDIDO = 12345678;
    order.ObsPed.clear();
    order.VALORPEDIDO = 1234567.89;
    order.items << PlainTextItem{QString(50, QLatin1Char('x')), 12500, 123456.78, 1, 8, {}}
                << PlainTextItem{QStringLiteral("Curta"), 999.99, 99999.99, 100, 99899.99, {}}
                << PlainTextItem{QStringLiteral("Desconto largo"), 1, 10, 9999.99, 10, {}}
                << PlainTextItem{QStringLiteral("Sem valores"), 0, 0, 0, 0, {}}
                << PlainTextItem{QStringLiteral("Quatro casas"), 4, 129.995, 0, 129.995, {}}
                << PlainTextItem{QStringLiteral("Quatro casas largas"), 3, 1234.5678, 0, 1234.5678, {}}
                << PlainTextItem{QStringLiteral("Fração"), 0.125, 10, 0, 10, {}};
    const QStringList lines = plainTextLines(order, kBrazil);
    EXPECT_EQ(lines.at(0), QStringLiteral("                             Pedido : 12345678                         Pag.: 001"))
        << "a longer order number lengthens the line";
    // A quantity of 12.500,00 takes three of the four blanks before it; the line total of
    // 100.000,00 takes the one before it and the discount's blanks; a price of 123.456,78
    // and a discount of 12.500,00 cannot both fit beside them: the discount gives way, as
    // stars across its column, and the price takes one blank past its column.
    EXPECT_EQ(lines.at(7), QString(40, QLatin1Char('x')) + QStringLiteral(" 12.500,00 123.456,78 ****** 100.000,00"));
    // The line total of 99.898.991,00 would print as stars beside a discount of 99.999,00:
    // the discount alone gives way, and the price and the quantity give up their blanks.
    EXPECT_EQ(lines.at(8), QStringLiteral("Curta").leftJustified(40) + QStringLiteral("  999,99 99.999,99 ****** 99.898.991,00"));
    EXPECT_EQ(lines.at(9), QStringLiteral("Desconto largo").leftJustified(40)
                               + QStringLiteral("      1,00     10,00 9.999,99     10,00"));
    EXPECT_EQ(lines.at(10), QStringLiteral("Sem valores").leftJustified(40) + QStringLiteral("      0,00      0,00     0,00      0,00"));
    // A price prints with the decimals it is used with: 4 x 129,995 is 519,98, 3 x 1.234,5678
    // is 3.703,70 as printed.
    EXPECT_EQ(lines.at(11), QStringLiteral("Quatro casas").leftJustified(40) + QStringLiteral("      4,00   129,995     0,00    519,98"));
    EXPECT_EQ(lines.at(12), QStringLiteral("Quatro casas largas").leftJustified(40)
                                + QStringLiteral("     3,00 1.234,5678     0,00  3.703,70"));
    EXPECT_EQ(lines.at(13), QStringLiteral("Fração").leftJustified(40) + QStringLiteral("     0,125     10,00     0,00      1,25"));
    for (int i = 7; i <= 13; ++i)
        EXPECT_EQ(lines.at(i).size(), 79) << i;
    EXPECT_EQ(lines.at(15), QStringLiteral("Obs1.:        "));
    EXPECT_EQ(lines.at(16), QStringLiteral("Obs2.:        "));
    EXPECT_EQ(lines.at(17), QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:     1.234.567,89"));
    order.VALORPEDIDO = 1e15;
    EXPECT_TRUE(plainTextLines(order, kBrazil).at(17).endsWith(QStringLiteral("TOTAL:        *********")));

    // Line totals of four decimals, at the manufacturer's choice: 3 x 1.234,5678 is 3.703,7034.
    order.lineDecimals = 4;
    const QStringList four = plainTextLines(order, kBrazil);
    EXPECT_EQ(four.at(11), QStringLiteral("Quatro casas").leftJustified(40) + QStringLiteral("      4,00   129,995     0,00  519,9800"));
    EXPECT_EQ(four.at(12), QStringLiteral("Quatro casas largas").leftJustified(40)
                               + QStringLiteral("     3,00 1.234,5678    0,00 3.703,7034"));
}

// A number wider than its column whose left the description stops moves right into the
// blanks before its neighbour; stars fall only on a column whose number cannot fit there.
TEST(PlainTextPrintout, StarsOnlyWhereANumberCannotFit)
{
    struct Case {
        PlainTextItem item;
        int lineDecimals;
        QString numbers; // the line after its 40 places of description
    };
    const Case cases[] = {
        // 100.000 pieces at 0,05: every number fits, the quantity past its column.
        {{QStringLiteral("Botão"), 100000, 0.05, 0, 0.05, {}}, 2, QStringLiteral(" 100.000,00     0,05     0,00  5.000,00")},
        // The same beside a line total of four decimals that pushes the discount leftwards.
        {{QStringLiteral("Botão"), 100000, 0.0525, 0, 0.0525, {}}, 4, QStringLiteral(" 100.000,00   0,0525    0,00 5.250,0000")},
        // Beside a price of 12.345,67 and a total of 1.234.567.000,00 the quantity alone
        // cannot fit: it gives way, and the narrow discount keeps its figure.
        {{QStringLiteral("Botão"), 100000, 12345.67, 0, 12345.67, {}}, 2,
         QStringLiteral(" ****** 12.345,67 0,00 1.234.567.000,00")},
        // A discount of 125,00 fits its column, but a quantity of 1.250,00 and a price of
        // 1.234,5678 fit beside the line total only without it: the discount gives way.
        {{QStringLiteral("Botão"), 1250, 1234.5678, 0.1, 1234.4678, {}}, 2,
         QStringLiteral(" 1.250,00 1.234,5678     * 1.543.084,75")},
        // The same with 12.500 pieces at 99.999,99 and 0,01 off each.
        {{QStringLiteral("Botão"), 12500, 99999.99, 0.01, 99999.98, {}}, 2,
         QStringLiteral(" 12.500,00 99.999,99 * 1.249.999.750,00")},
        // The discount giving way is not enough: the price gives way, and the discount, which fits
        // then, prints.
        {{QStringLiteral("Botão"), 12500, 99999.9999, 0.1, 99999.8999, {}}, 2,
         QStringLiteral(" 12.500,00  * 1.250,00 1.249.998.748,75")},
    };
    for (const Case &c : cases) {
        PlainTextOrder order = sampleOrder(0);
        order.lineDecimals = c.lineDecimals;
        order.items << c.item;
        const QString line = plainTextLines(order, kBrazil).at(7);
        EXPECT_EQ(line, QStringLiteral("Botão").leftJustified(40) + c.numbers) << c.numbers.toStdString();
        EXPECT_EQ(line.size(), 79) << c.numbers.toStdString();
    }
}

class PlainTextRun : public PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(kBrazil);
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    QString printedFile() const { return m_out.filePath(QStringLiteral("matricial.txt")); }

    QTemporaryDir m_out;
    QLocale m_locale;
};

TEST_F(PlainTextRun, PrintsTheOrderItsClientAndItemsInTheCodePage)
{
    addItems(2);
    // Another order's items never print, whatever its number.
    insert(QStringLiteral("IMPPED"), {{"PEDIDO", 99}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1}, {"COR", "."},
                                      {"SEQ", 1}, {"ITEM", 1}, {"DESCRICAO", "Outro pedido"}, {"QTDTOTAL", 1},
                                      {"VALORDIGITADO", 1}, {"PRECOTOTAL", 1}, {"VALDES", 1}});
    TextPrinter printer(textPrinterTarget(printedFile()));
    ASSERT_TRUE(ImprimeMatricial(dm(), 1234, QStringLiteral("Uma observação"), printer));

    QFile file(printedFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("ENDERE\xC7O:   Rua das Flores  120 Centro\r\n")) << "Windows code page, CR LF";
    const QString text = QStringDecoder("windows-1252").decode(bytes);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 34) << "33 lines, each ended";
    EXPECT_EQ(lines.at(1), QStringLiteral("CLIENTE:    152 - Bela Vista"));
    EXPECT_EQ(lines.at(3), QStringLiteral("TELEFONE:   (54) 3222-1000 DATA PEDIDO: 11/12/2026"));
    // The fixture's items carry no discount in value: it prints as zero; 12 at 48,403 is 580,84.
    EXPECT_EQ(lines.at(7), QStringLiteral("Sandália couro").leftJustified(40)
                               + QStringLiteral("     12,00     49,90     0,00    580,84"));
    EXPECT_FALSE(text.contains(QStringLiteral("Outro pedido")));
    EXPECT_EQ(lines.at(10), QStringLiteral("Obs1.:        Uma observação"));
    EXPECT_EQ(dm().QImpPed.recordCount(), 2);
    EXPECT_EQ(dm().QCli.asInteger(QStringLiteral("CODIGO")), 152);
    // The other order's items came without their order: they go with the test.
    execute(QStringLiteral("IMPPED"), QStringLiteral("delete from IMPPED where PEDIDO = 99"));
}

TEST_F(PlainTextRun, FailuresShowTheirCause)
{
    addItems(1);
    // A printer that cannot be opened: the printer notice and why.
    TextPrinter missing(textPrinterTarget(m_out.filePath(QStringLiteral("nao/existe.txt"))));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ImprimeMatricial(dm(), 1234, QString(), missing));
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Erro! Impressora não configurada na porta LPT1!\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("existe.txt"), std::string::npos) << shown;

    // An order that is not there: its own message, nothing printed.
    TextPrinter printer(textPrinterTarget(printedFile()));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ImprimeMatricial(dm(), 4321, QString(), printer));
    shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "Pedido não existe\n");
    EXPECT_FALSE(QFile::exists(printedFile()));
}

// An order as a real installation holds it: 12.500 m of fabric, a jacket of 99.999,99 and
// a total of more than a million, on the paper as it comes out of the printer.
class PlainTextRealistic : public RealisticInstallationTest {
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(kBrazil);
        RealisticInstallationTest::SetUp();
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    // The lines the order prints as plain text, through a file in the printer's code page;
    // none when the printout failed.
    QStringList printedLines(int pedido)
    {
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("matricial.txt"));
        TextPrinter printer(textPrinterTarget(path));
        if (!ImprimeMatricial(dm(), pedido, QString(), printer))
            return {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QStringDecoder("windows-1252").decode(file.readAll());
        return text.split(QStringLiteral("\r\n"));
    }

    QLocale m_locale;
};

TEST_F(PlainTextRealistic, WideQuantitiesAndTotalsPrintWhole)
{
    RealisticInstallation &in = installation();
    RealisticOrder order;
    order.manufacturer = RealisticInstallation::kWithSizeGrids;
    order.client = in.client();
    order.salesPerson = in.salesPerson();
    order.condition = RealisticInstallation::cashCondition();
    RealisticItem fabric;
    fabric.product = in.addProduct(order.manufacturer, QStringLiteral("QB10-TENI-2026-10370"),
                                   QStringLiteral("TECIDO TENCEL SARJA 1,50 M DE LARGURA PARA FORRO DE CALÇADOS"),
                                   QStringLiteral("18,9375"));
    fabric.price = QStringLiteral("18,9375");
    fabric.quantity = 12500;
    fabric.unit = QStringLiteral("M");
    RealisticItem jacket;
    jacket.product = in.addProduct(order.manufacturer, QStringLiteral("JAQ-MAS-COURO-AGUIA1"),
                                   QStringLiteral("JAQUETA DE COURO LEGÍTIMO ÁGUIA DOURADA MASCULINA"),
                                   QStringLiteral("99999,99"));
    jacket.price = QStringLiteral("99999,99");
    jacket.quantity = 12.5;
    order.items = {fabric, jacket};
    const int pedido = in.addOrder(order);

    const QStringList lines = printedLines(pedido);
    ASSERT_GT(lines.size(), 12);

    EXPECT_EQ(lines.at(4), QStringLiteral("COND.PAG:   A VISTA"));
    // The quantity whole in the blanks before its column, the price with its four
    // decimals; line totals of 236.718,75 and 1.249.999,88 push the discount leftwards.
    EXPECT_EQ(lines.at(7), QStringLiteral("TECIDO TENCEL SARJA 1,50 M DE LARGURA PA 12.500,00   18,9375    0,00 236.718,75"));
    EXPECT_EQ(lines.at(8), QStringLiteral("JAQUETA DE COURO LEGÍTIMO ÁGUIA DOURADA ")
                               + QStringLiteral("     12,50 99.999,99  0,00 1.249.999,88"));
    Statement stored(dm().DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"));
    stored.exec({pedido});
    ASSERT_TRUE(stored.next());
    const QString total = kBrazil.toString(stored.number(0), 'f', 2);
    EXPECT_EQ(total, QStringLiteral("1.486.718,63"));
    EXPECT_EQ(lines.at(12), QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:") + total.rightJustified(17));
    EXPECT_EQ(lines.at(12).size(), 79);
}

TEST_F(PlainTextRealistic, TheTotalIsTheOneTheOrderWindowAndTheOrderLayoutsShow)
{
    // Two lines of 3 at 10,0015: each 30,0045, printed 30,00; their exact sum, rounded once,
    // would be 60,01.
    RealisticInstallation &in = installation();
    RealisticOrder order;
    order.manufacturer = RealisticInstallation::kWithSizeGrids;
    order.client = in.client();
    order.salesPerson = in.salesPerson();
    order.condition = RealisticInstallation::cashCondition();
    RealisticItem first;
    first.product = in.product(order.manufacturer);
    first.price = QStringLiteral("10,0015");
    first.quantity = 3;
    RealisticItem second = first;
    second.product = in.addProduct(order.manufacturer, QStringLiteral("TEN-INF-VELCRO-2026B"),
                                   QStringLiteral("TÊNIS INFANTIL VELCRO TRIPLO"), QStringLiteral("10,0015"));
    order.items = {first, second};
    const int pedido = in.addOrder(order);

    const QStringList lines = printedLines(pedido);
    ASSERT_GT(lines.size(), 12);
    EXPECT_TRUE(lines.at(7).endsWith(QStringLiteral("     30,00"))) << lines.at(7).toStdString();
    EXPECT_TRUE(lines.at(8).endsWith(QStringLiteral("     30,00"))) << lines.at(8).toStdString();
    EXPECT_EQ(lines.at(12), QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:            60,00"));
}

// Descriptions as pasted from other programs: a sign the code page lacks, an accent typed as its
// own character after its letter (as exported texts often hold it), Japanese. The paper holds
// every figure of every line, and the total is what the lines come to less what the page
// takes off under them.
TEST_F(PlainTextRealistic, EveryFigurePrintsWhateverTheDescriptionHolds)
{
    RealisticInstallation &in = installation();
    RealisticOrder order;
    order.manufacturer = RealisticInstallation::kWithSizeGrids;
    order.client = in.addClient(QStringLiteral("東京商店 COMERCIO DE CALCADOS LTDA"), QStringLiteral("東京商店"),
                                RealisticInstallation::cnpj(45678912));
    order.salesPerson = in.salesPerson();
    order.condition = RealisticInstallation::cashCondition();
    order.orderCascade = {10};
    const QString decomposed = QStringLiteral("CAMISA ALGODA\u0303O PIMA");
    ASSERT_EQ(decomposed.size(), 20) << "the accent a character of its own";
    const struct {
        QString code, description, price;
        double quantity;
        QString printed, figures; // the description and the figures as the paper shows them
    } items[] = {
        {QStringLiteral("CABO-2M"), QStringLiteral("CABO ≥ 2 M"), QStringLiteral("12,50"), 4, QStringLiteral("CABO ? 2 M"),
         QStringLiteral("4,00 12,50 0,00 50,00")},
        {QStringLiteral("CAMISA-PIMA"), decomposed, QStringLiteral("79,90"), 3, QStringLiteral("CAMISA ALGODÃO PIMA"),
         QStringLiteral("3,00 79,90 0,00 239,70")},
        {QStringLiteral("TENIS-TOQUIO"), QStringLiteral("TENIS CASUAL BRANCO 東京"), QStringLiteral("100,00"), 2,
         QStringLiteral("TENIS CASUAL BRANCO ??"), QStringLiteral("2,00 100,00 0,00 200,00")},
    };
    for (const auto &item : items) {
        RealisticItem typed;
        typed.product = in.addProduct(order.manufacturer, item.code, item.description, item.price);
        typed.price = item.price;
        typed.quantity = item.quantity;
        order.items.push_back(typed);
    }
    const int pedido = in.addOrder(order);

    const QStringList lines = printedLines(pedido);
    ASSERT_GT(lines.size(), 14);
    EXPECT_EQ(lines.at(1), QStringLiteral("CLIENTE:    %1 - ????").arg(order.client));
    double linesSum = 0;
    for (int i = 0; i < 3; ++i) {
        const QString line = lines.at(7 + i);
        EXPECT_EQ(line.size(), 79) << line.toStdString();
        EXPECT_EQ(line.left(40), items[i].printed.leftJustified(40)) << line.toStdString();
        EXPECT_EQ(line.mid(40).simplified(), items[i].figures) << line.toStdString();
        linesSum += kBrazil.toDouble(line.mid(40).simplified().section(QLatin1Char(' '), 3));
    }
    // 489,70 less the order's 10 %: 48,97 off, 440,73.
    EXPECT_EQ(lines.at(13), QStringLiteral("DESC.MULT.: 10%").leftJustified(62) + QStringLiteral("48,97").rightJustified(17));
    EXPECT_EQ(lines.at(14), QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:           440,73"));
    EXPECT_NEAR(linesSum - kBrazil.toDouble(lines.at(13).mid(62).trimmed()),
                kBrazil.toDouble(lines.at(14).section(QLatin1Char(':'), 1).trimmed()), 0.001);
}

// A tab, a line feed or a form feed in a product's description (a product import keeps them) or a
// client's name prints as a blank: every figure stays in its column, the page its 34 lines.
TEST_F(PlainTextRealistic, ControlCharactersInTextsPrintAsBlanks)
{
    RealisticInstallation &in = installation();
    RealisticOrder order;
    order.manufacturer = RealisticInstallation::kWithSizeGrids;
    order.client = in.addClient(QStringLiteral("LOJA\tDO\fCONTROLE LTDA"), QStringLiteral("LOJA\tDO\nCONTROLE"),
                                RealisticInstallation::cnpj(45678913));
    order.salesPerson = in.salesPerson();
    order.condition = RealisticInstallation::cashCondition();
    const struct {
        QString code, description;
        QString printed;
    } items[] = {
        {QStringLiteral("CAMISA-TAB"), QStringLiteral("CAMISA\tPOLO"), QStringLiteral("CAMISA POLO")},
        {QStringLiteral("CALCA-LF"), QStringLiteral("CALCA\nJEANS"), QStringLiteral("CALCA JEANS")},
        {QStringLiteral("BONE-FF"), QStringLiteral("BONE\fAZUL\r"), QStringLiteral("BONE AZUL ")},
    };
    for (const auto &item : items) {
        RealisticItem typed;
        typed.product = in.addProduct(order.manufacturer, item.code, item.description, QStringLiteral("10,00"));
        typed.price = QStringLiteral("10,00");
        typed.quantity = 2;
        order.items.push_back(typed);
    }
    const int pedido = in.addOrder(order);

    const QStringList lines = printedLines(pedido);
    // One page, as the order without those characters prints (each line ended by CR LF).
    ASSERT_EQ(lines.size(), 34);
    EXPECT_TRUE(lines.last().isEmpty());
    for (const QString &line : lines) {
        for (const QChar character : line)
            EXPECT_NE(character.category(), QChar::Other_Control) << line.toStdString();
    }
    EXPECT_EQ(lines.at(1), QStringLiteral("CLIENTE:    %1 - LOJA DO CONTROLE").arg(order.client));
    for (int i = 0; i < 3; ++i) {
        const QString line = lines.at(7 + i);
        EXPECT_EQ(line.size(), 79) << line.toStdString();
        EXPECT_EQ(line.left(40), items[i].printed.leftJustified(40)) << line.toStdString();
        EXPECT_EQ(line.mid(40).simplified(), QStringLiteral("2,00 10,00 0,00 20,00")) << line.toStdString();
    }
    EXPECT_EQ(lines.at(13), QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:            60,00"));
}

// The order of a client deleted since (its orders kept) prints the client's code it names.
TEST_F(PlainTextRealistic, TheOrderOfADeletedClientPrintsItsClientsCode)
{
    RealisticInstallation &in = installation();
    const int client = in.addClient(QStringLiteral("LOJA QUE FECHOU AS PORTAS"), QStringLiteral("LOJA FECHADA"),
                                    RealisticInstallation::cnpj(22333444));
    RealisticOrder order = in.orderOfAThousand(RealisticInstallation::kWithSizeGrids, RealisticInstallation::cashCondition());
    order.client = client;
    const int pedido = in.addOrder(order);
    ASSERT_TRUE(ClientRecord(dm()).remove(client));
    allowOrdersKeptByClientDeletion(databasesFolder(), client);

    const QStringList lines = printedLines(pedido);
    ASSERT_GT(lines.size(), 12);
    EXPECT_EQ(lines.at(1), QStringLiteral("CLIENTE:    %1 - ").arg(client));
    EXPECT_EQ(lines.at(11), QString(56, QLatin1Char('-')) + QStringLiteral("TOTAL:         1.000,00"));
}

// Each character goes to the printer alone: one the code page lacks is one "?", and the
// characters after it print as they are; an accent typed after its letter prints on it.
TEST(TextPrinter, EachCharacterPrintsAloneInTheCodePage)
{
    const struct {
        QString line;
        QByteArray printed;
    } cases[] = {
        {QStringLiteral("CABO ≥ 2 M      5,00"), "CABO ? 2 M      5,00"},
        {QStringLiteral("ALGODA\u0303O 12,00"), "ALGOD\xC3O 12,00"},
        {QStringLiteral("東京商店 12,00"), "???? 12,00"},
        {QStringLiteral("\U0001F600 1,00 \u20AC"), "? 1,00 \x80"},
        {QStringLiteral("ΑΒΓ Ж ش 9,99"), "??? ? ? 9,99"},
    };
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("matricial.txt"));
    TextPrinter printer(textPrinterTarget(path));
    printer.open();
    QByteArray expected;
    for (const auto &c : cases) {
        printer.writeLine(c.line);
        expected += c.printed + "\r\n";
    }
    printer.close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
}

TEST(TextPrinterTarget, SettingNamesQueueDeviceOrFile)
{
    using Kind = TextPrinterTarget::Kind;
    EXPECT_EQ(textPrinterTarget(QStringLiteral("LPT1")).kind, Kind::DefaultQueue);
    EXPECT_EQ(textPrinterTarget(QString()).kind, Kind::DefaultQueue);
    const TextPrinterTarget queue = textPrinterTarget(QStringLiteral("matricial"));
    EXPECT_EQ(queue.kind, Kind::Queue);
    EXPECT_EQ(queue.name, QStringLiteral("matricial"));
    EXPECT_EQ(textPrinterTarget(QStringLiteral("/dev/usb/lp0")).kind, Kind::File);

    // A queue name never reaches the spooler as one of its options.
    TextPrinter option(textPrinterTarget(QStringLiteral("-h")));
    EXPECT_THROW(option.open(), TextPrinterError);
}

TEST(TextPrinterTarget, QueueGetsTheWholeJobRawThroughTheSpooler)
{
    // A stand-in spooler that keeps its arguments and its input.
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("lp"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"$@\" > \"$0.args\"\ncat > \"$0.job\"\n");
    file.close();
    file.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    TextPrinter::setSpoolerProgram(script);
    TextPrinter printer(textPrinterTarget(QStringLiteral("matricial")));
    printer.open();
    printer.writeLine(QStringLiteral("UNITÁRIO"));
    printer.writeLine(QStringLiteral(" "));
    printer.close();
    TextPrinter::setSpoolerProgram(QStringLiteral("lp"));
    QFile args(script + QStringLiteral(".args"));
    QFile job(script + QStringLiteral(".job"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("-d matricial -o raw\n"));
    EXPECT_EQ(job.readAll(), QByteArray("UNIT\xC1RIO\r\n \r\n"));

    // A spooler that fails: its own words are the cause.
    QFile failing(script);
    ASSERT_TRUE(failing.open(QIODevice::WriteOnly | QIODevice::Truncate));
    failing.write("#!/bin/sh\necho 'lp: fila desconhecida' >&2\nexit 1\n");
    failing.close();
    TextPrinter::setSpoolerProgram(script);
    TextPrinter refused(textPrinterTarget(QStringLiteral("LPT1")));
    refused.open();
    refused.writeLine(QStringLiteral("x"));
    try {
        refused.close();
        ADD_FAILURE() << "no error";
    } catch (const TextPrinterError &error) {
        EXPECT_STREQ(error.what(), "lp: fila desconhecida");
    }
    TextPrinter::setSpoolerProgram(QStringLiteral("lp"));
}

} // namespace repquib::testing

