// Every order layout on the same fixture order: the PDF read back with pdftotext, and
// per family of layouts what sets it apart.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/report_data_module.h"
#include "tests/pdf_text.h"
#include "tests/printout/printout_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace repquib::testing {

namespace {

const QDateTime kLayoutMoment(QDate(2026, 12, 11), QTime(7, 30, 15));

// A caption as pdftotext gives it back: its runs of blanks may widen or shrink.
QRegularExpression caption(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word = QRegularExpression::escape(word);
    return QRegularExpression(words.join(QStringLiteral("\\s*")));
}

class Layouts : public PrintoutFixture {
protected:
    // Prints the fixture order with the layout type and the address flag given.
    QString print(int type, int addressFlag)
    {
        if (addressFlag == 0)
            update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"), QStringLiteral("Av. Brasil"));
        fields.EmPdf = 9;
        fields.TipRel = type;
        PrintoutOptions options;
        options.now = kLayoutMoment;
        options.printDate = QDate(2026, 12, 12);
        return printOrder(dm(), 1234, fields, options);
    }
};

TEST_F(Layouts, EveryDefinitionLoadsAgainstTheDataSets)
{
    // A field that a layout names and its data set lacks stops the layout from loading.
    TDmRel dmRel(dm());
    for (int layout = 1; layout <= TDmRel::LayoutCount; ++layout) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(TDmRel::hasDefinition(layout));
        EXPECT_NO_THROW(EXPECT_NE(dmRel.frxReport(layout), nullptr));
    }
}

struct LayoutCase {
    int layout;
    int type;
    int addressFlag;
    int pages;
    bool decimals;             // quantities printed with two decimals
    const char *totalCaption;  // the caption of the order total
    bool taxTotals;            // "Tot.Sem Imp.:", "Tot.de Ipi:", "Tot.Sub.Trib.:"
    bool grossTotal;           // "Tot.Bruto:"
};

// The realistic order: twelve items whose descriptions wrap, on as many pages as each
// layout's sheet, headings and item lines take (the lines of a wrapped description standing
// as far apart as their accents need).
const LayoutCase kLayouts[] = {
    {1, 0, 0, 2, false, "Tot.  C /  Imp.:", true, true},  {2, 0, 1, 2, false, "Tot.  C /  Imp.:", true, true},
    {3, 3, 0, 3, false, "Tot.  C /  Imp.:", true, true},  {4, 2, 1, 2, true, "Tot.  C /  Imp.:", true, true},
    {5, 2, 0, 2, true, "Tot.  C /  Imp.:", true, true},   {6, 5, 1, 1, true, "Tot.  C /  Imp.:", true, true},
    {7, 5, 0, 2, true, "Tot.  C /  Imp.:", true, true},   {8, 4, 1, 1, true, "Total Pedido:", false, true},
    {9, 6, 1, 1, true, "Total Pedido:", false, true},     {10, 7, 0, 1, true, "Tot.  C /  Imp.:", true, true},
    {11, 7, 1, 1, true, "Tot.  C /  Imp.:", true, true},  {12, 8, 1, 1, true, "Total Pedido:", false, true},
    {13, 8, 0, 1, true, "Total Pedido:", false, true},    {14, 10, 1, 2, false, "Tot.Pedido:", false, true},
    {15, 10, 0, 2, false, "Tot.Pedido:", false, true},    {16, 11, 0, 2, false, "Tot.  C /  Imp.:", true, true},
    {17, 11, 1, 2, false, "Tot.  C /  Imp.:", true, true}, {18, 9, 1, 2, true, "Total Pedido:", false, true},
    {19, 9, 0, 2, true, "Total Pedido:", false, true},    {20, 12, 0, 2, true, "Tot.Pedido:", false, false},
    {21, 1, 0, 1, true, "Tot.  C /  Imp.:", true, true},  {22, 1, 1, 1, true, "Tot.  C /  Imp.:", true, true},
};

