// The import of a sales person's update file of 50,000 clients and 1,000 orders of 20 items
// (each item with two discounts, each order with two order discounts) into a fresh copy of a
// sales person's databases, the reading and checking of the whole file first included. Beside
// its raw twin (suffix _Raw): the engine's client interface inserting the same rows in one
// transaction, after the reads and deletes the import makes (the local clients' keys, the orders
// of the period, each received order's rows by its number), and each received order's discounts
// and items read back and its figures stored.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_records.h"
#include "orders/order_recalculation.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace repquib;

const int kUpdateClients = bench::dataSize(50000, 200);
// Order numbers double as client codes in the fixture, so there must be at least as many clients
// as orders, at either size.
const int kUpdateOrders = bench::dataSize(1000, 10);
const int kUpdateItems = bench::dataSize(20, 3);
// The raw twin writes these two days out as numbers in its period select; change them together.
const QDate kUpdateFirst(2026, 11, 1);
const QDate kUpdateLast(2026, 11, 30);
// The order matters to the raw twin. It finds the order headers at index 1 of the rows read back,
// and it deletes an order's old rows just before inserting its header, so the tables holding items
// and discounts must come after CAPPED or their new rows would be deleted again.
const char *const kUpdateTables[] = {"CLIENTE", "CAPPED", "IMPPED", "PERMUL", "PERMULFIN"};

void updateBenchInsert(TDMTab &dm, const QString &table, const QVariantMap &values)
{
    insertRow(dm.QServ, schemaTable(table), values);
}

// Prepares what both benchmarks share: it fills a central office, writes the update file from it
// and reads the same tables back into memory. The import works from the file and the raw twin from
// the rows in memory, so both store data with one source.
struct UpdateImportFixture {
    QTemporaryDir dir;
    QString file;
    // A sales person's fresh databases: each run imports into a copy.
    bench::SeededDatabases salesPerson{[](TDMTab &) {}};
    // The rows the import stores, by table in column order, read back from the central office.
    std::vector<std::vector<QVariantList>> rows;

