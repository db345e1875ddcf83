// Items of a big order: saving one more item into an order of 200 items with
// cascades, and the full calculation of that order; each beside the engine's own
// client interface doing the same reads and row writes in one transaction.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/cascade_discount.h"
#include "orders/item_save.h"
#include "orders/money_text.h"
#include "orders/order_recalculation.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace repquib;
using Firebird::ThrowStatusWrapper;

// Measures saving one item into a large order and recalculating that order, through the system's
// classes and through the Firebird client interface. A seeded order with order and item percents
// is built once, and each benchmark works on its own copy through a fixture. The fixture also
// prepares and undoes the changes of a round with the timer paused, so rounds start alike. In the
// raw recalculation the rows are read and computed first, changed items are collected, and only
// then are the items and the totals written in the same transaction.
constexpr int kItemsOrder = 1;
const int kOrderItems = bench::dataSize(200, 10);
// The number lies far above the seeded products, which run from 1 to kOrderItems, so removing this
// product cannot touch a seeded item. The raw item save spells it out as REF100000, and both must
// change together.
constexpr int kBenchProduct = 100000; // the product saved again and again

// Builds the entry as it would be typed, for seeding as well as for the measured saves. Only the
// product number, its reference and its description differ between entries.
ItemEntry benchEntry(int product)
{
    ItemEntry e;
    e.pedido = kItemsOrder;
    e.manufacturer = 5;
    e.codLinha = 5;
    e.codClasse = 1;
    e.seqUsuario = product;
    e.lanPorRef = 0;
    e.codDaFabrica = QStringLiteral("REF%1").arg(product);
    e.descricao = QStringLiteral("CAMISA MALHA %1").arg(product);
    e.corP = QStringLiteral("AZUL");
    e.unidade = QStringLiteral("PC");
    // Amounts are texts with a decimal comma, as in the entry form; the raw item save writes the
    // same price as the number 129.9.
    e.valDig = QStringLiteral("129,90");
    e.desconto = QStringLiteral("3");
    e.percIpi = QStringLiteral("10");
    e.subTri = QStringLiteral("5");
    e.valDes = QStringLiteral("0,5");
    e.tipo = QStringLiteral("A");
    // The sizes add up to the quantity below: 2 + 4 + 4 + 2 = 12.
    e.sizes = {2, 4, 4, 2};
    e.quantity = 12;
    return e;
}

// The order of 200 items with cascades as the item saves left it, built once; each run of
// each benchmark below works on a copy of its own, so that every repetition, and a benchmark
// and its raw twin, start from the same rows whatever ran before them.
void seedSavedOrder(TDMTab &dm)
{
    insertRow(dm.QServ, schemaTable(QStringLiteral("CAPPED")),
              {{QStringLiteral("PEDIDO"), kItemsOrder}, {QStringLiteral("CODIGOFORNECEDOR"), 5}});
    CascadeDiscounts discounts(dm, kItemsOrder);
    // The order gets two percents, 5 and then 2. The recalculation benchmarks start their own
    // percent at 5 to match and change only the row with SEQ 1.
    discounts.addOrderPercent(5);
    discounts.addOrderPercent(2);
    ItemSave save(dm);
    for (int product = 1; product <= kOrderItems; ++product) {
        // The item percents are added before the item is saved, because the save hands the pending
        // rows over to the item. Their order counts: 10 first, then 5.
        discounts.addItemPercent(QStringLiteral("REF%1").arg(product), QStringLiteral("AZUL"), 10);
        discounts.addItemPercent(QStringLiteral("REF%1").arg(product), QStringLiteral("AZUL"), 5);
        // A refused item stops the seeding; otherwise the order would hold fewer items than the
        // items counter reports.
        if (!save.save(benchEntry(product)).saved)
            throw std::runtime_error("fixture item refused");
    }
}

