// Each generated order (tests/figures/generated_orders.h) carries the figures worked out by hand
// from what was typed wherever it is kept, shown, printed or sent, and every line printed is its
// quantity times its price as printed.
#include "data/dmtab.h"
#include "dispatch/dispatch_search.h"
#include "dispatch/summary_sheet.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "order_query/order_list.h"
#include "order_query/order_search.h"
#include "platform/spreadsheet_reader.h"
#include "reports/commission_forecast_063.h"
#include "reports/orders_in_period_053.h"
#include "reports/programmed_orders_070.h"
#include "reports/purchase_sale_098.h"
#include "reports/report_request.h"
#include "reports/workbook_export.h"
#include "tests/figures/figures_by_hand.h"
#include "tests/figures/generated_orders.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/realistic/realistic_installation.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace repquib::testing {

namespace {

constexpr int kLayoutCount = 22;

// A number as a reader writes it, in ten-thousandths; nothing for a text that is no number.
std::optional<qint64> units(QString text)
{
    text.remove(QStringLiteral("R$")).remove(QLatin1Char(' '));
    return printedNumber(text);
}

qint64 storedUnits(double value)
{
    return std::llround(value * 10000);
}

QString shown(qint64 value)
{
    return QString::number(static_cast<double>(value) / 10000, 'f', 4);
}

int decimalsOf(const QString &printed)
{
    const qsizetype comma = printed.indexOf(QLatin1Char(','));
    return comma < 0 ? 0 : static_cast<int>(printed.size() - comma - 1);
}

// A quantity times a price as a reader works it out on paper, rounded (halves away from zero)
// to the decimals of the line total it is checked against; in ten-thousandths.
qint64 timesAsPrinted(qint64 quantity, qint64 price, int decimals)
{
    __extension__ typedef __int128 Wide;
    const Wide exact = static_cast<Wide>(quantity) * price; // hundred-millionths
    Wide step = 1;
    for (int i = decimals; i < 8; ++i)
        step *= 10;
    const Wide magnitude = ((exact < 0 ? -exact : exact) + step / 2) / step;
    Wide scale = 1;
    for (int i = decimals; i < 4; ++i)
        scale *= 10;
    return static_cast<qint64>((exact < 0 ? -magnitude : magnitude) * scale);
}

// A sum of line totals as an order total prints it: to the cent.
qint64 toCents(qint64 value)
{
    return (value >= 0 ? (value + 50) / 100 : -((-value + 50) / 100)) * 100;
}

// The value and pieces of each order of a list or sheet, in ten-thousandths.
using ByOrder = std::map<int, std::pair<std::optional<qint64>, std::optional<qint64>>>;

ByOrder rowsOf(const ReportRows &rows, const char *quantityField = nullptr)
{
    ByOrder out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const double value = rows.value(r, QStringLiteral("ValorPedido")).toDouble();
        std::optional<qint64> pieces;
        if (quantityField)
            pieces = storedUnits(rows.value(r, QString::fromLatin1(quantityField)).toDouble());
        out[rows.value(r, QStringLiteral("PEDIDO")).toInt()] = {storedUnits(value), pieces};
    }
    return out;
}

ReportRequest period(QDate start, QDate end)
{
    ReportRequest request;
    request.periodos = {DatePeriod{start, end}};
    return request;
}

// The workbook's rows from its first data row: order number (column 1) to value and quantity.
ByOrder workbookRows(const QString &path, int quantityColumn, int valueColumn)
{
    const SpreadsheetGrid sheet = readSpreadsheet(path);
    ByOrder out;
    for (int r = 8; r < sheet.rowCount(); ++r) {
        bool isOrder = false;
        const int pedido = sheet.cell(r, 0).toInt(&isOrder);
        if (isOrder)
            out[pedido] = {units(sheet.cell(r, valueColumn)), units(sheet.cell(r, quantityColumn))};
    }
    return out;
}

