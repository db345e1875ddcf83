#include "tests/figures/kept_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_calculation.h"
#include "orders/order_loading.h"
#include "orders/order_recalculation.h"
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
    return text.remove(QStringLiteral("R$")).trimmed();
}

// An amount or a percentage as the tests type it ("10,0015", "7,5", "" for none), in
// ten-thousandths.
qint64 typed(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? text : text.left(comma);
    const QString places = comma < 0 ? QString() : text.mid(comma + 1);
    EXPECT_LE(places.size(), 4) << text.toStdString();
    return whole.toLongLong() * 10000 + places.leftJustified(4, QLatin1Char('0')).toLongLong();
}

} // namespace

void PrintTo(const HeaderFigures &f, std::ostream *out)
{
    *out << f.valorPedido << " / " << f.totDes << " / " << f.totIpi << " / " << f.totSubTri << " (ten-thousandths)";
}

qint64 tenThousandths(double amount)
{
    return std::llround(amount * 10000);
}

QString money(double value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 2);
}

QString money(qint64 tenThousandths)
{
    EXPECT_EQ(tenThousandths % 100, 0) << tenThousandths << " is not to the cent";
    return money(static_cast<double>(tenThousandths) / 10000);
}

FiguresByHand byHand(const RealisticOrder &order, bool fourDecimalLines, QChar position15)
{
    return figuresByHand(typedOf(order, fourDecimalLines, position15));
}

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
        typedOrder.items.push_back(line);
    }
    for (const double percent : order.orderCascade)
        typedOrder.orderCascade.push_back(std::llround(percent * 10000));
    typedOrder.valueDiscount = typed(order.valueDiscount);
    return typedOrder;
}

HeaderFigures headerOf(const FiguresByHand &hand)
{
    return {hand.total, hand.discount, hand.ipi, hand.st};
}

QList<qint64> unitPricesOf(const FiguresByHand &hand)
{
    QList<qint64> prices;
    for (const LineByHand &line : hand.lines)
        prices << line.unitPrice;
    return prices;
}

void KeptFigures::SetUp()
{
    RealisticPosting::SetUp();
    // Numbers print with the regional settings of a Brazilian computer.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The installation's files (the orders' copies, the printouts) in a folder of its own.
    qputenv("REPQUIB_HOME", m_folder.path().toUtf8());
    QDir(m_folder.path()).mkpath(QStringLiteral("DistribuidoraQuib"));
}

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
    order.items.front().percIpi = ipi;
    return order;
}

RealisticOrder KeptFigures::cascadeOrderOf(int manufacturer, const ChaveProduto &first, const ChaveProduto &second)
{
    RealisticOrder order = twoLinesOf(manufacturer, first, second, QStringLiteral("10"));
    for (RealisticItem &item : order.items)
        item.price = QStringLiteral("10,00");
    order.orderCascade = {10};
    return order;
}

int KeptFigures::twoLines(int manufacturer, const ChaveProduto &first, const ChaveProduto &second, const QString &ipi)
{
    return installation().addOrder(twoLinesOf(manufacturer, first, second, ipi));
}

QList<qint64> KeptFigures::unitPrices(int pedido)
{
    QList<qint64> prices;
    for (const QVariantList &row : rows(QStringLiteral("select PRECOUNITARIO from IMPPED where PEDIDO = :PEDIDO order by ITEM"),
                                        {{QStringLiteral("PEDIDO"), pedido}}))
        prices << tenThousandths(row.at(0).toDouble());
    return prices;
}

HeaderFigures KeptFigures::stored(int pedido)
{
    Statement read(dm().DalmorQuib,
                   QStringLiteral("select VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI from CAPPED where PEDIDO = ?"));
    read.exec({pedido});
    EXPECT_TRUE(read.next()) << pedido;
    return {tenThousandths(read.number(0)), tenThousandths(read.number(1)), tenThousandths(read.number(2)),
            tenThousandths(read.number(3))};
}

void KeptFigures::calculate(int pedido)
{
    const int manufacturer = value(QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = :PEDIDO"),
                                   {{QStringLiteral("PEDIDO"), pedido}})
                                 .toInt();
    CalculationRequest request;
    request.recalculation.pedido = pedido;
    request.parEmp = readManufacturerFlags(dm(), manufacturer).text();
    request.recalculation.switches = calculationSwitches(request.parEmp);
    request.remark = QStringLiteral(".");
    const CalculationResult result = OrderCalculation(dm(), m_folder.path()).CalPedIDOClick(request);
    EXPECT_TRUE(result.done) << result.refusal.toStdString();
}

QStringList KeptFigures::shownAndPrinted(int pedido)
{
    const LoadedOrder loaded = CarregaPedido(dm(), pedido);
    QStringList figures{asWritten(loaded.fields.ValTotPed), asWritten(loaded.LTotPed)};

    const QString textPath = m_folder.filePath(QStringLiteral("matricial.txt"));
    QFile::remove(textPath);
    {
        TextPrinter printer(textPrinterTarget(textPath));
        EXPECT_TRUE(ImprimeMatricial(dm(), pedido, QString(), printer));
    }
    QFile text(textPath);
    EXPECT_TRUE(text.open(QIODevice::ReadOnly));
    const QString printed = QStringDecoder("windows-1252").decode(text.readAll());
    figures << plainTextTotal(printed.split(QStringLiteral("\r\n")));

    const std::optional<PrintedOrder> paper = printedOnPaper(pedido);
    return figures << (paper ? asWritten(paper->total.text) : QStringLiteral("not printed"));
}

std::optional<PrintedOrder> KeptFigures::printedOnPaper(int pedido)
{
    PrintoutFields fields;
    fields.TipRel = 2;
    std::optional<report::PreparedReport> prepared;
    PrintoutOptions options;
    options.printDate = QDate(2026, 12, 12);
    options.preview = [&prepared](report::PreparedReport r, const QString &) { prepared = std::move(r); };
    const QVariant manufacturer =
        value(QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), pedido}});
    Statement(dm().DalmorQuibTransFB, QStringLiteral("update REPRES set TIPEND = 1 where CODIGO = ?")).exec({manufacturer});
    printOrder(dm(), pedido, fields, options);
    if (!prepared)
        return std::nullopt;
    const QString pdf = m_folder.filePath(QStringLiteral("pedido%1.pdf").arg(pedido));
    report::savePdf(*prepared, pdf);
    return readPrintedOrder(*prepared, pdfWordBoxes(pdf));
}

} // namespace repquib::testing
