// Mutations of a sales person's update file through its import on a scratch database: every run
// refuses the file with the line that failed and changes nothing, or imports it and loses no row
// the file did not carry; no order row is ever left without its header.
#include "data/dmtab.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/orders_from_central.h"
#include "tests/fuzz/mutation.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace repquib::testing {
namespace {

QByteArray updateFuzzContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Field texts at the edges of what the readers take.
QByteArray updateFuzzFieldText(Mutator &mutate)
{
    static const QList<QByteArray> texts{"", ".", "..", "0", "-1", "2147483648", "-2147483649", "12,5", "1.5",
                                         "99999999999999999999,5", "01/01/1900", "31/02/2024", "29/02/2024",
                                         "  .   .   /    -  ", "00.000.000/0000-00", "11.222.333/0001-81",
                                         "\xE7\xE3o", "'; delete from CLIENTE --", QByteArray(300, 'X'),
                                         "006DATA", "\xA6\xA6"};
    return texts[mutate.below(static_cast<int>(texts.size()))];
}

// The file with one of its lines changed: a field replaced, the line dropped, repeated or moved.
QByteArray updateFuzzLines(const QByteArray &file, Mutator &mutate)
{
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();
    const int at = mutate.below(static_cast<int>(lines.size()));
    switch (mutate.below(4)) {
    case 0: {
        QList<QByteArray> fields = lines[at].split(kUpdateSeparator);
        fields[mutate.below(static_cast<int>(fields.size()))] = updateFuzzFieldText(mutate);
        lines[at] = fields.join(kUpdateSeparator) + '\r';
        break;
    }
    case 1: lines.removeAt(at); break;
    case 2: lines.insert(at, lines[mutate.below(static_cast<int>(lines.size()))]); break;
    default: lines.move(at, mutate.below(static_cast<int>(lines.size()))); break;
    }
    return lines.join('\n') + '\n';
}

// What an accepted file carries, read from its bytes apart from the program: the codes and
// numbers of its clients, its period, its order numbers.
struct CarriedByFile {
    QSet<int> clients;
    QSet<QString> taxNumbers;
    QSet<int> orders;
    QDate first;
    QDate last;

