// "Calculo do pedido" of an order of 200 items whose products keep stock: the stock
// of the earlier calculation given back and taken out again on both databases, with
// and without the recalculation and the XML copy around it; beside the engine's own
// client interface doing the same stock writes in one transaction per database.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/order_calculation.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using namespace repquib;
using Firebird::FbDate;
using Firebird::ThrowStatusWrapper;

// Measures the calculation of one order through the system's own classes and the same kind of
// database work done by hand through the Firebird client interface. The order is seeded and
// calculated once, and each benchmark then opens its own copy of the databases through a fixture
// holding both kinds of connection. The system benchmarks call the calculation or its stock part,
// while the raw ones fill typed messages and execute prepared statements on the main and master
// data databases. A raw round gives back 12 pieces per item before taking 12 out, so the stock
// ends where it began and rounds can repeat.
constexpr int kCalculatedOrder = 1;
const int kCalculatedItems = bench::dataSize(200, 10);

// "Calculo do pedido" on the order, its XML copy written into the folder.
void calculateOrder(TDMTab &dm, const QString &copies)
{
    CalculationRequest request;
    request.recalculation.pedido = kCalculatedOrder;
    request.parEmp = QString(70, QLatin1Char('0'));
    // A calculation that is not done throws, both while seeding and inside a timed round, so a
    // refused order cannot pass for a fast one.
    if (!OrderCalculation(dm, copies).CalPedIDOClick(request).done)
        throw std::runtime_error("calculation refused");
}

void seedCalculatedOrder(TDMTab &dm)
{
    // The header and the items share the order number and supplier 5. The raw benchmarks repeat
    // these values as literals, so a change to the seed has to be carried over to them.
    insertRow(dm.QServ, schemaTable(QStringLiteral("CAPPED")),
              {{QStringLiteral("PEDIDO"), kCalculatedOrder}, {QStringLiteral("CODIGOFORNECEDOR"), 5}});
    {
        // One write spans all products and items, and the block ends its life after the commit,
        // before the first calculation reads the rows.
        OrderWrite write(dm);
        for (int product = 1; product <= kCalculatedItems; ++product) {
            insertRow(dm.QTransf, schemaTable(QStringLiteral("PRODUTO")),
                      {{QStringLiteral("COD_LINHA"), 5}, {QStringLiteral("COD_CLASSE"), 1},
                       {QStringLiteral("SEQ_USUARIO"), product},
                       {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("REF%1").arg(product)},
                       {QStringLiteral("ESTOQUE"), 1000}});
            // Each item has 12 pieces, all in T1, at 129.9. That gives 12 * 129.9 = 1558.8, the
            // value the raw benchmarks write into each movement row.
            insertRow(dm.QServ, schemaTable(QStringLiteral("IMPPED")),
                      {{QStringLiteral("PEDIDO"), kCalculatedOrder}, {QStringLiteral("FORNECEDOR"), 5},
                       {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), product},
                       {QStringLiteral("COR"), QStringLiteral("AZUL")}, {QStringLiteral("SEQ"), product},
                       {QStringLiteral("ITEM"), product},
                       {QStringLiteral("PRODUTO"), QStringLiteral("REF%1").arg(product)},
                       {QStringLiteral("QTDTOTAL"), 12}, {QStringLiteral("VALORDIGITADO"), 129.9},
                       {QStringLiteral("T1"), 12}, {QStringLiteral("TIPO"), QStringLiteral("A")}});
        }
        write.commit();
    }
    // The XML copy of this first calculation is not needed later; its folder is removed when the
    // function returns.
    const QTemporaryDir copies;
    calculateOrder(dm, copies.filePath(QStringLiteral("CopiaPedidoXml"))); // the stock of a first calculation is out
}

const bench::SeededDatabases &calculatedOrder()
{
    // The local static is built on the first call and shared by the later ones, so the benchmarks
    // here copy one seeded instance. If building it throws, C++ tries again on the next call.
    static const bench::SeededDatabases instance(seedCalculatedOrder);
    return instance;
}

