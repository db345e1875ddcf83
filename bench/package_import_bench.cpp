// The import of a received exchange package of 1,000 orders of 20 items (each
// item with two discounts, each order with two order discounts, one client),
// read from its five packets in the work folder, into a fresh copy of the
// central office's databases. Beside its raw twin (suffix _Raw): the engine's
// client interface inserting the same rows, one transaction per order on each
// database, as the import does.
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/fresh_databases.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "exchange/package_import.h"
#include "exchange/package_reader.h"
#include "exchange/package_writer.h"
#include "orders/order_packet_rows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace repquib;

constexpr int kImportOrders = 1000;
constexpr int kImportItems = 20;

const OrderExchangePackage kImportPackage = *OrderExchangePackage::fromSuffix(QStringLiteral("_13122026103000"));

class ImportAnswers : public PackageImportDialog {
public:
    void MostraMensagem(const QString &) override {}
    bool confirma(const QString &) override { return true; }
};

void importBenchInsert(TDMTab &dm, const QString &table, const QVariantMap &values)
{
    const TableDef &def = schemaTable(table);
    insertRow(def.database == Database::Main ? dm.QServ : dm.QTransf, def, values);
}

struct PackageImportFixture {
    QTemporaryDir dir;
    QString work;
    QString targetTemplate;
    PackageContents contents;
    int copies = 0;

    PackageImportFixture()
    {
        const QString source = dir.filePath(QStringLiteral("Origem"));
        work = dir.filePath(QStringLiteral("Ftp"));
        targetTemplate = dir.filePath(QStringLiteral("Central"));
        createFreshDatabases(source);
        createFreshDatabases(targetTemplate);
        {
            TDMTab target;
            target.useDatabasesIn(targetTemplate);
            FbTransaction transaction(target.DalmorQuibTransFB);
            importBenchInsert(target, QStringLiteral("REPRES"),
                              {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"PEDSEQ", 1}});
            transaction.commit();
        }
        TDMTab dm;
        dm.useDatabasesIn(source);
        {
            FbTransaction transaction(dm.DalmorQuibTransFB);
            importBenchInsert(dm, QStringLiteral("REPRES"),
                              {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"CNPJ", "98.765.432/0001-10"}});
            transaction.commit();
        }
        QList<PackageOrder> orders;
        FbTransaction transaction(dm.DalmorQuib);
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
            for (int seq = 1; seq <= 2; ++seq)
                importBenchInsert(dm, QStringLiteral("PERMULFIN"),
                                  {{"PEDIDO", pedido}, {"SEQ", seq}, {"PERCENTUAL", 5.0}});
            for (int item = 1; item <= kImportItems; ++item) {
                const QString produto = QStringLiteral("REF%1").arg(item);
                QVariantMap row{{"PEDIDO", pedido},      {"FORNECEDOR", 7},       {"CLASSE", 1},
                                {"SEQUSUARIO", item},    {"COR", "AZUL"},         {"SEQ", 1},
                                {"ITEM", item},          {"PRODUTO", produto},    {"QTDTOTAL", 12},
                                {"PRECOUNITARIO", 49.9}, {"PRECOTOTAL", 598.8},   {"DESCRICAO", "CAMISA MALHA PIQUÊ"},
                                {"TIPO", "A"},           {"PERCDES", 3},          {"IPI", 0},
                                {"IPIPER", 10},          {"VALORDIGITADO", 52.5}, {"DES", "10+5"},
                                {"COMPLEMENTO", "."},    {"UNIDADE", "PC"},       {"SUBTRI", 0},
                                {"VALLIQCOMIMP", 0},     {"CODESC", 0},           {"COMDES", "."}};
                for (int t = 1; t <= 15; ++t)
                    row.insert(QStringLiteral("T%1").arg(t), t <= 4 ? 3 : 0);
                importBenchInsert(dm, QStringLiteral("IMPPED"), row);
                for (int seq = 1; seq <= 2; ++seq)
                    importBenchInsert(dm, QStringLiteral("PERMUL"),
                                      {{"PEDIDO", pedido},
                                       {"ITEM", item},
                                       {"PRODUTO", produto},
                                       {"COR", "AZUL"},
                                       {"SEQ", seq},
                                       {"PERCENTUAL", 10.0 / seq}});
            }
            orders << PackageOrder{pedido, QString()};
        }
        transaction.commit();
        contents = PackageWriter(dm).build(orders).contents;
        PackageWriter::write(contents, kImportPackage, work);
    }

    // A fresh copy of the central office's databases, outside the timing.
    QString freshTarget()
    {
        return bench::copyDatabaseSet(targetTemplate, dir.filePath(QStringLiteral("Copia%1").arg(++copies)));
    }
};

PackageImportFixture &packageImportFixture()
{
    static PackageImportFixture instance;
    return instance;
}

