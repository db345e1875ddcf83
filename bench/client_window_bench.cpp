// The client window on a main database of 50,000 clients: opening one client (its row,
// the names of its four codes and its five detail registers) and saving it. Each
// beside its raw twin (suffix _Raw): the same statements through the engine's client
// interface.
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/fresh_databases.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "registrations/client_registration_008.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace repquib;

constexpr int kWindowClients = 50000;
constexpr int kOpened = 25000;  // the client the system opens and saves
constexpr int kRawSaved = 25001; // the raw twin's own client

struct ClientWindowFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> raw;

    ClientWindowFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        createFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        std::mt19937 random(20261213);
        const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
        const TableDef &cliban = schemaTable(QStringLiteral("CLIBAN"));
        FbTransaction transaction(dm->DalmorQuib);
        for (int code = 1; code <= kWindowClients; ++code) {
            QVariantMap client = bench::realisticClient(code, random);
            client.insert(QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81"));
            insertRow(dm->QServ, cliente, client);
        }
        for (int seq = 1; seq <= 2; ++seq)
            insertRow(dm->QServ, cliban, {{QStringLiteral("CODCLI"), kOpened}, {QStringLiteral("SEQ"), seq},
                                          {QStringLiteral("BANCO"), QStringLiteral("BANCO %1").arg(seq)}});
        transaction.commit();
        raw = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
    }
};

ClientWindowFixture &clientWindowFixture()
{
    static ClientWindowFixture instance;
    return instance;
}

// Typing the code and leaving the field: the row, the code names and the registers.
void BM_OpenClientWindow(benchmark::State &state)
{
    ClientWindowFixture &f = clientWindowFixture();
    TRepForDet008 window(*f.dm);
    auto *code = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    for (auto _ : state) {
        code->setText(QString::number(kOpened));
        window.Edit1Exit();
        benchmark::DoNotOptimize(window.Cod);
    }
}
BENCHMARK(BM_OpenClientWindow)->Unit(benchmark::kMillisecond);

void BM_OpenClientWindow_Raw(benchmark::State &state)
{
    ClientWindowFixture &f = clientWindowFixture();
    // The client row and its five registers; the four code names live in the other database.
    const char *const statements[] = {
        "select * from CLIENTE where CODIGO = 25000",
        "select * from CLIBAN where CodCli = 25000 ORDER BY CODCLI, SEQ",
        "select * from CLIREFCOM where CodCli = 25000 ORDER BY CODCLI, SEQ",
        "select * from CLISOC where CodCli = 25000 ORDER BY CODCLI, SEQ",
        "select * from CLICOMFIC where CodCli = 25000 ORDER BY CODCLI",
        "select * from CLINOTFISELE where CodCli = 25000 ORDER BY CODCLI",
    };
    int rows = 0;
    for (auto _ : state) {
        for (const char *sql : statements)
            rows += f.raw->fetchAll(sql);
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_OpenClientWindow_Raw)->Unit(benchmark::kMillisecond);

// "Grava" on a loaded client: the entry read from the screens, the checks and the
// update of its 57 columns in one transaction.
void BM_SaveClientWindow(benchmark::State &state)
{
    ClientWindowFixture &f = clientWindowFixture();
    TRepForDet008 window(*f.dm);
    window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QString::number(kOpened));
    window.Edit1Exit();
    for (auto _ : state) {
        if (!window.GravaCliente())
            state.SkipWithError("the save was refused");
    }
}
BENCHMARK(BM_SaveClientWindow)->Unit(benchmark::kMillisecond);

void BM_SaveClientWindow_Raw(benchmark::State &state)
{
    ClientWindowFixture &f = clientWindowFixture();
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
        Firebird::ITransaction *transaction = f.raw->begin();
        {
            bench::RawStatement update(*f.raw, transaction, sql.constData());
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
        transaction->commit(&f.raw->status());
    }
}
BENCHMARK(BM_SaveClientWindow_Raw)->Unit(benchmark::kMillisecond);

} // namespace