// A copy of the calculated order for one run of a benchmark: every calculation writes, so
// that each run, and the raw twin after the system, starts from the same rows.
struct CalculationFixture : bench::AttachedCopy {
    // Declaration order matters: copies is derived from dir, and both raw connections need the
    // databases member of the base, which is built before them. Destruction runs the other way
    // round, so the raw connections go before the folder and the base.
    QTemporaryDir dir;
    QString copies = dir.path() + QStringLiteral("/CopiaPedidoXml");
    bench::RawDatabase rawMain{databases.file(Database::Main)};
    bench::RawDatabase rawMaster{databases.file(Database::MasterData)};

    // RawCopy is created here because QSaveFile does not make missing folders, and the raw
    // benchmark writes its XML files straight into it.
    CalculationFixture() : AttachedCopy(calculatedOrder()) { QDir().mkpath(dir.path() + QStringLiteral("/RawCopy")); }

    // Uses the system's connection and its own XML folder, so its files do not mix with those in
    // RawCopy.
    void calculate() { calculateOrder(dm, copies); }
};

// The whole button: recalculation, stock reversal and exit, XML copy.
void BM_OrderCalculationWithStock(benchmark::State &state)
{
    // The fixture is made before the loop, so copying and opening the databases stays out of the
    // measured time.
    CalculationFixture f;
    for (auto _ : state)
        f.calculate();
    state.counters["items"] = kCalculatedItems;
}
REPQUIB_BENCHMARK(BM_OrderCalculationWithStock)->Unit(benchmark::kMillisecond);

// The stock part alone: reversal and exit in one transaction per database.
void BM_OrderStockExit(benchmark::State &state)
{
    CalculationFixture f;
    for (auto _ : state) {
        // The write is opened anew in each round and committed at its end, so the cost of the
        // transactions is part of the result. The reversal must come before the exit, since it
        // works on what the earlier calculation took out.
        OrderWrite write(f.dm);
        OrderStock stock(f.dm);
        stock.EstornaEstoquePedido(kCalculatedOrder);
        stock.BaixaEstoquePedido(kCalculatedOrder);
        write.commit();
    }
    state.counters["items"] = kCalculatedItems;
}
REPQUIB_BENCHMARK(BM_OrderStockExit)->Unit(benchmark::kMillisecond);

// The fields stand in the order of the question marks in the stock update: the signed amount
// first, then the four parts of the product key. Firebird binds by position, so moving a field
// here means changing the SQL too. Each field also gets a flag with the suffix Null.
FB_MESSAGE(StockUpdate, ThrowStatusWrapper,
           (FB_DOUBLE, delta)(FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, seq)(FB_VARCHAR(20), produto));
FB_MESSAGE(OrderKey, ThrowStatusWrapper, (FB_INTEGER, pedido));
// The insert into MovEstS names no columns, so these ten fields must follow the column order of
// the table itself.
FB_MESSAGE(MovementRow, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, seq)(FB_VARCHAR(20), produto)
           (FB_DATE, data)(FB_DOUBLE, qtd)(FB_DOUBLE, valor)(FB_INTEGER, pedido)(FB_INTEGER, controle));

