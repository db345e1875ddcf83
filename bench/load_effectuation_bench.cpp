// A load by class of 500 orders of 20 items effectuated: its lots written off, its items
// set to the loaded quantities, each order's header recalculated and its stock exit
// redone; beside the engine's own client interface doing the same reads, updates and
// inserts in one transaction on each database, with the same allocation.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "orders/cascade_rule.h"
#include "orders/money_text.h"
#include "orders/order_recalculation.h"
#include "orders/order_write.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>

#include <deque>
#include <map>

namespace {

using namespace repquib;
using Firebird::ThrowStatusWrapper;

// The four counts are tied together. Items pick their product by steps of 13 modulo kEfProducts,
// and 13 has no common factor with 300 or 30, so an order of 20 or 4 items gets no product twice.
// A new product count should stay above the item count and not be a multiple of 13.
const int kEfOrders = bench::dataSize(500, 10);
const int kEfItems = bench::dataSize(20, 4);
const int kEfProducts = bench::dataSize(300, 30);
// Class codes run from 1 to 8, and the class of product p is p % 8 + 1. The products and the order
// items both derive it so, and the stock update matches on it.
constexpr int kEfClasses = 8;

// Pads the number to four digits, so that product 7 is "EF0007". Products, lots and order items
// are joined by this text alone.
QString efProduct(int product)
{
    return QStringLiteral("EF%1").arg(product, 4, 10, QLatin1Char('0'));
}

// The orders, their lots and their load, effectuated once; returns the load's name.
QString seedEffectuation(TDMTab &dm)
{
    {
        // The inner block ends this write before the load is built and effectuated below, which
        // then work on committed rows.
        OrderWrite write(dm);
        // Code 5 is the manufacturer of every product, lot and order seeded here. The raw client
        // reads this text back by that code to choose how an order's value is counted.
        insertRow(dm.QTransf, schemaTable(QStringLiteral("PAREMP")),
                  {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("PARAMETRO"), QString(70, QLatin1Char('0'))}});
        for (int c = 1; c <= kEfClasses; ++c) {
            insertRow(dm.QTransf, schemaTable(QStringLiteral("CLASSE")),
                      {{QStringLiteral("CODIGO"), c}, {QStringLiteral("DESCRICAO"), QStringLiteral("CLASSE %1").arg(c)}});
        }
        for (int p = 0; p < kEfProducts; ++p) {
            insertRow(dm.QTransf, schemaTable(QStringLiteral("PRODUTO")),
                      {{QStringLiteral("COD_LINHA"), 5}, {QStringLiteral("COD_CLASSE"), p % kEfClasses + 1},
                       {QStringLiteral("SEQ_USUARIO"), p}, {QStringLiteral("COD_DA_FABRICA"), efProduct(p)},
                       {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1").arg(p)},
                       {QStringLiteral("ESTOQUE"), 1000000}});
            // Two lots a product, deep enough for every run.
            for (int l = 0; l < 2; ++l) {
                // Lot IDs are p * 2 + l + 1, so product 0 owns 1 and 2, and product 1 owns 3 and
                // 4. The second lot of a product expires 30 days after its first: product 25 has
                // lots due in 35 and 65 days.
                insertRow(dm.QServ, schemaTable(QStringLiteral("LOTE")),
                          {{QStringLiteral("ID"), p * 2 + l + 1}, {QStringLiteral("CODIGOFORNECEDOR"), 5},
                           {QStringLiteral("LOTE"), QStringLiteral("L%1").arg(p * 2 + l)},
                           {QStringLiteral("DATAVENCIMENTO"), QDate::currentDate().addDays(30 + l * 30 + p % 20)},
                           {QStringLiteral("ESTOQUE"), 100000000}, {QStringLiteral("CODPRO"), efProduct(p)},
                           {QStringLiteral("NOTAFISCAL"), QStringLiteral("NF1")}});
            }
        }
        for (int order = 1; order <= kEfOrders; ++order) {
            insertRow(dm.QServ, schemaTable(QStringLiteral("CAPPED")),
                      {{QStringLiteral("PEDIDO"), order}, {QStringLiteral("CODIGOFORNECEDOR"), 5},
                       {QStringLiteral("CODIGOCLIENTE"), 1}, {QStringLiteral("DATAPEDIDO"), QDate::currentDate()}});
            // Two order-wide percentages, 2.5 and 5, in SEQ order. The recalculation applies them
            // one after the other to every item.
            for (int seq = 1; seq <= 2; ++seq) {
                insertRow(dm.QServ, schemaTable(QStringLiteral("PERMULFIN")),
                          {{QStringLiteral("PEDIDO"), order}, {QStringLiteral("SEQ"), seq},
                           {QStringLiteral("PERCENTUAL"), seq * 2.5}});
            }
            for (int item = 1; item <= kEfItems; ++item) {
                // Order 1, item 1 gives 7 + 13 = 20, so product 20 of class 5. Distinct products
                // within an order matter because item percentages are looked up by order, product
                // and colour, not by item number.
                const int product = (order * 7 + item * 13) % kEfProducts;
                // The quantity runs from 1 to 24: item 2 of order 1 gets 1 + 3 % 24 = 4. The typed
                // price is 10.5 plus the item number, with a 5 percent discount and 10 percent
                // IPI.
                insertRow(dm.QServ, schemaTable(QStringLiteral("IMPPED")),
                          {{QStringLiteral("PEDIDO"), order}, {QStringLiteral("FORNECEDOR"), 5},
                           {QStringLiteral("CLASSE"), product % kEfClasses + 1},
                           {QStringLiteral("SEQUSUARIO"), product}, {QStringLiteral("COR"), QStringLiteral("AZUL")},
                           {QStringLiteral("SEQ"), item}, {QStringLiteral("ITEM"), item},
                           {QStringLiteral("PRODUTO"), efProduct(product)},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1 AZUL").arg(product)},
                           {QStringLiteral("QTDTOTAL"), 1 + (order + item) % 24},
                           {QStringLiteral("VALORDIGITADO"), 10.5 + item}, {QStringLiteral("PRECOTOTAL"), 100.0},
                           {QStringLiteral("PERCDES"), 5.0}, {QStringLiteral("IPIPER"), 10.0}});
                // Every fourth item has a percentage of its own, so an order of 20 items has five.
                // Product and colour must equal the item's, or the lookup in the recalculation
                // finds no row.
                if (item % 4 == 0) {
                    insertRow(dm.QServ, schemaTable(QStringLiteral("PERMUL")),
                              {{QStringLiteral("PEDIDO"), order}, {QStringLiteral("ITEM"), item},
                               {QStringLiteral("PRODUTO"), efProduct(product)}, {QStringLiteral("COR"), QStringLiteral("AZUL")},
                               {QStringLiteral("SEQ"), 1}, {QStringLiteral("PERCENTUAL"), 3.0}});
                }
            }
        }
        write.commit();
    }
    QList<int> orders;
    for (int order = 1; order <= kEfOrders; ++order)
        orders << order;
    // The name in NomCar is the key for all that follows: both benchmarks pass it on, and the raw
    // client finds the load's header, lines and orders by it.
    const QString load = MontagemCarga(dm).MontaCargaClasse(orders).NomCar;
    // Once, so that every measured run replaces existing stock exits.
    EfetivacaoCarga(dm).efetiva(load);
    return load;
}

// The name is declared before the databases because members are initialised in that order and the
// seeding lambda assigns to it. In the reverse order the name would be written before the string
// was constructed, then lost.
struct EffectuatedLoad {
    QString load;
    bench::SeededDatabases databases{[this](TDMTab &dm) { load = seedEffectuation(dm); }};
};

// A local static, so the seeding and the first effectuation happen once, at the first call, and
// both benchmarks share the result. It is const because each run writes to its own copy instead.
const EffectuatedLoad &effectuatedLoad()
{
    static const EffectuatedLoad instance;
    return instance;
}

// A copy of the effectuated load for one run of a benchmark: every effectuation writes, so
// that each run, and the raw twin after the system, starts from the same rows.
struct EffectuationFixture : bench::AttachedCopy {
    // The raw connections open the same two files that the system's side of this fixture uses. The
    // base class is constructed before these members, so the copied files can be named here.
    bench::RawDatabase rawMain{databases.file(Database::Main)};
    bench::RawDatabase rawMaster{databases.file(Database::MasterData)};
    QString load = effectuatedLoad().load;

