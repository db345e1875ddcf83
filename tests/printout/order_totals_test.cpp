// The order layouts on an order as the order calculation leaves it (quantities with halves,
// amounts of four decimals, cascades written as the calculation writes them): each layout's
// summary adds up from the figures it prints, and the cascades print whole.
#include "data/dmtab.h"
#include "orders/order_recalculation.h"
#include "platform/report/report.h"
#include "platform/report/report_definition.h"
#include "platform/shown_number.h"
#include "printout/order_printout.h"
#include "tests/printout/printed_figures.h"
#include "tests/printout/printed_order.h"
#include "tests/printout/printout_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace repquib::testing {

namespace {

// A stored amount as the layouts print it, to the cent, in ten thousandths.
qint64 printedCents(FbConnection &db, const QString &sql)
{
    return std::llround(roundShown(firstValue(db, sql).toDouble(), 2) * 10000);
}

// The words of a page that stand within a box, in reading order.
QStringList wordsWithin(const PdfWordPage &page, const QRectF &box)
{
    QStringList words;
    for (const QStringList &line : wordLinesWithin(page, box))
        words << line;
    return words;
}

class CalculatedOrder : public PrintoutFixture {
protected:
    // The realistic order with three items typed in halves without sizes, five-step and
    // two-step cascades on two kinds of item and a five-step cascade on the order, then
    // calculated as the order window calculates it: prices, line totals, discount texts and
    // the order's totals are what the calculation stores.
    void addCalculatedOrder()
    {
        addRealisticOrder();
        execute(QStringLiteral("PERMUL"), QStringLiteral("delete from PERMUL where PEDIDO = 1234"));
        execute(QStringLiteral("PERMULFIN"), QStringLiteral("delete from PERMULFIN where PEDIDO = 1234"));
        const std::pair<int, double> halves[] = {{3, 12.5}, {5, 7.5}, {9, 7.5}};
        for (const auto &[item, quantity] : halves) {
            QString sizes;
            for (int t = 1; t <= 15; ++t)
                sizes += QStringLiteral(", T%1 = 0").arg(t);
            execute(QStringLiteral("IMPPED"), QStringLiteral("update IMPPED set QTDTOTAL = %1%2 where PEDIDO = 1234 and ITEM = %3")
                                                   .arg(quantity)
                                                   .arg(sizes)
                                                   .arg(item));
        }
        // Items 6 and 12 share a product's kind but not its code: each has its own rows.
        const std::pair<int, std::vector<double>> cascades[] = {
            {6, {10, 5, 2.78, 3.5, 1.25}}, {12, {10, 5, 2.78, 3.5, 1.25}}, {2, {10, 2.78}}, {8, {10, 2.78}}};
        for (const auto &[item, steps] : cascades) {
            const QString product = realisticCode(item);
            const QString colour =
                firstValue(dm().DalmorQuib, QStringLiteral("select COR from IMPPED where PEDIDO = 1234 and ITEM = ?"), {item}).toString();
            for (std::size_t seq = 0; seq < steps.size(); ++seq)
                insert(QStringLiteral("PERMUL"), {{"PEDIDO", 1234}, {"ITEM", item}, {"PRODUTO", product}, {"COR", colour},
                                                  {"SEQ", static_cast<int>(seq) + 1}, {"PERCENTUAL", steps[seq]}});
        }
        const double orderSteps[] = {10, 5, 2.5, 1.5, 0.75};
        for (std::size_t seq = 0; seq < std::size(orderSteps); ++seq)
            insert(QStringLiteral("PERMULFIN"), {{"PEDIDO", 1234}, {"SEQ", static_cast<int>(seq) + 1}, {"PERCENTUAL", orderSteps[seq]}});
        RecalculationInput input;
        input.pedido = 1234;
        OrderRecalculation(dm()).recalculate(input);
    }

