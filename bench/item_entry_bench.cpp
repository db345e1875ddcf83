// One keystroke in the product code field of the order's item screen, over the
// 20,000 products of the order's manufacturer: the exact-code test and the search
// of the codes containing the typed text in the products the screen holds, beside
// the engine's client interface running the same two statements and reading the
// same rows. Apart: reading the products when the code field is entered.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "orders/held_products.h"
#include "orders/product_search.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace repquib;
using Firebird::ThrowStatusWrapper;

// Seeds products into temporary databases on first use and times four ways of reading them, all
// sharing that one fixture. What a benchmark does before its loop is left out of its time, so
// where the products are loaded decides what is measured. The application benchmarks go through
// the fixture's data module, the raw one through a second connection to the master data file. The
// row counters of the held and raw keystrokes should agree, which shows that both found the same
// products.
const int kEntryProducts = bench::dataSize(20000, 200);
constexpr int kEntryManufacturer = 5;
// Seeded codes are six-digit multiples of 7, so this text equals none of them and can only match
// inside one, as in 012341 (7 * 1763). With 200 products the codes end at 001400 and nothing
// matches.
const QString kTyped = QStringLiteral("1234"); // what the user has typed so far

// Members are destroyed in reverse order, so both connections go before the temporary directory
// that holds their files.
struct ItemEntryFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> raw;

    ItemEntryFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        dm->DalmorQuibTransFB.open();
        {
            // The block ends the statement and the transaction before the raw connection is opened
            // below.
            FbTransaction transaction(dm->DalmorQuibTransFB);
            Statement insert(dm->DalmorQuibTransFB,
                             QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, COD_DA_FABRICA, "
                                            "DESCRICAO, LINHA, PRECO_VENDA, PERCIPI, SUBTRI, ESTOQUE, UNIDADE, "
                                            "LANPORREF, SEQTAM, ATIVADO) values (?, ?, ?, ?, ?, ?, ?, 10, 0, 5, 'PC', 0, 1, 0)"));
            // Product 1 gets code 000007, class 2 and price 11; product 20,000 gets code 140000,
            // class 21 and price 10. The codes never repeat.
            for (int seq = 1; seq <= kEntryProducts; ++seq)
                insert.exec({kEntryManufacturer, 1 + seq % 60, seq, QStringLiteral("%1").arg(seq * 7, 6, 10, QLatin1Char('0')),
                             QStringLiteral("CAMISA MALHA %1").arg(seq), QStringLiteral("VERÃO"), 10.0 + seq % 500});
            transaction.commit();
        }
        // Attached after the commit, so that the raw transactions see the inserted products.
        raw = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
    }
};

// The static is built by the first benchmark that asks for it, ahead of its timed loop, and then
// serves the others.
ItemEntryFixture &itemEntryFixture()
{
    static ItemEntryFixture f;
    return f;
}