const bench::SeededDatabases &savedOrder()
{
    // Seeding runs through the real item save for each product, so it is done for the first caller
    // only and the result is shared by the fixtures.
    static const bench::SeededDatabases instance(seedSavedOrder);
    return instance;
}

// A copy of the saved order, open to the system and to the engine's client interface.
struct OrderItemsFixture : bench::AttachedCopy {
    // A second connection to the copy's main database, next to dm of the base class. The master
    // data database is not opened here because the raw benchmarks below touch only tables of the
    // main one.
    bench::RawDatabase raw{databases.file(Database::Main)};

    OrderItemsFixture() : AttachedCopy(savedOrder()) {}

    void addPending()
    {
        // Adds the two percents that a save of the benchmark's item will take over. The save uses
        // them up, so this has to be called again before each measured save.
        CascadeDiscounts discounts(dm, kItemsOrder);
        discounts.addItemPercent(QStringLiteral("REF%1").arg(kBenchProduct), QStringLiteral("AZUL"), 10);
        discounts.addItemPercent(QStringLiteral("REF%1").arg(kBenchProduct), QStringLiteral("AZUL"), 5);
    }

    void setOrderPercent(double percent)
    {
        // Changes the first order percent only and leaves the second at its seeded value. The new
        // value differs from the one used in the last calculation, which is what gives the next
        // one work to do.
        dm.QServ.setSql(QStringLiteral("update PERMULFIN set PERCENTUAL = :PERCENTUAL where PEDIDO = :P and SEQ = 1"));
        dm.QServ.setParam(QStringLiteral("PERCENTUAL"), percent);
        dm.QServ.setParam(QStringLiteral("P"), kItemsOrder);
        dm.QServ.execSql();
    }

    // Takes the benchmark's item out again, so every round saves into 200 items.
    void removeBenchItem()
    {
        // Both deletes are in one transaction, so the item and its percents go together.
        FbTransaction transaction(dm.DalmorQuib);
        dm.QServ.setSql(QStringLiteral("delete from IMPPED where PEDIDO = :P and SEQUSUARIO = :S"));
        dm.QServ.setParam(QStringLiteral("P"), kItemsOrder);
        dm.QServ.setParam(QStringLiteral("S"), kBenchProduct);
        dm.QServ.execSql();
        // The condition names the product and no item number, so it finds rows still pending as
        // well as rows handed over to the item. Left in place, two more percents would pile up for
        // the product in each round.
        dm.QServ.setSql(QStringLiteral("delete from PERMUL where PEDIDO = :P and PRODUTO = :R"));
        dm.QServ.setParam(QStringLiteral("P"), kItemsOrder);
        dm.QServ.setParam(QStringLiteral("R"), QStringLiteral("REF%1").arg(kBenchProduct));
        dm.QServ.execSql();
        transaction.commit();
    }
};

// "GRAVA ITEM": the checks, the cascades, the item row, its two pending discount
// rows handed over and the order totals reset, in one transaction.
void BM_ItemSave(benchmark::State &state)
{
    OrderItemsFixture f;
    ItemSave save(f.dm);
    const ItemEntry entry = benchEntry(kBenchProduct);
    for (auto _ : state) {
        // Adding the pending percents and removing the item are set-up work, so the timer runs
        // only around the save itself.
        state.PauseTiming();
        f.addPending();
        state.ResumeTiming();
        const ItemSaveResult result = save.save(entry);
        state.PauseTiming();
        if (!result.saved) {
            // After SkipWithError the benchmark must leave the loop by itself, hence the return;
            // the run is reported as an error and not as a time.
            state.SkipWithError("refused");
            return;
        }
        f.removeBenchItem();
        state.ResumeTiming();
    }
    state.counters["items"] = kOrderItems;
}
REPQUIB_BENCHMARK(BM_ItemSave)->Unit(benchmark::kMillisecond);