TEST_F(Layouts, EachLayoutPrintsARealOrderWithNothingDrawnOverAnything)
{
    // One PDF per layout, written from the prepared report and read back once with its
    // word boxes: the words for what the page says, their boxes against the report's
    // rules and texts for how it reads.
    addRealisticOrder();
    for (const LayoutCase &c : kLayouts) {
        SCOPED_TRACE(c.layout);
        update(QStringLiteral("REPRES"), QStringLiteral("TIPEND"), c.addressFlag);
        fields = PrintoutFields();
        fields.TipRel = c.type;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        options.printDate = QDate(2026, 12, 12);
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        printOrder(dm(), 1234, fields, options);
        ASSERT_TRUE(prepared);
        ASSERT_TRUE(prepared->definition);
        EXPECT_EQ(prepared->definition->name, QStringLiteral("frxReport%1").arg(c.layout));
        const QString path = QDir(userFolder()).filePath(QStringLiteral("layout%1.pdf").arg(c.layout));
        report::savePdf(*prepared, path);
        const std::vector<PdfWordPage> pages = pdfWords(path);

        const QStringList faults = wordBoxFaults(*prepared, pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(summaryAloneFault(*prepared), QString());

        EXPECT_EQ(static_cast<int>(pages.size()), c.pages);
        QString text;
        for (const PdfWordPage &page : pages)
            text += page.lines();
        // By hand: 123.010,80 gross less the items' own discounts (14.614,88) is 108.395,92; the
        // order's five steps take 10.839,59, 4.877,82, 2.316,96, 1.355,42 and 667,55 off it, so
        // 88.338,58 without taxes and 118.232,20 with the IPI (15.506,94) and the ST (14.386,68).
        for (const char *expected : {"1234", "A77 - Comércio de Calçados e Acessórios Bela Vista do Vale dos Sinos Ltda ME Filial 02",
                                     "Tot.Itens:", "734", "118.232,20", "Impresso em: 12/12/2026"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina %1 de %1").arg(c.pages)));
        // A text too wide for its box gives way in its first field, a long street before its
        // house number; what a reader must be able to use prints whole.
        for (const char *whole : {"contato@quibrep.com.br", "compras.financeiro@belavistacalcados.com.br",
                                  "nfe@belavistacalcados.com.br", "1500"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(whole))) << whole;
        // Copied from the page as it is, the address keeps its letters: no "ﬁ" glyph.
        const QString copied = pdfTextAsCopied(path);
        EXPECT_TRUE(copied.contains(QStringLiteral("compras.financeiro@belavistacalcados.com.br")));
        // Values as long as their columns take print whole, set smaller where they must:
        // only the street gives way to its house number.
        const QString street = QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira");
        for (auto cut = QRegularExpression(QStringLiteral("(\\S*)…")).globalMatch(copied); cut.hasNext();) {
            const QString stem = cut.next().captured(1);
            EXPECT_TRUE(!stem.isEmpty() && street.contains(stem)) << "cut short: " << stem.toStdString();
        }
        if (text.contains(QStringLiteral("5% 2,37%"))) {
            // Whole, on one line or going on over the item's next line where its column is narrow.
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("10% 5% 2,78%(\\s+|[^\\n]*\\n[^\\n]*\\s)3,5% 1,25%"))))
                << "the item's five-step cascade";
        }
        EXPECT_TRUE(text.contains(QStringLiteral("10% 5% 2,5% 1,5% 0,75%"))) << "the order's five-step cascade";
        if (text.contains(QStringLiteral("Redesp.:"))) {
            EXPECT_TRUE(text.contains(QStringLiteral("Expresso Vale do Taquari Cargas")));
        }
        for (int item = 1; item <= 12; ++item) {
            // On one line, the code first or the quantity first; a code too long for its
            // column goes on over the lines below.
            const QString code = QRegularExpression::escape(realisticCode(item).left(8)) + QStringLiteral("\\S*");
            const QString quantity = QString::number(realisticQuantity(item)) + (c.decimals ? QStringLiteral(",00") : QString());
            const QRegularExpression line(QStringLiteral("%1\\b.*(^|\\s)%2(\\s|$)|(^|\\s)%2\\s.*%1\\b").arg(code, quantity),
                                          QRegularExpression::MultilineOption);
            EXPECT_TRUE(text.contains(line)) << "item " << item;
        }
        EXPECT_TRUE(text.contains(caption(QString::fromUtf8(c.totalCaption)))) << c.totalCaption;
        EXPECT_EQ(text.contains(QStringLiteral("Tot.Bruto:")) && text.contains(QStringLiteral("123.010,80")), c.grossTotal);
        EXPECT_EQ(text.contains(QStringLiteral("Tot.Sem Imp.:")) && text.contains(QStringLiteral("88.338,58"))
                      && text.contains(QStringLiteral("Tot.de Ipi:")) && text.contains(QStringLiteral("15.506,94"))
                      && text.contains(QStringLiteral("Tot.Sub.Trib.:")) && text.contains(QStringLiteral("14.386,68")),
                  c.taxTotals);
        EXPECT_FALSE(text.contains(QStringLiteral("EU SOU O BOM")));
        EXPECT_FALSE(text.contains(QStringLiteral("GG/GG")));
    }
}

