// The client window on a main database of 50,000 clients: opening one client (its row,
// the names of its four codes and its five detail registers) and saving it. Each
// beside its raw twin (suffix _Raw): the same statements through the engine's client
// interface.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "registrations/client_registration_008.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace repquib;

const int kWindowClients = bench::dataSize(50000, 200);
const int kOpened = kWindowClients / 2; // the client the system opens and saves
const int kRawSaved = kOpened + 1;      // the raw twin's own client

void seedClients(TDMTab &dm)
{
    std::mt19937 random(20261213);
    const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
    const TableDef &cliban = schemaTable(QStringLiteral("CLIBAN"));
    FbTransaction transaction(dm.DalmorQuib);
    for (int code = 1; code <= kWindowClients; ++code) {
        QVariantMap client = bench::realisticClient(code, random);
        client.insert(QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81"));
        insertRow(dm.QServ, cliente, client);
    }
    for (int seq = 1; seq <= 2; ++seq)
        insertRow(dm.QServ, cliban, {{QStringLiteral("CODCLI"), kOpened}, {QStringLiteral("SEQ"), seq},
                                     {QStringLiteral("BANCO"), QStringLiteral("BANCO %1").arg(seq)}});
    transaction.commit();
}

const bench::SeededDatabases &seededClients()
{
    static const bench::SeededDatabases instance(seedClients);
    return instance;
}

// A copy of the clients open to the system and to the engine's client interface.
struct ClientWindowFixture : bench::AttachedCopy {
    bench::RawDatabase raw{databases.file(Database::Main)};

    ClientWindowFixture() : AttachedCopy(seededClients()) {}
};

// The opening only reads: one copy serves the whole run. Each run of a save has a copy of its own.
ClientWindowFixture &openedClients()
{
    static ClientWindowFixture instance;
    return instance;
}

// Typing the code and leaving the field: the row, the code names and the registers.
void BM_OpenClientWindow(benchmark::State &state)
{
    ClientWindowFixture &f = openedClients();
    TRepForDet008 window(f.dm);
    auto *code = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    for (auto _ : state) {
        code->setText(QString::number(kOpened));
        window.Edit1Exit();
        benchmark::DoNotOptimize(window.Cod);
    }
}
REPQUIB_BENCHMARK(BM_OpenClientWindow)->Unit(benchmark::kMillisecond);

void BM_OpenClientWindow_Raw(benchmark::State &state)
{
    ClientWindowFixture &f = openedClients();
    // The client row and its five registers; the four code names live in the other database.
    const QByteArray code = QByteArray::number(kOpened);
    const QByteArray statements[] = {
        "select * from CLIENTE where CODIGO = " + code,
        "select * from CLIBAN where CodCli = " + code + " ORDER BY CODCLI, SEQ",
        "select * from CLIREFCOM where CodCli = " + code + " ORDER BY CODCLI, SEQ",
        "select * from CLISOC where CodCli = " + code + " ORDER BY CODCLI, SEQ",
        "select * from CLICOMFIC where CodCli = " + code + " ORDER BY CODCLI",
        "select * from CLINOTFISELE where CodCli = " + code + " ORDER BY CODCLI",
    };
    int rows = 0;
    for (auto _ : state) {
        for (const QByteArray &sql : statements)
            rows += f.raw.fetchAll(sql.constData());
    }
    benchmark::DoNotOptimize(rows);
}
REPQUIB_BENCHMARK(BM_OpenClientWindow_Raw)->Unit(benchmark::kMillisecond);

// "Grava" on a loaded client: the entry read from the screens, the checks and the
// update of its 57 columns in one transaction.
void BM_SaveClientWindow(benchmark::State &state)
{
    ClientWindowFixture f;
    TRepForDet008 window(f.dm);
    window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QString::number(kOpened));
    window.Edit1Exit();
    for (auto _ : state) {
        if (!window.GravaCliente())
            state.SkipWithError("the save was refused");
    }
}
REPQUIB_BENCHMARK(BM_SaveClientWindow)->Unit(benchmark::kMillisecond);

void BM_SaveClientWindow_Raw(benchmark::State &state)
{
    ClientWindowFixture f;
    const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
    QStringList sets;
    std::vector<const ColumnDef *> bound;
    for (const ColumnDef &column : cliente.columns) {
        const QString name = column.name.toUpper();
        if (name == QLatin1String("CODIGO") || name == QLatin1String("TIPPED"))
            continue;
        sets << name + QStringLiteral(" = ?");
        bound.push_back(&column);
    }
    const QByteArray sql = QStringLiteral("update CLIENTE set %1 where CODIGO = ?").arg(sets.join(QStringLiteral(", "))).toUtf8();
    std::mt19937 random(7);
    const QVariantMap values = bench::realisticClient(kRawSaved, random);
    for (auto _ : state) {
        Firebird::ITransaction *transaction = f.raw.begin();
        {
            bench::RawStatement update(f.raw, transaction, sql.constData());
            for (std::size_t i = 0; i < bound.size(); ++i) {
                const int at = static_cast<int>(i);
                const QVariant value = values.value(bound[i]->name.toUpper());
                if (bound[i]->type == ColumnType::Integer)
                    update.setInt(at, value.toInt());
                else if (bound[i]->type == ColumnType::Varchar && !value.isNull())
                    update.setText(at, value.toString().toUtf8().left(bound[i]->size));
                else
                    update.setNull(at);
            }
            update.setInt(static_cast<int>(bound.size()), kRawSaved);
            update.execute(transaction);
        }
        transaction->commit(&f.raw.status());
    }
}
REPQUIB_BENCHMARK(BM_SaveClientWindow_Raw)->Unit(benchmark::kMillisecond);

} // namespace
