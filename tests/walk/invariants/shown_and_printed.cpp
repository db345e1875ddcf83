// What the order window shows of an order (its header's total, its final screen's total and
// discount), what its plain-text printout prints as its TOTAL and, one step in five, what the
// item-list layout (type 2) prints as its total are its stored figures, to the cent. Checked on
// one order the step's sample picks, to keep the walk cheap.
#include "orders/order_loading.h"
#include "platform/text_printer.h"
#include "platform/report/report.h"
#include "printout/order_printout.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "printout/printout_fields.h"
#include "tests/printout/pdf_word_boxes.h"
#include "tests/printout/printed_order.h"
#include "tests/walk/invariants/invariants.h"
#include "tests/walk/world.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cstdlib>

namespace repquib::testing::walk {

namespace {

std::optional<qint64> shownUnits(QString text)
{
    text.remove(QStringLiteral("R$")).remove(QLatin1Char(' '));
    return printedNumber(text);
}

qint64 toCents(qint64 tenThousandths)
{
    const qint64 magnitude = (std::abs(tenThousandths) + 50) / 100 * 100;
    return tenThousandths < 0 ? -magnitude : magnitude;
}

// The TOTAL of a plain-text printout, as printed.
QString plainTextTotal(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.contains(QStringLiteral("TOTAL:")))
            return line.mid(line.indexOf(QStringLiteral("TOTAL:")) + 6).trimmed();
    }
    return {};
}

QStringList plainTextOf(Installation &site, int pedido)
{
    const QString path = QDir(site.home()).filePath(QStringLiteral("matricial-walk.txt"));
    QFile::remove(path);
    TextPrinter printer(textPrinterTarget(path));
    if (!ImprimeMatricial(site.dm(), pedido, QString(), printer))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QStringDecoder("windows-1252").decode(file.readAll()).operator QString().split(QStringLiteral("\r\n"));
}

// The total the item-list layout prints for the order, read from its PDF; empty when it printed
// nothing.
QString layoutTotal(Installation &site, int pedido)
{
    PrintoutFields fields;
    fields.TipRel = 2;
    std::optional<report::PreparedReport> prepared;
    PrintoutOptions options;
    options.preview = [&prepared](report::PreparedReport printed, const QString &) { prepared = std::move(printed); };
    printOrder(site.dm(), pedido, fields, options);
    if (!prepared)
        return {};
    const QString pdf = QDir(site.home()).filePath(QStringLiteral("pedido-walk.pdf"));
    report::savePdf(*prepared, pdf);
    return readPrintedOrder(*prepared, pdfWordBoxes(pdf)).total.text;
}

} // namespace

void checkShownAndPrinted(InvariantContext &context)
{
    WalkRandom sample(context.sample);
    const Site site = kSites[static_cast<std::size_t>(sample.uniform(0, 2))];
    std::vector<StoredOrder> orders = context.stored(site).orders();
    std::erase_if(orders, [&](const StoredOrder &order) {
        return order.pedido == context.openOrder(site) || !context.model.orderTagged(order.tag);
    });
    if (orders.empty())
        return;
    const StoredOrder &order = orders[static_cast<std::size_t>(sample.pick(orders))];
    Installation &installation = context.world.site(site);
    installation.enter();
    const LoadedOrder loaded = CarregaPedido(installation.dm(), order.pedido);
    const qint64 total = toCents(order.figures[0]);
    const qint64 discount = toCents(order.figures[1]);
    const QString key = QStringLiteral("order %1 (%2)").arg(order.pedido).arg(order.tag);
    const auto expect = [&](const char *where, const QString &shown, qint64 stored) {
        if (shownUnits(shown) != stored)
            context.add("shown and printed as stored", site,
                        key + QStringLiteral(": %1 shows \"%2\" where %3 is stored").arg(QLatin1String(where), shown, amountText(stored)));
    };
    expect("the header's total", loaded.fields.ValTotPed, total);
    expect("the final screen's total", loaded.LTotPed, total);
    expect("the final screen's discount", loaded.LTodDes, discount);
    expect("the plain text's TOTAL", plainTextTotal(plainTextOf(installation, order.pedido)), total);
    if (sample.chance(20))
        expect("the item-list layout's total", layoutTotal(installation, order.pedido), total);
}

} // namespace repquib::testing::walk