    report::PreparedReport prepare(int type, int addressFlag)
    {
        update(QStringLiteral("REPRES"), QStringLiteral("TIPEND"), addressFlag);
        fields = PrintoutFields();
        fields.TipRel = type;
        std::optional<report::PreparedReport> prepared;
        PrintoutOptions options;
        options.printDate = QDate(2026, 12, 12);
        options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
        printOrder(dm(), 1234, fields, options);
        return prepared ? std::move(*prepared) : report::PreparedReport();
    }
};

struct TotalsCase {
    int layout;
    int type;
    int addressFlag;
    int casaDecimal; // 1: quantities printed whole
    const char *totalCaption;
};

const TotalsCase kTotals[] = {
    {1, 0, 0, 0, "Tot.  C /  Imp.:"}, {2, 0, 1, 0, "Tot.  C /  Imp.:"}, {3, 3, 0, 0, "Tot.  C /  Imp.:"},
    {4, 2, 1, 0, "Tot.  C /  Imp.:"}, {4, 2, 1, 1, "Tot.  C /  Imp.:"}, {5, 2, 0, 0, "Tot.  C /  Imp.:"},
    {6, 5, 1, 0, "Tot.  C /  Imp.:"}, {7, 5, 0, 0, "Tot.  C /  Imp.:"}, {8, 4, 1, 0, "Total Pedido:"},
    {9, 6, 1, 0, "Total Pedido:"},    {10, 7, 0, 0, "Tot.  C /  Imp.:"}, {11, 7, 1, 0, "Tot.  C /  Imp.:"},
    {12, 8, 1, 0, "Total Pedido:"},   {13, 8, 0, 0, "Total Pedido:"},    {14, 10, 1, 0, "Tot.Pedido:"},
    {15, 10, 0, 0, "Tot.Pedido:"},    {16, 11, 0, 0, "Tot.  C /  Imp.:"}, {17, 11, 1, 0, "Tot.  C /  Imp.:"},
    {18, 9, 1, 0, "Total Pedido:"},   {18, 9, 1, 1, "Total Pedido:"},    {19, 9, 0, 0, "Total Pedido:"},
    {20, 12, 0, 0, "Tot.Pedido:"},    {21, 1, 0, 0, "Tot.  C /  Imp.:"}, {22, 1, 1, 0, "Tot.  C /  Imp.:"},
};

} // namespace