void BM_ItemEntryKeystroke(benchmark::State &state)
{
    ItemEntryFixture &f = itemEntryFixture();
    HeldProducts held;
    // Loaded before the loop, so the keystroke's time leaves this out; BM_ItemEntryHoldProducts
    // measures it.
    held.load(*f.dm, kEntryManufacturer);
    // The search gets a pointer to the held products, so they are declared first and outlive it.
    ProductSearch search(*f.dm, &held);
    const ProductScope scope{kEntryManufacturer, false, {}};
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto found = search.search(kTyped, scope);
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
REPQUIB_BENCHMARK(BM_ItemEntryKeystroke)->Unit(benchmark::kMillisecond);

// The same keystroke with nothing held: both statements run on the engine.
void BM_ItemEntryKeystrokeOnEngine(benchmark::State &state)
{
    ItemEntryFixture &f = itemEntryFixture();
    ProductSearch search(*f.dm);
    const ProductScope scope{kEntryManufacturer, false, {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(search.search(kTyped, scope).data());
}
REPQUIB_BENCHMARK(BM_ItemEntryKeystrokeOnEngine)->Unit(benchmark::kMillisecond);

// Entering the code field: the manufacturer's 20,000 products read into memory.
void BM_ItemEntryHoldProducts(benchmark::State &state)
{
    ItemEntryFixture &f = itemEntryFixture();
    for (auto _ : state) {
        // Declared inside the loop, so that each pass starts with nothing held; freeing the
        // products is timed too.
        HeldProducts held;
        held.load(*f.dm, kEntryManufacturer);
        benchmark::DoNotOptimize(held.size());
    }
}
REPQUIB_BENCHMARK(BM_ItemEntryHoldProducts)->Unit(benchmark::kMillisecond);

// Each field also gets a null flag, such as codeNull. Fields must stand in the order of the
// statement's question marks.
FB_MESSAGE(ExactIn, ThrowStatusWrapper, (FB_VARCHAR(20), code)(FB_INTEGER, linha));
FB_MESSAGE(ExactOut, ThrowStatusWrapper, (FB_BIGINT, count));
FB_MESSAGE(LikeIn, ThrowStatusWrapper, (FB_VARCHAR(24), pattern)(FB_INTEGER, linha));

void BM_ItemEntryKeystroke_Raw(benchmark::State &state)
{
    ItemEntryFixture &f = itemEntryFixture();
    bench::RawDatabase &raw = *f.raw;
    ThrowStatusWrapper &status = raw.status();
    const std::string typed = kTyped.toStdString();
    const std::string pattern = "%" + typed + "%";
    std::size_t rows = 0;
    for (auto _ : state) {
        // The empty parameter block asks for the engine's default transaction. Starting and
        // committing it is part of each measured keystroke.
        Firebird::ITransaction *transaction = raw.attachment()->startTransaction(&status, 0, nullptr);
        ExactIn exactIn(&status, raw.master());
        exactIn->code.set(typed.c_str());
        exactIn->linha = kEntryManufacturer;
        exactIn->codeNull = exactIn->linhaNull = FB_FALSE;
        ExactOut exactOut(&status, raw.master());
        // Executing on the attachment prepares the statement anew in every pass. The count is not
        // looked at: the second statement runs whatever it says.
        raw.attachment()->execute(&status, transaction, 0,
                                  "select count(*) from PRODUTO where COD_DA_FABRICA = ? and COD_LINHA = ?", 3,
                                  exactIn.getMetadata(), exactIn.getData(), exactOut.getMetadata(), exactOut.getData());

        LikeIn likeIn(&status, raw.master());
        likeIn->pattern.set(pattern.c_str());
        likeIn->linha = kEntryManufacturer;
        likeIn->patternNull = likeIn->linhaNull = FB_FALSE;
        // No output format is given, so the engine chooses one, and the row buffer must be sized
        // from the cursor's own metadata.
        Firebird::IResultSet *cursor = raw.attachment()->openCursor(
            &status, transaction, 0,
            "select DESCRICAO, COD_DA_FABRICA, COD_LINHA, COD_CLASSE, SEQ_USUARIO, PRECO_VENDA, ESTOQUE, UNIDADE, "
            "PERCIPI, SUBTRI, LANPORREF, SEQTAM from PRODUTO where COD_DA_FABRICA like ? and COD_LINHA = ? "
            "order by COD_DA_FABRICA",
            3, likeIn.getMetadata(), likeIn.getData(), nullptr, nullptr, 0);
        Firebird::IMessageMetadata *out = cursor->getMetadata(&status);
        std::vector<unsigned char> buffer(out->getMessageLength(&status));
        rows = 0;
        // Rows overwrite one another in the buffer and are counted without decoding their fields.
        while (cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK)
            ++rows;
        // The metadata needs its own release, while a successful close or commit also releases the
        // cursor or transaction.
        out->release();
        cursor->close(&status);
        transaction->commit(&status);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
REPQUIB_BENCHMARK(BM_ItemEntryKeystroke_Raw)->Unit(benchmark::kMillisecond);

} // namespace
