// The copy of 200 orders of 20 items (each item with two discounts, each order with two
// order discounts) into the central database over TCP, through a Firebird server started on
// 127.0.0.1 for the run. Beside its raw twin (suffix _Raw): the engine's client interface
// reading the same local rows and storing them centrally, per order the earlier-copy check,
// the next central number and the inserts in one transaction, as the copy does.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "exchange/central_database.h"
#include "exchange/central_order_copy.h"
#include "registrations/client_record.h"
#include "tests/exchange/local_firebird_server.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace repquib;
using namespace Firebird;

// At full size that makes 200 headers, 4,000 items, 8,000 item discounts and 400 order discounts
// for an iteration to copy.
const int kCentralCopyOrders = bench::dataSize(200, 5);
const int kCentralCopyItems = bench::dataSize(20, 3);
constexpr int kCentralCopyClients = 50;

// The clients of the orders, registered by the central office and received by this computer: the
// same clients at the same codes on both sides.
void registerClients(TDMTab &dm)
{
    // Without the commit the clients would be rolled back when the transaction goes out of scope,
    // and other connections would not see them.
    FbTransaction transaction(dm.DalmorQuib);
    for (int code = 1; code <= kCentralCopyClients; ++code)
        insertRow(dm.QServ, schemaTable(QStringLiteral("CLIENTE")),
                  ClientRecord::withoutNulls({{QStringLiteral("CODIGO"), code},
                                              {QStringLiteral("NOME"), QStringLiteral("LOJA %1").arg(code)}}));
    transaction.commit();
}

// What both benchmarks share. Members are destroyed in reverse order, so the local connections
// close before the temporary folder they read from is removed; keep dir ahead of local.
struct CentralCopyFixture {
    QTemporaryDir dir;
    repquib::testing::LocalFirebirdServer server;
    // The central database before any order came: each copy of the orders goes into a copy of it.
    bench::SeededDatabases central{registerClients};
    QString localFolder;
    std::unique_ptr<TDMTab> local;
    QList<int> orders;

    CentralCopyFixture()
    {
        localFolder = dir.filePath(QStringLiteral("Local"));
        bench::makeFreshDatabases(localFolder);
        local = std::make_unique<TDMTab>();
        local->useDatabasesIn(localFolder);
        registerClients(*local);
        // One transaction holds all the local orders. It must be committed before a benchmark
        // starts, since the raw twin reads them through an attachment of its own.
        FbTransaction transaction(local->DalmorQuib);
        const auto insert = [this](const char *table, const QVariantMap &row) {
            insertRow(local->QServ, schemaTable(QLatin1String(table)), row);
        };
        for (int pedido = 1; pedido <= kCentralCopyOrders; ++pedido) {
            // The client code stays within the registered 1 to 50: order 49 gets 50 and order 50
            // gets 1. PEDIDOVENDEDOR is 0 here; the raw twin fills it in the central row with the
            // local order number. The amounts agree with each other: 5 percent of 12345.67 is
            // 617.28, and 20 items of 12 pieces are 240.
            insert("CAPPED", {{"PEDIDO", pedido},
                              {"PEDIDOREP", QString::number(4000 + pedido)},
                              {"PEDIDOVENDEDOR", 0},
                              {"CODIGOVENDEDOR", 4},
                              {"CODIGOCLIENTE", 1 + pedido % kCentralCopyClients},
                              {"CODIGOFORNECEDOR", 7},
                              {"CODIGOTRANSPORTADORA", 3},
                              {"DATAPEDIDO", QDate(2026, 12, 1)},
                              {"DATAENTREGA", "IMEDIATO"},
                              {"COMPRADOR", "Marta"},
                              {"FORMAPAGAMENTO", "BOLETO"},
                              {"OBSERVACAO", "Entregar pela manhã, portão 2"},
                              {"CONDICAOPAGAMENTO", "30/60/90"},
                              {"VALORPEDIDO", 12345.67},
                              {"VALORCOMISSAO", 617.28},
                              {"SALDOPEDIDO", 12345.67},
                              {"SALDOCOMISSAO", 617.28},
                              {"COLECAO", "VERÃO"},
                              {"TOTDES", 120.5},
                              {"DESMUL", "10+5"},
                              {"COMISSAOVENDEDOR", 2.5},
                              {"QTDTOTAL", 240},
                              {"TABELA", "A"},
                              {"BORDERO", 0},
                              {"FRETE", "CIF"},
                              {"PERCOMREP", 5},
                              {"PERCOMVEN", 2.5}});
            for (int seq = 1; seq <= 2; ++seq)
                insert("PERMULFIN", {{"PEDIDO", pedido}, {"SEQ", seq}, {"PERCENTUAL", 5.0}});
            for (int item = 1; item <= kCentralCopyItems; ++item) {
                const QString produto = QStringLiteral("REF%1").arg(item);
                QVariantMap row{{"PEDIDO", pedido},      {"FORNECEDOR", 7},       {"CLASSE", 1},
                                {"SEQUSUARIO", item},    {"COR", "AZUL"},         {"SEQ", 1},
                                {"ITEM", item},          {"PRODUTO", produto},    {"QTDTOTAL", 12},
                                {"PRECOUNITARIO", 49.9}, {"PRECOTOTAL", 598.8},   {"DESCRICAO", "CAMISA MALHA PIQUÊ"},
                                {"TIPO", "A"},           {"PERCDES", 3},          {"IPIPER", 10},
                                {"VALORDIGITADO", 52.5}, {"DES", "10+5"},         {"UNIDADE", "PC"},
                                {"COMDES", "."}};
                // T1 to T4 hold 3 apiece, which adds up to the item's QTDTOTAL of 12; 12 at 49.9
                // gives its PRECOTOTAL of 598.8.
                for (int t = 1; t <= 4; ++t)
                    row.insert(QStringLiteral("T%1").arg(t), 3);
                insert("IMPPED", row);
                // The percentages come out as 10 and 5, the same pair that the item's DES spells
                // as 10+5.
                for (int seq = 1; seq <= 2; ++seq)
                    insert("PERMUL", {{"PEDIDO", pedido}, {"ITEM", item}, {"PRODUTO", produto},
                                      {"COR", "AZUL"}, {"SEQ", seq}, {"PERCENTUAL", 10.0 / seq}});
            }
            orders << pedido;
        }
        transaction.commit();
    }
};