// The same writes through the client interface: 200 stock rows given back, the
// order's movements deleted, 200 movements written and 200 stock rows lowered.
void BM_OrderStockExit_Raw(benchmark::State &state)
{
    CalculationFixture f;
    bench::RawDatabase &main = f.rawMain;
    bench::RawDatabase &master = f.rawMaster;
    ThrowStatusWrapper &status = main.status();
    // The date is taken once before the loop, so a run that passes midnight still writes the same
    // day in each round.
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        Firebird::ITransaction *mainTransaction = main.begin();
        Firebird::ITransaction *masterTransaction = master.begin();
        // The statements are prepared again in every round because they are freed before the
        // commit; the time for preparing them is therefore measured as well.
        Firebird::IStatement *stock = master.prepare(
            masterTransaction, "update PRODUTO set ESTOQUE = coalesce(ESTOQUE, 0) + ? where COD_LINHA = ? and "
                               "COD_CLASSE = ? and SEQ_USUARIO = ? and COD_DA_FABRICA = ?");
        // One message serves all stock updates: moveStock refills the buffer and executes it
        // again. PRODUTO is updated in the master data database, while the movements below go to
        // the main one.
        StockUpdate update(&status, main.master());
        // The sign picks the direction: with 1 the delta is 12 and the stock goes up, with -1 it
        // is -12 and the stock goes down. The pair of calls in a round leaves ESTOQUE unchanged,
        // and a null ESTOQUE counts as 0.
        const auto moveStock = [&](double sign) {
            for (int product = 1; product <= kCalculatedItems; ++product) {
                update->delta = sign * 12;
                update->linha = 5;
                update->classe = 1;
                update->seq = product;
                // Builds the text of the seeded key, REF7 for product 7. The temporary byte array
                // lives until the end of this statement, which is enough because set copies the
                // text into the message.
                update->produto.set(QByteArray("REF").append(QByteArray::number(product)).constData());
                // A value counts only when its flag says it is not null; a null key part would
                // make the comparison in the where clause match nothing.
                update->deltaNull = update->linhaNull = update->classeNull = update->seqNull = update->produtoNull =
                    FB_FALSE;
                stock->execute(&status, masterTransaction, update.getMetadata(), update.getData(), nullptr, nullptr);
            }
        };
        moveStock(1);

        OrderKey key(&status, main.master());
        key->pedido = kCalculatedOrder;
        key->pedidoNull = FB_FALSE;
        Firebird::IStatement *remove = main.prepare(mainTransaction, "delete from MOVESTS where PEDIDO = ?");
        // The old movements go before the new ones are inserted. Without this delete each round
        // would add another set of rows for the order, and later rounds would work on a growing
        // table.
        remove->execute(&status, mainTransaction, key.getMetadata(), key.getData(), nullptr, nullptr);
        remove->free(&status);

        Firebird::IStatement *insert = main.prepare(mainTransaction,
                                                    "insert into MovEstS values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        MovementRow row(&status, main.master());
        for (int product = 1; product <= kCalculatedItems; ++product) {
            row->id = product;
            row->linha = 5;
            row->classe = 1;
            row->seq = product;
            row->produto.set(QByteArray("REF").append(QByteArray::number(product)).constData());
            // The engine keeps a date as an encoded number, so year, month and day pass through
            // the client library's utility interface.
            row->data.encode(main.master()->getUtilInterface(), static_cast<unsigned>(today.year()),
                             static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
            row->qtd = 12;
            row->valor = 1558.8;
            row->pedido = kCalculatedOrder;
            row->controle = 0;
            row->idNull = row->linhaNull = row->classeNull = row->seqNull = row->produtoNull = row->dataNull =
                row->qtdNull = row->valorNull = row->pedidoNull = row->controleNull = FB_FALSE;
            insert->execute(&status, mainTransaction, row.getMetadata(), row.getData(), nullptr, nullptr);
        }
        insert->free(&status);
        moveStock(-1);
        stock->free(&status);
        // Both transactions are handed to a single commit step, after the statements prepared in
        // them have been freed.
        bench::commitTogether(main.master(), status, mainTransaction, masterTransaction);
    }
    state.counters["items"] = kCalculatedItems;
}
REPQUIB_BENCHMARK(BM_OrderStockExit_Raw)->Unit(benchmark::kMillisecond);

// Reads the rows of a select with one integer parameter in the transaction and
// hands each row's message to the visitor.
template <typename Visit>
void rawRows(bench::RawDatabase &db, Firebird::ITransaction *transaction, const char *sql, int parameter,
             Visit visit)
{
    // Although the message is called OrderKey, its single integer carries whatever parameter the
    // caller passes, so the SQL must have exactly one question mark.
    ThrowStatusWrapper &status = db.status();
    OrderKey key(&status, db.master());
    key->pedido = parameter;
    key->pedidoNull = FB_FALSE;
    Firebird::IStatement *statement = db.prepare(transaction, sql);
    Firebird::IMessageMetadata *out = statement->getOutputMetadata(&status);
    // The buffer has the length given by the output metadata and is reused for each row. A visitor
    // that wants to keep a value must copy it, as the next fetch overwrites it.
    std::vector<unsigned char> row(out->getMessageLength(&status));
    Firebird::IResultSet *cursor = statement->openCursor(&status, transaction, key.getMetadata(), key.getData(), out, 0);
    // The loop ends at the first result other than a row; a select without rows never calls the
    // visitor.
    while (cursor->fetchNext(&status, row.data()) == Firebird::IStatus::RESULT_OK)
        visit(out, row.data());
    cursor->close(&status);
    out->release();
    statement->free(&status);
}

// One fetched row as a ROW element of an XML data packet: each non-null column as
// an attribute with its text.
void appendRawRow(ThrowStatusWrapper &status, Firebird::IMessageMetadata *out, const unsigned char *row,
                  QByteArray &xml)
{
    xml += "<ROW";
    const unsigned count = out->getCount(&status);
    for (unsigned c = 0; c < count; ++c) {
        // The null indicator lies at its own offset in the row. Values are copied out with memcpy
        // because the buffer is plain bytes and must not be read through a pointer of another
        // type.
        short null = 0;
        std::memcpy(&null, row + out->getNullOffset(&status, c), sizeof null);
        if (null)
            continue;
        const unsigned char *data = row + out->getOffset(&status, c);
        QByteArray text;
        // The lowest bit of a Firebird type code only says that the column may be null. Clearing
        // it lets one case serve both forms of a type.
        switch (out->getType(&status, c) & ~1u) {
        // A varying text starts with a two byte length, followed by the characters: AZUL is the
        // length 4 and then four bytes. Fixed text has no such prefix and takes its length from
        // the metadata.
        case SQL_VARYING: {
            unsigned short length = 0;
            std::memcpy(&length, data, sizeof length);
            text = QByteArray(reinterpret_cast<const char *>(data) + sizeof length, length);
            break;
        }
        case SQL_TEXT:
            text = QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(out->getLength(&status, c)));
            break;
        case SQL_SHORT: {
            short n = 0;
            std::memcpy(&n, data, sizeof n);
            text = QByteArray::number(n);
            break;
        }
        case SQL_LONG: {
            int n = 0;
            std::memcpy(&n, data, sizeof n);
            text = QByteArray::number(n);
            break;
        }
        case SQL_DOUBLE: {
            double d = 0;
            std::memcpy(&d, data, sizeof d);
            // Fifteen significant digits keep the short form of a decimal amount, so 129.9 is
            // written as 129.9 and not with the tail of its binary value.
            text = QByteArray::number(d, 'g', 15);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d = 0;
            std::memcpy(&d, data, sizeof d);
            text = QByteArray::number(d);
            break;
        }
        default:
            // This continue belongs to the loop over the columns, so a type not handled above
            // leaves no attribute at all.
            continue;
        }
        xml += ' ';
        xml += out->getField(&status, c);
        xml += "=\"";
        // The ampersand is replaced first; done later, it would also change the ampersands that
        // the other two replacements bring in.
        xml += text.replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;");
        xml += '"';
    }
    xml += "/>\n";
}