    // Hands the shared seeded databases to the base class, which makes the copy that this fixture
    // writes to.
    EffectuationFixture() : AttachedCopy(effectuatedLoad().databases) {}

    // The load open again, and half its items at other quantities than its lines.
    void reopen()
    {
        // Gives every iteration the same work. Item 2 of order 1 stands at 4, is raised to 5 here,
        // and is set back to 4 by the effectuation, which rewrites only items whose quantity
        // differs from the load line. The change is committed before the measured code starts.
        OrderWrite write(dm);
        Statement(dm.DalmorQuib, QStringLiteral("update NOMECARGA set EFETIVADO = 'N'")).exec();
        Statement(dm.DalmorQuib, QStringLiteral("update IMPPED set QTDTOTAL = QTDTOTAL + 1 where mod(ITEM, 2) = 0"))
            .exec();
        write.commit();
    }
};

void BM_LoadEffectuation(benchmark::State &state)
{
    EffectuationFixture f;
    int lots = 0;
    for (auto _ : state) {
        // Reopening the load is kept out of the measured time. It has to come before each
        // effectuation, because the previous one left the load marked and the quantities already
        // equal.
        state.PauseTiming();
        f.reopen();
        state.ResumeTiming();
        // The count of lots is kept from the last iteration and reported as a counter, to be
        // compared with the raw client's count of rows.
        lots = EfetivacaoCarga(f.dm).efetiva(f.load).lotesBaixados;
    }
    state.counters["orders"] = kEfOrders;
    state.counters["lot rows"] = lots;
}
REPQUIB_BENCHMARK(BM_LoadEffectuation)->Unit(benchmark::kMillisecond);

// Each message macro lays out a buffer whose fields follow the order of the statement's parameters
// or selected columns, and adds a flag with the suffix Null for each field. A changed column list
// or parameter order in the SQL needs the same change here.
FB_MESSAGE(EfNameIn, ThrowStatusWrapper, (FB_VARCHAR(120), nome));
FB_MESSAGE(EfIntIn, ThrowStatusWrapper, (FB_INTEGER, value));
FB_MESSAGE(EfIntOut, ThrowStatusWrapper, (FB_INTEGER, value));
FB_MESSAGE(EfDoubleOut, ThrowStatusWrapper, (FB_DOUBLE, value));
FB_MESSAGE(EfHeaderOut, ThrowStatusWrapper, (FB_INTEGER, id)(FB_VARCHAR(4), efetivado)(FB_INTEGER, tipo));
FB_MESSAGE(EfLineOut, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_VARCHAR(120), nome)(FB_VARCHAR(80), produto)(FB_VARCHAR(360), descricao)
           (FB_DOUBLE, qtd)(FB_INTEGER, item)(FB_INTEGER, pedido));
FB_MESSAGE(EfListOut, ThrowStatusWrapper, (FB_INTEGER, pedido)(FB_INTEGER, fornecedor)(FB_BLOB, observacao));
FB_MESSAGE(EfLotOut, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_INTEGER, fornecedor)(FB_VARCHAR(120), lote)(FB_DATE, vencimento)(FB_DOUBLE, estoque)
           (FB_VARCHAR(80), codpro)(FB_VARCHAR(80), nota));
