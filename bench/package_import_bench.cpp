// The import of a received exchange package of 1,000 orders of 20 items (each
// item with two discounts, each order with two order discounts, one client),
// read from its five packets in the work folder, into a fresh copy of the
// central office's databases. Beside its raw twin (suffix _Raw): the five packets
// read with the reader of XML data packets, as the import reads them, then the
// engine's client interface making the same look-ups (the client and the
// manufacturer once, per order the earlier import, the free number and the
// manufacturer's next number) and inserting the same rows, in one transaction on
// each database, as the import does.
//
// BM_PackageImport imports orders as a sender's computer stores them: calculated there
// from what was typed, under the switches the central office gave it. BM_PackageImportRetyped
// imports orders whose stored figures no calculation of what was typed gives (a unit price of
// 49,90 under a typed 52,50 less 3 %, 10 % and 5 %, a total the lines do not make): the
// import types each of them anew from its sender's figures, the costliest road it has.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "exchange/package_import.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "orders/order_packet_rows.h"
#include "orders/order_recalculation.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace repquib;

// The fixture writes this many orders, and importPackage compares the import's count with it.
const int kImportOrders = bench::dataSize(1000, 10);
// The raw twin also steps through the packet's item rows by this number, so each order of the
// fixture must have exactly this many items.
const int kImportItems = bench::dataSize(20, 3);

// Made before main runs and dereferenced at once, so the suffix has to be one that fromSuffix
// accepts. The fixture writes the packets under this package, the import asks for it by its
// suffix, and the twin reads the same packets by the package itself.
const OrderExchangePackage kImportPackage = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026103000"));

// Stands in for the user, so that the import runs through without waiting for anyone.
class ImportAnswers : public PackageImportDialog {
public:
    // The messages are dropped, so a refused order shows only in the result that importPackage
    // checks after its loop.
    void MostraMensagem(const QString &) override {}
    // Yes to every question, so no order is left out for want of an answer.
    bool confirma(const QString &) override { return true; }
};

// Puts a row into the database its table belongs to: tables of the main database go through QServ,
// the others through QTransf. The caller must hold the transaction of the matching database, as
// REPRES is inserted under one on DalmorQuibTransFB and CAPPED under one on DalmorQuib.
void importBenchInsert(TDMTab &dm, const QString &table, const QVariantMap &values)
{
    const TableDef &def = schemaTable(table);
    insertRow(def.database == Database::Main ? dm.QServ : dm.QTransf, def, values);
}

// Gives the central office the manufacturer of the orders and nothing else. The client is left out
// on purpose of the measure: its tax number is not found, so the first order also has to create
// the client. PEDSEQ starts at 1 and the twin raises it before reading it, so its first order gets
// the number 2.
void seedCentralOffice(TDMTab &target)
{
    FbTransaction transaction(target.DalmorQuibTransFB);
    importBenchInsert(target, QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"PEDSEQ", 1}});
    transaction.commit();
}

// How the sender stored its orders' figures.
enum class SenderFigures {
    Calculated,          // by its calculation, from what was typed
    NotOfWhatWasTyped,   // figures no calculation of what was typed gives
};

// Plays the sender once for all runs: it fills databases in one folder, builds the package from
// them and writes the packets to another, where the import and its twin read them. The temporary
// folder is declared first, so it exists before the members that follow and outlives them.
struct PackageImportFixture {
    QTemporaryDir dir;
    QString work;
    // The central office's databases before the import: each run imports into a copy.
    bench::SeededDatabases central{seedCentralOffice};
    // The packets also stay in memory, so the twin can prepare its rows before its timing begins.
    PackageContents contents;