// Built at the first call and then kept for the run, so whichever benchmark comes first pays for
// the setup, before its timed loop. If the constructor throws, the benchmark is reported as failed
// and the next call tries to build it again.
CentralCopyFixture &centralCopyFixture()
{
    static CentralCopyFixture instance;
    return instance;
}

void BM_CentralOrderCopy(benchmark::State &state)
{
    CentralCopyFixture &f = centralCopyFixture();
    if (!f.server.started()) {
        state.SkipWithError(f.server.startError().toStdString().c_str());
        return;
    }
    // Declared outside the loop so that the check after it can see the count; it holds the result
    // of the last iteration.
    qsizetype copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new copy without orders for this iteration. In a database already filled by the
        // iteration before, the earlier-copy check would find the orders and there would be
        // nothing to store.
        auto centralCopy = std::make_unique<bench::DatabaseCopy>(f.central);
        auto central = std::make_unique<FbConnection>(QStringLiteral("CentralBench"));
        CentralDatabase settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = f.server.port();
        settings.user = repquib::testing::LocalFirebirdServer::kUser;
        settings.password = repquib::testing::LocalFirebirdServer::kPassword;
        settings.database = centralCopy->file(Database::Main);
        settings.configure(*central);
        central->open();
        state.ResumeTiming();
        // The timed part: the copy alone, over a connection that is already open.
        copied = CentralOrderCopy(f.local->DalmorQuib, *central).copy(f.orders).copied.size();
        state.PauseTiming();
        // Reset by hand, so that closing the connection and dropping the database fall in the
        // pause; left to the end of the scope they would be timed. The connection goes first
        // because it still has the database open.
        central.reset();
        centralCopy.reset();
        state.ResumeTiming();
    }
    // A copy that left orders out would look fast, so it is reported as an error instead of a
    // time.
    if (copied != kCentralCopyOrders)
        state.SkipWithError("not every order was copied");
}
REPQUIB_BENCHMARK(BM_CentralOrderCopy)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