    UpdateImportFixture()
    {
        const QString source = dir.filePath(QStringLiteral("Central"));
        file = dir.filePath(QStringLiteral("VEN007.Txt"));
        bench::makeFreshDatabases(source);
        TDMTab dm;
        dm.useDatabasesIn(source);
        {
            // The inner block ends this transaction before the file is written, so the section
            // writers work on committed rows.
            FbTransaction transaction(dm.DalmorQuib);
            std::mt19937 random(47);
            for (int code = 1; code <= kUpdateClients; ++code) {
                // The values set below replace those drawn by realisticClient: all clients belong
                // to sales person 7, the one the file is written for, and the drawn SITUACAO gives
                // way to 0.
                QVariantMap client = bench::realisticClient(code, random);
                client.insert(QStringLiteral("CODVEN"), 7);
                client.insert(QStringLiteral("SITUACAO"), 0);
                client.insert(QStringLiteral("SELECIONADO"), 0);
                // The dates repeat every 2000 codes and run from 1 January 2020 to 22 June 2025.
                client.insert(QStringLiteral("DATACADASTRO"), QDate(2020, 1, 1).addDays(code % 2000));
                // A quarter of the clients get a note with line breaks inside the value, so the
                // file has to carry texts that span lines.
                if (code % 4 == 0)
                    client.insert(QStringLiteral("OBSERVACAO"), QStringLiteral("Entregar pela manhã\r\nPortão 2\r\n"));
                updateBenchInsert(dm, QStringLiteral("CLIENTE"), client);
            }
            // The remainder by 30 puts every order inside the period: order 29 falls on 30
            // November and order 30 back on 1 November. None is left out of the file by its date.
            for (int pedido = 1; pedido <= kUpdateOrders; ++pedido) {
                updateBenchInsert(dm, QStringLiteral("CAPPED"),
                                  {{"PEDIDO", pedido},          {"PEDIDOREP", "1"},
                                   {"PEDIDOVENDEDOR", 0},       {"CODIGOVENDEDOR", 7},
                                   {"CODIGOCLIENTE", pedido},   {"CODIGOFORNECEDOR", 7},
                                   {"DATAPEDIDO", kUpdateFirst.addDays(pedido % 30)},
                                   {"COMPRADOR", "Marta"},      {"FORMAPAGAMENTO", "BOLETO"},
                                   {"OBSERVACAO", "Entregar pela manhã, portão 2"},
                                   {"CONDICAOPAGAMENTO", "30/60/90"},
                                   {"VALORPEDIDO", 12345.67},   {"VALORCOMISSAO", 617.28},
                                   {"COLECAO", "VERAO"},        {"DESMUL", "10+5"},
                                   {"QTDTOTAL", 240},           {"BORDERO", 2},
                                   {"PERCOMVEN", 2.5}});
                for (int seq = 1; seq <= 2; ++seq)
                    updateBenchInsert(dm, QStringLiteral("PERMULFIN"),
                                      {{"PEDIDO", pedido}, {"SEQ", seq}, {"PERCENTUAL", 5.0}});
                for (int item = 1; item <= kUpdateItems; ++item) {
                    // The figures of an item agree with one another: 12 pieces at 49.90 make
                    // 598.80, and the first four sizes of 3 pieces each make the 12. Twenty such
                    // items give the 240 pieces of the header.
                    const QString produto = QStringLiteral("REF%1").arg(item);
                    QVariantMap row{{"PEDIDO", pedido},      {"FORNECEDOR", 7},       {"CLASSE", 1},
                                    {"SEQUSUARIO", item},    {"COR", "AZUL"},         {"SEQ", 1},
                                    {"ITEM", item},          {"PRODUTO", produto},    {"QTDTOTAL", 12},
                                    {"PRECOUNITARIO", 49.9}, {"PRECOTOTAL", 598.8},   {"DESCRICAO", "CAMISA MALHA PIQUÊ"},
                                    {"TIPO", "A"},           {"PERCDES", 3},          {"IPI", 0},
                                    {"IPIPER", 10},          {"VALORDIGITADO", 52.5}, {"DES", "10+5"},
                                    {"COMPLEMENTO", "."},    {"UNIDADE", "PC"},       {"SUBTRI", 0}};
                    for (int t = 1; t <= 15; ++t)
                        row.insert(QStringLiteral("T%1").arg(t), t <= 4 ? 3 : 0);
                    updateBenchInsert(dm, QStringLiteral("IMPPED"), row);
                    // 10.0 / seq gives 10 for the first discount and 5 for the second, the same
                    // cascade as the item's DES text "10+5".
                    for (int seq = 1; seq <= 2; ++seq)
                        updateBenchInsert(dm, QStringLiteral("PERMUL"),
                                          {{"PEDIDO", pedido}, {"ITEM", item}, {"PRODUTO", produto},
                                           {"COR", "AZUL"}, {"SEQ", seq}, {"PERCENTUAL", 10.0 / seq}});
                }
                // The central office keeps each order as its calculation stores it (its
                // manufacturer has no switch on).
                OrderRecalculation(dm).recalculateWithin(RecalculationInput::ofOrder(pedido, OrderCalculationSwitches{}));
            }
            // Committed after the last order's recalculation, so the file and the rows read back
            // below both carry the calculated figures.
            transaction.commit();
        }

        UpdateFileWriter writer(file);
        const UpdateProgress progress;
        QStringList changedTexts;
        // The writer, data module, progress and list of texts are locals that outlive the loop
        // over the sections. The period is given twice, as text and as dates, and both forms come
        // from the same constants so that they cannot differ.
        SalesPersonFile target{writer,
                               dm,
                               QStringLiteral("007 - ANA"),
                               7,
                               false,
                               kUpdateFirst.toString(QStringLiteral("dd/MM/yyyy")),
                               kUpdateLast.toString(QStringLiteral("dd/MM/yyyy")),
                               kUpdateFirst,
                               kUpdateLast,
                               progress,
                               changedTexts};
        // The sections are written in the order in which the list gives them, all through the one
        // target and so into the one file.
        for (const UpdateSectionWriter &section : salesPersonFileWriters())
            section(target);
        writer.writeLine("999");
        // The file is finished here, before the constructor ends, because the timed runs import it
        // from this path.
        writer.stage();
        writer.commit();

        for (const char *table : kUpdateTables) {
            const TableDef &def = schemaTable(QString::fromLatin1(table));
            // The values are taken by position and paired with the schema's columns, so select *
            // must give the columns in the schema's order. The raw twin relies on the same order,
            // since its inserts name no columns.
            Statement select(dm.DalmorQuib, QStringLiteral("select * from %1").arg(def.name));
            select.exec();
            std::vector<QVariantList> tableRows;
            while (select.next()) {
                QVariantList row;
                for (std::size_t i = 0; i < def.columns.size(); ++i) {
                    QVariant value = select.value(static_cast<int>(i));
                    if (value.typeId() == QMetaType::QByteArray) // memos
                        value = QString::fromUtf8(value.toByteArray());
                    row << value;
                }
                tableRows.push_back(row);
            }
            // Adds an entry even for a table without rows, which keeps the indexes in step with
            // kUpdateTables.
            rows.push_back(std::move(tableRows));
        }
    }
};