    // The order of the steps matters: manufacturer first, then client, orders and items, then the
    // recalculation of each order where it is asked for, and the package only after the commit, so
    // that it is built from the final figures.
    explicit PackageImportFixture(SenderFigures figures)
    {
        const QString source = dir.filePath(QStringLiteral("Origem"));
        work = dir.filePath(QStringLiteral("Ftp"));
        bench::makeFreshDatabases(source);
        TDMTab dm;
        dm.useDatabasesIn(source);
        {
            // A transaction of its own, since REPRES lies in the other database. It is committed
            // before the first order is made, so what follows finds manufacturer 7 stored.
            FbTransaction transaction(dm.DalmorQuibTransFB);
            importBenchInsert(dm, QStringLiteral("REPRES"),
                              {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"CNPJ", "98.765.432/0001-10"}});
            transaction.commit();
        }
        QList<PackageOrder> orders;
        // One transaction spans the client and all orders; the recalculation works inside it on
        // rows not yet committed.
        FbTransaction transaction(dm.DalmorQuib);
        // The only client, to which every order points. Its code 1 holds at the sender only; the
        // central office gives it a code of its own.
        importBenchInsert(dm, QStringLiteral("CLIENTE"),
                          {{"CODIGO", 1},
                           {"NOME", "Calçados Bom Passo Ltda"},
                           {"NOMEFAN", "Bom Passo"},
                           {"DATACADASTRO", QDate(2020, 3, 2)},
                           {"CGC", "11.222.333/0001-81"},
                           {"CIDADE", "Novo Hamburgo"},
                           {"UF", "RS"},
                           {"OBSERVACAO", "Cliente antigo"},
                           {"CODIGOTRANSPORTADORA", 3},
                           {"CODIGOREGIAO", 2},
                           {"CODVEN", 4},
                           {"SITUACAO", 0}});
        for (int pedido = 1; pedido <= kImportOrders; ++pedido) {
            // VALORPEDIDO is deliberately not what the lines make: 20 items of 598.80 are
            // 11,976.00, and less 5 % twice 10,808.34, not 12,345.67. Where the order is
            // recalculated these figures are replaced; otherwise they travel in the package as
            // they stand.
            importBenchInsert(dm, QStringLiteral("CAPPED"),
                              {{"PEDIDO", pedido},
                               {"PEDIDOREP", "1"},
                               {"PEDIDOVENDEDOR", 0},
                               {"CODIGOVENDEDOR", 4},
                               {"CODIGOCLIENTE", 1},
                               {"CODIGOFORNECEDOR", 7},
                               {"CODIGOTRANSPORTADORA", 3},
                               {"DATAPEDIDO", QDate(2026, 12, 1)},
                               {"DATAENTREGA", "IMEDIATO"},
                               {"COMPRADOR", "Marta"},
                               {"FORMAPAGAMENTO", "BOLETO"},
                               {"OBSERVACAO", "Entregar pela manhã, portão 2"},
                               {"CONDICAOPAGAMENTO", "30/60/90"},
                               {"VALORPEDIDO", 12345.67},
                               {"VALORENTREGUE", 0},
                               {"VALORCOMISSAO", 617.28},
                               {"SALDOPEDIDO", 12345.67},
                               {"SALDOCOMISSAO", 617.28},
                               {"LANCADO", 0},
                               {"COLECAO", "VERAO"},
                               {"TOTIPI", 0},
                               {"REAJUSTE", 0},
                               {"REAJUSTECONDICIONAL", "N"},
                               {"TOTDES", 120.5},
                               {"DESMUL", "10+5"},
                               {"COMISSAOVENDEDOR", 2.5},
                               {"COMISSAOPAGAVENDEDOR", 0},
                               {"PERCAPL", 0},
                               {"FORMAAPL", "."},
                               {"QTDTOTAL", 240},
                               {"ESTADO", 0},
                               {"TABELA", "A"},
                               {"BORDERO", 0},
                               {"FRETE", "CIF"},
                               {"CANCELADO", 0},
                               {"MOTIVO", "."},
                               {"COTA", 0},
                               {"PERAJU", 0},
                               {"DIF", 0},
                               {"TOTSUBTRI", 0},
                               {"DIFIPI", 0},
                               {"PERFAT", 0},
                               {"PERCOMREP", 5},
                               {"REFERENCIA", "."},
                               {"PERNFPF", 0},
                               {"VALORPF", 0},
                               {"VALORPD", 0},
                               {"SEL", " "},
                               {"VALDESDIG", 0},
                               {"ORDCOM", "."},
                               {"PERCOMVEN", 2.5},
                               {"PROGRAMADO", 0},
                               {"ENTFAT", 0},
                               {"VALPEDCOM", 0},
                               {"REDESPACHE", 0}});
            // Exactly two discounts for each order, since the twin takes two rows per order from
            // the packet.
            for (int seq = 1; seq <= 2; ++seq)
                importBenchInsert(dm, QStringLiteral("PERMULFIN"),
                                  {{"PEDIDO", pedido}, {"SEQ", seq}, {"PERCENTUAL", 5.0}});
            for (int item = 1; item <= kImportItems; ++item) {
                // The item and its two discounts must carry the same product, so the name is made
                // once for both tables.
                const QString produto = QStringLiteral("REF%1").arg(item);
                // The stored price agrees with the line total, 12 x 49.90 = 598.80, but not with
                // what was typed: 52.50 less 3 %, 10 % and 5 % is 50.925, then 45.8325, then about
                // 43.54. This gap is what makes the import type the order anew when no
                // recalculation has closed it.
                QVariantMap row{{"PEDIDO", pedido},      {"FORNECEDOR", 7},       {"CLASSE", 1},
                                {"SEQUSUARIO", item},    {"COR", "AZUL"},         {"SEQ", 1},
                                {"ITEM", item},          {"PRODUTO", produto},    {"QTDTOTAL", 12},
                                {"PRECOUNITARIO", 49.9}, {"PRECOTOTAL", 598.8},   {"DESCRICAO", "CAMISA MALHA PIQUÊ"},
                                {"TIPO", "A"},           {"PERCDES", 3},          {"IPI", 0},
                                {"IPIPER", 10},          {"VALORDIGITADO", 52.5}, {"DES", "10+5"},
                                {"COMPLEMENTO", "."},    {"UNIDADE", "PC"},       {"SUBTRI", 0},
                                {"VALLIQCOMIMP", 0},     {"CODESC", 0},           {"COMDES", "."}};
                // Three pieces in each of the first four sizes give the 12 of QTDTOTAL; the other
                // eleven sizes are zero.
                for (int t = 1; t <= 15; ++t)
                    row.insert(QStringLiteral("T%1").arg(t), t <= 4 ? 3 : 0);
                importBenchInsert(dm, QStringLiteral("IMPPED"), row);
                // 10.0 / seq gives 10 for the first discount and 5 for the second, which is the
                // "10+5" in the item's DES.
                for (int seq = 1; seq <= 2; ++seq)
                    importBenchInsert(dm, QStringLiteral("PERMUL"),
                                      {{"PEDIDO", pedido},
                                       {"ITEM", item},
                                       {"PRODUTO", produto},
                                       {"COR", "AZUL"},
                                       {"SEQ", seq},
                                       {"PERCENTUAL", 10.0 / seq}});
            }
            // The sender's manufacturer 7 has no switch on, as the central office's.
            if (figures == SenderFigures::Calculated)
                OrderRecalculation(dm).recalculateWithin(RecalculationInput::ofOrder(pedido, {}));
            orders << PackageOrder{pedido, QString()};
        }
        transaction.commit();
        contents = PackageWriter(dm).build(orders).contents;
        PackageWriter::write(contents, kImportPackage, work);
    }
};

