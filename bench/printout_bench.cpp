// The PDF of a 200-item order in layout 1, against the same texts drawn straight onto
// a PDF writer.
#include "data/dmtab.h"
#include "data/fresh_databases.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "printout/order_printout_entry.h"
#include "printout/printout_fields.h"

#include <QDate>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace repquib;

constexpr int kPrintedItems = 200;

struct PrintoutFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;

    void insert(const QString &table, const QVariantMap &values)
    {
        const TableDef &definition = schemaTable(table);
        SharedQuery &writer = definition.database == Database::Main ? dm->QServ : dm->QTransf;
        insertRow(writer, definition, values);
    }

    PrintoutFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        createFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        insert(QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"TIPEND", 0}});
        insert(QStringLiteral("REPTAM"), {{"CODIGOREP", 7}, {"SEQ", 1}, {"T1", "P"}, {"T2", "M"}, {"T3", "G"}, {"T4", "GG"}});
        insert(QStringLiteral("CLIENTE"), {{"CODIGO", 152}, {"NOME", "Loja Bela Vista Ltda"}, {"RUA", "Rua das Flores"},
                                           {"RUACOB", ".."}, {"RUAENT", ".."}, {"CIDADE", "Caxias do Sul"}});
        dm->QTransf.setSql(QStringLiteral("update USUARIO set NOME = 'Quib Representações', PRIORIDADE = 0"));
        dm->QTransf.execSql();
        insert(QStringLiteral("USUSEN"), {{"CODUSU", 1}, {"NOME", "bench"}, {"PASTA", dir.path()}});
        insert(QStringLiteral("CAPPED"), {{"PEDIDO", 1234}, {"CODIGOCLIENTE", 152}, {"CODIGOFORNECEDOR", 7},
                                          {"CODIGOTRANSPORTADORA", 3}, {"CODIGOVENDEDOR", 4},
                                          {"DATAPEDIDO", QDate(2026, 12, 11)}, {"VALORPEDIDO", 91800.0}, {"TOTIPI", 0}});
        FbTransaction transaction(dm->DalmorQuib);
        for (int i = 1; i <= kPrintedItems; ++i)
            insert(QStringLiteral("IMPPED"),
                   {{"PEDIDO", 1234}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 1}, {"COR", QStringLiteral("Preto %1").arg(i)},
                    {"SEQ", i}, {"ITEM", i}, {"PRODUTO", QStringLiteral("SAND-%1").arg(i)}, {"QTDTOTAL", 12},
                    {"PRECOUNITARIO", 45.9}, {"PRECOTOTAL", 550.8}, {"DESCRICAO", "Sandália couro"}, {"TIPO", "A"},
                    {"T1", 2}, {"T2", 4}, {"T4", 6}, {"PERCDES", 8}, {"IPIPER", 5}, {"VALORDIGITADO", 49.9},
                    {"DES", "5+3"}});
        transaction.commit();
        dm->TUsuSen.open();
    }
};

PrintoutFixture &printoutFixture()
{
    static PrintoutFixture instance;
    return instance;
}

void BM_OrderPdf_Layout1(benchmark::State &state)
{
    PrintoutFixture &f = printoutFixture();
    for (auto _ : state) {
        PrintoutFields fields;
        fields.EmPdf = 9;
        fields.TipRel = 0;
        const QString path = printOrder(*f.dm, 1234, fields);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_OrderPdf_Layout1)->Unit(benchmark::kMillisecond);

// The same order's item texts drawn one by one on a PDF writer, 35 lines a page.
void BM_OrderPdf_Layout1_Raw(benchmark::State &state)
{
    PrintoutFixture &f = printoutFixture();
    for (auto _ : state) {
        QFile file(f.dir.filePath(QStringLiteral("raw.pdf")));
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Tahoma"), 8));
        const double dotsPerMm = 1200 / 25.4;
        for (int i = 1; i <= kPrintedItems; ++i) {
            if (i > 1 && i % 17 == 1)
                writer.newPage();
            const double y = ((i - 1) % 17) * 14.7 * dotsPerMm;
            const QStringList texts{QStringLiteral("SAND-%1").arg(i), QStringLiteral("Preto %1").arg(i),
                                    QStringLiteral("Sandália couro"), QStringLiteral("A"), QStringLiteral("2"),
                                    QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("49,90"),
                                    QStringLiteral("5"), QStringLiteral("8,000"), QStringLiteral("45,90"), QStringLiteral("550,80"),
                                    QStringLiteral("5+3")};
            double x = 0;
            for (const QString &t : texts) {
                painter.drawText(QRectF(x * dotsPerMm, y, 12 * dotsPerMm, 4 * dotsPerMm), Qt::AlignLeft, t);
                x += 13;
            }
        }
        painter.end();
    }
}
BENCHMARK(BM_OrderPdf_Layout1_Raw)->Unit(benchmark::kMillisecond);

} // namespace