// As with the other messages here, the field order is the order of the question marks in the
// statement that uses it.
FB_MESSAGE(HeaderReset, ThrowStatusWrapper, (FB_DOUBLE, valor)(FB_DOUBLE, qtd)(FB_INTEGER, pedido));
FB_MESSAGE(PerMulKey, ThrowStatusWrapper,
           (FB_INTEGER, pedido)(FB_INTEGER, item)(FB_VARCHAR(20), produto)(FB_VARCHAR(30), cor)(FB_INTEGER, seq));
// Has the fields of PerMulKey plus the percent, because the insert writes a whole row while the
// delete needs only the key.
FB_MESSAGE(PerMulRow, ThrowStatusWrapper,
           (FB_INTEGER, pedido)(FB_INTEGER, item)(FB_VARCHAR(20), produto)(FB_VARCHAR(30), cor)(FB_INTEGER, seq)
           (FB_DOUBLE, percentual));
// The insert into IMPPED names no columns, so this list has to match the table in order and
// number, and the statement needs one question mark for each field. A column added to the table
// must be added in both places.
FB_MESSAGE(ItemRow, ThrowStatusWrapper,
           (FB_INTEGER, pedido)(FB_INTEGER, fornecedor)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)
           (FB_VARCHAR(30), cor)(FB_INTEGER, seq)(FB_INTEGER, item)(FB_VARCHAR(20), produto)(FB_DOUBLE, qtdtotal)
           (FB_DOUBLE, precounitario)(FB_DOUBLE, precototal)(FB_VARCHAR(250), descricao)(FB_VARCHAR(1), tipo)
           (FB_DOUBLE, t1)(FB_DOUBLE, t2)(FB_DOUBLE, t3)(FB_DOUBLE, t4)(FB_DOUBLE, t5)(FB_DOUBLE, t6)(FB_DOUBLE, t7)
           (FB_DOUBLE, t8)(FB_DOUBLE, t9)(FB_DOUBLE, t10)(FB_DOUBLE, t11)(FB_DOUBLE, t12)(FB_DOUBLE, t13)
           (FB_DOUBLE, t14)(FB_DOUBLE, t15)(FB_DOUBLE, percdes)(FB_DOUBLE, ipi)(FB_DOUBLE, ipiper)
           (FB_DOUBLE, valordigitado)(FB_VARCHAR(90), des)(FB_VARCHAR(30), complemento)(FB_VARCHAR(4), unidade)
           (FB_DOUBLE, subtri)(FB_DOUBLE, valliqcomimp)(FB_INTEGER, codesc)(FB_BLOB, comdes)(FB_DOUBLE, valdes));