// Each kind of figures has one fixture, built when a benchmark first asks for it and kept to the
// end of the program. A benchmark and its raw twin thus work on the same packets, and a kind that
// is filtered out costs nothing. The callers fetch it before their loop, so the building is not
// timed.
PackageImportFixture &packageImportFixture(SenderFigures figures)
{
    if (figures == SenderFigures::Calculated) {
        static PackageImportFixture calculated(SenderFigures::Calculated);
        return calculated;
    }
    static PackageImportFixture notOfWhatWasTyped(SenderFigures::NotOfWhatWasTyped);
    return notOfWhatWasTyped;
}

// Times only the import itself: making the copy, attaching to it and removing it all happen with
// the clock stopped. Every run needs a new copy, because the orders of the run before would be
// found as already imported.
void importPackage(benchmark::State &state, SenderFigures figures)
{
    PackageImportFixture &f = packageImportFixture(figures);
    ImportAnswers answers;
    PackageImportResult result;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointers so that both can be destroyed at a chosen point, before the clock
        // starts again.
        auto target = std::make_unique<bench::DatabaseCopy>(f.central);
        auto dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(target->folder());
        // Attached before the timing, as the twin's databases are.
        dm->DalmorQuib.open();
        dm->DalmorQuibTransFB.open();
        state.ResumeTiming();
        result = PackageImport(*dm, answers).ImportaPacotePedidos(kImportPackage.suffix(), f.work);
        state.PauseTiming();
        // The data module goes before the copy, so that its connections are closed before the
        // databases under them are removed.
        dm.reset();
        target.reset();
        // The loop's own end stops the clock, which the library expects to find running, so it is
        // started again here.
        state.ResumeTiming();
    }
    // Orders stored as calculated must not be typed anew at all, the others every one. A different
    // count means that another path was timed than the benchmark's name says. Both checks look at
    // the last run only.
    const qsizetype retyped = figures == SenderFigures::Calculated ? 0 : kImportOrders;
    if (result.imported != kImportOrders)
        state.SkipWithError("not every order was imported");
    else if (result.retyped.size() != retyped)
        state.SkipWithError("the orders did not take the road the benchmark measures");
}

