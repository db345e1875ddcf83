// A load built by class from 2,000 orders of 10 items each, moving them out of the load
// built before, and then allocated over 5,000 lots; beside the engine's own client
// interface doing the same selects, deletes and inserts in one transaction and the same
// reads for the allocation.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/order_write.h"
#include "stock/load_building.h"
#include "stock/load_reading.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>

#include <map>

namespace {

using namespace repquib;
using Firebird::FbDate;
using Firebird::ThrowStatusWrapper;

// Builds a load from seeded orders and allocates it over lots, once through the application and
// once through raw client calls. The seed, made once, already contains a load, so the first pass
// has one to empty just as later passes do. Each benchmark run works on its own copy, and each
// pass leaves behind the load that the next one empties. In the raw twin, rawBuild commits and
// returns the load's name, rawAllocation reads the rows back by that name, and RemontaCargaClasse
// does the allocation in memory.
const int kLoadOrders = bench::dataSize(2000, 20);
const int kLoadItems = bench::dataSize(10, 3);
const int kLoadProducts = bench::dataSize(500, 50);
// Kept below the number of products so that some have no lot: with 500 and 490, products 490 to
// 499 are ordered without any stock to allocate.
const int kProductsWithLots = bench::dataSize(490, 45);
const int kLots = bench::dataSize(5000, 100);
constexpr int kLoadClasses = 10;

// Pads to four digits, so product 7 is PR0007. Products, lots and order items all take their code
// from here, which is what makes them match.
QString productCode(int product)
{
    return QStringLiteral("PR%1").arg(product, 4, 10, QLatin1Char('0'));
}

// Numbers from 1 without gaps, the same ones seedLoads inserts and rawBuild walks through.
QList<int> loadOrders()
{
    QList<int> orders;
    for (int order = 1; order <= kLoadOrders; ++order)
        orders << order;
    return orders;
}

// Inserts the rows and commits them first, then builds a load from them, so that the databases to
// be copied already hold one.
void seedLoads(TDMTab &dm)
{
    {
        // The block ends this write before the load is built below.
        OrderWrite write(dm);
        for (int c = 1; c <= kLoadClasses; ++c) {
            insertRow(dm.QTransf, schemaTable(QStringLiteral("CLASSE")),
                      {{QStringLiteral("CODIGO"), c}, {QStringLiteral("DESCRICAO"), QStringLiteral("CLASSE %1").arg(c)}});
        }
        // Classes go round from 1 to 10: product 0 is in class 1, product 499 in class 10.
        for (int p = 0; p < kLoadProducts; ++p) {
            insertRow(dm.QTransf, schemaTable(QStringLiteral("PRODUTO")),
                      {{QStringLiteral("COD_LINHA"), 5}, {QStringLiteral("COD_CLASSE"), p % kLoadClasses + 1},
                       {QStringLiteral("SEQ_USUARIO"), p}, {QStringLiteral("COD_DA_FABRICA"), productCode(p)},
                       {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1").arg(p)}});
        }
        const QDate today = QDate::currentDate();
        for (int lot = 1; lot <= kLots; ++lot) {
            // Lot 1 expires in 17 days with 57 in stock for PR0001; lot 42 expires in 14, as 714
            // wraps at 700. Stock runs from 20 to 99, so no lot starts empty. Past 700 lots the
            // expiry dates repeat, and the ID then decides the order in which rawAllocation reads
            // them.
            insertRow(dm.QServ, schemaTable(QStringLiteral("LOTE")),
                      {{QStringLiteral("ID"), lot}, {QStringLiteral("CODIGOFORNECEDOR"), 5},
                       {QStringLiteral("LOTE"), QStringLiteral("L%1").arg(lot)},
                       {QStringLiteral("DATAVENCIMENTO"), today.addDays((lot * 17) % 700)},
                       {QStringLiteral("ESTOQUE"), 20 + (lot * 37) % 80},
                       {QStringLiteral("CODPRO"), productCode(lot % kProductsWithLots)},
                       {QStringLiteral("NOTAFISCAL"), QStringLiteral("NF1")}});
        }
        for (int order = 1; order <= kLoadOrders; ++order) {
            // One order in four has a note and the rest hold null, so both cases of reading the
            // note are exercised.
            insertRow(dm.QServ, schemaTable(QStringLiteral("CAPPED")),
                      {{QStringLiteral("PEDIDO"), order}, {QStringLiteral("CODIGOFORNECEDOR"), 5},
                       {QStringLiteral("CODIGOCLIENTE"), 1}, {QStringLiteral("DATAPEDIDO"), today},
                       {QStringLiteral("OBSERVACAO"),
                        order % 4 == 0 ? QVariant(QStringLiteral("entregar pela manhã\nportão %1").arg(order))
                                       : QVariant()}});
            for (int item = 1; item <= kLoadItems; ++item) {
                // Item 1 of order 1 is product 20, in class 1, with quantity 3. The steps of 13
                // keep the products within one order distinct, and the class formula is the one
                // used for the products above.
                const int product = (order * 7 + item * 13) % kLoadProducts;
                insertRow(dm.QServ, schemaTable(QStringLiteral("IMPPED")),
                          {{QStringLiteral("PEDIDO"), order}, {QStringLiteral("FORNECEDOR"), 5},
                           {QStringLiteral("CLASSE"), product % kLoadClasses + 1},
                           {QStringLiteral("SEQUSUARIO"), product}, {QStringLiteral("COR"), QStringLiteral("AZUL")},
                           {QStringLiteral("SEQ"), item}, {QStringLiteral("ITEM"), item},
                           {QStringLiteral("PRODUTO"), productCode(product)},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1 AZUL").arg(product)},
                           {QStringLiteral("QTDTOTAL"), 1 + (order + item) % 24}});
            }
        }
        write.commit();
    }
    // Every build moves the orders out of the load built before it.
    MontagemCarga(dm).MontaCargaClasse(loadOrders());
}

// Seeded on the first call and kept for the whole process; later fixtures take their copy from the
// same instance.
const bench::SeededDatabases &seededLoads()
{
    static const bench::SeededDatabases instance(seedLoads);
    return instance;
}

// A copy of the orders, their lots and the load built before, for one run of a benchmark:
// every build writes, so that each run, and the raw twin after the system, starts from the
// same rows.
struct LoadFixture : bench::AttachedCopy {
    // Members are initialised after the base class, so the copied files exist by the time these
    // connections open. Orders, loads and lots are read from the first, products and classes from
    // the second.
    bench::RawDatabase rawMain{databases.file(Database::Main)};
    bench::RawDatabase rawMaster{databases.file(Database::MasterData)};

    LoadFixture() : AttachedCopy(seededLoads()) {}
};

// The copy and the order list are prepared outside the timing. The first pass takes the orders out
// of the seeded load, each later pass out of the load built by the pass before.
void BM_LoadByClassWithAllocation(benchmark::State &state)
{
    LoadFixture f;
    const QList<int> orders = loadOrders();
    std::size_t rows = 0;
    for (auto _ : state) {
        const CargaMontada carga = MontagemCarga(f.dm).MontaCargaClasse(orders);
        // Only the load's name is handed on to the allocation, as in the raw twin.
        const AlocacaoCarga alocacao = alocaCarga(f.dm, carga.NomCar);
        rows = alocacao.TLote.size();
    }
    // With 2,000 orders of 10 items this is 20,000 lines per pass.
    state.counters["lines"] = kLoadOrders * kLoadItems;
    state.counters["lot rows"] = static_cast<double>(rows);
}
REPQUIB_BENCHMARK(BM_LoadByClassWithAllocation)->Unit(benchmark::kMillisecond);

// Three fields for one candidate name, because the statement asks three tables and has a question
// mark for each. The lengths are in bytes.
FB_MESSAGE(NameIn, ThrowStatusWrapper, (FB_VARCHAR(120), a)(FB_VARCHAR(120), b)(FB_VARCHAR(120), c));
FB_MESSAGE(IntOut, ThrowStatusWrapper, (FB_INTEGER, value));
FB_MESSAGE(OrderIn, ThrowStatusWrapper, (FB_INTEGER, pedido));
FB_MESSAGE(OrderOut, ThrowStatusWrapper, (FB_DATE, data)(FB_BLOB, observacao)(FB_INTEGER, fornecedor));
// Serves both the search for open loads and the delete from them, whose parameters are the same
// and in the same order.
FB_MESSAGE(OpenLoadsIn, ThrowStatusWrapper, (FB_INTEGER, pedido)(FB_VARCHAR(4), efetivado));
FB_MESSAGE(OneName, ThrowStatusWrapper, (FB_VARCHAR(120), nome));
FB_MESSAGE(ItemOut, ThrowStatusWrapper,
           (FB_INTEGER, item)(FB_VARCHAR(80), produto)(FB_VARCHAR(1000), descricao)(FB_DOUBLE, qtd));
// The inserts name no columns, so the fields of this row and of the two below must follow the
// column order of their tables.
FB_MESSAGE(HeaderRow, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_VARCHAR(4), efetivado)(FB_VARCHAR(120), nome)(FB_DATE, data)(FB_INTEGER, tipo));
FB_MESSAGE(ListRow, ThrowStatusWrapper, (FB_INTEGER, id)(FB_VARCHAR(120), nome)(FB_INTEGER, pedido)(FB_DATE, data));
// Used to insert the lines and again to read them back. The 360 bytes of the description hold 90
// characters of up to 4 bytes each.
FB_MESSAGE(LineRow, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_VARCHAR(120), nome)(FB_VARCHAR(80), produto)(FB_VARCHAR(360), descricao)
           (FB_DOUBLE, qtd)(FB_INTEGER, item)(FB_INTEGER, pedido));
// The last two fields come from the outer side of a left join and are null when the order has no
// CAPPED row.
FB_MESSAGE(ListOut, ThrowStatusWrapper, (FB_INTEGER, pedido)(FB_INTEGER, fornecedor)(FB_BLOB, observacao));
FB_MESSAGE(LotOut, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_INTEGER, fornecedor)(FB_VARCHAR(120), lote)(FB_DATE, vencimento)(FB_DOUBLE, estoque)
           (FB_VARCHAR(80), codpro)(FB_VARCHAR(80), nota));
FB_MESSAGE(ClassOut, ThrowStatusWrapper, (FB_INTEGER, codigo)(FB_VARCHAR(240), descricao));
FB_MESSAGE(ProductIn, ThrowStatusWrapper, (FB_VARCHAR(80), codigo));

// Takes the stored length, not a terminator, as the end of the text. The null flag lies outside
// the value, so a caller that cares must test it first.
template <unsigned N>
QString textOf(const Firebird::FbVarChar<N> &value)
{
    return QString::fromUtf8(value.str, value.length);
}

// Engine dates are encoded numbers that only the client's utility interface unpacks. Null has to
// be handled before the call, as the reading of the lots does.
QDate dateOf(Firebird::IMaster *master, const Firebird::FbDate &value)
{
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    value.decode(master->getUtilInterface(), &year, &month, &day);
    return QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

// A row carries only the blob's ID; the content is fetched here, in the transaction that read the
// row.
QString readBlob(bench::RawDatabase &db, Firebird::ITransaction *transaction, ISC_QUAD id)
{
    ThrowStatusWrapper &status = db.status();
    Firebird::IBlob *blob = db.attachment()->openBlob(&status, transaction, &id, 0, nullptr);
    QByteArray bytes;
    char buffer[4096];
    unsigned length = 0;
    for (;;) {
        const int result = blob->getSegment(&status, sizeof buffer, buffer, &length);
        // RESULT_SEGMENT means that the buffer was filled before the segment ended, so its bytes
        // count as much as those of RESULT_OK. A segment of 10,000 bytes arrives as 4,096, 4,096
        // and 1,808.
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
            break;
        bytes.append(buffer, static_cast<int>(length));
    }
    blob->close(&status);
    // Decoded only once the pieces are joined, since a letter such as ã takes two bytes and may be
    // split between two reads.
    return QString::fromUtf8(bytes);
}

// The maximum of an empty table is one row holding null, which becomes 0 here, so that the first
// ID handed out is 1.
int maxId(bench::RawDatabase &db, Firebird::ITransaction *transaction, const char *sql)
{
    IntOut out(&db.status(), db.master());
    db.attachment()->execute(&db.status(), transaction, 0, sql, 3, nullptr, nullptr, out.getMetadata(), out.getData());
    return out->valueNull ? 0 : out->value;
}

// The build of one load by class through the client interface; returns its name.
QString rawBuild(bench::RawDatabase &db, const QDateTime &now)
{
    ThrowStatusWrapper &status = db.status();
    Firebird::IMaster *master = db.master();
    // One transaction covers the choice of the name, the removals and the inserts, so the orders
    // leave their old loads and enter the new one together.
    Firebird::ITransaction *tra = db.begin();

    // The name: the minute, then the seconds, then a suffix, until no load carries it.
    Firebird::IStatement *used = db.prepare(
        tra, "select 1 from RDB$DATABASE where exists (select 1 from NOMECARGA where DESCRICAONOMECARGA = ?) "
             "or exists (select 1 from NOMECARGAPEDIDOS where DESCRICAONOMECARGA = ?) "
             "or exists (select 1 from CARGA where DESCRICAONOMECARGA = ?)");
    // The statement gives one row when any of the three tables has the name and none otherwise, so
    // a successful fetch means taken. It is prepared once and opened again for each candidate.
    const auto taken = [&](const QString &candidate) {
        NameIn in(&status, master);
        const QByteArray utf8 = candidate.toUtf8();
        in->a.set(utf8.constData());
        in->b.set(utf8.constData());
        in->c.set(utf8.constData());
        in->aNull = in->bNull = in->cNull = FB_FALSE;
        IntOut out(&status, master);
        Firebird::IResultSet *cursor =
            used->openCursor(&status, tra, in.getMetadata(), in.getData(), out.getMetadata(), 0);
        const bool found = cursor->fetchNext(&status, out.getData()) == Firebird::IStatus::RESULT_OK;
        cursor->close(&status);
        return found;
    };
    const QString minute = QStringLiteral("Carga") + now.toString(QStringLiteral("yyyyMMddHHmm"));
    QString name = minute;
    // A build at 14:05:09 tries the name ending in 1405, then 140509, then 140509-2, 140509-3 and
    // so on. Passes within the same minute need the longer forms: the order list rows of an
    // emptied load are not deleted below, so its name stays taken.
    if (taken(name)) {
        const QString second = minute + now.toString(QStringLiteral("ss"));
        name = second;
        for (int suffix = 2; taken(name); ++suffix)
            name = second + QStringLiteral("-%1").arg(suffix);
    }
    used->free(&status);
    const QByteArray nameUtf8 = name.toUtf8();

    HeaderRow header(&status, master);
    // The highest ID is read inside the build's own transaction, and the new header takes the next
    // one.
    header->id = maxId(db, tra, "select max(ID) from NOMECARGA") + 1;
    // Any value but S leaves the load open, which lets the next build take its orders out again.
    header->efetivado.set("N");
    header->nome.set(nameUtf8.constData());
    header->data.encode(master->getUtilInterface(), static_cast<unsigned>(now.date().year()),
                        static_cast<unsigned>(now.date().month()), static_cast<unsigned>(now.date().day()));
    header->tipo = 1;
    header->idNull = header->efetivadoNull = header->nomeNull = header->dataNull = header->tipoNull = FB_FALSE;
    db.attachment()->execute(&status, tra, 0, "insert into NomeCarga values (?, ?, ?, ?, ?)", 3,
                             header.getMetadata(), header.getData(), nullptr, nullptr);

    // These eight statements are prepared once, before the loop, and run with new parameters for
    // each order, item or emptied load.
    Firebird::IStatement *order = db.prepare(tra, "select DATAPEDIDO, OBSERVACAO, CODIGOFORNECEDOR from CAPPED "
                                                  "where PEDIDO = ?");
    // A load counts as open unless a header with its name carries S, so lines whose load has no
    // header at all are included.
    Firebird::IStatement *openLoads = db.prepare(
        tra, "select distinct C.DESCRICAONOMECARGA from CARGA C where C.PEDIDO = ? and not exists (select 1 from "
             "NOMECARGA N where N.DESCRICAONOMECARGA = C.DESCRICAONOMECARGA and N.EFETIVADO = ?)");
    // Repeats the condition of the search above, so that the lines deleted are those of the loads
    // it listed.
    Firebird::IStatement *remove = db.prepare(
        tra, "delete from CARGA C where C.PEDIDO = ? and not exists (select 1 from NOMECARGA N where "
             "N.DESCRICAONOMECARGA = C.DESCRICAONOMECARGA and N.EFETIVADO = ?)");
    Firebird::IStatement *hasLine = db.prepare(tra, "select first 1 ID from CARGA where DESCRICAONOMECARGA = ?");
    Firebird::IStatement *removeHeader = db.prepare(tra, "delete from NOMECARGA where DESCRICAONOMECARGA = ?");
    Firebird::IStatement *items = db.prepare(tra, "select ITEM, PRODUTO, DESCRICAO, QTDTOTAL from IMPPED "
                                                  "where PEDIDO = ? order by ITEM");
    Firebird::IStatement *listInsert = db.prepare(tra, "insert into NomeCargaPedidos values (?, ?, ?, ?)");
    Firebird::IStatement *lineInsert = db.prepare(tra, "insert into CARGA values (?, ?, ?, ?, ?, ?, ?)");
    // Loads that lost lines, each named once, to be checked for emptiness when the loop is over.
    QList<QByteArray> emptied;
    int lastList = maxId(db, tra, "select max(ID) from NOMECARGAPEDIDOS");
    int lastLine = maxId(db, tra, "select max(ID) from CARGA");

    for (int number = 1; number <= kLoadOrders; ++number) {
        OrderIn in(&status, master);
        in->pedido = number;
        in->pedidoNull = FB_FALSE;
        OrderOut orderRow(&status, master);
        Firebird::IResultSet *cursor =
            order->openCursor(&status, tra, in.getMetadata(), in.getData(), orderRow.getMetadata(), 0);
        const bool found = cursor->fetchNext(&status, orderRow.getData()) == Firebird::IStatus::RESULT_OK;
        cursor->close(&status);
        // An unknown order is skipped before anything is deleted, so lines it may have in another
        // load stay there.
        if (!found)
            continue;
        // The note goes into none of the rows written. It is read for its cost alone, and the call
        // keeps the compiler from dropping the result.
        if (!orderRow->observacaoNull)
            benchmark::DoNotOptimize(readBlob(db, tra, orderRow->observacao));

        // Out of the open loads that hold the order.
        OpenLoadsIn loadsIn(&status, master);
        loadsIn->pedido = number;
        loadsIn->efetivado.set("S");
        loadsIn->pedidoNull = loadsIn->efetivadoNull = FB_FALSE;
        OneName loadName(&status, master);
        bool inALoad = false;
        cursor = openLoads->openCursor(&status, tra, loadsIn.getMetadata(), loadsIn.getData(), loadName.getMetadata(), 0);
        // The names must be collected before the delete, which removes the lines they are found
        // by. The search is distinct for one order only, hence the check that keeps 2,000 orders
        // leaving one load from listing it 2,000 times.
        while (cursor->fetchNext(&status, loadName.getData()) == Firebird::IStatus::RESULT_OK) {
            inALoad = true;
            const QByteArray load(loadName->nome.str, loadName->nome.length);
            if (!emptied.contains(load))
                emptied << load;
        }
        cursor->close(&status);
        // An order found in no open load costs no delete.
        if (inALoad)
            remove->execute(&status, tra, loadsIn.getMetadata(), loadsIn.getData(), nullptr, nullptr);

        ItemOut item(&status, master);
        cursor = items->openCursor(&status, tra, in.getMetadata(), in.getData(), item.getMetadata(), 0);
        // The items are read into memory and the cursor closed before the inserts begin. They come
        // in item order, so the line IDs follow it too.
        std::vector<std::tuple<int, QByteArray, QByteArray, double>> read;
        while (cursor->fetchNext(&status, item.getData()) == Firebird::IStatus::RESULT_OK) {
            // The description is cut to 90 on the decoded text, not on its bytes, so that accented
            // letters stay whole and the result fits the 360 bytes of the line's field.
            read.emplace_back(item->item, QByteArray(item->produto.str, item->produto.length),
                              QString::fromUtf8(item->descricao.str, item->descricao.length).left(90).toUtf8(),
                              item->qtd);
        }
        cursor->close(&status);

        ListRow list(&status, master);
        list->id = ++lastList;
        list->nome.set(nameUtf8.constData());
        list->pedido = number;
        list->data = orderRow->data;
        list->idNull = list->nomeNull = list->pedidoNull = FB_FALSE;
        // The date's null flag is copied along with the date, so an order without a date is listed
        // without one.
        list->dataNull = orderRow->dataNull;
        listInsert->execute(&status, tra, list.getMetadata(), list.getData(), nullptr, nullptr);
        for (const auto &[itemPed, produto, descricao, qtd] : read) {
            LineRow row(&status, master);
            // The counter runs on across orders, so the IDs rise through the whole load.
            row->id = ++lastLine;
            row->nome.set(nameUtf8.constData());
            row->produto.set(produto.constData());
            row->descricao.set(descricao.constData());
            row->qtd = qtd;
            row->item = itemPed;
            row->pedido = number;
            row->idNull = row->nomeNull = row->produtoNull = row->descricaoNull = row->qtdNull = row->itemNull =
                row->pedidoNull = FB_FALSE;
            lineInsert->execute(&status, tra, row.getMetadata(), row.getData(), nullptr, nullptr);
        }
    }
    // Emptiness can be judged only now, because a load may go on losing lines until the last order
    // has moved.
    for (const QByteArray &load : std::as_const(emptied)) {
        OneName one(&status, master);
        one->nome.set(load.constData());
        one->nomeNull = FB_FALSE;
        IntOut line(&status, master);
        Firebird::IResultSet *cursor =
            hasLine->openCursor(&status, tra, one.getMetadata(), one.getData(), line.getMetadata(), 0);
        const bool empty = cursor->fetchNext(&status, line.getData()) != Firebird::IStatus::RESULT_OK;
        cursor->close(&status);
        // A load that still has lines of other orders keeps its header.
        if (empty)
            removeHeader->execute(&status, tra, one.getMetadata(), one.getData(), nullptr, nullptr);
    }
    // The statements are freed while their transaction is still open. The commit that follows
    // makes the load visible to the transaction rawAllocation begins.
    for (Firebird::IStatement *statement : {order, openLoads, remove, hasLine, removeHeader, items, listInsert, lineInsert})
        statement->free(&status);
    tra->commit(&status);
    return name;
}

// The reads of the allocation through the client interface, then the same allocation.
AlocacaoCarga rawAllocation(bench::RawDatabase &main, bench::RawDatabase &masterDb, const QString &name)
{
    ThrowStatusWrapper &status = main.status();
    Firebird::IMaster *master = main.master();
    // Lines, orders, notes and lots are read in one transaction, so they belong to the same state
    // of the database.
    Firebird::ITransaction *tra = main.begin(true);
    const QByteArray nameUtf8 = name.toUtf8();
    OneName one(&status, master);
    one->nome.set(nameUtf8.constData());
    one->nomeNull = FB_FALSE;

    // Lines are grouped by order number here and handed to their orders later. Within an order
    // they keep the sequence of the query: item, then ID.
    std::map<int, std::vector<LinhaCarga>> lines;
    LineRow line(&status, master);
    Firebird::IResultSet *cursor = main.attachment()->openCursor(
        &status, tra, 0,
        "select ID, DESCRICAONOMECARGA, PRODUTO, DESCRICAOPRODUTO, QTDPED, ITEMPED, PEDIDO from CARGA "
        "where DESCRICAONOMECARGA = ? order by PEDIDO, ITEMPED, ID",
        3, one.getMetadata(), one.getData(), line.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&status, line.getData()) == Firebird::IStatus::RESULT_OK) {
        lines[line->pedido].push_back({line->id, textOf(line->nome), textOf(line->produto), textOf(line->descricao),
                                       line->qtd, line->item, line->pedido});
    }
    cursor->close(&status);

    std::vector<PedidoDaCarga> orders;
    // An order listed twice is kept at its first place only. A second entry would find its lines
    // already moved away.
    QSet<int> listed;
    ListOut listRow(&status, master);
    // The left join keeps a listed order even when it has no CAPPED row, and the list's IDs set
    // the order of the result.
    cursor = main.attachment()->openCursor(
        &status, tra, 0,
        "select P.PEDIDO, C.CODIGOFORNECEDOR, C.OBSERVACAO from NOMECARGAPEDIDOS P left join CAPPED C "
        "on C.PEDIDO = P.PEDIDO where P.DESCRICAONOMECARGA = ? order by P.ID",
        3, one.getMetadata(), one.getData(), listRow.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&status, listRow.getData()) == Firebird::IStatus::RESULT_OK) {
        if (listed.contains(listRow->pedido))
            continue;
        listed.insert(listRow->pedido);
        orders.push_back({listRow->pedido, listRow->fornecedor,
                          listRow->observacaoNull ? QString() : readBlob(main, tra, listRow->observacao), {}});
    }
    cursor->close(&status);
    // Each order takes over its lines without copying them. One that has none gets the empty
    // vector that the map creates on lookup.
    for (PedidoDaCarga &order : orders)
        order.linhas = std::move(lines[order.pedido]);