FB_MESSAGE(EfClassOut, ThrowStatusWrapper, (FB_INTEGER, codigo)(FB_VARCHAR(240), descricao));
FB_MESSAGE(EfTextIn, ThrowStatusWrapper, (FB_VARCHAR(80), text));
FB_MESSAGE(EfFlagsOut, ThrowStatusWrapper, (FB_VARCHAR(400), text));
// The insert that takes this message names no columns, so the fields must stand in the order of
// the table's own columns.
FB_MESSAGE(EfTakenIn, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_INTEGER, pedido)(FB_VARCHAR(80), produto)(FB_VARCHAR(120), lote)(FB_DOUBLE, carga)
           (FB_INTEGER, item));
// The same quantity is sent twice: once to be subtracted, and once as the least stock the lot must
// still have.
FB_MESSAGE(EfLotIn, ThrowStatusWrapper, (FB_DOUBLE, carga)(FB_INTEGER, id)(FB_DOUBLE, minimo));
FB_MESSAGE(EfItemKeyIn, ThrowStatusWrapper, (FB_INTEGER, pedido)(FB_INTEGER, item));
FB_MESSAGE(EfItemKeyOut, ThrowStatusWrapper,
           (FB_INTEGER, fornecedor)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)(FB_VARCHAR(120), cor)(FB_INTEGER, seq)
           (FB_DOUBLE, qtd));
FB_MESSAGE(EfItemUpdateIn, ThrowStatusWrapper,
           (FB_DOUBLE, qtd)(FB_INTEGER, pedido)(FB_INTEGER, fornecedor)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)
           (FB_VARCHAR(120), cor)(FB_INTEGER, seq));
FB_MESSAGE(EfPriceOut, ThrowStatusWrapper,
           (FB_INTEGER, fornecedor)(FB_VARCHAR(80), produto)(FB_VARCHAR(120), cor)(FB_DOUBLE, q)(FB_DOUBLE, v)
           (FB_DOUBLE, vd)(FB_DOUBLE, p)(FB_DOUBLE, ipi)(FB_DOUBLE, st));
FB_MESSAGE(EfCascadeIn, ThrowStatusWrapper, (FB_INTEGER, pedido)(FB_VARCHAR(80), produto)(FB_VARCHAR(120), cor));
// The text field takes 320 bytes because the value is cut to 80 characters, and a character can
// take up to 4 bytes in UTF-8.
FB_MESSAGE(EfTotalsIn, ThrowStatusWrapper,
           (FB_DOUBLE, valor)(FB_DOUBLE, ipi)(FB_DOUBLE, st)(FB_DOUBLE, des)(FB_VARCHAR(320), desmul)(FB_DOUBLE, qtd)
           (FB_INTEGER, pedido));
FB_MESSAGE(EfMovementOut, ThrowStatusWrapper,
           (FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)(FB_VARCHAR(80), produto)(FB_DOUBLE, qtd));
FB_MESSAGE(EfStockIn, ThrowStatusWrapper,
           (FB_DOUBLE, qtd)(FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)(FB_VARCHAR(80), produto));
FB_MESSAGE(EfExitItemOut, ThrowStatusWrapper,
           (FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)(FB_VARCHAR(80), produto)(FB_DOUBLE, qtd)
           (FB_DOUBLE, valor));
// This message too feeds an insert without a column list, so its ten fields follow the table's
// column order.
FB_MESSAGE(EfExitIn, ThrowStatusWrapper,
           (FB_INTEGER, id)(FB_INTEGER, linha)(FB_INTEGER, classe)(FB_INTEGER, sequsuario)(FB_VARCHAR(80), produto)
           (FB_DATE, data)(FB_DOUBLE, qtd)(FB_DOUBLE, valor)(FB_INTEGER, pedido)(FB_INTEGER, controle));
FB_MESSAGE(EfMarkIn, ThrowStatusWrapper, (FB_VARCHAR(4), efetivado)(FB_INTEGER, id)(FB_VARCHAR(4), antes));

// Takes the text by its stored length, as a VARCHAR buffer is not ended by a zero. The buffer's
// size is part of its type, hence the template.
template <unsigned N>
QString efText(const Firebird::FbVarChar<N> &value)
{
    return QString::fromUtf8(value.str, value.length);
}

// The raw client's session of one effectuation: both transactions and the statements
// prepared once in them.
class RawEffectuation {
public:
    // Both transactions start in the constructor. The run hands them to the joint commit at its
    // end, so one object serves one effectuation and must be created after the load was reopened.
    RawEffectuation(bench::RawDatabase &main, bench::RawDatabase &masterDb)
        : m_main(main), m_masterDb(masterDb), m_status(main.status()), m_master(main.master()),
          m_tra(main.begin()), m_masterTra(masterDb.begin())
    {
    }

    int run(const QString &name);

private:
    Firebird::IStatement *prepare(const char *sql) { return m_main.prepare(m_tra, sql); }

    // Fetches one row into the caller's buffer and closes the cursor at once, so that the same
    // prepared statement can be opened again with other parameters. Returns false when the query
    // has no row.
    bool firstRow(Firebird::IStatement *statement, Firebird::ITransaction *tra, Firebird::IMessageMetadata *inMeta,
                  void *in, Firebird::IMessageMetadata *outMeta, void *out)
    {
        Firebird::IResultSet *cursor = statement->openCursor(&m_status, tra, inMeta, in, outMeta, 0);
        const bool found = cursor->fetchNext(&m_status, out) == Firebird::IStatus::RESULT_OK;
        cursor->close(&m_status);
        return found;
    }