void BM_PackageImport(benchmark::State &state)
{
    importPackage(state, SenderFigures::Calculated);
}
// A fixed count keeps the library from repeating the run until its minimum time is reached; each
// repetition costs an untimed copy of the databases as well.
REPQUIB_BENCHMARK(BM_PackageImport)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

void BM_PackageImportRetyped(benchmark::State &state)
{
    importPackage(state, SenderFigures::NotOfWhatWasTyped);
}
REPQUIB_BENCHMARK(BM_PackageImportRetyped)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

// The values of a table row in column order.
QVariantList importBenchOrdered(const QString &table, const QVariantMap &row)
{
    // A column the row lacks still adds an invalid QVariant, so every later value keeps its place
    // under the right marker. The keys are looked up in upper case, as the map tells cases apart.
    QVariantList values;
    for (const ColumnDef &column : schemaTable(table).columns)
        values << row.value(column.name.toUpper());
    return values;
}

// The statement names no columns, so the values must come in the table's own order and number,
// which is what importBenchOrdered delivers. A table of three columns gives "values (?,?,?)".
QByteArray importBenchInsertSql(const QString &table)
{
    QStringList markers;
    for (std::size_t i = 0; i < schemaTable(table).columns.size(); ++i)
        markers << QStringLiteral("?");
    return QStringLiteral("insert into %1 values (%2)").arg(table, markers.join(QLatin1Char(','))).toUtf8();
}