// A client's tax numbers (its own, the billing and the delivery one) under the caption of what
// they are, in every layout that prints them: "CPF.:" before a person's CPF, "CNPJ.:" before a
// company's CNPJ; the manufacturer's CNPJ of layout 7 keeps its caption.
TEST_F(Layouts, EachTaxNumberOfTheClientPrintsUnderTheCaptionOfWhatItIs)
{
    addItems(1);
    const struct {
        const char *number;
        const char *caption;
        const char *other;
    } clients[] = {{"529.982.247-25", "CPF.:", "CNPJ.:"}, {"11.222.333/0001-81", "CNPJ.:", "CPF.:"}};
    for (const auto &client : clients) {
        SCOPED_TRACE(client.number);
        for (const char *column : {"CGC", "CGCCOB", "CGCENT"})
            update(QStringLiteral("CLIENTE"), QLatin1String(column), QString::fromLatin1(client.number));
        const QString number = QRegularExpression::escape(QString::fromLatin1(client.number));
        const QRegularExpression captioned(QRegularExpression::escape(QString::fromLatin1(client.caption))
                                           + QStringLiteral("\\s*") + number);
        const QRegularExpression miscaptioned(QRegularExpression::escape(QString::fromLatin1(client.other))
                                              + QStringLiteral("\\s*") + number);
        for (const LayoutCase &c : kLayouts) {
            SCOPED_TRACE(c.layout);
            update(QStringLiteral("REPRES"), QStringLiteral("TIPEND"), c.addressFlag);
            update(QStringLiteral("CLIENTE"), QStringLiteral("RUAENT"),
                   c.addressFlag == 0 ? QStringLiteral("Av. Brasil") : QStringLiteral(".."));
            fields = PrintoutFields();
            fields.TipRel = c.type;
            std::optional<report::PreparedReport> prepared;
            PrintoutOptions options;
            options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
            printOrder(dm(), 1234, fields, options);
            ASSERT_TRUE(prepared);
            const QString path = QDir(userFolder()).filePath(QStringLiteral("captions%1.pdf").arg(c.layout));
            report::savePdf(*prepared, path);
            const QString text = pdfText(path);
            EXPECT_TRUE(text.contains(captioned)) << text.toStdString();
            EXPECT_FALSE(text.contains(miscaptioned));
            if (c.layout == 7) {
                EXPECT_TRUE(text.contains(QStringLiteral("CNPJ.:"))) << "the manufacturer's";
            }
        }
    }
}