    std::vector<Lote> lots;
    LotOut lot(&status, master);
    // The lots are not narrowed to the products of the load. Those without an expiry date come
    // first, then the earliest dates, with the ID settling ties.
    cursor = main.attachment()->openCursor(
        &status, tra, 0,
        "select ID, CODIGOFORNECEDOR, LOTE, DATAVENCIMENTO, ESTOQUE, CODPRO, NOTAFISCAL from LOTE "
        "where ESTOQUE > 0 order by DATAVENCIMENTO nulls first, ID",
        3, nullptr, nullptr, lot.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&status, lot.getData()) == Firebird::IStatus::RESULT_OK) {
        // A null expiry becomes an invalid QDate, never a decoded one.
        lots.push_back({lot->id, lot->fornecedor, textOf(lot->lote),
                        lot->vencimentoNull ? QDate() : dateOf(master, lot->vencimento), lot->estoque,
                        textOf(lot->codpro), textOf(lot->nota)});
    }
    cursor->close(&status);
    tra->commit(&status);

    // Classes and products are in the other database, which needs a transaction of its own.
    Firebird::ITransaction *masterTra = masterDb.begin(true);
    // Keyed by the class number as text, the form in which a product's class is looked up below.
    QHash<QString, QString> descriptions;
    ClassOut classRow(&status, master);
    cursor = masterDb.attachment()->openCursor(&status, masterTra, 0,
                                               "select CODIGO, DESCRICAO from CLASSE order by CODIGO", 3, nullptr,
                                               nullptr, classRow.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&status, classRow.getData()) == Firebird::IStatus::RESULT_OK)
        descriptions.insert(QString::number(classRow->codigo), textOf(classRow->descricao));
    cursor->close(&status);
    // Remembers the class of each product code, so that 20,000 lines over 500 products need at
    // most 500 queries.
    QHash<QString, ClasseDoProduto> classes;
    Firebird::IStatement *product = masterDb.prepare(
        masterTra, "select first 1 COD_CLASSE from PRODUTO where COD_DA_FABRICA = ? "
                   "order by COD_LINHA, COD_CLASSE, SEQ_USUARIO");
    for (const PedidoDaCarga &order : orders) {
        for (const LinhaCarga &l : order.linhas) {
            // Lines without a positive quantity trigger no lookup, so a product that appears only
            // in such lines is missing from the map.
            if (l.qtdPed <= 0 || classes.contains(l.produto))
                continue;
            ProductIn in(&status, master);
            in->codigo.set(l.produto.toUtf8().constData());
            in->codigoNull = FB_FALSE;
            IntOut out(&status, master);
            ClasseDoProduto classe;
            cursor = product->openCursor(&status, masterTra, in.getMetadata(), in.getData(), out.getMetadata(), 0);
            // When several products share a code, the query's order picks the lowest line, then
            // class, then sequence. With no product or a null class, the default values of
            // ClasseDoProduto remain, and the description falls back to its default as well.
            if (cursor->fetchNext(&status, out.getData()) == Firebird::IStatus::RESULT_OK && !out->valueNull)
                classe.codCla = QString::number(out->value);
            cursor->close(&status);
            classe.descricaoClasse = descriptions.value(classe.codCla, classe.descricaoClasse);
            classes.insert(l.produto, classe);
        }
    }
    product->free(&status);
    masterTra->commit(&status);
    // The lots and the orders are all manufacturer 5's.
    return RemontaCargaClasse(orders, lots, classes);
}

// Measures the same steps as the benchmark above on a fresh copy, timing the build and the
// allocation together.
void BM_LoadByClassWithAllocation_Raw(benchmark::State &state)
{
    LoadFixture f;
    std::size_t rows = 0;
    for (auto _ : state) {
        // The current time is taken anew in every pass, because the load's name is made from it.
        const QString name = rawBuild(f.rawMain, QDateTime::currentDateTime());
        rows = rawAllocation(f.rawMain, f.rawMaster, name).TLote.size();
    }
    state.counters["lines"] = kLoadOrders * kLoadItems;
    // Comparable with the same counter of the application benchmark, as both count the rows of
    // TLote from their last pass.
    state.counters["lot rows"] = static_cast<double>(rows);
}
REPQUIB_BENCHMARK(BM_LoadByClassWithAllocation_Raw)->Unit(benchmark::kMillisecond);

} // namespace