    // The maximum over an empty table is null and becomes 0, so numbering then starts at 1. The
    // query runs inside the main transaction and therefore counts rows this run has inserted
    // already. In the call, 0 means zero-ended SQL text and 3 is the SQL dialect.
    int maxOf(const char *sql)
    {
        EfIntOut out(&m_status, m_master);
        m_main.attachment()->execute(&m_status, m_tra, 0, sql, 3, nullptr, nullptr, out.getMetadata(), out.getData());
        return out->valueNull ? 0 : out->value;
    }

    std::vector<PedidoDaCarga> readOrders(const QByteArray &name);
    QHash<QString, ClasseDoProduto> readClasses(const std::vector<PedidoDaCarga> &orders);
    std::vector<Lote> readLots();
    int writeOffLots(const AlocacaoCarga &allocation);
    void setQuantities(const std::vector<PedidoDaCarga> &orders);
    void recalculate(int order, Firebird::IStatement *items, Firebird::IStatement *itemCascade,
                     Firebird::IStatement *orderCascade, Firebird::IStatement *flags, Firebird::IStatement *totals);
    void reverse(int order, Firebird::IStatement *movements, Firebird::IStatement *stock, Firebird::IStatement *remove);
    void exit(int order, Firebird::IStatement *items, Firebird::IStatement *insert, Firebird::IStatement *stock);

    bench::RawDatabase &m_main;
    bench::RawDatabase &m_masterDb;
    // This wrapper turns an engine error into a C++ exception, which is why the calls below go on
    // without testing a status.
    ThrowStatusWrapper &m_status;
    Firebird::IMaster *m_master;
    Firebird::ITransaction *m_tra;
    Firebird::ITransaction *m_masterTra;
    // The parameter text of each manufacturer met so far, so that the master database is asked
    // once per manufacturer and not once per item.
    QHash<int, QString> m_flags;
};

// Reads the load in two passes: first all its lines, grouped by order number, then the list of its
// orders. The result follows the list's order, while the lines within an order follow the item
// number.
std::vector<PedidoDaCarga> RawEffectuation::readOrders(const QByteArray &name)
{
    EfNameIn in(&m_status, m_master);
    in->nome.set(name.constData());
    in->nomeNull = FB_FALSE;
    // Grouping in a map avoids a query per order. The second pass picks each group up by its order
    // number.
    std::map<int, std::vector<LinhaCarga>> lines;
    EfLineOut line(&m_status, m_master);
    Firebird::IResultSet *cursor = m_main.attachment()->openCursor(
        &m_status, m_tra, 0,
        "select ID, DESCRICAONOMECARGA, PRODUTO, DESCRICAOPRODUTO, QTDPED, ITEMPED, PEDIDO from CARGA "
        "where DESCRICAONOMECARGA = ? order by PEDIDO, ITEMPED, ID",
        3, in.getMetadata(), in.getData(), line.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&m_status, line.getData()) == Firebird::IStatus::RESULT_OK) {
        lines[line->pedido].push_back({line->id, efText(line->nome), efText(line->produto), efText(line->descricao),
                                       line->qtd, line->item, line->pedido});
    }
    cursor->close(&m_status);
    std::vector<PedidoDaCarga> orders;
    QSet<int> listed;
    EfListOut list(&m_status, m_master);
    // The left join keeps an order that is listed in the load even when it has no header row. The
    // name parameter filled above serves this query too.
    cursor = m_main.attachment()->openCursor(
        &m_status, m_tra, 0,
        "select P.PEDIDO, C.CODIGOFORNECEDOR, C.OBSERVACAO from NOMECARGAPEDIDOS P left join CAPPED C "
        "on C.PEDIDO = P.PEDIDO where P.DESCRICAONOMECARGA = ? order by P.ID",
        3, in.getMetadata(), in.getData(), list.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&m_status, list.getData()) == Firebird::IStatus::RESULT_OK) {
        // An order listed twice is taken at its first place only. Its lines are moved out of the
        // map below, so a second entry would come out empty.
        if (listed.contains(list->pedido))
            continue;
        listed.insert(list->pedido);
        orders.push_back({list->pedido, list->fornecedor, QString(), {}});
    }
    cursor->close(&m_status);
    // An order without lines gets an empty vector, because indexing the map creates the missing
    // entry.
    for (PedidoDaCarga &order : orders)
        order.linhas = std::move(lines[order.pedido]);
    return orders;
}

// Reads every lot that has stock, soonest expiry first and lots without a date ahead of them, with
// the ID settling ties. The allocation receives the lots in this order.
std::vector<Lote> RawEffectuation::readLots()
{
    std::vector<Lote> lots;
    EfLotOut lot(&m_status, m_master);
    Firebird::IResultSet *cursor = m_main.attachment()->openCursor(
        &m_status, m_tra, 0,
        "select ID, CODIGOFORNECEDOR, LOTE, DATAVENCIMENTO, ESTOQUE, CODPRO, NOTAFISCAL from LOTE "
        "where ESTOQUE > 0 order by DATAVENCIMENTO nulls first, ID",
        3, nullptr, nullptr, lot.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&m_status, lot.getData()) == Firebird::IStatus::RESULT_OK) {
        unsigned year = 0;
        unsigned month = 0;
        unsigned day = 0;
        // Only a date that is present is decoded into year, month and day. A null one becomes an
        // invalid QDate.
        if (!lot->vencimentoNull)
            lot->vencimento.decode(m_master->getUtilInterface(), &year, &month, &day);
        lots.push_back({lot->id, lot->fornecedor, efText(lot->lote),
                        lot->vencimentoNull ? QDate()
                                            : QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)),
                        lot->estoque, efText(lot->codpro), efText(lot->nota)});
    }
    cursor->close(&m_status);
    return lots;
}