UpdateImportFixture &updateImportFixture()
{
    // Whichever benchmark runs first builds the fixture, outside its timed loop; the other reuses
    // it.
    static UpdateImportFixture instance;
    return instance;
}

void BM_UpdateImport(benchmark::State &state)
{
    UpdateImportFixture &f = updateImportFixture();
    UpdateImportResult result;
    int clients = 0;
    for (auto _ : state) {
        // The fresh copy, the opening of the connections, the count and the removal are all left
        // out of the time; the import alone is measured. Each pass needs its own copy, because a
        // second import into the same databases would meet the clients and orders of the first.
        state.PauseTiming();
        auto target = std::make_unique<bench::DatabaseCopy>(f.salesPerson);
        auto dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(target->folder());
        // Open as the program holds them, as the twin's attachment is made before it runs.
        for (FbConnection *connection : {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB})
            connection->open();
        state.ResumeTiming();
        result = ImportaAtualizacaoRemota(*dm, f.file);
        state.PauseTiming();
        // Counted before the copy is removed and kept for the check after the loop.
        clients = Statement(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).scalar().toInt();
        // The data module goes first, so its connections are closed before the folder under them
        // is removed. The timer must be running again when the pass ends, as the library expects.
        dm.reset();
        target.reset();
        state.ResumeTiming();
    }
    // Checks the last pass: the import succeeded, dropped nothing and left exactly the number of
    // clients generated. A time for a partial import would mean nothing beside the raw twin's.
    if (!result.ok || !result.dropped.isEmpty() || clients != kUpdateClients)
        state.SkipWithError("the file was not imported whole");
}
REPQUIB_BENCHMARK(BM_UpdateImport)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