// The item lines of a plain-text printout: the four figures after the description, as printed.
std::vector<QStringList> plainItems(const QStringList &lines)
{
    std::vector<QStringList> items;
    bool inItems = false;
    for (const QString &line : lines) {
        if (line == QString(78, QLatin1Char('-'))) {
            inItems = true;
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(QStringLiteral("Obs1.:")))
            inItems = false;
        if (inItems && line.size() > 40)
            items.push_back(line.mid(40).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return items;
}

bool starred(const QString &text)
{
    return text.startsWith(QLatin1Char('*'));
}

// A price as printed with the decimals given, in ten-thousandths (halves away from zero).
qint64 roundedTo(qint64 value, int decimals)
{
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const qint64 whole = ((value < 0 ? -value : value) * 2 + step) / (2 * step) * step;
    return value < 0 ? -whole : whole;
}

// Every order: its figures worked out by hand from what was typed (tests/figures/figures_by_hand.h)
// are the ones stored, the ones the order window shows opening it (its header and final screen),
// the ones its layout prints (read from the PDF: every line's quantity, unit price and total, and
// the totals of its summary) and the plain text's, and its XML copy carries its value; every line
// the PDF prints is its quantity times its unit price as printed, and the plain text prints the
// same line totals; an order without a cascade or a discount on the whole adds its lines up to
// its total.
void checkEachOrder(const std::vector<ObservedOrder> &orders)
{
    ASSERT_GE(orders.size(), 200u);
    std::map<int, int> layoutsSeen;
    for (const ObservedOrder &o : orders) {
        SCOPED_TRACE(QStringLiteral("order %1, layout %2").arg(o.pedido).arg(o.layout).toStdString());
        ++layoutsSeen[o.layout];
        const FiguresByHand hand = figuresByHand(o.typed);
        const qint64 stored = storedUnits(o.storedValue);
        EXPECT_EQ(stored, hand.total) << "stored " << shown(stored).toStdString() << ", by hand " << shown(hand.total).toStdString();
        EXPECT_EQ(storedUnits(o.storedDiscount), hand.discount) << shown(hand.discount).toStdString();
        EXPECT_EQ(storedUnits(o.storedIpi), hand.ipi) << shown(hand.ipi).toStdString();
        EXPECT_EQ(storedUnits(o.storedSt), hand.st) << shown(hand.st).toStdString();
        EXPECT_EQ(storedUnits(o.storedQuantity), hand.quantity) << shown(hand.quantity).toStdString();
        EXPECT_EQ(units(o.headerTotal), hand.total) << o.headerTotal.toStdString();
        EXPECT_EQ(units(o.finalTotal), hand.total) << o.finalTotal.toStdString();
        EXPECT_EQ(units(o.finalDiscount), hand.discount) << o.finalDiscount.toStdString();
        EXPECT_EQ(units(o.printed.total.text), hand.total) << o.printed.total.text.toStdString();
        EXPECT_EQ(units(plainTextTotal(o.plainText)), hand.total) << plainTextTotal(o.plainText).toStdString();
        EXPECT_EQ(o.xmlCopyName, QStringLiteral("P%1_%2.xml").arg(o.pedido).arg(QString::number(o.storedValue, 'f', 2).replace(
                                     QLatin1Char('.'), QLatin1Char(','))));
        EXPECT_EQ(storedUnits(o.xmlCopyValue.toDouble()), stored);
        // The summary's other totals, where the layout prints them.
        const std::pair<const PrintedFigure *, qint64> summary[] = {
            {&o.printed.gross, hand.gross}, {&o.printed.discount, hand.discount}, {&o.printed.net, hand.net},
            {&o.printed.ipi, hand.ipi},     {&o.printed.st, hand.st}};
        for (const auto &[figure, expected] : summary) {
            if (!figure->text.isEmpty()) {
                EXPECT_EQ(units(figure->text), expected) << figure->text.toStdString() << " for " << shown(expected).toStdString();
            }
        }

        // The PDF's lines: as worked out by hand, and multiplied out as a reader does.
        ASSERT_EQ(o.printed.items.size(), hand.lines.size());
        ASSERT_EQ(o.typedAtNet.size(), hand.lines.size());
        qint64 printedSum = 0;
        for (std::size_t i = 0; i < hand.lines.size(); ++i) {
            const PrintedItemLine &line = o.printed.items[i];
            const std::optional<qint64> quantity = units(line.quantity.text);
            ASSERT_TRUE(quantity) << line.quantity.text.toStdString();
            EXPECT_EQ(*quantity, hand.lines[i].quantity) << "printed " << line.quantity.text.toStdString();
            if (!o.priced)
                continue;
            const std::optional<qint64> price = units(line.unitPrice.text);
            const std::optional<qint64> total = units(line.lineTotal.text);
            ASSERT_TRUE(price && total) << line.unitPrice.text.toStdString() << " " << line.lineTotal.text.toStdString();
            EXPECT_EQ(*price, roundedTo(hand.lines[i].unitPrice, decimalsOf(line.unitPrice.text)))
                << line.unitPrice.text.toStdString() << " for " << shown(hand.lines[i].unitPrice).toStdString();
            EXPECT_EQ(*total, hand.lines[i].total) << line.lineTotal.text.toStdString();
            EXPECT_EQ(timesAsPrinted(*quantity, *price, decimalsOf(line.lineTotal.text)), *total)
                << line.quantity.text.toStdString() << " x " << line.unitPrice.text.toStdString() << " = "
                << line.lineTotal.text.toStdString();
            printedSum += *total;
        }
        if (o.linesMakeTotal && o.priced) {
            EXPECT_EQ(toCents(printedSum), stored) << "the lines add up to " << shown(printedSum).toStdString();
        }

        // The plain text's lines: the lines worked out by hand and, for a line typed at the price
        // it is sold at, its quantity times its price; never a line total as stars.
        const std::vector<QStringList> plain = plainItems(o.plainText);
        ASSERT_EQ(plain.size(), hand.lines.size());
        qint64 plainSum = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            const QString line = plain[i].join(QLatin1Char(' '));
            ASSERT_EQ(plain[i].size(), 4) << line.toStdString();
            const QString &total = plain[i][3];
            ASSERT_FALSE(starred(total)) << line.toStdString();
            plainSum += units(total).value_or(0);
            EXPECT_EQ(units(total), hand.lines[i].total) << line.toStdString();
            if (!starred(plain[i][0])) {
                EXPECT_EQ(units(plain[i][0]), hand.lines[i].quantity) << line.toStdString();
            }
            if (o.typedAtNet[i] && !starred(plain[i][0]) && !starred(plain[i][1])) {
                EXPECT_EQ(timesAsPrinted(*units(plain[i][0]), *units(plain[i][1]), decimalsOf(total)), *units(total))
                    << line.toStdString();
            }
        }
        if (o.linesMakeTotal) {
            EXPECT_EQ(toCents(plainSum), stored) << "the plain lines add up to " << shown(plainSum).toStdString();
        }
    }
    EXPECT_EQ(layoutsSeen.size(), static_cast<std::size_t>(kLayoutCount)) << "every layout printed";
}

// The lists of windows 053, 063, 070 and 098, their workbooks, the summary sheets mailed to the
// manufacturers and the package sent to the central office carry each order's stored figure, and
// a programmed follow-up's the figure its plain text prints.
void checkListsSheetsAndPackage(GeneratedOrders &all)
{
    TDMTab &dm = all.dm();
    const ReportRequest ordered = period(QDate(2026, 1, 1), QDate(2026, 6, 30));
    const ReportRequest programmed = period(QDate(2026, 7, 1), QDate(2026, 12, 31));
    std::map<int, qint64> expected;
    std::map<int, double> pieces;
    for (const ObservedOrder &o : all.orders()) {
        expected[o.pedido] = storedUnits(o.storedValue);
        pieces[o.pedido] = o.storedQuantity;
    }
    std::map<int, qint64> followUps;
    for (const auto &[pedido, printed] : all.followUps())
        followUps[pedido] = units(printed).value_or(-1);
    ASSERT_FALSE(followUps.empty());

    ReportRows effected = OrdersInPeriodReport::dataSet();
    OrdersInPeriodReport::build(dm, ordered, effected);
    ReportRows forecast = CommissionForecastReport::dataSet();
    CommissionForecastReport::build(dm, ordered, forecast);
    ReportRows purchases = PurchaseSaleReport::dataSet();
    PurchaseSaleReport::build(dm, ordered, purchases);
    ReportRows programmedRows = ProgrammedOrdersReport::dataSet();
    ProgrammedOrdersReport::build(dm, programmed, programmedRows);
    const std::pair<const char *, ByOrder> lists[] = {
        {"053", rowsOf(effected, "QTD")}, {"063", rowsOf(forecast)}, {"098", rowsOf(purchases)}};
    for (const auto &[window, rows] : lists) {
        SCOPED_TRACE(window);
        for (const auto &[pedido, stored] : expected) {
            ASSERT_EQ(rows.count(pedido), 1u) << pedido;
            EXPECT_EQ(rows.at(pedido).first, stored) << pedido;
        }
    }
    for (const auto &[pedido, row] : rowsOf(effected, "QTD"))
        EXPECT_EQ(row.second, storedUnits(pieces[pedido])) << pedido;
    const ByOrder programmedList = rowsOf(programmedRows);
    for (const auto &[pedido, printed] : followUps) {
        ASSERT_EQ(programmedList.count(pedido), 1u) << pedido;
        EXPECT_EQ(programmedList.at(pedido).first, printed) << pedido;
    }

    // The workbooks of 053 and 070.
    const ByOrder effectedBook = workbookRows(writeWorkbook(OrdersInPeriodReport::sheet(ordered), effected), 5, 6);
    const ByOrder programmedBook = workbookRows(writeWorkbook(ProgrammedOrdersReport::sheet(programmed), programmedRows), 4, 5);
    for (const auto &[pedido, stored] : expected) {
        ASSERT_EQ(effectedBook.count(pedido), 1u) << pedido;
        EXPECT_EQ(effectedBook.at(pedido).first, stored) << pedido;
        EXPECT_EQ(effectedBook.at(pedido).second, storedUnits(pieces[pedido])) << pedido;
    }
    for (const auto &[pedido, printed] : followUps) {
        ASSERT_EQ(programmedBook.count(pedido), 1u) << pedido;
        EXPECT_EQ(programmedBook.at(pedido).first, printed) << pedido;
    }

    // The summary sheet of each manufacturer's orders, read from its PDF.
    std::map<int, std::set<int>> byManufacturer;
    for (const ObservedOrder &o : all.orders())
        byManufacturer[o.manufacturer].insert(o.pedido);
    // A row: the order, its date, its client's name (wrapping below), its pieces and its value.
    static const QRegularExpression row(QStringLiteral("^(\\d+) \\d\\d/\\d\\d/\\d{4} .* (\\S+) (\\S+)$"),
                                        QRegularExpression::MultilineOption);
    std::map<int, std::pair<QString, QString>> sheetValues;
    for (const auto &[manufacturer, pedidos] : byManufacturer) {
        SCOPED_TRACE(manufacturer);
        ListaPedidos lista(colunasEnvioPedidos());
        PesquisaPedidos(dm, lista, pesquisaEnvioPedidos({QDate(2026, 1, 1), QDate(2026, 6, 30), 0, manufacturer, true}));
        Bordero bordero;
        bordero.NOME = RealisticInstallation::manufacturerName(manufacturer);
        bordero.data = QDate(2026, 12, 12);
        for (const PedidoListado &listed : lista.todas()) {
            if (pedidos.count(listed.PEDIDO))
                bordero.pedidos << listed;
        }
        ASSERT_EQ(bordero.pedidos.size(), static_cast<qsizetype>(pedidos.size()));
        // One sheet after the other, a minute apart.
        const QString sheet =
            gravaBorderoPdf(bordero, all.path(QString()), QDateTime(QDate(2026, 12, 12), QTime(8, manufacturer)));
        QString sheetText;
        for (const PdfWordPage &page : pdfWordBoxes(sheet))
            sheetText += page.lines();
        for (auto match = row.globalMatch(sheetText); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            EXPECT_TRUE(pedidos.count(m.captured(1).toInt())) << m.captured(0).toStdString();
            sheetValues[m.captured(1).toInt()] = {m.captured(2), m.captured(3)};
        }
    }
    for (const auto &[pedido, stored] : expected) {
        ASSERT_EQ(sheetValues.count(pedido), 1u) << pedido;
        const auto &[sheetPieces, sheetValue] = sheetValues.at(pedido);
        EXPECT_EQ(units(sheetValue), stored) << pedido << " " << sheetValue.toStdString();
        EXPECT_EQ(units(sheetPieces), storedUnits(pieces[pedido])) << pedido << " " << sheetPieces.toStdString();
    }

    // The package to the central office, read back as the central office reads it.
    QList<PackageOrder> sent;
    for (const auto &[pedido, stored] : expected)
        sent << PackageOrder{pedido, QString()};
    const PackageBuild build = PackageWriter(dm).build(sent);
    ASSERT_EQ(build.included.size(), sent.size());
    const OrderExchangePackage package = OrderExchangePackage::ofMoment(QDateTime(QDate(2026, 12, 12), QTime(8, 0)));
    const QString packageFolder = all.path(QStringLiteral("pacote"));
    QDir().mkpath(packageFolder);
    PackageWriter::write(build.contents, package, packageFolder);
    const PackageContents received = readOrderPackets(packageFolder, package);
    const auto fieldOf = [&received](const char *name) {
        for (std::size_t f = 0; f < received.orders.fields.size(); ++f) {
            if (received.orders.fields[f].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return static_cast<qsizetype>(f);
        }
        return qsizetype(-1);
    };
    const qsizetype pedidoField = fieldOf("PEDIDO");
    const qsizetype valueField = fieldOf("VALORPEDIDO");
    ASSERT_GE(pedidoField, 0);
    ASSERT_GE(valueField, 0);
    ASSERT_EQ(received.orders.rows.size(), expected.size());
    for (const QVariantList &order : received.orders.rows)
        EXPECT_EQ(storedUnits(order.at(valueField).toDouble()), expected[order.at(pedidoField).toInt()])
            << order.at(pedidoField).toInt();
}

} // namespace

// One run makes the orders (tests/figures/generated_orders.h) and checks them everywhere.
TEST(OrderFiguresEverywhere, EachOrderCarriesOneFigureWhereverItIsKeptShownPrintedOrSent)
{
    GeneratedOrders &all = generatedOrders();
    checkEachOrder(all.orders());
    checkListsSheetsAndPackage(all);
}

// No figure of an order printout spreads over two lines of its box: read as printed, a figure
// broken over two lines is two numbers.
TEST(OrderFiguresEverywhere, NoPrintedFigureSpreadsOverTwoLines)
{
    for (const ObservedOrder &o : generatedOrders().orders()) {
        SCOPED_TRACE(QStringLiteral("order %1, layout %2").arg(o.pedido).arg(o.layout).toStdString());
        EXPECT_LE(o.printed.total.lines, 1) << o.printed.total.text.toStdString();
        for (const PrintedItemLine &line : o.printed.items) {
            for (const PrintedFigure *figure : {&line.quantity, &line.unitPrice, &line.lineTotal})
                EXPECT_LE(figure->lines, 1) << figure->text.toStdString();
        }
    }
}

} // namespace repquib::testing