// Finds the class code and description for each product the load takes. Descriptions are read
// whole in one query first, then products are looked up one at a time, once each.
QHash<QString, ClasseDoProduto> RawEffectuation::readClasses(const std::vector<PedidoDaCarga> &orders)
{
    QHash<QString, QString> descriptions;
    EfClassOut classRow(&m_status, m_master);
    Firebird::IResultSet *cursor = m_masterDb.attachment()->openCursor(
        &m_status, m_masterTra, 0, "select CODIGO, DESCRICAO from CLASSE order by CODIGO", 3, nullptr, nullptr,
        classRow.getMetadata(), nullptr, 0);
    while (cursor->fetchNext(&m_status, classRow.getData()) == Firebird::IStatus::RESULT_OK)
        descriptions.insert(QString::number(classRow->codigo), efText(classRow->descricao));
    cursor->close(&m_status);
    QHash<QString, ClasseDoProduto> classes;
    // A factory code may occur under several lines or classes. The ordering makes the choice of
    // the first row definite.
    Firebird::IStatement *product = m_masterDb.prepare(
        m_masterTra, "select first 1 COD_CLASSE from PRODUTO where COD_DA_FABRICA = ? "
                     "order by COD_LINHA, COD_CLASSE, SEQ_USUARIO");
    for (const PedidoDaCarga &order : orders) {
        for (const LinhaCarga &l : order.linhas) {
            // Lines with no quantity need no class, and a product met in an earlier order is
            // already in the result.
            if (l.qtdPed <= 0 || classes.contains(l.produto))
                continue;
            EfTextIn in(&m_status, m_master);
            in->text.set(l.produto.toUtf8().constData());
            in->textNull = FB_FALSE;
            EfIntOut out(&m_status, m_master);
            ClasseDoProduto classe;
            // A product that is missing, or has a null class, keeps the default code of
            // ClasseDoProduto, and its default description as well when that code is not in the
            // list. Product EF0010 gets code 3 and "CLASSE 3".
            if (firstRow(product, m_masterTra, in.getMetadata(), in.getData(), out.getMetadata(), out.getData()) &&
                !out->valueNull)
                classe.codCla = QString::number(out->value);
            classe.descricaoClasse = descriptions.value(classe.codCla, classe.descricaoClasse);
            classes.insert(l.produto, classe);
        }
    }
    product->free(&m_status);
    return classes;
}

// Records each allocated row in LOTEEFETIVADO and lowers the lot it was taken from. Returns the
// number of recorded rows, which can exceed the number of stock updates.
int RawEffectuation::writeOffLots(const AlocacaoCarga &allocation)
{
    Firebird::IStatement *insert = prepare("insert into LoteEfetivado values (?, ?, ?, ?, ?, ?)");
    // The condition on the stock keeps a lot from going below zero: with 5 in stock and 7 to take,
    // the update matches no row.
    Firebird::IStatement *lower = prepare("update LOTE set ESTOQUE = ESTOQUE - ? where ID = ? and ESTOQUE >= ?");
    // The highest ID is read once and then counted on in memory, which spares a query per inserted
    // row.
    int last = maxOf("select max(ID) from LOTEEFETIVADO");
    int rows = 0;
    for (const LinhaLote &row : allocation.TLote) {
        // Rows that stand for a shortage, or that belong to no order, have nothing to write off
        // and are not recorded.
        if (row.Lote == LinhaLote::falta() || !row.Pedido)
            continue;
        // A row without a lot ID is still recorded, but with quantity 0. The test after the insert
        // then leaves the stock alone.
        const double quantity = row.IdLote ? roundMoney(row.Carga) : 0.0;
        EfTakenIn taken(&m_status, m_master);
        taken->id = ++last;
        taken->pedido = *row.Pedido;
        taken->produto.set(row.Produto.toUtf8().constData());
        taken->lote.set(row.Lote.toUtf8().constData());
        taken->carga = quantity;
        taken->item = row.ItemPed.value_or(0);
        taken->idNull = taken->pedidoNull = taken->produtoNull = taken->loteNull = taken->cargaNull = FB_FALSE;
        taken->itemNull = row.ItemPed ? FB_FALSE : FB_TRUE;
        insert->execute(&m_status, m_tra, taken.getMetadata(), taken.getData(), nullptr, nullptr);
        ++rows;
        if (!row.IdLote || quantity <= 0)
            continue;
        EfLotIn lot(&m_status, m_master);
        lot->carga = quantity;
        lot->id = *row.IdLote;
        lot->minimo = quantity;
        lot->cargaNull = lot->idNull = lot->minimoNull = FB_FALSE;
        lower->execute(&m_status, m_tra, lot.getMetadata(), lot.getData(), nullptr, nullptr);
    }
    insert->free(&m_status);
    lower->free(&m_status);
    return rows;
}