    bool replaces(const QVariantMap &client) const
    {
        return clients.contains(client.value(QStringLiteral("CODIGO")).toInt())
            || taxNumbers.contains(client.value(QStringLiteral("CGC")).toString().trimmed());
    }
    bool replacesOrder(int pedido, const QDate &date) const
    {
        return orders.contains(pedido) || (first.isValid() && date >= first && date <= last);
    }
};

CarriedByFile carriedBy(const QByteArray &file)
{
    CarriedByFile carried;
    for (QByteArray line : file.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> fields = line.split(kUpdateSeparator);
        if (line.startsWith("006DATA")) {
            carried.first = QDate::fromString(QString::fromLatin1(line.mid(7, 10)), QStringLiteral("dd/MM/yyyy"));
            carried.last = QDate::fromString(QString::fromLatin1(line.mid(17, 10)), QStringLiteral("dd/MM/yyyy"));
        } else if (line.startsWith("001") && fields.size() > 6) {
            carried.clients.insert(fields[1].toInt());
            carried.taxNumbers.insert(QString::fromLatin1(fields[6]).trimmed());
            // The blank masks are stored as their all-zero forms.
            carried.taxNumbers.insert(QStringLiteral("00.000.000/0000-00"));
            carried.taxNumbers.insert(QStringLiteral("000.000.000-00"));
        } else if (line.startsWith("006") && fields.size() > 1) {
            carried.orders.insert(fields[1].toInt());
        }
    }
    return carried;
}

// The rows of the order tables by order number.
QMap<int, QStringList> rowsByOrder(TDMTab &dm, const char *table)
{
    QMap<int, QStringList> rows;
    for (const QVariantMap &row : updateTableRows(dm, QString::fromLatin1(table))) {
        QString text;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            text += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
        rows[row.value(QStringLiteral("PEDIDO")).toInt()] << text;
    }
    return rows;
}

// The client of a code among the rows given; an empty row when none holds it.
QVariantMap clientOfCode(const std::vector<QVariantMap> &clients, const QVariant &code)
{
    const auto client = std::find_if(clients.begin(), clients.end(), [&code](const QVariantMap &row) {
        return row.value(QStringLiteral("CODIGO")) == code;
    });
    return client == clients.end() ? QVariantMap() : *client;
}

// Whether an order is still there as it was: the same row, or the same row under the new code of
// its client, which moved out of the way of the file's client of its code (the user said Yes)
// and took its orders along.
bool orderKept(const QVariantMap &order, const std::vector<QVariantMap> &ordersAfter,
               const std::vector<QVariantMap> &clientsBefore, const std::vector<QVariantMap> &clientsAfter)
{
    const auto after = std::find_if(ordersAfter.begin(), ordersAfter.end(), [&order](const QVariantMap &row) {
        return row.value(QStringLiteral("PEDIDO")) == order.value(QStringLiteral("PEDIDO"));
    });
    if (after == ordersAfter.end())
        return false;
    if (*after == order)
        return true;
    QVariantMap underOldCode = *after;
    underOldCode.insert(QStringLiteral("CODIGOCLIENTE"), order.value(QStringLiteral("CODIGOCLIENTE")));
    if (underOldCode != order)
        return false;
    const QVariantMap was = clientOfCode(clientsBefore, order.value(QStringLiteral("CODIGOCLIENTE")));
    const QVariantMap is = clientOfCode(clientsAfter, after->value(QStringLiteral("CODIGOCLIENTE")));
    return !was.isEmpty() && !is.isEmpty()
        && was.value(QStringLiteral("NOME")) == is.value(QStringLiteral("NOME"))
        && was.value(QStringLiteral("CGC")) == is.value(QStringLiteral("CGC"));
}

// The rows an import must not have lost: those of the clients and orders the file does not
// carry, and the orders of this computer not sent yet when the user kept them.
QStringList lostRows(TDMTab &dm, const std::vector<QVariantMap> &clientsBefore,
                     const std::vector<QVariantMap> &ordersBefore, const QMap<QString, QMap<int, QStringList>> &detailsBefore,
                     const CarriedByFile &carried, const QList<int> &keptUnsent)
{
    QStringList lost;
    const std::vector<QVariantMap> clientsAfter = updateTableRows(dm, QStringLiteral("CLIENTE"));
    for (const QVariantMap &client : clientsBefore) {
        if (!carried.replaces(client) && std::find(clientsAfter.begin(), clientsAfter.end(), client) == clientsAfter.end())
            lost << QStringLiteral("cliente %1").arg(client.value(QStringLiteral("CODIGO")).toInt());
    }
    const std::vector<QVariantMap> ordersAfter = updateTableRows(dm, QStringLiteral("CAPPED"));
    for (const QVariantMap &order : ordersBefore) {
        const int pedido = order.value(QStringLiteral("PEDIDO")).toInt();
        const bool mustStay = keptUnsent.contains(pedido)
            || !carried.replacesOrder(pedido, order.value(QStringLiteral("DATAPEDIDO")).toDate());
        if (!mustStay)
            continue;
        if (!orderKept(order, ordersAfter, clientsBefore, clientsAfter))
            lost << QStringLiteral("pedido %1").arg(pedido);
        for (auto table = detailsBefore.cbegin(); table != detailsBefore.cend(); ++table) {
            if (rowsByOrder(dm, table.key().toLatin1().constData()).value(pedido) != table.value().value(pedido))
                lost << QStringLiteral("%1 do pedido %2").arg(table.key()).arg(pedido);
        }
    }
    return lost;
}

int orphanOrderRows(TDMTab &dm)
{
    int orphans = 0;
    for (const char *table : {"IMPPED", "PERMUL", "PERMULFIN"})
        orphans += scalar(dm.DalmorQuib, QStringLiteral("select count(*) from %1 r where not exists "
                                                        "(select 1 from CAPPED c where c.PEDIDO = r.PEDIDO)")
                                             .arg(QString::fromLatin1(table)))
                       .toInt();
    return orphans;
}

TEST(UpdateImportFuzz, AMutatedFileIsImportedOrRefusedWhole)
{
    TestDatabases central;
    const std::unique_ptr<TDMTab> centralDm = central.dataModule();
    fillUpdateCentralOffice(*centralDm);
    QTemporaryDir folder;
    const QByteArray seed = updateFuzzContents(
        writeSalesPersonUpdateFile(*centralDm, folder.filePath(QStringLiteral("seed.Txt")), 7));
    ASSERT_FALSE(seed.isEmpty());

    TestDatabases scratch;
    const std::unique_ptr<TDMTab> dm = scratch.dataModule();
    // What the file never carries: clients of other codes and numbers, orders before and after
    // the period; and orders of the period, one of them this computer's not sent yet. The orders
    // are of the client of the central office's orders, which an earlier update brought.
    registerUpdateOrdersClient(*dm);
    insertUpdateRow(*dm, QStringLiteral("CLIENTE"),
                    filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", 900}, {"CGC", QStringLiteral("529.982.247-25")}}));
    for (const auto &[pedido, date] : {std::pair{800, QDate(2024, 1, 10)}, std::pair{801, QDate(2024, 5, 2)},
                                       std::pair{600, QDate(2024, 3, 8)}, std::pair{601, QDate(2024, 3, 9)}}) {
        insertUpdateRow(*dm, QStringLiteral("CAPPED"),
                        filledUpdateRow(QStringLiteral("CAPPED"), {{"PEDIDO", pedido}, {"DATAPEDIDO", date}, {"BORDERO", pedido == 601 ? 0 : 2},
                                                                   {"PEDIDOVENDEDOR", 0}}));
        insertUpdateRow(*dm, QStringLiteral("IMPPED"), filledUpdateRow(QStringLiteral("IMPPED"), {{"PEDIDO", pedido}}));
        insertUpdateRow(*dm, QStringLiteral("PERMULFIN"), {{"PEDIDO", pedido}, {"SEQ", 1}, {"PERCENTUAL", 2.0}});
    }
    // The file carries the central office's order typed by its total: imported, it stays so.
    allowOrderTypedByItsTotal(scratch.folder(), kUpdateTypedOrder);
    const QString path = folder.filePath(QStringLiteral("VEN007.Txt"));
    const FuzzPlan plan = fuzzPlan(300);
    Mutator mutate(plan.seed);
    int imported = 0;
    int refused = 0;
    int dropped = 0;
    QElapsedTimer clock;
    clock.start();
    for (int run = 0; run < plan.runs; ++run) {
        QByteArray bytes = mutate.below(2) == 0 ? updateFuzzLines(seed, mutate) : mutate.bytes(seed);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        const QString before = updateTablesSnapshot(*dm);
        const std::vector<QVariantMap> clientsBefore = updateTableRows(*dm, QStringLiteral("CLIENTE"));
        const std::vector<QVariantMap> ordersBefore = updateTableRows(*dm, QStringLiteral("CAPPED"));
        QMap<QString, QMap<int, QStringList>> detailsBefore;
        for (const char *table : {"IMPPED", "PERMUL", "PERMULFIN"})
            detailsBefore.insert(QString::fromLatin1(table), rowsByOrder(*dm, table));
        const QList<int> unsentBefore = unsentLocalOrders(dm->DalmorQuib);
        bool agreed = true;
        const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, path, {}, [&mutate, &agreed](const QString &) {
            agreed = mutate.below(2) == 0;
            return agreed;
        });
        if (result.ok) {
            ++imported;
            dropped += static_cast<int>(result.dropped.size());
            const QStringList lost = lostRows(*dm, clientsBefore, ordersBefore, detailsBefore, carriedBy(bytes),
                                              agreed ? QList<int>() : unsentBefore);
            ASSERT_TRUE(lost.isEmpty()) << "seed " << plan.seed << " run " << run << ": "
                                        << lost.join(QStringLiteral(", ")).toStdString();
        } else {
            ++refused;
            // A refusal points at the line at fault; a file without lines has none to name; a No
            // to moving this computer's clients out of the way leaves everything as it was.
            const QString where = !agreed          ? QStringLiteral("NÃO FOI FEITA")
                                  : bytes.isEmpty() ? QStringLiteral("vazio")
                                                    : QStringLiteral("linha ");
            ASSERT_TRUE(result.error.contains(where)) << "seed " << plan.seed << " run " << run << ": "
                                                      << result.error.toStdString();
            ASSERT_EQ(updateTablesSnapshot(*dm), before) << "seed " << plan.seed << " run " << run;
        }
        ASSERT_EQ(orphanOrderRows(*dm), 0) << "seed " << plan.seed << " run " << run;
    }
    std::printf("update files: %d runs from seed %u in %lld ms, %d imported (%d received orders left out), %d refused\n",
                plan.runs, plan.seed, static_cast<long long>(clock.elapsed()), imported, dropped, refused);
}

} // namespace
} // namespace repquib::testing