// Prepares all rows before the loop, so that the timed part is the reading of the packets, the
// look-ups, the inserts and the commit. Order, client and sequence numbers are known only during a
// run and are put in there.
void insertPackageRaw(benchmark::State &state, SenderFigures figures)
{
    PackageImportFixture &f = packageImportFixture(figures);
    // The rows the import stores, made once: the twin only inserts them.
    const PacketFields orders(f.contents.orders), items(f.contents.items), itemDiscounts(f.contents.itemDiscounts),
        orderDiscounts(f.contents.orderDiscounts);
    // The client as the import would store it, from the packet's single client row. CODIGO is not
    // taken from the packet; the 1 only fills its place until the run gives the code it has found
    // free.
    const QVariantList client = [&] {
        QVariantMap row{{"CODIGO", 1}};
        const PacketFields clients(f.contents.clients);
        for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns) {
            if (column.name != QLatin1String("CODIGO"))
                row.insert(column.name.toUpper(), PacketRow(clients, 0).value(column.name));
        }
        return importBenchOrdered(QStringLiteral("CLIENTE"), row);
    }();
    // Flat lists in the packets' order, not grouped by order. The loop below walks them with
    // running indexes, so the rows of one order must lie together and the orders must follow in
    // the same sequence in all four.
    std::vector<QVariantList> headers, itemRows, itemDiscountRows, orderDiscountRows;
    for (int row = 0; row < orders.rowCount(); ++row) {
        QVariantMap header = order_packet_rows::header(PacketRow(orders, row));
        // The sender's order number moves to PEDIDOVENDEDOR, since PEDIDO gets a number of the
        // central office. By this column an earlier import of the same order is looked up.
        header.insert(QStringLiteral("PEDIDOVENDEDOR"), header.value(QStringLiteral("PEDIDO")));
        headers.push_back(importBenchOrdered(QStringLiteral("CAPPED"), header));
    }
    for (int row = 0; row < items.rowCount(); ++row)
        itemRows.push_back(
            importBenchOrdered(QStringLiteral("IMPPED"), order_packet_rows::item(PacketRow(items, row))));
    for (int row = 0; row < itemDiscounts.rowCount(); ++row)
        itemDiscountRows.push_back(importBenchOrdered(QStringLiteral("PERMUL"),
                                                      order_packet_rows::itemDiscount(PacketRow(itemDiscounts, row))));
    for (int row = 0; row < orderDiscounts.rowCount(); ++row)
        orderDiscountRows.push_back(importBenchOrdered(
            QStringLiteral("PERMULFIN"), order_packet_rows::orderDiscount(PacketRow(orderDiscounts, row))));

    // The first order's tax number serves for all, as the package has one client.
    const QByteArray cgc = PacketRow(orders, 0).text(QStringLiteral("CNPJCli")).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        // The copy and both attachments are made with the clock stopped, as in importPackage.
        auto target = std::make_unique<bench::DatabaseCopy>(f.central);
        auto main = std::make_unique<bench::RawDatabase>(target->file(Database::Main));
        auto master = std::make_unique<bench::RawDatabase>(target->file(Database::MasterData));
        state.ResumeTiming();
        // The five packets read as the platform's data sets would load them (the system's
        // reader of XML data packets stands in for them), as the import reads them first.
        const PackageContents read = readOrderPackets(f.work, kImportPackage);
        // The rows inserted below come from the fixture, not from this reading; without this line
        // nothing would use its result and the compiler would be free to drop work that has to be
        // timed.
        benchmark::DoNotOptimize(read.items.rows.size());
        {
            // One transaction on each database for the whole package, as the import.
            Firebird::ITransaction *tMain = main->begin();
            Firebird::ITransaction *tMaster = master->begin();
            // The look-ups the import makes: the client by its tax number and the manufacturer,
            // once each; per order the earlier import by the sender's number and sales person,
            // the free number and the manufacturer's next number.
            bench::RawStatement clientByCgc(*main, tMain, "select first 1 CODIGO from CLIENTE where CGC = ?");
            bench::RawStatement lastClient(*main, tMain, "select max(CODIGO) from CLIENTE");
            bench::RawStatement manufacturer(*master, tMaster, "select CODIGO from REPRES where CODIGO = ?");
            bench::RawStatement earlier(*main, tMain, "select first 1 PEDIDO, VALORPEDIDO, SEL from CAPPED where "
                                                       "PEDIDOVENDEDOR = ? and coalesce(CODIGOVENDEDOR, 0) = ? order by PEDIDO");
            bench::RawStatement lastReserved(*master, tMaster, "select max(PEDIDO) from CONTPED");
            bench::RawStatement orderExists(*main, tMain, "select PEDIDO from CAPPED where PEDIDO = ?");
            bench::RawStatement nextSequence(*master, tMaster,
                                             "update REPRES set PEDSEQ = coalesce(PEDSEQ, 0) + 1 where CODIGO = ?");
            bench::RawStatement sequence(*master, tMaster, "select PEDSEQ from REPRES where CODIGO = ?");
            bench::RawStatement clientInsert(*main, tMain, importBenchInsertSql(QStringLiteral("CLIENTE")).constData());
            bench::RawStatement reservation(*master, tMaster, "insert into CONTPED values (?)");
            bench::RawStatement headerInsert(*main, tMain, importBenchInsertSql(QStringLiteral("CAPPED")).constData());
            bench::RawStatement itemInsert(*main, tMain, importBenchInsertSql(QStringLiteral("IMPPED")).constData());
            bench::RawStatement itemDiscountInsert(*main, tMain, importBenchInsertSql(QStringLiteral("PERMUL")).constData());
            bench::RawStatement orderDiscountInsert(*main, tMain,
                                                    importBenchInsertSql(QStringLiteral("PERMULFIN")).constData());
            // Binds the values in column order and executes. A pedido other than 0 replaces the
            // first value, which works because the key to be renumbered is the first column of
            // each of these tables: the order number, or CODIGO for the client. With 0 the values
            // go in as they are, as for the reservation.
            const auto run = [](bench::RawStatement &insert, const QVariantList &values,
                                Firebird::ITransaction *transaction, int pedido = 0) {
                for (qsizetype i = 0; i < values.size(); ++i)
                    insert.setValue(static_cast<int>(i), i == 0 && pedido != 0 ? QVariant(pedido) : values[i],
                                    transaction);
                insert.execute(transaction);
            };

            clientByCgc.setText(0, cgc);
            int clientCode = clientByCgc.fetchInt(tMain);
            manufacturer.setInt(0, 7);
            // The answer is not needed; the look-up is made only because the import makes it too.
            // The same holds for the earlier import further down.
            manufacturer.fetchInt(tMaster);
            // These run on from order to order and start at 0 in each run. With 20 items the third
            // order begins at item 40 and item discount 80.
            std::size_t item = 0, itemDiscount = 0, orderDiscount = 0;
            for (std::size_t order = 0; order < headers.size(); ++order) {
                // Positions 2 and 3 are PEDIDOVENDEDOR and CODIGOVENDEDOR in the column order of
                // CAPPED; a change to that order in the schema has to be followed here and at the
                // header below.
                earlier.setInt(0, headers[order].at(2).toInt());
                earlier.setInt(1, headers[order].at(3).toInt());
                earlier.fetchInt(tMain);
                // 0 stands for not found. It is true for the first order only: the client is then
                // inserted under the highest code plus one, and the code is kept for the orders
                // that follow.
                if (clientCode == 0) {
                    clientCode = lastClient.fetchInt(tMain) + 1;
                    run(clientInsert, client, tMain, clientCode);
                }
                // Starts after the highest reserved number and moves past those that orders
                // already hold: with 41 reserved last and an order 42 present, it settles on 43.
                int pedido = lastReserved.fetchInt(tMaster) + 1;
                for (;; ++pedido) {
                    orderExists.setInt(0, pedido);
                    if (orderExists.fetchInt(tMain) == 0)
                        break;
                }
                // The reservation is inserted before the next order asks for the highest one, and
                // the same transaction sees it, so no two orders of the package get the same
                // number.
                run(reservation, {pedido}, tMaster);
                nextSequence.setInt(0, 7);
                // Raised first and read afterwards within one transaction, so the number read is
                // this order's own.
                nextSequence.execute(tMaster);
                sequence.setInt(0, 7);
                // A copy, because the prepared header is used again in the next run and must not
                // keep this run's numbers.
                QVariantList header = headers[order];
                header[1] = QString::number(sequence.fetchInt(tMaster));
                // Position 4 is the client's code, which in the packet is still the sender's.
                header[4] = clientCode;
                run(headerInsert, header, tMain, pedido);
                for (int i = 0; i < kImportItems; ++i) {
                    run(itemInsert, itemRows[item++], tMain, pedido);
                    for (int d = 0; d < 2; ++d)
                        run(itemDiscountInsert, itemDiscountRows[itemDiscount++], tMain, pedido);
                }
                for (int d = 0; d < 2; ++d)
                    run(orderDiscountInsert, orderDiscountRows[orderDiscount++], tMain, pedido);
            }
            // Both databases are committed at the end of the package, not after each order, and
            // the commit is inside the timed part.
            bench::commitTogether(main->master(), main->status(), tMain, tMaster);
        } // the statements go before their attachments
        state.PauseTiming();
        // The attachments are closed before the copy they are open on is removed.
        main.reset();
        master.reset();
        target.reset();
        state.ResumeTiming();
    }
}

void BM_PackageImport_Raw(benchmark::State &state)
{
    insertPackageRaw(state, SenderFigures::Calculated);
}
REPQUIB_BENCHMARK(BM_PackageImport_Raw)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

// Does the same work as BM_PackageImport_Raw on the packets with the other figures. The twin
// inserts figures as it finds them and calculates nothing, so the cost of typing the orders anew
// appears only in BM_PackageImportRetyped.
void BM_PackageImportRetyped_Raw(benchmark::State &state)
{
    insertPackageRaw(state, SenderFigures::NotOfWhatWasTyped);
}
REPQUIB_BENCHMARK(BM_PackageImportRetyped_Raw)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

} // namespace