// Brings each order item to the quantity of its load line. It must run before the recalculation
// and the stock exit, since both read QTDTOTAL back from the items.
void RawEffectuation::setQuantities(const std::vector<PedidoDaCarga> &orders)
{
    // Pointers into the orders avoid copying the lines for the sort. They hold as long as the
    // caller's vectors are not changed.
    std::vector<const LinhaCarga *> lines;
    for (const PedidoDaCarga &order : orders) {
        for (const LinhaCarga &line : order.linhas)
            lines.push_back(&line);
    }
    // Updates go by line ID across the whole load, not order by order.
    std::sort(lines.begin(), lines.end(), [](const LinhaCarga *a, const LinhaCarga *b) { return a->id < b->id; });
    // A load line knows only the order and item number, so the other key columns are read first.
    // The update then names the full key, and the current quantity comes along for the comparison.
    Firebird::IStatement *item = prepare("select first 1 FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, QTDTOTAL from "
                                         "IMPPED where PEDIDO = ? and ITEM = ? order by ITEM");
    Firebird::IStatement *update = prepare("update IMPPED set QTDTOTAL = ? where PEDIDO = ? and FORNECEDOR = ? "
                                           "and CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?");
    for (const LinhaCarga *line : lines) {
        EfItemKeyIn in(&m_status, m_master);
        in->pedido = line->pedido;
        in->item = line->itemPed;
        in->pedidoNull = in->itemNull = FB_FALSE;
        EfItemKeyOut key(&m_status, m_master);
        // A load line whose item is missing stops the whole run with an exception, before anything
        // has been committed.
        if (!firstRow(item, m_tra, in.getMetadata(), in.getData(), key.getMetadata(), key.getData()))
            throw std::runtime_error("item");
        // Rounding both sides keeps tiny floating-point differences from causing an update. After
        // a reopening, the odd items are equal and skipped, and the even ones, such as 4 against
        // 5, are written.
        if (roundMoney(line->qtdPed) == roundMoney(key->qtd))
            continue;
        EfItemUpdateIn set(&m_status, m_master);
        set->qtd = line->qtdPed;
        set->pedido = line->pedido;
        set->fornecedor = key->fornecedor;
        set->classe = key->classe;
        set->sequsuario = key->sequsuario;
        set->cor = key->cor;
        set->seq = key->seq;
        set->qtdNull = set->pedidoNull = set->fornecedorNull = set->classeNull = set->sequsuarioNull = set->corNull =
            set->seqNull = FB_FALSE;
        update->execute(&m_status, m_tra, set.getMetadata(), set.getData(), nullptr, nullptr);
    }
    item->free(&m_status);
    update->free(&m_status);
}

// Computes one order's totals from its items and writes them to the header. The statements come
// prepared from the caller and are opened again for each order; the one for the flags belongs to
// the master database.
void RawEffectuation::recalculate(int order, Firebird::IStatement *items, Firebird::IStatement *itemCascade,
                                  Firebird::IStatement *orderCascade, Firebird::IStatement *flags,
                                  Firebird::IStatement *totals)
{
    EfIntIn in(&m_status, m_master);
    in->value = order;
    in->valueNull = FB_FALSE;
    // The order's percentages are read once, then used for every item and for the text stored in
    // the header.
    std::vector<double> fromOrder;
    EfDoubleOut percent(&m_status, m_master);
    Firebird::IResultSet *cursor = orderCascade->openCursor(&m_status, m_tra, in.getMetadata(), in.getData(),
                                                            percent.getMetadata(), 0);
    while (cursor->fetchNext(&m_status, percent.getData()) == Firebird::IStatus::RESULT_OK)
        fromOrder.push_back(percent->value);
    cursor->close(&m_status);

    // Each row is copied out because the next fetch overwrites the message. Product and colour
    // stay as bytes, so they can be sent back as parameters without conversion.
    struct Row {
        int fornecedor;
        QByteArray produto, cor;
        double q, v, vd, p, ipi, st;
    };
    std::vector<Row> rows;
    EfPriceOut price(&m_status, m_master);
    cursor = items->openCursor(&m_status, m_tra, in.getMetadata(), in.getData(), price.getMetadata(), 0);
    while (cursor->fetchNext(&m_status, price.getData()) == Firebird::IStatus::RESULT_OK) {
        rows.push_back({price->fornecedor, QByteArray(price->produto.str, price->produto.length),
                        QByteArray(price->cor.str, price->cor.length), price->q, price->v, price->vd, price->p,
                        price->ipi, price->st});
    }
    cursor->close(&m_status);

    OrderTotals t;
    for (const Row &r : rows) {
        // The parameter text is fetched at the first item of a manufacturer and found in the cache
        // for later items and orders.
        if (!m_flags.contains(r.fornecedor)) {
            EfIntIn code(&m_status, m_master);
            code->value = r.fornecedor;
            code->valueNull = FB_FALSE;
            EfFlagsOut text(&m_status, m_master);
            firstRow(flags, m_masterTra, code.getMetadata(), code.getData(), text.getMetadata(), text.getData());
            m_flags.insert(r.fornecedor, efText(text->text));
        }
        // Chooses the base of the line's value. With price 100, discount 5 percent, IPI 10 percent
        // and quantity 2, the typed price gives (100 + 10) * 2 = 220, and the net price (95 + 10)
        // * 2 = 210.
        const bool typed = countsTypedPriceWithTaxes(m_flags.value(r.fornecedor));
        const double v = roundMoney(r.v);
        t.qtdTotal += r.q;
        const double dv = roundMoney(roundMoney(r.vd) * r.q);
        // The discount is rounded per unit, again per line, and once more in the running total.
        // The order of these roundings decides the last digits, so merging the steps could change
        // the result.
        t.totDes = roundMoney(t.totDes + roundMoney(roundMoney(v * r.p / 100) * r.q) + dv);
        const double net = roundMoney(v * (1 - r.p / 100));
        EfCascadeIn key(&m_status, m_master);
        key->pedido = order;
        // The lookup key holds "*" where the item has no product, and likewise for a colour that
        // is empty or a single dot.
        key->produto.set(r.produto.isEmpty() ? "*" : r.produto.constData());
        key->cor.set(r.cor.isEmpty() || r.cor == "." ? "*" : r.cor.constData());
        key->pedidoNull = key->produtoNull = key->corNull = FB_FALSE;
        cursor = itemCascade->openCursor(&m_status, m_tra, key.getMetadata(), key.getData(), percent.getMetadata(), 0);
        while (cursor->fetchNext(&m_status, percent.getData()) == Firebird::IStatus::RESULT_OK) {
            // Each of the item's own percentages is taken from the same net price. They add to the
            // total discount but do not lower the price for one another.
            if (percent->value != 0)
                t.totDes = roundMoney(t.totDes + roundMoney(roundMoney(net * percent->value / 100) * r.q));
        }
        cursor->close(&m_status);
        // The order's percentages do build on each other: from a net price of 100, 10 percent
        // takes 10 and leaves 90, and a following 5 percent takes 4.5 and leaves 85.5. Their
        // sequence therefore matters.
        double left = net;
        for (const double pc : fromOrder) {
            if (pc == 0)
                continue;
            t.totDes = roundMoney(t.totDes + roundMoney(roundMoney(left * pc / 100) * r.q));
            left = roundMoney(left * (1 - pc / 100));
        }
        // Both taxes are figured on the typed price, before any discount, and rounded per unit
        // before the quantity multiplies them.
        const double ipi = roundMoney(r.v * r.ipi / 100);
        const double st = roundMoney(r.v * r.st / 100);
        t.totIpi += ipi * r.q;
        t.totSubTri += st * r.q;
        // The value discount is subtracted for the whole line, as it already includes the
        // quantity. The order's percentages enter the discount total only, not this value.
        t.valorPedido += ((typed ? v : net) + ipi + st) * r.q - dv;
    }
    EfTotalsIn out(&m_status, m_master);
    out->valor = t.valorPedido;
    out->ipi = t.totIpi;
    out->st = t.totSubTri;
    out->des = t.totDes;
    // Lists the percentages that are not zero, cut to 80 characters before the conversion to
    // UTF-8, so that the cut cannot split a character.
    out->desmul.set(cascadeText(fromOrder, CascadeTextStyle::NonZeroPercents).left(80).toUtf8().constData());
    out->qtd = t.qtdTotal;
    out->pedido = order;
    out->valorNull = out->ipiNull = out->stNull = out->desNull = out->desmulNull = out->qtdNull = out->pedidoNull =
        FB_FALSE;
    totals->execute(&m_status, m_tra, out.getMetadata(), out.getData(), nullptr, nullptr);
}

