// What the order window shows of an order (its header's total, its final screen's total and
// discount) and what its plain-text printout prints as its TOTAL are its stored figures, to the
// cent. Checked on one order the step's sample picks, to keep the walk cheap.
#include "orders/order_loading.h"
#include "platform/text_printer.h"
#include "printout/plain_text_printout.h"
#include "tests/printout/pdf_word_boxes.h"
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
}

} // namespace repquib::testing::walk
