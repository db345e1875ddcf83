/*
 * Builds small orders, works out their figures by hand, and reads the same figures back from the
 * database, the opened order, the plain text and the PDF. Amounts are compared as whole
 * ten-thousandths, or as text with two decimals, so no comparison rests on a double. Typed texts
 * become integers for the hand calculation, stored doubles are rounded to the same unit, and
 * printed words are parsed into it. The printing helpers write into the fixture's temporary folder
 * and count on the Brazilian number format, so both must be set up before an order is printed or
 * read.
 */
#include "tests/figures/kept_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_calculation.h"
#include "orders/order_loading.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"
#include "registrations/own_company.h"
#include "platform/report/report.h"
#include "platform/text_printer.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "printout/printout_fields.h"
#include "tests/figures/generated_orders.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/printout/printed_order.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <optional>

namespace repquib::testing {

namespace {

// A figure as the screens and papers write it ("60,01", "R$ 60,01"), as the stored amount it
// stands for.
QString asWritten(QString text)
{
    // The trim comes last because taking "R$" out of "R$ 60,01" leaves a leading space.
    return text.remove(QStringLiteral("R$")).trimmed();
}

// An amount or a percentage as the tests type it ("10,0015", "7,5", "" for none), in
// ten-thousandths.
qint64 typed(const QString &text)
{
    // No text means no discount or tax, so optional fields of an order can stay empty.
    if (text.isEmpty())
        return 0;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? text : text.left(comma);
    const QString places = comma < 0 ? QString() : text.mid(comma + 1);
    // A fifth decimal place would be read as a larger number, not a finer one, so it fails the
    // test.
    EXPECT_LE(places.size(), 4) << text.toStdString();
    // The places are padded on the right to four digits: "7,5" gives 7 and "5000", so 75000, while
    // "10,0015" gives 100015. Text must come without sign or thousands points, as each part is
    // read as a plain integer.
    return whole.toLongLong() * 10000 + places.leftJustified(4, QLatin1Char('0')).toLongLong();
}

} // namespace

void PrintTo(const HeaderFigures &f, std::ostream *out)
{
    *out << f.valorPedido << " / " << f.totDes << " / " << f.totIpi << " / " << f.totSubTri << " (ten-thousandths)";
}

qint64 tenThousandths(double amount)
{
    // Rounds instead of truncating: a stored double may lie a hair below the amount it stands for,
    // and cutting it off would lose a ten-thousandth.
    return std::llround(amount * 10000);
}

QString money(double value)
{
    // The locale is named here, so the comma and the thousands points don't depend on the
    // program's default.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 2);
}

QString money(qint64 tenThousandths)
{
    // Two decimals can't show a finer amount: 600100 passes and gives "60,01", while 600135 fails
    // the test instead of being quietly rounded.
    EXPECT_EQ(tenThousandths % 100, 0) << tenThousandths << " is not to the cent";
    // The cast keeps the cents in the division and selects the overload for doubles; a
    // whole-number division would drop them and call this same function again.
    return money(static_cast<double>(tenThousandths) / 10000);
}

FiguresByHand byHand(const RealisticOrder &order, bool fourDecimalLines, QChar position15)
{
    return figuresByHand(typedOf(order, fourDecimalLines, position15));
}

// Brings every input to one unit before the hand calculation: 3 pieces become 30000, 7,5 % becomes
// 75000 and a cascade step of 10 % becomes 100000. Items and cascade steps keep their order, so
// results can be matched line by line.
TypedOrder typedOf(const RealisticOrder &order, bool fourDecimalLines, QChar position15)
{
    TypedOrder typedOrder;
    typedOrder.fourDecimalLines = fourDecimalLines;
    typedOrder.position15 = position15;
    for (const RealisticItem &item : order.items) {
        TypedItem line;
        line.price = typed(item.price);
        line.quantity = std::llround(item.quantity * 10000);
        line.ipi = typed(item.percIpi);
        line.valueDiscount = typed(item.valueDiscount);
        line.discount = typed(item.discountPercent);
        typedOrder.items.push_back(line);
    }
    for (const double percent : order.orderCascade)
        typedOrder.orderCascade.push_back(std::llround(percent * 10000));
    typedOrder.valueDiscount = typed(order.valueDiscount);
    return typedOrder;
}

HeaderFigures headerOf(const FiguresByHand &hand)
{
    // Filled by position, so this order must follow the fields of HeaderFigures: total, discount,
    // IPI, ST.
    return {hand.total, hand.discount, hand.ipi, hand.st};
}

QList<qint64> unitPricesOf(const FiguresByHand &hand)
{
    QList<qint64> prices;
    for (const LineByHand &line : hand.lines)
        prices << line.unitPrice;
    return prices;
}

// The folder lasts as long as the fixture, so files written by one test are not found by the next.
// The locale and the environment variable are set for the whole process.
void KeptFigures::SetUp()
{
    RealisticPosting::SetUp();
    // Numbers print with the regional settings of a Brazilian computer.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The installation's files (the orders' copies, the printouts) in a folder of its own.
    qputenv("REPQUIB_HOME", m_folder.path().toUtf8());
    QDir(m_folder.path()).mkpath(QStringLiteral("DistribuidoraQuib"));
}

// Only builds the order; nothing is stored until it is passed to addOrder, so a test can store it
// twice and still work out its figures from the same object.
RealisticOrder KeptFigures::twoLinesOf(int manufacturer, const ChaveProduto &first, const ChaveProduto &second,
                                       const QString &ipi)
{
    RealisticOrder order;
    order.manufacturer = manufacturer;
    order.client = installation().client();
    order.salesPerson = installation().salesPerson();
    order.condition = RealisticInstallation::termCondition();
    for (const ChaveProduto &product : {first, second}) {
        RealisticItem item;
        item.product = product;
        item.price = QStringLiteral("10,0015");
        item.quantity = 3;
        order.items.push_back(item);
    }
    // Set after the loop so that only the first line carries IPI; an empty text leaves both lines
    // untaxed.
    order.items.front().percIpi = ipi;
    return order;
}

RealisticOrder KeptFigures::cascadeOrderOf(int manufacturer, const ChaveProduto &first, const ChaveProduto &second)
{
    RealisticOrder order = twoLinesOf(manufacturer, first, second, QStringLiteral("10"));
    // A price of 10,00 makes each line exactly 30,00, so line totals of two or four decimals agree
    // and only the cascade and the IPI are left to differ.
    for (RealisticItem &item : order.items)
        item.price = QStringLiteral("10,00");
    order.orderCascade = {10};
    return order;
}

int KeptFigures::twoLines(int manufacturer, const ChaveProduto &first, const ChaveProduto &second, const QString &ipi)
{
    return installation().addOrder(twoLinesOf(manufacturer, first, second, ipi));
}

namespace {

// A column of the order's items as stored, item by item, in ten-thousandths.
QList<qint64> itemColumn(TDMTab &dm, int pedido, const char *column)
{
    // A column name can't be bound as a parameter, so it goes into the query's text and must be a
    // literal from this code. Sorting by ITEM lets the list be compared position by position with
    // the prices worked out by hand.
    Statement read(dm.DalmorQuib,
                   QStringLiteral("select %1 from IMPPED where PEDIDO = ? order by ITEM").arg(QLatin1String(column)));
    read.exec({pedido});
    QList<qint64> values;
    while (read.next())
        values << tenThousandths(read.number(0));
    return values;
}

int manufacturerOf(TDMTab &dm, int pedido)
{
    return Statement(dm.DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?")).scalar({pedido}).toInt();
}

} // namespace

// Registers the product in the installation but leaves storing the order to the caller.
RealisticOrder fiftyWithTenPercentOff(RealisticInstallation &r, int own)
{
    RealisticOrder order;
    order.manufacturer = own;
    order.client = r.client();
    order.salesPerson = r.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    RealisticItem item;
    item.product = r.addProduct(own, QStringLiteral("QB-LINHA-NYLON40-CNE"),
                                QStringLiteral("LINHA DE NYLON 40 PARA COSTURA DE CABEDAL EM CONE"), QStringLiteral("50,00"));
    item.price = QStringLiteral("50,00");
    item.quantity = 3;
    order.items.push_back(item);
    order.orderCascade = {10};
    return order;
}

void storePosition15(TDMTab &dm, RealisticInstallation &r, int manufacturer, char value)
{
    const auto typedWithTaxes = [&r](bool on) {
        r.changeOwnCompany([on](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::SemIpiST, on); });
    };
    // Both switches write the same position, so the one that must win is written last: for "1" the
    // cascade switch is cleared first, and otherwise the typed-price box is. The other way round,
    // clearing would wipe out the value just set.
    if (value == '1') {
        storeManufacturerSwitch(dm, manufacturer, ManufacturerSwitch::IncItens, false);
        typedWithTaxes(true);
    } else {
        typedWithTaxes(false);
        storeManufacturerSwitch(dm, manufacturer, ManufacturerSwitch::IncItens, value == 'S');
    }
    // Checks the stored flag itself, so a value other than "S", "1" or "0" fails here. The
    // assertion leaves only this function; the calling test runs on.
    ASSERT_EQ(readManufacturerFlags(dm, manufacturer).at(15), QLatin1Char(value));
}

QList<qint64> KeptFigures::unitPrices(TDMTab &dm, int pedido)
{
    return itemColumn(dm, pedido, "PRECOUNITARIO");
}

QList<qint64> KeptFigures::valueDiscounts(TDMTab &dm, int pedido)
{
    return itemColumn(dm, pedido, "VALDES");
}

HeaderFigures KeptFigures::stored(TDMTab &dm, int pedido)
{
    // The columns are selected in the order of HeaderFigures' fields, which are filled by position
    // below.
    Statement read(dm.DalmorQuib,
                   QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI from CAPPED where PEDIDO = ?"));
    read.exec({pedido});
    EXPECT_TRUE(read.next()) << pedido;
    return {tenThousandths(read.number(0)), tenThousandths(read.number(1)), tenThousandths(read.number(2)),
            tenThousandths(read.number(3))};
}

void KeptFigures::calculate(TDMTab &dm, int pedido)
{
    CalculationRequest request;
    request.recalculation.pedido = pedido;
    // The switches are read again on each call, so a change made just before the calculation
    // counts. They must be in place before the next line derives the calculation's own switches
    // from them.
    request.parEmp = readManufacturerFlags(dm, manufacturerOf(dm, pedido)).text();
    request.recalculation.switches = calculationSwitches(request.parEmp);
    request.remark = QStringLiteral(".");
    const CalculationResult result = OrderCalculation(dm, m_folder.path()).CalPedIDOClick(request);
    // An order with a posting must also report the calculation as done; that its figures stay is
    // for the test to check.
    EXPECT_TRUE(result.done) << result.refusal.toStdString();
}

QStringList KeptFigures::plainText(TDMTab &dm, int pedido)
{
    const QString textPath = m_folder.filePath(QStringLiteral("matricial.txt"));
    // Removes the previous printout, so a print that writes nothing can't pass with old text.
    QFile::remove(textPath);
    {
        // The inner block destroys the printer before the file is opened for reading, so no output
        // is still held by it.
        TextPrinter printer(textPrinterTarget(textPath));
        EXPECT_TRUE(ImprimeMatricial(dm, pedido, QString(), printer));
    }
    QFile text(textPath);
    EXPECT_TRUE(text.open(QIODevice::ReadOnly));
    // Accented letters are single bytes in this encoding and would be garbled if read as UTF-8.
    const QString printed = QStringDecoder("windows-1252").decode(text.readAll());
    return printed.split(QStringLiteral("\r\n"));
}

namespace {

// A product of two printed figures (a quantity and a unit price) as a line total prints it,
// to the cent, in ten-thousandths.
qint64 printedProduct(qint64 quantity, qint64 unitPrice)
{
    // Both factors are in ten-thousandths, so one division by 10000 brings the product back to
    // that unit. For 3 pieces at 10,0015, 30000 x 100015 gives 300045, which rounds to 300000, or
    // 30,00. Half a cent rounds up: half a piece at 0,01 gives 0,01.
    const long double exact = static_cast<long double>(quantity) * static_cast<long double>(unitPrice) / 10000.0L;
    return std::llround(exact / 100.0L) * 100;
}

QString written(qint64 amount)
{
    // Unlike money() for ten-thousandths, it accepts amounts finer than a cent, so wording a fault
    // doesn't add a failure of its own.
    return money(static_cast<double>(amount) / 10000);
}

// The last figure of a plain-text line ("DESC.MULT.: 10%      15,00"); nothing when it ends in none.
std::optional<qint64> lastFigure(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? std::nullopt : printedNumber(words.last());
}

} // namespace

// Gathers faults instead of stopping at the first. Only a missing page or an unreadable summary
// ends the check early, and then the plain text is not looked at.
QStringList KeptFigures::pageFaults(TDMTab &dm, int pedido)
{
    QStringList faults;
    const std::optional<PrintedOrder> paper = printedOnPaper(dm, pedido);
    if (!paper)
        return {QStringLiteral("layout 4 printed nothing")};
    for (std::size_t i = 0; i < paper->items.size(); ++i) {
        const PrintedItemLine &line = paper->items[i];
        const std::optional<qint64> quantity = printedNumber(line.quantity.text);
        const std::optional<qint64> unit = printedNumber(line.unitPrice.text);
        const std::optional<qint64> total = printedNumber(line.lineTotal.text);
        if (!quantity || !unit || !total)
            faults << QStringLiteral("PDF item %1 unreadable: %2 x %3 = %4")
                          .arg(i + 1)
                          .arg(line.quantity.text, line.unitPrice.text, line.lineTotal.text);
        else if (printedProduct(*quantity, *unit) != *total)
            faults << QStringLiteral("PDF item %1: %2 x %3 printed as %4").arg(i + 1).arg(line.quantity.text, line.unitPrice.text, line.lineTotal.text);
    }
    const std::optional<qint64> gross = printedNumber(paper->gross.text);
    const std::optional<qint64> discount = printedNumber(paper->discount.text);
    const std::optional<qint64> net = printedNumber(paper->net.text);
    const std::optional<qint64> ipi = printedNumber(paper->ipi.text);
    const std::optional<qint64> st = printedNumber(paper->st.text);
    const std::optional<qint64> total = printedNumber(paper->total.text);
    if (!gross || !discount || !net || !ipi || !st || !total)
        return faults << QStringLiteral("PDF summary unreadable");
    // Whole numbers are compared without tolerance, so one cent is a fault: 60,00 less 6,00 must
    // print 54,00, and with 3,00 of IPI and no ST the total must be 57,00.
    if (*gross - *discount != *net)
        faults << QStringLiteral("PDF: Tot.Bruto %1 - Tot.Desc. %2 printed as %3").arg(paper->gross.text, paper->discount.text, paper->net.text);
    if (*net + *ipi + *st != *total)
        faults << QStringLiteral("PDF: Tot.Sem Imp. %1 + %2 + %3 printed as %4")
                      .arg(paper->net.text, paper->ipi.text, paper->st.text, paper->total.text);

    // The plain text: the item lines between the rule under the titles and the first empty line.
    const QStringList lines = plainText(dm, pedido);
    qint64 items = 0;
    qint64 off = 0;
    std::optional<qint64> printedTotal;
    bool inItems = false;
    for (const QString &line : lines) {
        // Each such rule opens a run of item lines that lasts until an empty line. A dashed line
        // that also holds the TOTAL is excluded, or it would open a run instead of giving its
        // figure.
        if (line.startsWith(QString(20, QLatin1Char('-'))) && !line.contains(QStringLiteral("TOTAL:"))) {
            inItems = true;
        } else if (inItems && line.trimmed().isEmpty()) {
            // Closing the run here matters: while it is open, discount and TOTAL lines would be
            // added up as items.
            inItems = false;
        } else if (inItems) {
            const std::optional<qint64> figure = lastFigure(line);
            if (!figure)
                faults << QStringLiteral("plain text item unreadable: ") + line;
            else
                items += *figure;
        } else if (line.startsWith(QStringLiteral("DESC.MULT.:")) || line.startsWith(QStringLiteral("DESC.CAPA:"))) {
            // An unreadable discount counts as zero and so shows up as a TOTAL that doesn't match,
            // not as a fault of its own.
            off += lastFigure(line).value_or(0);
        } else if (line.contains(QStringLiteral("TOTAL:"))) {
            // With several TOTAL lines the last one counts, and one that ends in no figure is
            // reported as missing.
            printedTotal = lastFigure(line);
        }
    }
    if (!printedTotal)
        faults << QStringLiteral("plain text without its TOTAL");
    else if (items - off != *printedTotal)
        faults << QStringLiteral("plain text: items %1 less %2 printed as TOTAL %3").arg(written(items), written(off), written(*printedTotal));
    return faults;
}

// The list has four entries even when the layout prints nothing, so a test can compare it with one
// amount repeated four times and see from the position which reading differs.
QStringList KeptFigures::shownAndPrinted(TDMTab &dm, int pedido)
{
    const LoadedOrder loaded = CarregaPedido(dm, pedido);
    QStringList figures{asWritten(loaded.fields.ValTotPed), asWritten(loaded.LTotPed)};
    figures << plainTextTotal(plainText(dm, pedido));
    const std::optional<PrintedOrder> paper = printedOnPaper(dm, pedido);
    return figures << (paper ? asWritten(paper->total.text) : QStringLiteral("not printed"));
}

std::optional<PrintedOrder> KeptFigures::printedOnPaper(TDMTab &dm, int pedido)
{
    PrintoutFields fields;
    fields.TipRel = 2;
    std::optional<report::PreparedReport> prepared;
    PrintoutOptions options;
    options.printDate = QDate(2026, 12, 12);
    // The callback takes over the prepared report in place of a preview window. It refers to a
    // local variable, so it may only be called while printOrder runs.
    options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
    // Written before printing so that the printout finds it; the manufacturer's row is not put
    // back afterwards.
    Statement(dm.DalmorQuibTransFB, QStringLiteral("update REPRES set TIPEND = 1 where CODIGO = ?")).exec({manufacturerOf(dm, pedido)});
    printOrder(dm, pedido, fields, options);
    // Still empty when printOrder never called the preview; callers turn this into a fault or a
    // "not printed" entry.
    if (!prepared)
        return std::nullopt;
    // Named by order number, so printing the same order again writes to the same path while
    // different orders keep their own files.
    const QString pdf = m_folder.filePath(QStringLiteral("pedido%1.pdf").arg(pedido));
    report::savePdf(*prepared, pdf);
    return readPrintedOrder(*prepared, pdfWordBoxes(pdf));
}

} // namespace repquib::testing