// The rows of one local table for an order, read through the engine's interface, and their
// insert into the central table of the same name: the select's row is the insert's message,
// with the order's central number, and each blob copied into a new central one.
class CentralCopyRawTable {
public:
    // Both statements name the schema's columns in the same order, which is what lets a fetched
    // row serve as the insert's message. PEDIDO has to be the table's first column, as store()
    // writes the central number at column 0. The transactions are needed just for preparing;
    // read() and store() are given their own.
    CentralCopyRawTable(bench::RawDatabase &local, ITransaction *localTransaction, bench::RawDatabase &central,
                        ITransaction *centralTransaction, const QString &table, const QString &orderBy)
        : m_local(local), m_central(central)
    {
        const QStringList columns = schemaTable(table).columnNames();
        QStringList markers;
        for (qsizetype i = 0; i < columns.size(); ++i)
            markers << QStringLiteral("?");
        const QString list = columns.join(QLatin1Char(','));
        m_select = local.prepare(localTransaction,
                                 QStringLiteral("select %1 from %2 where PEDIDO = ? order by %3")
                                     .arg(list, table, orderBy)
                                     .toUtf8()
                                     .constData());
        m_insert = central.prepare(centralTransaction, QStringLiteral("insert into %1 (%2) values (%3)")
                                                            .arg(table, list, markers.join(QLatin1Char(',')))
                                                            .toUtf8()
                                                            .constData());
        ThrowStatusWrapper &status = local.status();
        m_key = m_select->getInputMetadata(&status);
        m_row = m_select->getOutputMetadata(&status);
        m_length = m_row->getMessageLength(&status);
        for (unsigned i = 0; i < m_row->getCount(&status); ++i) {
            m_offsets.push_back(m_row->getOffset(&status, i));
            m_nulls.push_back(m_row->getNullOffset(&status, i));
            // The low bit of an SQL type code marks a nullable column; clearing it makes both
            // kinds of blob column compare equal to SQL_BLOB.
            if ((m_row->getType(&status, i) & ~1u) == SQL_BLOB)
                m_blobs.push_back(i);
        }
        // The zeros also set the key's null indicator to "not null", so read() has to write just
        // the value.
        m_keyBuffer.assign(m_key->getMessageLength(&status), 0);
    }
    // The statements are freed through the status objects of their databases, so an object of this
    // class must go before both attachments.
    ~CentralCopyRawTable()
    {
        m_key->release();
        m_row->release();
        m_select->free(&m_local.status());
        m_insert->free(&m_central.status());
    }
    // The destructor releases raw interface pointers, and a copy would release them a second time.
    CentralCopyRawTable(const CentralCopyRawTable &) = delete;
    CentralCopyRawTable &operator=(const CentralCopyRawTable &) = delete;

    // Reads the order's rows; they stay until the next read.
    void read(ITransaction *transaction, int pedido)
    {
        ThrowStatusWrapper &status = m_local.status();
        // Copied as bytes, since the value sits at an offset the engine chose within a plain byte
        // buffer.
        std::memcpy(&m_keyBuffer[m_key->getOffset(&status, 0)], &pedido, sizeof pedido);
        m_rows.clear();
        IResultSet *cursor = m_select->openCursor(&status, transaction, m_key, m_keyBuffer.data(), m_row, 0);
        std::vector<unsigned char> row(m_length);
        // The same buffer takes each fetch, so the row is copied out before the next one
        // overwrites it. A blob column holds just the blob's id here; its contents are read later
        // by store(), which therefore needs the reading transaction still open.
        while (cursor->fetchNext(&status, row.data()) == IStatus::RESULT_OK)
            m_rows.push_back(row);
        cursor->close(&status);
    }

    const std::vector<unsigned char> &row(std::size_t index) const { return m_rows[index]; }
    std::size_t rowCount() const { return m_rows.size(); }
    // Takes the four bytes as they are, without looking at the null indicator: the column must be
    // a 32-bit integer and the index below rowCount().
    int integer(std::size_t index, unsigned column) const
    {
        int value = 0;
        std::memcpy(&value, &m_rows[index][m_offsets[column]], sizeof value);
        return value;
    }