// The same row writes through the engine's client interface.
void BM_ItemSave_Raw(benchmark::State &state)
{
    OrderItemsFixture f;
    bench::RawDatabase &raw = f.raw;
    ThrowStatusWrapper &status = raw.status();
    const char *product = "REF100000";
    for (auto _ : state) {
        state.PauseTiming();
        f.addPending();
        state.ResumeTiming();

        Firebird::ITransaction *transaction = raw.begin();
        // The stored totals are set to 0 because they no longer fit the order once an item is
        // added; a recalculation has to store them anew.
        HeaderReset header(&status, raw.master());
        header->valor = 0;
        header->qtd = 0;
        header->pedido = kItemsOrder;
        header->valorNull = header->qtdNull = header->pedidoNull = FB_FALSE;
        Firebird::IStatement *reset = raw.prepare(transaction, "update CAPPED set VALORPEDIDO = ?, QTDTOTAL = ? where PEDIDO = ?");
        reset->execute(&status, transaction, header.getMetadata(), header.getData(), nullptr, nullptr);
        reset->free(&status);

        Firebird::IStatement *remove = raw.prepare(
            transaction, "delete from PERMUL where PEDIDO = ? and ITEM = ? and PRODUTO = ? and COR = ? and SEQ = ?");
        Firebird::IStatement *insert = raw.prepare(transaction, "insert into PERMUL values (?, ?, ?, ?, ?, ?)");
        // Handing over means deleting the row under kPendingItem and inserting it again under the
        // new item number. With 200 items, the percents 10 and 5 with SEQ 1 and 2 move to item
        // 201.
        for (int seq = 1; seq <= 2; ++seq) {
            PerMulKey key(&status, raw.master());
            key->pedido = kItemsOrder;
            key->item = kPendingItem;
            key->produto.set(product);
            key->cor.set("AZUL");
            key->seq = seq;
            key->pedidoNull = key->itemNull = key->produtoNull = key->corNull = key->seqNull = FB_FALSE;
            remove->execute(&status, transaction, key.getMetadata(), key.getData(), nullptr, nullptr);
            PerMulRow row(&status, raw.master());
            row->pedido = kItemsOrder;
            row->item = kOrderItems + 1;
            row->produto.set(product);
            row->cor.set("AZUL");
            row->seq = seq;
            // The percents are repeated from addPending instead of being read back, so both places
            // must agree.
            row->percentual = seq == 1 ? 10 : 5;
            row->pedidoNull = row->itemNull = row->produtoNull = row->corNull = row->seqNull = row->percentualNull = FB_FALSE;
            insert->execute(&status, transaction, row.getMetadata(), row.getData(), nullptr, nullptr);
        }
        remove->free(&status);
        insert->free(&status);

        ItemRow item(&status, raw.master());
        // Zeroing sets every value to 0 or empty text and every null flag to not null. Only the
        // fields that differ need a line below, and T5 to T15 stay at 0.
        std::memset(item.getData(), 0, sizeof(*item.getData()));
        item->pedido = kItemsOrder;
        item->fornecedor = 5;
        item->classe = 1;
        item->sequsuario = kBenchProduct;
        item->cor.set("AZUL");
        item->seq = kOrderItems + 1;
        item->item = kOrderItems + 1;
        item->produto.set(product);
        item->qtdtotal = 12;
        // Prices are fixed numbers here, as this benchmark measures the writes and not the
        // computing: 12 * 128.5 = 1542.
        item->precounitario = 128.5;
        item->precototal = 1542;
        item->descricao.set("CAMISA MALHA 100000");
        item->tipo.set("A");
        item->t1 = 2;
        item->t2 = 4;
        item->t3 = 4;
        item->t4 = 2;
        item->percdes = 3;
        item->ipiper = 10;
        item->valordigitado = 129.9;
        item->des.set("10 5 ");
        item->complemento.set("AZUL");
        item->unidade.set("PC");
        item->subtri = 5;
        item->valliqcomimp = 1500;
        // The blob column is the one exception to the flags zeroed above. It is stored as null, so
        // no blob has to be created for the row.
        item->comdesNull = FB_TRUE;
        item->valdes = 0.5;
        Firebird::IStatement *insertItem = raw.prepare(
            transaction, "insert into IMPPED values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insertItem->execute(&status, transaction, item.getMetadata(), item.getData(), nullptr, nullptr);
        insertItem->free(&status);
        // The commit is inside the measured time. It must also come before the clean-up, which
        // runs on the other connection and could not see uncommitted rows.
        transaction->commit(&status);

        state.PauseTiming();
        f.removeBenchItem();
        state.ResumeTiming();
    }
    state.counters["items"] = kOrderItems;
}
REPQUIB_BENCHMARK(BM_ItemSave_Raw)->Unit(benchmark::kMillisecond);

// "Calculo do pedido" without the copy after the order cascade changed: every
// item rewritten and the totals stored.
void BM_FullRecalculation(benchmark::State &state)
{
    OrderItemsFixture f;
    OrderRecalculation recalculation(f.dm);
    RecalculationInput input;
    input.pedido = kItemsOrder;
    // With the switch on, a new order percent reaches the price of each item; with it off, the raw
    // and the system benchmark would have other rows to write.
    input.switches.discountOnItems = true; // the order cascade lowers the items' prices
    double percent = 5;
    for (auto _ : state) {
        state.PauseTiming();
        // The value alternates 6, 5, 6 and so on. Setting the same percent twice would leave the
        // item rows as they are, and the second round would measure reading only.
        percent = percent == 5 ? 6 : 5; // a changed order cascade: every item is rewritten
        f.setOrderPercent(percent);
        state.ResumeTiming();
        // The result goes to DoNotOptimize so that the compiler keeps the call and its value.
        benchmark::DoNotOptimize(recalculation.recalculate(input).valorPedido);
    }
    state.counters["items"] = kOrderItems;
}
REPQUIB_BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond);