// Undoes an order's earlier stock exits: their quantities go back to the products in the master
// database, and their rows leave the main one. It must come before the new exit, because the
// delete removes every movement of the order.
void RawEffectuation::reverse(int order, Firebird::IStatement *movements, Firebird::IStatement *stock,
                              Firebird::IStatement *remove)
{
    EfIntIn in(&m_status, m_master);
    in->value = order;
    in->valueNull = FB_FALSE;
    std::deque<EfStockIn> back; // messages stay where they are made
    EfMovementOut movement(&m_status, m_master);
    Firebird::IResultSet *cursor =
        movements->openCursor(&m_status, m_tra, in.getMetadata(), in.getData(), movement.getMetadata(), 0);
    // All movements are gathered before anything is written, so the delete does not run under the
    // cursor that reads the same rows.
    while (cursor->fetchNext(&m_status, movement.getData()) == Firebird::IStatus::RESULT_OK) {
        back.emplace_back(&m_status, m_master);
        EfStockIn &s = back.back();
        s->qtd = movement->qtd;
        s->linha = movement->linha;
        s->classe = movement->classe;
        s->sequsuario = movement->sequsuario;
        s->produto = movement->produto;
        s->qtdNull = s->linhaNull = s->classeNull = s->sequsuarioNull = s->produtoNull = FB_FALSE;
    }
    cursor->close(&m_status);
    // An order without earlier exits has no stock to return and no rows to delete.
    if (back.empty())
        return;
    for (EfStockIn &s : back)
        stock->execute(&m_status, m_masterTra, s.getMetadata(), s.getData(), nullptr, nullptr);
    remove->execute(&m_status, m_tra, in.getMetadata(), in.getData(), nullptr, nullptr);
}