    // Stores a row read under the central number, another column set to a value when asked.
    void store(ITransaction *localTransaction, ITransaction *centralTransaction, std::size_t index, int number,
               int otherColumn = -1, int otherValue = 0)
    {
        // Works on a copy, because the number, the other column and the blob ids are all
        // overwritten below while the row read stays as it was.
        std::vector<unsigned char> row = m_rows[index];
        std::memcpy(&row[m_offsets[0]], &number, sizeof number);
        if (otherColumn >= 0) {
            std::memcpy(&row[m_offsets[static_cast<unsigned>(otherColumn)]], &otherValue, sizeof otherValue);
            // The indicator is cleared along with the value; if the local row had a null there,
            // the engine would otherwise ignore the number just written.
            const short present = 0;
            std::memcpy(&row[m_nulls[static_cast<unsigned>(otherColumn)]], &present, sizeof present);
        }
        for (const unsigned column : m_blobs) {
            short null = 0;
            std::memcpy(&null, &row[m_nulls[column]], sizeof null);
            // A null blob has no id to open. Its indicator goes along unchanged, so the central
            // column is null too.
            if (!null)
                copyBlob(localTransaction, centralTransaction, reinterpret_cast<ISC_QUAD *>(&row[m_offsets[column]]));
        }
        // Described by the select's own output metadata, so the row needs no rearranging for the
        // insert.
        m_insert->execute(&m_central.status(), centralTransaction, m_row, row.data(), nullptr, nullptr);
    }

private:
    // A blob id means something only in its own database, so the contents are carried over and the
    // id in the row is replaced in place. The source has to be opened first, as createBlob()
    // writes the new id over the old one.
    void copyBlob(ITransaction *localTransaction, ITransaction *centralTransaction, ISC_QUAD *id)
    {
        IBlob *source = m_local.attachment()->openBlob(&m_local.status(), localTransaction, id, 0, nullptr);
        std::vector<char> bytes;
        char chunk[4096];
        for (;;) {
            unsigned length = 0;
            const int got = source->getSegment(&m_local.status(), sizeof chunk, chunk, &length);
            // RESULT_SEGMENT means that the segment was longer than the buffer and continues in
            // the next call: a segment of 5,000 bytes arrives as 4,096 and then 904. Another
            // result ends the reading.
            if (got != IStatus::RESULT_OK && got != IStatus::RESULT_SEGMENT)
                break;
            bytes.insert(bytes.end(), chunk, chunk + length);
        }
        source->close(&m_local.status());
        IBlob *target = m_central.attachment()->createBlob(&m_central.status(), centralTransaction, id, 0, nullptr);
        // The source's segments are joined into one. An empty blob gets no segment but is still
        // created, so it stays empty and does not turn into null.
        if (!bytes.empty())
            target->putSegment(&m_central.status(), static_cast<unsigned>(bytes.size()), bytes.data());
        // Must be closed before the insert that refers to its id runs.
        target->close(&m_central.status());
    }

    bench::RawDatabase &m_local;
    bench::RawDatabase &m_central;
    IStatement *m_select = nullptr;
    IStatement *m_insert = nullptr;
    IMessageMetadata *m_key = nullptr;
    IMessageMetadata *m_row = nullptr;
    unsigned m_length = 0;
    // The first two are indexed by column and give the byte positions of its value and of its null
    // indicator in a row; the last lists the numbers of the blob columns.
    std::vector<unsigned> m_offsets, m_nulls, m_blobs;
    std::vector<unsigned char> m_keyBuffer;
    std::vector<std::vector<unsigned char>> m_rows;
};

// The position in the schema is also the position in the fetched row, since the select lists the
// columns in that order. An unknown name gives -1, which store() takes as "no other column".
int centralCopyColumn(const QString &table, const QString &column)
{
    return static_cast<int>(schemaTable(table).columnNames().indexOf(column));
}