// "Calculo do pedido" right after one more item was saved: the saved item already
// holds its final prices, so the rows stay as they are and the totals are stored.
void BM_FullRecalculationAfterItemSave(benchmark::State &state)
{
    OrderItemsFixture f;
    OrderRecalculation recalculation(f.dm);
    ItemSave save(f.dm);
    RecalculationInput input;
    input.pedido = kItemsOrder;
    // One calculation outside the loop first brings the seeded rows to the values this input
    // gives. Without it the first measured round could have to rewrite items that later rounds
    // leave alone.
    recalculation.recalculate(input);
    for (auto _ : state) {
        state.PauseTiming();
        // No pending percents are added here, so the item is saved without item percents of its
        // own.
        if (!save.save(benchEntry(kBenchProduct)).saved) {
            state.SkipWithError("refused");
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(recalculation.recalculate(input).valorPedido);
        state.PauseTiming();
        f.removeBenchItem();
        state.ResumeTiming();
    }
    // One more than seeded, since the benchmark's item is part of the order while the calculation
    // is timed.
    state.counters["items"] = kOrderItems + 1;
}
REPQUIB_BENCHMARK(BM_FullRecalculationAfterItemSave)->Unit(benchmark::kMillisecond);

// The running total shown after each item save: reads and computes only.
void BM_RunningTotal(benchmark::State &state)
{
    // A round leaves no changes behind, so the loop needs neither a pause nor a clean-up.
    OrderItemsFixture f;
    OrderRecalculation recalculation(f.dm);
    RecalculationInput input;
    input.pedido = kItemsOrder;
    for (auto _ : state)
        benchmark::DoNotOptimize(recalculation.runningTotal(input).valorPedido);
}
REPQUIB_BENCHMARK(BM_RunningTotal)->Unit(benchmark::kMillisecond);

// The four new values come first and the six key fields after them, the same order as in the set
// and where parts of the update.
FB_MESSAGE(ItemUpdate, ThrowStatusWrapper,
           (FB_DOUBLE, qtdtotal)(FB_DOUBLE, precounitario)(FB_DOUBLE, precototal)(FB_VARCHAR(90), des)
           (FB_INTEGER, pedido)(FB_INTEGER, fornecedor)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)
           (FB_VARCHAR(30), cor)(FB_INTEGER, seq));
FB_MESSAGE(TotalsUpdate, ThrowStatusWrapper,
           (FB_DOUBLE, valor)(FB_DOUBLE, ipi)(FB_DOUBLE, st)(FB_DOUBLE, des)(FB_VARCHAR(80), desmul)(FB_DOUBLE, qtd)
           (FB_INTEGER, pedido));