TEST_F(CalculatedOrder, EverySummaryAddsUpFromTheFiguresItPrintsAndCascadesPrintWhole)
{
    addCalculatedOrder();
    const QString itemCascade = QStringLiteral("10% 5% 2,78% 3,5% 1,25%");
    ASSERT_EQ(firstValue(dm().DalmorQuib, QStringLiteral("select DES from IMPPED where PEDIDO = 1234 and ITEM = 6")).toString().trimmed(),
              itemCascade);
    for (const TotalsCase &c : kTotals) {
        SCOPED_TRACE(QStringLiteral("layout %1, CASADECIMAL %2").arg(c.layout).arg(c.casaDecimal).toStdString());
        update(QStringLiteral("REPRES"), QStringLiteral("CASADECIMAL"), c.casaDecimal);
        const report::PreparedReport prepared = prepare(c.type, c.addressFlag);
        ASSERT_TRUE(prepared.definition);
        ASSERT_EQ(prepared.definition->name, QStringLiteral("frxReport%1").arg(c.layout));
        const std::vector<PrintedText> texts = printedTexts(prepared);

        // Tot.Itens is the sum of the quantities printed on the item lines.
        qint64 quantities = 0;
        int lines = 0;
        for (const PrintedText &p : texts) {
            if (p.band == report::BandKind::MasterData && p.item->object->text() == QLatin1String("[frxDBDataset2.QtdTotal]")) {
                const std::optional<qint64> quantity = printedNumber(p.item->text);
                ASSERT_TRUE(quantity) << p.item->text.toStdString();
                quantities += *quantity;
                ++lines;
            }
        }
        EXPECT_EQ(lines, 12);
        const std::optional<qint64> items = besideCaption(texts, captionOf("Tot.Itens:"));
        ASSERT_TRUE(items);
        EXPECT_EQ(*items, quantities) << "Tot.Itens " << shownUnits(*items).toStdString() << ", lines " << shownUnits(quantities).toStdString();

        // Tot.Bruto - Tot.Desc. = Tot.Sem Imp.; Tot.Sem Imp. + Tot.de Ipi + Tot.Sub.Trib. = the
        // order's total; where the layout leaves the taxes out, Tot.Bruto - Tot.Desc. with the
        // taxes the other layouts print is the total.
        const std::optional<qint64> gross = besideCaption(texts, captionOf("Tot.Bruto:"));
        const std::optional<qint64> discount = besideCaption(texts, captionOf("Tot.Desc.:"));
        const std::optional<qint64> net = besideCaption(texts, captionOf("Tot.Sem Imp.:"));
        const std::optional<qint64> ipi = besideCaption(texts, captionOf("Tot.de Ipi:"));
        const std::optional<qint64> st = besideCaption(texts, captionOf("Tot.Sub.Trib.:"));
        const std::optional<qint64> total = besideCaption(texts, captionOf(c.totalCaption));
        ASSERT_TRUE(total);
        const qint64 taxes = printedCents(dm().DalmorQuib, QStringLiteral("select TOTIPI from CAPPED where PEDIDO = 1234"))
                             + printedCents(dm().DalmorQuib, QStringLiteral("select TOTSUBTRI from CAPPED where PEDIDO = 1234"));
        if (gross && discount && net) {
            EXPECT_EQ(*gross - *discount, *net) << shownUnits(*gross).toStdString() << " - " << shownUnits(*discount).toStdString();
        } else if (gross && discount) {
            EXPECT_EQ(*gross - *discount + taxes, *total) << shownUnits(*gross).toStdString() << " - " << shownUnits(*discount).toStdString();
        }
        if (net && ipi && st) {
            EXPECT_EQ(*net + *ipi + *st, *total) << shownUnits(*net).toStdString();
            EXPECT_EQ(*ipi + *st, taxes);
        }

        // The cascades as the calculation writes them print whole on the item lines, read back
        // from the PDF of each layout that prints them.
        std::vector<std::pair<std::size_t, const report::PreparedItem *>> cascades;
        for (std::size_t p = 0; p < prepared.pages.size(); ++p) {
            for (const report::PreparedItem &item : prepared.pages[p].items) {
                if (item.object->text() == QLatin1String("[frxDBDataset2.Des]") && !item.text.trimmed().isEmpty())
                    cascades.emplace_back(p, &item);
            }
        }
        if (cascades.empty() || c.casaDecimal != 0)
            continue;
        EXPECT_TRUE(std::any_of(cascades.begin(), cascades.end(), [&](const auto &at) { return at.second->text.trimmed() == itemCascade; }));
        const QString path = QDir(userFolder()).filePath(QStringLiteral("totais%1.pdf").arg(c.layout));
        report::savePdf(prepared, path);
        const std::vector<PdfWordPage> pages = pdfWords(path);
        ASSERT_EQ(pages.size(), prepared.pages.size());
        for (const auto &[page, item] : cascades)
            EXPECT_EQ(wordsWithin(pages[page], item->rect).join(QLatin1Char(' ')), item->text.simplified());
        const QStringList faults = wordBoxFaults(prepared, pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// A size in halves (the first size box takes a comma) prints with its fraction on every layout
// with a size grid, so that the sizes add up to the quantity printed: 6,5 and not 7.
TEST_F(CalculatedOrder, SizesInHalvesPrintWithTheirFraction)
{
    addRealisticOrder();
    execute(QStringLiteral("IMPPED"),
            QStringLiteral("update IMPPED set T1 = 6.5, QTDTOTAL = QTDTOTAL + 0.5 where PEDIDO = 1234 and ITEM = 1"));
    RecalculationInput input;
    input.pedido = 1234;
    OrderRecalculation(dm()).recalculate(input);
    QSet<int> gridLayouts;
    for (const TotalsCase &c : kTotals) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(c.layout).toStdString());
        const report::PreparedReport prepared = prepare(c.type, c.addressFlag);
        ASSERT_TRUE(prepared.definition);
        const std::vector<const report::PreparedItem *> firstSizes =
            itemColumn(printedTexts(prepared), QStringLiteral("[frxDBDataset2.T1]"));
        if (firstSizes.empty())
            continue;
        gridLayouts.insert(c.layout);
        EXPECT_EQ(firstSizes.front()->text, QStringLiteral("6,5"));
    }
    EXPECT_EQ(gridLayouts, (QSet<int>{1, 2, 3, 14, 15, 16, 17, 20}));
}

} // namespace repquib::testing