TEST_F(Layouts, TheTotalsGoOnToTheNextPageWithTheLastItem)
{
    // The first items of the realistic order fill the first page to its foot: the totals
    // block would stand alone on the second, so the last item goes on with it.
    struct Case {
        int layout;
        int type;
        int items;
    };
    const Case cases[] = {{1, 0, 6}, {15, 10, 6}, {3, 3, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        SetUp();
        addRealisticOrder();
        // The items after them deleted, with their cascades, and the order calculated again.
        execute(QStringLiteral("IMPPED"), QStringLiteral("delete from IMPPED where ITEM > %1").arg(c.items));
        execute(QStringLiteral("PERMUL"), QStringLiteral("delete from PERMUL where ITEM > %1").arg(c.items));
        calculate();
        fields = PrintoutFields();
        fields.TipRel = c.type;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        printOrder(dm(), 1234, fields, options);
        ASSERT_TRUE(prepared);
        ASSERT_EQ(prepared->pageCount(), 2);
        EXPECT_EQ(summaryAloneFault(*prepared), QString());
        bool lastItemOnPage2 = false;
        for (const report::PreparedItem &item : prepared->pages[1].items)
            lastItemOnPage2 = lastItemOnPage2 || item.text == realisticCode(c.items);
        EXPECT_TRUE(lastItemOnPage2);
    }
}

TEST_F(Layouts, ItemLinesShowTheItemNumberUnlessTheManufacturerDropsIt)
{
    addItems(2);
    // type, address flag: layout 4 (captions apart), 6 (one caption line), 9 (caption cut to its box)
    const int cases[][2] = {{2, 1}, {5, 1}, {6, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        update(QStringLiteral("REPRES"), QStringLiteral("ITEM"), QStringLiteral("N"));
        const QString numbered = pdfText(print(c[0], c[1]));
        EXPECT_TRUE(numbered.contains(QRegularExpression(QStringLiteral("^\\s*It\\.\\s+C.digo"),
                                                         QRegularExpression::MultilineOption)));
        EXPECT_TRUE(numbered.contains(QRegularExpression(QStringLiteral("^\\s*2\\s+SAND-102"),
                                                         QRegularExpression::MultilineOption)));
        EXPECT_EQ(numbered.count(QStringLiteral("Qtd.")), 1) << "the caption line prints once, on one line";

        update(QStringLiteral("REPRES"), QStringLiteral("ITEM"), QStringLiteral("S"));
        const QString plain = pdfText(print(c[0], c[1]));
        EXPECT_FALSE(plain.contains(QStringLiteral("It.")));
        EXPECT_TRUE(plain.contains(QRegularExpression(QStringLiteral("^\\s*C.digo"), QRegularExpression::MultilineOption)));
        EXPECT_TRUE(plain.contains(QRegularExpression(QStringLiteral("^\\s*SAND-102"), QRegularExpression::MultilineOption)));
    }
}

TEST_F(Layouts, SizeGridsPrintTenOrEightSizesAcross)
{
    addItems(2);
    // type, address flag, sizes across
    const int cases[][3] = {{10, 1, 10}, {10, 0, 10}, {11, 0, 8}, {11, 1, 8}, {12, 0, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0] * 10 + c[1]);
        SetUp();
        addItems(2);
        const QString text = pdfText(print(c[0], c[1]));
        QStringList sizes;
        for (int size = 34; size < 34 + c[2]; ++size)
            sizes << QString::number(size);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("C\\s+") + sizes.join(QStringLiteral("\\s+")) + QStringLiteral("\\b"))));
        EXPECT_FALSE(text.contains(QRegularExpression(sizes.last() + QStringLiteral("\\s+") + QString::number(34 + c[2]))))
            << "no size beyond the last column";
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A\\s+P\\s+M\\s+G\\s+GG\\s+XG"))));
    }
}

TEST_F(Layouts, SizesPastTheGridPrintOnASecondLineByTitle)
{
    // Item 2 (grid C: 34 to 48) has twelve sizes; item 1 (grid A: P to XG, then ".") has
    // quantities in sizes 9 and 11, which its grid does not name.
    struct Case {
        int type;
        int addressFlag;
        const char *pastTheGrid; // item 2's second line
        const char *unnamed;     // item 1's ("9º", normalised to "9o")
    };
    const Case cases[] = {{11, 0, "42: 9\\s+43: 10\\s+44: 11\\s+45: 12", "9o: 3\\s+11o: 5"},
                          {11, 1, "42: 9\\s+43: 10\\s+44: 11\\s+45: 12", "9o: 3\\s+11o: 5"},
                          {12, 0, "42: 9\\s+43: 10\\s+44: 11\\s+45: 12", "9o: 3\\s+11o: 5"},
                          {10, 1, "44: 11\\s+45: 12", "11o: 5"},
                          {10, 0, "44: 11\\s+45: 12", "11o: 5"},
                          {0, 0, "44: 11\\s+45: 12", "11o: 5"},
                          {0, 1, "44: 11\\s+45: 12", "11o: 5"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type * 10 + c.addressFlag);
        SetUp();
        addItems(2);
        execute(QStringLiteral("IMPPED"), QStringLiteral("update IMPPED set T1 = 1, T2 = 2, T3 = 3, T4 = 4, T5 = 5, T6 = 6, "
                                                         "T7 = 7, T8 = 8, T9 = 9, T10 = 10, T11 = 11, T12 = 12, "
                                                         "QTDTOTAL = 78 where ITEM = 2"));
        execute(QStringLiteral("IMPPED"), QStringLiteral("update IMPPED set T9 = 3, T11 = 5, QTDTOTAL = 20 where ITEM = 1"));
        calculate();
        const QString text = pdfText(print(c.type, c.addressFlag));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s") + QString::fromUtf8(c.pastTheGrid)
                                                     + QStringLiteral("\\s*\\n"))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s") + QString::fromUtf8(c.unnamed)
                                                     + QStringLiteral("\\s*\\n"))))
            << text.toStdString();
    }
}