// The engine compares texts without their trailing blanks.
std::string rawTextKey(std::string text)
{
    // Strips blanks only, and only at the end: "AZUL  " becomes "AZUL", and a text of blanks alone
    // becomes empty. Both sides of the cascade lookup pass through here, so they meet whatever
    // padding they were read with.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool rawSameAmount(const bench::RawRow &row, unsigned column, double value)
{
    // A null column never counts as equal, so such an item is rewritten. The tolerance absorbs
    // binary rounding: 128.50001 is taken as 128.5, while 128.5001 is a change.
    return !row.isNull(column) && std::fabs(row.numeric(column) - value) < 0.00005;
}

// The same calculation through the client interface, in one transaction: both
// cascades and the 200 items read, each item computed, the rows whose values
// change rewritten with those values and the order totals stored.
void BM_FullRecalculation_Raw(benchmark::State &state)
{
    OrderItemsFixture f;
    bench::RawDatabase &raw = f.raw;
    ThrowStatusWrapper &status = raw.status();
    OrderCalculationSwitches switches;
    switches.discountOnItems = true;
    double percent = 5;
    for (auto _ : state) {
        state.PauseTiming();
        percent = percent == 5 ? 6 : 5; // a changed order cascade: every item is rewritten
        f.setOrderPercent(percent);
        state.ResumeTiming();

        Firebird::ITransaction *transaction = raw.begin();
        // The rows are read by SEQ, and the vector keeps that order for both the item calculation
        // and the DESMUL text.
        std::vector<double> orderCascade;
        {
            bench::RawStatement rows(raw, transaction, "select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ");
            rows.setInt(0, kItemsOrder);
            rows.fetchRows(transaction, [&](const bench::RawRow &row) { orderCascade.push_back(row.numeric(0)); });
        }
        std::map<std::string, std::vector<double>> itemCascades;
        {
            bench::RawStatement rows(raw, transaction,
                                     "select PRODUTO, COR, PERCENTUAL from PERMUL where PEDIDO = ? order by PEDIDO, SEQ");
            rows.setInt(0, kItemsOrder);
            rows.fetchRows(transaction, [&](const bench::RawRow &row) {
                // The zero character between product and colour keeps the pairs apart; joined
                // without it, "AB" with "C" would equal "A" with "BC". Two rows for REF7 in AZUL
                // end up as one entry holding 10 and 5 in SEQ order.
                itemCascades[rawTextKey(row.text(0)) + '\0' + rawTextKey(row.text(1))].push_back(row.numeric(2));
            });
        }

        // Keeps what a later update needs after the row itself is gone: the six key columns and
        // the computed values. The colour is kept as read, without stripping.
        struct RawRewrite {
            int key[4];
            std::string colour;
            int seq;
            RecalculatedItem line;
        };
        // Changes are collected here and written after the select has finished, so the table is
        // not altered under an open cursor.
        std::vector<RawRewrite> rewrites;
        double qtdTotal = 0, totDes = 0, totIpi = 0, totSubTri = 0;
        // The order value is summed without rounding in between and rounded once when stored,
        // unlike the four totals above, which are rounded after each item.
        ExactSum orderValue;
        {
            bench::RawStatement items(
                raw, transaction,
                "select PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, PRODUTO, QTDTOTAL, VALORDIGITADO, PERCDES, "
                "VALDES, IPIPER, SUBTRI, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15, "
                "PRECOUNITARIO, PRECOTOTAL, DES from IMPPED where PEDIDO = ? order by ITEM");
            items.setInt(0, kItemsOrder);
            // An empty list for items without percents. It is a named object so that the choice
            // below yields a reference in both cases and copies no vector.
            static const std::vector<double> none;
            items.fetchRows(transaction, [&](const bench::RawRow &row) {
                StoredItemValues stored;
                stored.quantity = row.numeric(7);
                stored.typedPrice = row.numeric(8);
                stored.discountPercent = row.numeric(9);
                stored.valueDiscountPerUnit = row.numeric(10);
                stored.ipiRate = row.numeric(11);
                stored.stRate = row.numeric(12);
                // T1 to T15 are columns 13 to 27 of the select, counted from 0. The column numbers
                // in this visitor follow the select list, so a change there must be repeated here.
                for (unsigned i = 0; i < 15; ++i)
                    stored.sizes[i] = row.numeric(13 + i);
                const std::string colour = row.text(4);
                const auto cascade = itemCascades.find(rawTextKey(row.text(6)) + '\0' + rawTextKey(colour));
                const RecalculatedItem line =
                    recalculateItem(stored, cascade == itemCascades.end() ? none : cascade->second, orderCascade, switches);
                // The totals take in each item, whether its row is rewritten or not; skipping
                // unchanged items here would store totals that are too low.
                qtdTotal = roundMoney(qtdTotal + line.quantity);
                totDes = roundMoney(totDes + line.discount);
                totIpi = roundMoney(totIpi + line.ipi);
                totSubTri = roundMoney(totSubTri + line.st);
                orderValue.add(line.orderValue);
                // Quantity, unit price and line total are compared with a tolerance, the discount
                // text exactly. These are the four columns the update sets, so a row that matches
                // in all of them needs no write.
                const bool unchanged = rawSameAmount(row, 7, line.quantity) && rawSameAmount(row, 28, line.unitPrice)
                    && rawSameAmount(row, 29, line.lineTotal) && row.text(30) == line.des.toStdString();
                if (!unchanged)
                    rewrites.push_back({{row.integer(0), row.integer(1), row.integer(2), row.integer(3)}, colour,
                                        row.integer(5), line});
            });
        }

        Firebird::IStatement *update = raw.prepare(
            transaction, "update IMPPED set QTDTOTAL = ?, PRECOUNITARIO = ?, PRECOTOTAL = ?, DES = ? where PEDIDO = ? "
                         "and FORNECEDOR = ? and CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?");
        ItemUpdate item(&status, raw.master());
        // Zeroing once is enough: the loop fills every field on each pass, and the null flags stay
        // at not null.
        std::memset(item.getData(), 0, sizeof(*item.getData()));
        for (const RawRewrite &rewrite : rewrites) {
            item->qtdtotal = rewrite.line.quantity;
            item->precounitario = rewrite.line.unitPrice;
            item->precototal = rewrite.line.lineTotal;
            item->des.set(rewrite.line.des.toUtf8().constData());
            // The key array holds PEDIDO, FORNECEDOR, CLASSE and SEQUSUARIO in this order, as the
            // visitor filled it; swapping two of them would still compile and update the wrong row
            // or none.
            item->pedido = rewrite.key[0];
            item->fornecedor = rewrite.key[1];
            item->classe = rewrite.key[2];
            item->sequsuario = rewrite.key[3];
            item->cor.set(rewrite.colour.c_str());
            item->seq = rewrite.seq;
            update->execute(&status, transaction, item.getMetadata(), item.getData(), nullptr, nullptr);
        }
        update->free(&status);

        TotalsUpdate totals(&status, raw.master());
        // Clears the null flags as well, so an order without items stores zeros and not nulls.
        std::memset(totals.getData(), 0, sizeof(*totals.getData()));
        totals->valor = orderValue.rounded();
        totals->ipi = totIpi;
        totals->st = totSubTri;
        totals->des = totDes;
        // The text of the order percents is stored beside the totals and comes from the same
        // vector that priced the items.
        totals->desmul.set(cascadeText(orderCascade, CascadeTextStyle::NonZeroPercents).toUtf8().constData());
        totals->qtd = qtdTotal;
        totals->pedido = kItemsOrder;
        Firebird::IStatement *header = raw.prepare(transaction, "update CAPPED set VALORPEDIDO = ?, TOTIPI = ?, "
                                                                "TOTSUBTRI = ?, TOTDES = ?, DESMUL = ?, QTDTOTAL = ? "
                                                                "where PEDIDO = ?");
        header->execute(&status, transaction, totals.getMetadata(), totals.getData(), nullptr, nullptr);
        header->free(&status);
        // Item rows and header become visible together, so no reader sees new prices with old
        // totals.
        transaction->commit(&status);
        benchmark::DoNotOptimize(rewrites.size());
    }
    state.counters["items"] = kOrderItems;
}
REPQUIB_BENCHMARK(BM_FullRecalculation_Raw)->Unit(benchmark::kMillisecond);

} // namespace
