// Mutations of a sales person's update file through its import on a scratch database: every run
// imports the file (leaving out and reporting what it cannot store) or refuses it with the line
// that failed and changes nothing; no order row is ever left without its header.
#include "data/dmtab.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_records.h"
#include "tests/fuzz/mutation.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        const UpdateImportResult result = ImportaAtualizacaoRemota(
            *dm, path, salesPersonFileImporters(), {}, [&mutate](const QString &) { return mutate.below(2) == 0; });
        if (result.ok) {
            ++imported;
            dropped += static_cast<int>(result.dropped.size());
        } else {
            ++refused;
            ASSERT_TRUE(result.error.contains(QStringLiteral("linha "))) << "seed " << plan.seed << " run " << run << ": "
                                                                         << result.error.toStdString();
            ASSERT_EQ(updateTablesSnapshot(*dm), before) << "seed " << plan.seed << " run " << run;
        }
        ASSERT_EQ(orphanOrderRows(*dm), 0) << "seed " << plan.seed << " run " << run;
    }
    std::printf("update files: %d runs from seed %u in %lld ms, %d imported (%d records left out), %d refused\n",
                plan.runs, plan.seed, static_cast<long long>(clock.elapsed()), imported, dropped, refused);
}

} // namespace
} // namespace repquib::testing