TEST_F(Layouts, FootwearLayoutPrintsOnALandscapeSheet)
{
    addItems(1);
    // The item changed to 6, 12 and 18 pieces at 89,90 without discount or IPI: 36 x 89,90 is
    // 3.236,40.
    execute(QStringLiteral("IMPPED"), QStringLiteral("update IMPPED set T1 = 6, T2 = 12, T4 = 18, QTDTOTAL = 36, "
                                                     "VALORDIGITADO = 89.9, PERCDES = 0, IPIPER = 0"));
    calculate();
    const QString path = print(12, 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12][.\\d]* x 62[34][.\\d]* pts"))))
        << "297 x 220 mm";
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("End.Entrega:")));
    // Unit price and line total in their money format.
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("SAND-101\\s+Sand.lia couro\\s+A\\s+6\\s+12\\s+18\\s+36,00\\s+89,90\\s+3.236,40\\n"))))
        << text.toStdString();
}

TEST_F(Layouts, ComplementPrintsUnderTheDescription)
{
    addItems(2);
    update(QStringLiteral("IMPPED"), QStringLiteral("COMDES"), QStringLiteral("Couro legítimo costurado"));
    for (const int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        const QString text = pdfText(print(9, flag));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("SAND-101[^\\n]*\\n\\s*Couro legítimo costurado"))));
        EXPECT_TRUE(text.contains(QStringLiteral("Protocolo:")));
        EXPECT_EQ(text.contains(QStringLiteral("Endereço entrega")), flag == 0) << "only layout 19 prints the delivery block";
    }
}

TEST_F(Layouts, ProtocolBoxKeepsTheNumberTheManufacturerUses)
{
    addItems(1);
    update(QStringLiteral("CAPPED"), QStringLiteral("PEDIDOREP"), QStringLiteral("R-5501"));
    struct Case {
        QVariant pedRep;
        bool manufacturers; // PedidoRep
        bool own;           // Pedido
    };
    const Case cases[] = {{QVariant(), true, true}, {0, true, true}, {1, false, true}, {2, true, false}};
    for (const Case &c : cases) {
        for (const int flag : {1, 0}) {
            SCOPED_TRACE(c.pedRep.toString().toStdString() + " in layout " + (flag ? "18" : "19"));
            update(QStringLiteral("REPRES"), QStringLiteral("PEDREP"), c.pedRep);
            const QString text = pdfText(print(9, flag));
            EXPECT_EQ(text.contains(QStringLiteral("R-5501")), c.manufacturers);
            EXPECT_EQ(text.contains(QStringLiteral("1234")), c.own);
            // The order pad number prints at the right of the own number's row, whichever shows.
            EXPECT_TRUE(text.contains(QRegularExpression(c.own ? QStringLiteral("1234\\s+889\\n")
                                                               : QStringLiteral("\\n\\s+889\\n"))))
                << text.toStdString();
        }
    }
}

TEST_F(Layouts, LayoutSevenHeadsWithTheManufacturerByItsPriority)
{
    addItems(1);
    update(QStringLiteral("REPRES"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("Aurora"));
    update(QStringLiteral("REPRES"), QStringLiteral("CNPJ"), QStringLiteral("11.222.333/0001-44"));
    // priority: name printed (empty: neither)
    const std::pair<QVariant, const char *> cases[] = {
        {QVariant(), "Calçados Aurora Ltda"}, {0, "Calçados Aurora Ltda"}, {1, "Aurora"}, {2, ""}, {3, ""}};
    for (const auto &[priority, name] : cases) {
        SCOPED_TRACE(priority.toString().toStdString());
        update(QStringLiteral("REPRES"), QStringLiteral("PRIORIDADE"), priority);
        const QString text = pdfText(print(5, 0));
        EXPECT_TRUE(text.contains(QStringLiteral("11.222.333/0001-44")));
        if (*name)
            EXPECT_TRUE(text.contains(QString::fromUtf8(name)));
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Aurora")));
        EXPECT_EQ(text.contains(QStringLiteral("Calçados Aurora Ltda")), QString::fromUtf8(name).startsWith(QStringLiteral("Cal")));
    }
}

TEST_F(Layouts, ThreeColumnsFillARowLeftToRight)
{
    addItems(7);
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        const QString text = pdfText(print(1, flag));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("SAND-101\\s+12,00\\s+SAND-102\\s+12,00\\s+SAND-103\\s+12,00\\s*\\n"))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("SAND-104\\s+12,00\\s+SAND-105\\s+12,00\\s+SAND-106\\s+12,00\\s*\\n"))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^\\s*SAND-107\\s+12,00\\s*$"), QRegularExpression::MultilineOption)));
    }
}

} // namespace

} // namespace repquib::testing