void BM_UpdateImport_Raw(benchmark::State &state)
{
    UpdateImportFixture &f = updateImportFixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<bench::DatabaseCopy>(f.salesPerson);
        auto main = std::make_unique<bench::RawDatabase>(target->file(Database::Main));
        // The attachment is made before the timer resumes, but preparing the statements, running
        // them, committing and freeing them are all timed.
        state.ResumeTiming();
        {
            Firebird::ITransaction *transaction = main->begin();
            // What the import reads and deletes by its rules: the local clients' codes and
            // numbers (once), the orders of the period, and each received order's rows before
            // its header goes in.
            bench::RawStatement clients(*main, transaction, "select CODIGO, CGC from CLIENTE");
            std::vector<std::pair<int, std::string>> localClients;
            clients.fetchRows(transaction,
                              [&localClients](const bench::RawRow &row) { localClients.emplace_back(row.integer(0), row.text(1)); });
            bench::RawStatement period(*main, transaction,
                                       "select PEDIDO, BORDERO, PEDIDOVENDEDOR from CAPPED "
                                       "where DATAPEDIDO between ? and ? order by PEDIDO");
            period.setDate(0, 2026, 11, 1);
            period.setDate(1, 2026, 11, 30);
            std::vector<int> periodOrders;
            period.fetchRows(transaction, [&periodOrders](const bench::RawRow &row) { periodOrders.push_back(row.integer(0)); });
            // Nothing below uses the two lists. Passing their sizes on keeps the compiler from
            // treating the reads as work without a result.
            benchmark::DoNotOptimize(localClients.size() + periodOrders.size());
            // RawStatement cannot be copied, so the vector holds pointers. Each delete is prepared
            // once and run again for every order: 1,000 orders make 5,000 executions.
            std::vector<std::unique_ptr<bench::RawStatement>> orderDeletes;
            for (const char *sql : {"delete from PERMUL where PEDIDO = ?", "delete from IMPPED where PEDIDO = ?",
                                    "delete from PERMULFIN where PEDIDO = ?", "delete from CAPPED where PEDIDO = ?",
                                    "delete from PEDMUDCLI where PEDIDO = ?"})
                orderDeletes.push_back(std::make_unique<bench::RawStatement>(*main, transaction, sql));
            // Walks f.rows in step with kUpdateTables, which the fixture filled in the same order.
            std::size_t table = 0;
            for (const char *name : kUpdateTables) {
                QStringList markers;
                // One marker per schema column, so a table of three columns gives "?,?,?". The
                // insert has no column list, and its values bind in the order in which the row was
                // read back.
                for (std::size_t i = 0; i < schemaTable(QString::fromLatin1(name)).columns.size(); ++i)
                    markers << QStringLiteral("?");
                const QByteArray sql =
                    QStringLiteral("insert into %1 values (%2)").arg(QString::fromLatin1(name), markers.join(QLatin1Char(','))).toUtf8();
                bench::RawStatement insert(*main, transaction, sql.constData());
                const bool headers = qstrcmp(name, "CAPPED") == 0;
                for (const QVariantList &row : f.rows[table]) {
                    // Runs for CAPPED alone. Its first column is the order number, which is the
                    // one parameter of each delete.
                    for (std::size_t d = 0; headers && d < orderDeletes.size(); ++d) {
                        orderDeletes[d]->setInt(0, row[0].toInt());
                        orderDeletes[d]->execute(transaction);
                    }
                    // The transaction is passed along because a value meant for a text blob is
                    // first written to a new blob that belongs to it.
                    for (qsizetype i = 0; i < row.size(); ++i)
                        insert.setValue(static_cast<int>(i), row[i], transaction);
                    insert.execute(transaction);
                }
                ++table;
            }
            // Each received order's figures by the switches in place: its discounts and items
            // read back, each read column taken, and its header's figures stored.
            bench::RawStatement orderCascade(*main, transaction,
                                             "select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ");
            bench::RawStatement itemCascades(*main, transaction,
                                             "select PRODUTO, COR, PERCENTUAL from PERMUL where PEDIDO = ? "
                                             "order by PEDIDO, SEQ");
            bench::RawStatement items(*main, transaction,
                                      "select PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, PRODUTO, QTDTOTAL, "
                                      "VALORDIGITADO, PERCDES, VALDES, IPIPER, SUBTRI, T1, T2, T3, T4, T5, T6, T7, "
                                      "T8, T9, T10, T11, T12, T13, T14, T15, PRECOUNITARIO, PRECOTOTAL, DES "
                                      "from IMPPED where PEDIDO = ? order by ITEM");
            // Parameters 0 to 5 are the six figures in the order of figureColumns below, and 6 is
            // the order number. A column added here has to be added there, and the index of PEDIDO
            // moved.
            bench::RawStatement figures(*main, transaction,
                                        "update CAPPED set VALORPEDIDO = ?, TOTIPI = ?, TOTSUBTRI = ?, TOTDES = ?, "
                                        "DESMUL = ?, QTDTOTAL = ? where PEDIDO = ?");
            const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
            // Turns a column name into its position by subtracting the start of the column array
            // from the pointer found: the third column gives 2. The rows were read in schema
            // order, so the same position serves for them. The name must exist in the table.
            const auto place = [&capped](const char *column) {
                return static_cast<qsizetype>(capped.column(QString::fromLatin1(column)) - capped.columns.data());
            };
            const qsizetype figureColumns[] = {place("VALORPEDIDO"), place("TOTIPI"), place("TOTSUBTRI"),
                                               place("TOTDES"), place("DESMUL"), place("QTDTOTAL")};
            double read = 0;
            // Adds 1 for each column that holds a value and nothing for a null, so every column of
            // every row is looked at and the sum depends on it.
            const auto take = [&read](const bench::RawRow &row) {
                for (unsigned c = 0; c < row.count(); ++c)
                    read += row.isNull(c) ? 0.0 : 1.0;
            };
            // Index 1 is CAPPED in kUpdateTables. This second walk starts after all tables are
            // inserted, so the selects find each order's items and discounts.
            for (const QVariantList &header : f.rows[1]) {
                const int pedido = header[0].toInt();
                for (bench::RawStatement *select : {&orderCascade, &itemCascades, &items}) {
                    select->setInt(0, pedido);
                    select->fetchRows(transaction, take);
                }
                // The figures are those the central office had already calculated, so the twin
                // pays for the reads and the update but does no order arithmetic.
                for (int i = 0; i < 6; ++i)
                    figures.setValue(i, header[figureColumns[i]], transaction);
                figures.setInt(6, pedido);
                figures.execute(transaction);
            }
            benchmark::DoNotOptimize(read);
            // Everything since begin becomes permanent at once, and the cost of that commit
            // belongs to the measured time.
            transaction->commit(&main->status());
        } // the statements go before their attachment
        state.PauseTiming();
        main.reset();
        target.reset();
        state.ResumeTiming();
    }
}
REPQUIB_BENCHMARK(BM_UpdateImport_Raw)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

} // namespace