void BM_PackageImport(benchmark::State &state)
{
    PackageImportFixture &f = packageImportFixture();
    ImportAnswers answers;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(f.freshTarget());
        state.ResumeTiming();
        imported = PackageImport(*dm, answers).ImportaPacotePedidos(kImportPackage.suffix(), f.work).imported;
        state.PauseTiming();
        dm.reset();
        state.ResumeTiming();
    }
    if (imported != kImportOrders)
        state.SkipWithError("not every order was imported");
}
BENCHMARK(BM_PackageImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The values of a table row in column order.
QVariantList importBenchOrdered(const QString &table, const QVariantMap &row)
{
    QVariantList values;
    for (const ColumnDef &column : schemaTable(table).columns)
        values << row.value(column.name.toUpper());
    return values;
}

QByteArray importBenchInsertSql(const QString &table)
{
    QStringList markers;
    for (std::size_t i = 0; i < schemaTable(table).columns.size(); ++i)
        markers << QStringLiteral("?");
    return QStringLiteral("insert into %1 values (%2)").arg(table, markers.join(QLatin1Char(','))).toUtf8();
}

void BM_PackageImport_Raw(benchmark::State &state)
{
    PackageImportFixture &f = packageImportFixture();
    // The rows the import stores, made once: the twin only inserts them.
    const PacketFields orders(f.contents.orders), items(f.contents.items), itemDiscounts(f.contents.itemDiscounts),
        orderDiscounts(f.contents.orderDiscounts);
    const QVariantList client = [&] {
        QVariantMap row{{"CODIGO", 1}};
        const PacketFields clients(f.contents.clients);
        for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns) {
            if (column.name != QLatin1String("CODIGO"))
                row.insert(column.name.toUpper(), PacketRow(clients, 0).value(column.name));
        }
        return importBenchOrdered(QStringLiteral("CLIENTE"), row);
    }();
    std::vector<QVariantList> headers, itemRows, itemDiscountRows, orderDiscountRows;
    for (int row = 0; row < orders.rowCount(); ++row) {
        QVariantMap header = order_packet_rows::header(PacketRow(orders, row));
        header.insert(QStringLiteral("PEDIDOVENDEDOR"), header.value(QStringLiteral("PEDIDO")));
        header.insert(QStringLiteral("PEDIDOREP"), QString::number(row + 2));
        header.insert(QStringLiteral("CODIGOCLIENTE"), 1);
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

    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = f.freshTarget();
        auto main = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        auto master =
            std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
        state.ResumeTiming();
        {
            Firebird::ITransaction *prepareMain = main->begin();
            Firebird::ITransaction *prepareMaster = master->begin();
            bench::RawStatement clientInsert(*main, prepareMain,
                                             importBenchInsertSql(QStringLiteral("CLIENTE")).constData());
            bench::RawStatement reservation(*master, prepareMaster, "insert into CONTPED values (?)");
            bench::RawStatement headerInsert(*main, prepareMain,
                                             importBenchInsertSql(QStringLiteral("CAPPED")).constData());
            bench::RawStatement itemInsert(*main, prepareMain,
                                           importBenchInsertSql(QStringLiteral("IMPPED")).constData());
            bench::RawStatement itemDiscountInsert(*main, prepareMain,
                                                   importBenchInsertSql(QStringLiteral("PERMUL")).constData());
            bench::RawStatement orderDiscountInsert(*main, prepareMain,
                                                    importBenchInsertSql(QStringLiteral("PERMULFIN")).constData());
            prepareMain->commit(&main->status());
            prepareMaster->commit(&master->status());
            const auto run = [](bench::RawStatement &insert, const QVariantList &values,
                                Firebird::ITransaction *transaction, int pedido = 0) {
                for (qsizetype i = 0; i < values.size(); ++i)
                    insert.setValue(static_cast<int>(i), i == 0 && pedido != 0 ? QVariant(pedido) : values[i],
                                    transaction);
                insert.execute(transaction);
            };
            std::size_t item = 0, itemDiscount = 0, orderDiscount = 0;
            for (std::size_t order = 0; order < headers.size(); ++order) {
                const int pedido = static_cast<int>(order) + 1;
                Firebird::ITransaction *tMain = main->begin();
                Firebird::ITransaction *tMaster = master->begin();
                if (order == 0)
                    run(clientInsert, client, tMain);
                run(reservation, {pedido}, tMaster);
                run(headerInsert, headers[order], tMain, pedido);
                for (int i = 0; i < kImportItems; ++i) {
                    run(itemInsert, itemRows[item++], tMain, pedido);
                    for (int d = 0; d < 2; ++d)
                        run(itemDiscountInsert, itemDiscountRows[itemDiscount++], tMain, pedido);
                }
                for (int d = 0; d < 2; ++d)
                    run(orderDiscountInsert, orderDiscountRows[orderDiscount++], tMain, pedido);
                tMain->commit(&main->status());
                tMaster->commit(&master->status());
            }
        } // the statements go before their attachments
        state.PauseTiming();
        main.reset();
        master.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PackageImport_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