FB_MESSAGE(CalculationTotals, ThrowStatusWrapper,
           (FB_DOUBLE, valor)(FB_DOUBLE, ipi)(FB_DOUBLE, st)(FB_DOUBLE, des)(FB_VARCHAR(80), desmul)(FB_DOUBLE, qtd)
           (FB_INTEGER, pedido));

// The whole button through the client interface: the cascades and items read and
// the totals stored, the same stock writes as BM_OrderStockExit_Raw, committed,
// then the order's four tables read again and written as four XML files.
void BM_OrderCalculationWithStock_Raw(benchmark::State &state)
{
    CalculationFixture f;
    bench::RawDatabase &main = f.rawMain;
    bench::RawDatabase &master = f.rawMaster;
    ThrowStatusWrapper &status = main.status();
    const QDate today = QDate::currentDate();
    const QString copies = f.dir.path() + QStringLiteral("/RawCopy/");
    for (auto _ : state) {
        Firebird::ITransaction *mainTransaction = main.begin();
        Firebird::ITransaction *masterTransaction = master.begin();

        // The recalculation: both cascades and the items read; the rows already hold
        // their values, so only the totals are written.
        double total = 0;
        // An empty visitor still makes the client fetch each row, so the cost of reading is
        // measured although the values are dropped.
        rawRows(main, mainTransaction, "select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ",
                kCalculatedOrder, [](Firebird::IMessageMetadata *, const unsigned char *) {});
        rawRows(main, mainTransaction, "select PRODUTO, COR, PERCENTUAL from PERMUL where PEDIDO = ? order by PEDIDO, SEQ",
                kCalculatedOrder, [](Firebird::IMessageMetadata *, const unsigned char *) {});
        rawRows(main, mainTransaction,
                "select PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, PRODUTO, QTDTOTAL, VALORDIGITADO, PERCDES, "
                "VALDES, IPIPER, SUBTRI, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15, "
                "PRECOUNITARIO, PRECOTOTAL, DES from IMPPED where PEDIDO = ? order by ITEM",
                kCalculatedOrder, [&](Firebird::IMessageMetadata *out, const unsigned char *row) {
                    double lineTotal = 0;
                    // PRECOTOTAL is column 29 of this select, counted from 0. Adding or moving a
                    // column in front of it changes the index, and the copy relies on the engine
                    // returning a double.
                    std::memcpy(&lineTotal, row + out->getOffset(&status, 29), sizeof lineTotal);
                    total += lineTotal;
                });
        CalculationTotals totals(&status, main.master());
        // Zeroing the whole message also sets the null flags to not null. The fields left unset
        // are therefore stored as 0 and DESMUL as an empty text.
        std::memset(totals.getData(), 0, sizeof(*totals.getData()));
        totals->valor = total;
        // With 200 items of 12 pieces the stored quantity is 2400.
        totals->qtd = 12.0 * kCalculatedItems;
        totals->pedido = kCalculatedOrder;
        Firebird::IStatement *header = main.prepare(mainTransaction, "update CAPPED set VALORPEDIDO = ?, TOTIPI = ?, "
                                                                     "TOTSUBTRI = ?, TOTDES = ?, DESMUL = ?, "
                                                                     "QTDTOTAL = ? where PEDIDO = ?");
        header->execute(&status, mainTransaction, totals.getMetadata(), totals.getData(), nullptr, nullptr);
        header->free(&status);

        // The stock of the last calculation given back and taken out again.
        Firebird::IStatement *stock = master.prepare(
            masterTransaction, "update PRODUTO set ESTOQUE = coalesce(ESTOQUE, 0) + ? where COD_LINHA = ? and "
                               "COD_CLASSE = ? and SEQ_USUARIO = ? and COD_DA_FABRICA = ?");
        StockUpdate update(&status, main.master());
        const auto moveStock = [&](double sign) {
            for (int product = 1; product <= kCalculatedItems; ++product) {
                update->delta = sign * 12;
                update->linha = 5;
                update->classe = 1;
                update->seq = product;
                update->produto.set(QByteArray("REF").append(QByteArray::number(product)).constData());
                update->deltaNull = update->linhaNull = update->classeNull = update->seqNull = update->produtoNull =
                    FB_FALSE;
                stock->execute(&status, masterTransaction, update.getMetadata(), update.getData(), nullptr, nullptr);
            }
        };
        // The movements are read before the delete below removes them, as a reversal has to know
        // them; the amounts given back are the fixed 12 per item.
        rawRows(main, mainTransaction,
                "select CODLINHA, CODCLASSE, SEQUSUARIO, PRODUTO, QTDSAIDA from MOVESTS where PEDIDO = ? order by ID",
                kCalculatedOrder, [](Firebird::IMessageMetadata *, const unsigned char *) {});
        moveStock(1);
        OrderKey key(&status, main.master());
        key->pedido = kCalculatedOrder;
        key->pedidoNull = FB_FALSE;
        Firebird::IStatement *remove = main.prepare(mainTransaction, "delete from MOVESTS where PEDIDO = ?");
        remove->execute(&status, mainTransaction, key.getMetadata(), key.getData(), nullptr, nullptr);
        remove->free(&status);
        rawRows(main, mainTransaction,
                "select FORNECEDOR, CLASSE, SEQUSUARIO, PRODUTO, QTDTOTAL, PRECOTOTAL from IMPPED where PEDIDO = ? "
                "order by ITEM",
                kCalculatedOrder, [](Firebird::IMessageMetadata *, const unsigned char *) {});
        Firebird::IStatement *insert = main.prepare(mainTransaction,
                                                    "insert into MovEstS values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        MovementRow row(&status, main.master());
        for (int product = 1; product <= kCalculatedItems; ++product) {
            row->id = product;
            row->linha = 5;
            row->classe = 1;
            row->seq = product;
            row->produto.set(QByteArray("REF").append(QByteArray::number(product)).constData());
            row->data.encode(main.master()->getUtilInterface(), static_cast<unsigned>(today.year()),
                             static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
            row->qtd = 12;
            row->valor = 1558.8;
            row->pedido = kCalculatedOrder;
            row->controle = 0;
            row->idNull = row->linhaNull = row->classeNull = row->seqNull = row->produtoNull = row->dataNull =
                row->qtdNull = row->valorNull = row->pedidoNull = row->controleNull = FB_FALSE;
            insert->execute(&status, mainTransaction, row.getMetadata(), row.getData(), nullptr, nullptr);
        }
        insert->free(&status);
        moveStock(-1);
        stock->free(&status);
        bench::commitTogether(main.master(), status, mainTransaction, masterTransaction);

        // The copy: the four tables of the order read and written as XML files.
        Firebird::ITransaction *reading = main.begin(true);
        // Each pair is a file name prefix and the select behind it. The selects run in a new
        // transaction begun after the commit, so they see the totals and all rows just stored.
        const char *const copied[][2] = {{"P", "select * from CapPed where Pedido = ?"},
                                         {"ITEM", "select * from ImpPed where Pedido = ? ORDER BY Item"},
                                         {"CPMF", "select * from PERMULFIN where Pedido = ? ORDER BY SEQ"},
                                         {"IPM", "select * from PerMul where Pedido = ? ORDER BY SEQ"}};
        for (const auto &copy : copied) {
            // The document is built whole in memory before the file is opened. A table without
            // rows for the order still gives a complete document with an empty ROWDATA.
            QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n<ROWDATA>\n";
            rawRows(main, reading, copy[1], kCalculatedOrder,
                    [&](Firebird::IMessageMetadata *out, const unsigned char *fetched) {
                        appendRawRow(status, out, fetched, xml);
                    });
            xml += "</ROWDATA>\n</DATAPACKET>\n";
            // The names become P1.xml, ITEM1.xml, CPMF1.xml and IPM1.xml. QSaveFile writes to a
            // temporary file and puts it in place on commit, so each round replaces the files of
            // the round before.
            QSaveFile file(copies + QLatin1String(copy[0]) + QStringLiteral("1.xml"));
            file.open(QIODevice::WriteOnly);
            file.write(xml);
            file.commit();
        }
        reading->commit(&status);
    }
    state.counters["items"] = kCalculatedItems;
}
REPQUIB_BENCHMARK(BM_OrderCalculationWithStock_Raw)->Unit(benchmark::kMillisecond);

} // namespace