// The timed part includes preparing the statements, done once for an iteration, and then the loop
// over the orders. Attaching to the central copy and dropping it stay outside, as in the measured
// copy.
void BM_CentralOrderCopy_Raw(benchmark::State &state)
{
    CentralCopyFixture &f = centralCopyFixture();
    if (!f.server.started()) {
        state.SkipWithError(f.server.startError().toStdString().c_str());
        return;
    }
    const int sellerNumber = centralCopyColumn(QStringLiteral("CAPPED"), QStringLiteral("PEDIDOVENDEDOR"));
    const auto sellerColumn = static_cast<unsigned>(centralCopyColumn(QStringLiteral("CAPPED"), QStringLiteral("CODIGOVENDEDOR")));
    bench::RawDatabase local(QDir(f.localFolder).filePath(databaseFileName(Database::Main)));
    int copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto centralCopy = std::make_unique<bench::DatabaseCopy>(f.central);
        // The engine's form for a remote database is host/port:path, which makes this attachment
        // go over TCP to the fixture's server.
        auto central = std::make_unique<bench::RawDatabase>(
            QStringLiteral("127.0.0.1/%1:%2").arg(f.server.port()).arg(centralCopy->file(Database::Main)),
            repquib::testing::LocalFirebirdServer::kUser, repquib::testing::LocalFirebirdServer::kPassword);
        state.ResumeTiming();
        {
            // These two transactions serve the preparing alone. Prepared statements outlive them,
            // so they are committed before the first order and the statements run in the
            // transactions of the loop.
            ITransaction *prepareLocal = local.begin(true);
            ITransaction *prepareCentral = central->begin();
            CentralCopyRawTable headers(local, prepareLocal, *central, prepareCentral, QStringLiteral("CAPPED"),
                                        QStringLiteral("PEDIDO"));
            CentralCopyRawTable items(local, prepareLocal, *central, prepareCentral, QStringLiteral("IMPPED"),
                                      QStringLiteral("ITEM"));
            CentralCopyRawTable itemDiscounts(local, prepareLocal, *central, prepareCentral, QStringLiteral("PERMUL"),
                                              QStringLiteral("ITEM, SEQ"));
            CentralCopyRawTable orderDiscounts(local, prepareLocal, *central, prepareCentral,
                                               QStringLiteral("PERMULFIN"), QStringLiteral("SEQ"));
            // The seller's order number together with the seller's code identifies an order copied
            // before; the central PEDIDO cannot, since it is newly assigned.
            bench::RawStatement earlier(*central, prepareCentral,
                                        "select first 1 PEDIDO from CAPPED where PEDIDOVENDEDOR = ? and CODIGOVENDEDOR = ?");
            bench::RawStatement last(*central, prepareCentral, "select max(PEDIDO) from CAPPED");
            prepareLocal->commit(&local.status());
            prepareCentral->commit(&central->status());
            copied = 0;
            for (const int pedido : f.orders) {
                // Stays open until the order is stored, because store() still opens the local
                // blobs through it.
                ITransaction *reading = local.begin(true);
                headers.read(reading, pedido);
                items.read(reading, pedido);
                itemDiscounts.read(reading, pedido);
                orderDiscounts.read(reading, pedido);
                // The check, the number and the inserts share this transaction, so an order goes
                // in whole or not at all.
                ITransaction *storing = central->begin();
                earlier.setInt(0, pedido);
                earlier.setInt(1, headers.integer(0, sellerColumn));
                if (earlier.fetchInt(storing) == 0) {
                    // Read after the previous order was committed, so the numbers follow on: if
                    // the highest is 7, this order becomes 8 and the next one 9.
                    const int number = last.fetchInt(storing) + 1;
                    // The local number goes into PEDIDOVENDEDOR, where the earlier-copy check
                    // looks for it; the rows of the other tables get just the central number.
                    headers.store(reading, storing, 0, number, sellerNumber, pedido);
                    for (std::size_t i = 0; i < items.rowCount(); ++i)
                        items.store(reading, storing, i, number);
                    for (std::size_t i = 0; i < itemDiscounts.rowCount(); ++i)
                        itemDiscounts.store(reading, storing, i, number);
                    for (std::size_t i = 0; i < orderDiscounts.rowCount(); ++i)
                        orderDiscounts.store(reading, storing, i, number);
                    ++copied;
                }
                // Also reached when an earlier copy was found; the transaction then holds no
                // inserts.
                storing->commit(&central->status());
                reading->commit(&local.status());
            }
        } // the statements go before their attachments
        state.PauseTiming();
        central.reset();
        centralCopy.reset();
        state.ResumeTiming();
    }
    if (copied != kCentralCopyOrders)
        state.SkipWithError("not every order was copied");
}
REPQUIB_BENCHMARK(BM_CentralOrderCopy_Raw)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));

} // namespace