// Writes one movement per order item and takes the same quantity from the product's stock. It
// reads the items after their quantities were set, so the movements carry the load's quantities.
void RawEffectuation::exit(int order, Firebird::IStatement *items, Firebird::IStatement *insert,
                           Firebird::IStatement *stock)
{
    EfIntIn in(&m_status, m_master);
    in->value = order;
    in->valueNull = FB_FALSE;
    // Read anew for each order, since the reversal just before may have deleted rows and earlier
    // orders have added some.
    int last = maxOf("select max(ID) from MOVESTS");
    // One date is taken for all exits of the order, so they agree even if midnight passes
    // meanwhile.
    const QDate today = QDate::currentDate();
    EfExitItemOut item(&m_status, m_master);
    std::deque<EfExitIn> exits;
    Firebird::IResultSet *cursor = items->openCursor(&m_status, m_tra, in.getMetadata(), in.getData(),
                                                     item.getMetadata(), 0);
    while (cursor->fetchNext(&m_status, item.getData()) == Firebird::IStatus::RESULT_OK) {
        exits.emplace_back(&m_status, m_master);
        EfExitIn &e = exits.back();
        e->id = ++last;
        e->linha = item->linha;
        e->classe = item->classe;
        e->sequsuario = item->sequsuario;
        e->produto = item->produto;
        e->data.encode(m_master->getUtilInterface(), static_cast<unsigned>(today.year()),
                       static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
        e->qtd = item->qtd;
        e->valor = item->valor;
        e->pedido = order;
        e->controle = 0;
        e->idNull = e->linhaNull = e->classeNull = e->sequsuarioNull = e->produtoNull = e->dataNull = e->qtdNull =
            e->valorNull = e->pedidoNull = e->controleNull = FB_FALSE;
    }
    cursor->close(&m_status);
    for (EfExitIn &e : exits) {
        insert->execute(&m_status, m_tra, e.getMetadata(), e.getData(), nullptr, nullptr);
        EfStockIn s(&m_status, m_master);
        // The sign turns the statement that returns stock into one that takes it. For item 2 of
        // order 1, the reversal gives back 4 and the exit takes 4 again, which leaves the
        // product's stock as it was.
        s->qtd = -e->qtd;
        s->linha = e->linha;
        s->classe = e->classe;
        s->sequsuario = e->sequsuario;
        s->produto = e->produto;
        s->qtdNull = s->linhaNull = s->classeNull = s->sequsuarioNull = s->produtoNull = FB_FALSE;
        stock->execute(&m_status, m_masterTra, s.getMetadata(), s.getData(), nullptr, nullptr);
    }
}

// The steps depend on each other: the allocation needs the orders and lots as they were, the
// quantities must be set before totals and exits are computed, and the load is marked last. All of
// it stays in the two open transactions until the end.
int RawEffectuation::run(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    EfNameIn in(&m_status, m_master);
    in->nome.set(utf8.constData());
    in->nomeNull = FB_FALSE;
    EfHeaderOut header(&m_status, m_master);
    Firebird::IStatement *headerRead = prepare("select first 1 ID, EFETIVADO, TIPO from NOMECARGA "
                                               "where DESCRICAONOMECARGA = ? order by ID");
    // Only the ID is needed later, to mark this header as effectuated once all orders are done.
    firstRow(headerRead, m_tra, in.getMetadata(), in.getData(), header.getMetadata(), header.getData());
    headerRead->free(&m_status);

    const std::vector<PedidoDaCarga> orders = readOrders(utf8);
    // The grouping by product is computed but not written anywhere. Passing it to DoNotOptimize
    // keeps the compiler from dropping the work, so its time is part of the measurement.
    benchmark::DoNotOptimize(RemontaCargaProduto(orders));
    const std::vector<Lote> lots = readLots();
    // The lots and the orders are all manufacturer 5's.
    const AlocacaoCarga allocation = RemontaCargaClasse(orders, lots, readClasses(orders));
    const int rows = writeOffLots(allocation);
    setQuantities(orders);

    // The statements are prepared once here and executed for each order, so 500 orders cost one
    // preparation of each.
    Firebird::IStatement *items = prepare("select FORNECEDOR, PRODUTO, COR, QTDTOTAL, VALORDIGITADO, VALDES, PERCDES, "
                                          "IPIPER, SUBTRI from IMPPED where PEDIDO = ? order by ITEM");
    Firebird::IStatement *itemCascade = prepare("select PERCENTUAL from PERMUL where PEDIDO = ? and PRODUTO = ? "
                                                "and COR = ? order by PEDIDO, SEQ");
    Firebird::IStatement *orderCascade = prepare("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ");
    // Parameters and products live in the master database, so this statement and the stock update
    // are prepared on its connection and run in its transaction.
    Firebird::IStatement *flags = m_masterDb.prepare(m_masterTra, "select PARAMETRO from PAREMP where CODIGO = ?");
    Firebird::IStatement *totals = prepare("update CAPPED set VALORPEDIDO = ?, TOTIPI = ?, TOTSUBTRI = ?, TOTDES = ?, "
                                           "DESMUL = ?, QTDTOTAL = ? where PEDIDO = ?");
    Firebird::IStatement *movements = prepare("select CODLINHA, CODCLASSE, SEQUSUARIO, PRODUTO, QTDSAIDA "
                                              "from MOVESTS where PEDIDO = ? order by ID");
    // A null stock counts as 0, since adding to null would leave it null. The same statement
    // serves both directions, with a positive quantity for a return and a negative one for an
    // exit.
    Firebird::IStatement *stock = m_masterDb.prepare(
        m_masterTra, "update PRODUTO set ESTOQUE = coalesce(ESTOQUE, 0) + ? "
                     "where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ? and COD_DA_FABRICA = ?");
    Firebird::IStatement *remove = prepare("delete from MOVESTS where PEDIDO = ?");
    Firebird::IStatement *exitItems = prepare("select FORNECEDOR, CLASSE, SEQUSUARIO, PRODUTO, QTDTOTAL, PRECOTOTAL "
                                              "from IMPPED where PEDIDO = ? order by ITEM");
    Firebird::IStatement *exitInsert = prepare("insert into MovEstS values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const PedidoDaCarga &order : orders) {
        recalculate(order.pedido, items, itemCascade, orderCascade, flags, totals);
        // The reversal goes before the exit. The other way round, the new movements would be
        // undone along with the old ones.
        reverse(order.pedido, movements, stock, remove);
        exit(order.pedido, exitItems, exitInsert, stock);
    }
    for (Firebird::IStatement *statement :
         {items, itemCascade, orderCascade, flags, totals, movements, stock, remove, exitItems, exitInsert})
        statement->free(&m_status);

    // The mark is written only if the header does not carry "S" already. The coalesce makes a null
    // mark count as not effectuated, where a plain comparison with null would skip the row.
    EfMarkIn mark(&m_status, m_master);
    mark->efetivado.set("S");
    mark->id = header->id;
    mark->antes.set("S");
    mark->efetivadoNull = mark->idNull = mark->antesNull = FB_FALSE;
    m_main.attachment()->execute(&m_status, m_tra, 0,
                                 "update NOMECARGA set EFETIVADO = ? where ID = ? and coalesce(EFETIVADO, '') <> ?", 3,
                                 mark.getMetadata(), mark.getData(), nullptr, nullptr);
    // Both transactions end in this one call, because the movements lie in the main database and
    // the stock they change in the master database.
    bench::commitTogether(m_master, m_status, m_tra, m_masterTra);
    return rows;
}

void BM_LoadEffectuation_Raw(benchmark::State &state)
{
    EffectuationFixture f;
    int lots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reopen();
        state.ResumeTiming();
        // A new session for each iteration, as its transactions are used up by the run. Starting
        // them and preparing the statements therefore falls within the measured time.
        lots = RawEffectuation(f.rawMain, f.rawMaster).run(f.load);
    }
    state.counters["orders"] = kEfOrders;
    state.counters["lot rows"] = lots;
}
REPQUIB_BENCHMARK(BM_LoadEffectuation_Raw)->Unit(benchmark::kMillisecond);

} // namespace
