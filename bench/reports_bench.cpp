// Orders effected in a period (053) over 100,000 orders of 2,000 clients: the builder, and
// the builder with the prepared report, beside the raw client API selecting the same rows
// with their client names; the workbook of 50,000 of those orders beside the raw API
// feeding libxlsxwriter directly.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "bench/realistic_clients.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "reports/orders_in_period_053.h"
#include "reports/report_form.h"
#include "reports/report_request.h"
#include "reports/workbook_export.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

using namespace repquib;
using namespace Firebird;

const int kOrders = bench::dataSize(100000, 200);
const int kClients = bench::dataSize(2000, 20);
const QDate kFirstDay(2024, 1, 1);

// The builder's statement (openOrdersWithClients) with its period written in, for the raw twin.
QByteArray ordersSql(const QDate &start, const QDate &end)
{
    // Both ends of the period are included. The raw workbook benchmark reads this select by
    // position (columns 0, 3, 4, 6, 10, 11 and 12), so a column added, removed or moved here must
    // be followed there.
    return QStringLiteral("select c.PEDIDO, c.PEDIDOVENDEDOR, c.CODIGOFORNECEDOR, cl.NOMEFAN, cl.NOME, c.CONDICAOPAGAMENTO,"
                          " c.DATAPEDIDO, c.DATAPROGRAMACAO, c.DATAENTREGA, c.DESMUL, c.VALORPEDIDO, c.QTDTOTAL, c.CODIGOCLIENTE"
                          " from CAPPED c left join CLIENTE cl on cl.CODIGO = c.CODIGOCLIENTE"
                          " where c.DataPedido between '%1' and '%2' order by c.PEDIDO")
        .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate))
        .toUtf8();
}

// The members are destroyed in reverse order, so the raw attachment and the data module go before
// the temporary folder that holds their database files. Keep dir declared first.
struct ReportsFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> raw;

    ReportsFixture()
    {
        // The variable holds for the whole process and stays set after the constructor, so it also
        // applies while the benchmarks run.
        qputenv("REPQUIB_HOME", dir.path().toUtf8());
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        std::mt19937 random(20261213);
        // One transaction covers both loops. It is committed before the raw attachment is made, so
        // the raw selects see the same clients and orders as the builder.
        FbTransaction transaction(dm->DalmorQuib);
        const TableDef &cliente = schemaTable(QStringLiteral("CLIENTE"));
        for (int code = 1; code <= kClients; ++code)
            insertRow(dm->QServ, cliente, bench::realisticClient(code, random));
        const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
        std::uniform_int_distribution<int> client(1, kClients);
        std::uniform_int_distribution<int> pieces(1, 240);
        std::uniform_int_distribution<int> cents(1000, 2500000);
        // Integer division spreads the orders evenly over 2024 in number order. With 100,000
        // orders, numbers 1 to 273 give 0 and fall on 1 January, 274 gives 100010 / 100000 = 1,
        // and the last gives 365, which is 31 December because 2024 is a leap year. Client numbers
        // are drawn from 1 to kClients, so the left join finds a client for each order.
        for (int pedido = 1; pedido <= kOrders; ++pedido)
            insertRow(dm->QServ, capped,
                      {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOCLIENTE"), client(random)},
                       {QStringLiteral("CODIGOFORNECEDOR"), 1 + pedido % 3}, {QStringLiteral("CODIGOVENDEDOR"), 1 + pedido % 7},
                       {QStringLiteral("DATAPEDIDO"), kFirstDay.addDays(pedido * 365 / kOrders)},
                       {QStringLiteral("VALORPEDIDO"), cents(random) / 100.0}, {QStringLiteral("QTDTOTAL"), pieces(random)},
                       {QStringLiteral("CONDICAOPAGAMENTO"), QStringLiteral("30/60/90")},
                       {QStringLiteral("DESMUL"), QStringLiteral("5+3")}});
        transaction.commit();
        raw = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
    }
};

ReportsFixture &reportsFixture()
{
    // Built on the first call and kept until the program ends. The benchmarks call it before their
    // timed loops, so the seeding is not measured, whichever of them runs first.
    static ReportsFixture instance;
    return instance;
}

ReportRequest yearRequest()
{
    ReportRequest request;
    request.periodos = {DatePeriod{kFirstDay, QDate(2024, 12, 31)}};
    return request;
}

// The first half of the year: 50,000 orders.
ReportRequest halfYearRequest()
{
    ReportRequest request;
    // In the leap year 2024, 182 days after 1 January is 1 July, and that day is included. With
    // 100,000 orders the period takes numbers 1 to 50,136.
    request.periodos = {DatePeriod{kFirstDay, kFirstDay.addDays(182)}};
    return request;
}

void BM_Report053_Builder(benchmark::State &state)
{
    ReportsFixture &f = reportsFixture();
    ReportRows rows = OrdersInPeriodReport::dataSet();
    for (auto _ : state)
        OrdersInPeriodReport::build(*f.dm, yearRequest(), rows);
    state.counters["rows"] = rows.rowCount();
}
REPQUIB_BENCHMARK(BM_Report053_Builder)->Unit(benchmark::kMillisecond);

// The builder, then the report laid out on its pages.
void BM_Report053_Prepared(benchmark::State &state)
{
    ReportsFixture &f = reportsFixture();
    ReportRows rows = OrdersInPeriodReport::dataSet();
    int pages = 0;
    // The form is made anew in each pass because it is laid over the rows just built; its
    // construction and the page layout are both timed. The page count kept is that of the last
    // pass.
    for (auto _ : state) {
        OrdersInPeriodReport::build(*f.dm, yearRequest(), rows);
        ReportForm form(*f.dm, OrdersInPeriodReport::layout(), rows);
        form.setPeriod(yearRequest());
        pages = form.prepare().pageCount();
    }
    state.counters["pages"] = pages;
}
REPQUIB_BENCHMARK(BM_Report053_Prepared)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));

// The same rows with their client names, fetched through the engine's own interface.
void BM_Report053_Raw(benchmark::State &state)
{
    ReportsFixture &f = reportsFixture();
    const QByteArray sql = ordersSql(kFirstDay, QDate(2024, 12, 31));
    int rows = 0;
    for (auto _ : state)
        rows = f.raw->fetchAll(sql.constData());
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_Report053_Raw)->Unit(benchmark::kMillisecond);

// The export of "PARA O EXCEL": the builder and the workbook of 50,000 rows.
void BM_Workbook053_50k(benchmark::State &state)
{
    ReportsFixture &f = reportsFixture();
    ReportRows rows = OrdersInPeriodReport::dataSet();
    const ReportRequest request = halfYearRequest();
    for (auto _ : state) {
        OrdersInPeriodReport::build(*f.dm, request, rows);
        // writeWorkbook gives back the path of the file it wrote, and the file is deleted at once
        // so that passes leave nothing behind. The deletion falls inside the timed work.
        QFile::remove(writeWorkbook(OrdersInPeriodReport::sheet(request), rows));
    }
    state.counters["rows"] = rows.rowCount();
}
REPQUIB_BENCHMARK(BM_Workbook053_50k)->Unit(benchmark::kMillisecond);

// The same rows fetched through the engine's interface and written cell by cell with
// libxlsxwriter: header block, headings, rows, totals, column widths.
void BM_Workbook053_50k_Raw(benchmark::State &state)
{
    ReportsFixture &f = reportsFixture();
    // The same end day as halfYearRequest, so that both workbooks hold the same orders. The period
    // line of the header block below is fixed text and has to follow any change to it.
    const QDate end = kFirstDay.addDays(182);
    const QByteArray sql = ordersSql(kFirstDay, end);
    const QByteArray path = QFile::encodeName(f.dir.filePath(QStringLiteral("raw.xlsx")));
    int rows = 0;
    for (auto _ : state) {
        ThrowStatusWrapper &status = f.raw->status();
        ITransaction *transaction = f.raw->begin(true);
        IStatement *statement = f.raw->prepare(transaction, sql.constData());
        IMessageMetadata *out = statement->getOutputMetadata(&status);
        // The offsets are asked for once per statement, which spares the row loop a metadata call
        // for each cell.
        std::vector<unsigned> offsets;
        for (unsigned i = 0; i < out->getCount(&status); ++i)
            offsets.push_back(out->getOffset(&status, i));
        // One message buffer serves the whole cursor: each fetch overwrites it, so values have to
        // be taken out before the next one.
        std::vector<unsigned char> row(out->getMessageLength(&status));
        IResultSet *cursor = statement->openCursor(&status, transaction, nullptr, nullptr, out, 0);

        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
        lxw_format *amount = workbook_add_format(workbook);
        format_set_num_format(amount, "\"R$ \"#,##0.00");
        worksheet_write_string(sheet, 1, 0, "PEDIDOS EFETIVADOS NO PERÍODO", nullptr);
        worksheet_write_string(sheet, 2, 0, "01/01/2024 A 01/07/2024", nullptr);
        worksheet_write_string(sheet, 3, 0, "NOME: SEM FILTRO", nullptr);
        worksheet_write_string(sheet, 4, 0, "CLIENTE: SEM FILTRO", nullptr);
        worksheet_write_string(sheet, 5, 0, "VENDEDOR: SEM FILTRO", nullptr);
        const char *headings[] = {"PEDIDO", "DATA", "CÓDIGO CLIENTE", "CLIENTE", "NOME FAN", "QTD.", "TOTAL"};
        for (lxw_col_t c = 0; c < 7; ++c)
            worksheet_write_string(sheet, 6, c, headings[c], nullptr);
        // A varying text lies in the message as a two-byte length followed by its bytes, without a
        // terminator. The copy into a string supplies the terminator that libxlsxwriter's C
        // functions need.
        auto text = [&row, &offsets](int column) {
            short length = 0;
            std::memcpy(&length, &row[offsets[static_cast<std::size_t>(column)]], sizeof length);
            return std::string(reinterpret_cast<const char *>(&row[offsets[static_cast<std::size_t>(column)] + sizeof length]),
                               static_cast<std::size_t>(length));
        };
        // Rows count from 0 in libxlsxwriter: the headings are in row 6, row 7 stays blank and the
        // data starts at 8.
        lxw_row_t at = 8;
        long long pieces = 0;
        long long value = 0;
        rows = 0;
        while (cursor->fetchNext(&status, row.data()) == IStatus::RESULT_OK) {
            int pedido = 0;
            int client = 0;
            ISC_DATE date = 0;
            ISC_INT64 scaled = 0;
            double quantity = 0;
            std::memcpy(&pedido, &row[offsets[0]], sizeof pedido);
            std::memcpy(&date, &row[offsets[6]], sizeof date);
            // The amount arrives as an integer carrying four decimals, as the divisions below
            // show: 12345600 stands for 1234.56.
            std::memcpy(&scaled, &row[offsets[10]], sizeof scaled);
            std::memcpy(&quantity, &row[offsets[11]], sizeof quantity);
            std::memcpy(&client, &row[offsets[12]], sizeof client);
            unsigned year = 0, month = 0, day = 0;
            f.raw->master()->getUtilInterface()->decodeDate(date, &year, &month, &day);
            char spaced[16];
            std::snprintf(spaced, sizeof spaced, "%02u %02u %04u", day, month, year);
            worksheet_write_number(sheet, at, 0, pedido, nullptr);
            worksheet_write_string(sheet, at, 1, spaced, nullptr);
            worksheet_write_number(sheet, at, 2, client, nullptr);
            // The select gives the trade name (3) before the name (4), while the sheet has the
            // name first, hence the crossed positions.
            worksheet_write_string(sheet, at, 3, text(4).c_str(), nullptr);
            worksheet_write_string(sheet, at, 4, text(3).c_str(), nullptr);
            worksheet_write_number(sheet, at, 5, std::round(quantity), nullptr);
            // Rounds to cents in two steps: 1234567 / 100 rounds to 12346, and dividing by 100
            // gives 123.46.
            worksheet_write_number(sheet, at, 6, std::round(static_cast<double>(scaled) / 100) / 100, amount);
            // The totals are summed as integers in ten-thousandths, so no floating-point error
            // builds up over the rows; 12.5 pieces add 125000.
            pieces += std::llround(quantity * 10000);
            value += scaled;
            ++at;
            ++rows;
        }
        // After the loop, at is already one past the last row, so at + 1 leaves a blank row before
        // the totals. Three orders fill rows 8 to 10 and the totals go in row 12.
        worksheet_write_number(sheet, at + 1, 5, std::round(static_cast<double>(pieces) / 10000), nullptr);
        worksheet_write_number(sheet, at + 1, 6, std::round(static_cast<double>(value) / 100) / 100, amount);
        for (lxw_col_t c = 0; c < 7; ++c)
            worksheet_set_column(sheet, c, c, 20, nullptr);
        // The file is written out here, which is why the call belongs to the timed work. It also
        // frees the workbook with its sheet and format, so none of those pointers may be used
        // afterwards.
        workbook_close(workbook);
        // The cursor is closed before its statement is freed and its transaction committed. The
        // metadata is reference-counted and needs its own release.
        cursor->close(&status);
        out->release();
        statement->free(&status);
        transaction->commit(&status);
    }
    state.counters["rows"] = rows;
}
REPQUIB_BENCHMARK(BM_Workbook053_50k_Raw)->Unit(benchmark::kMillisecond);

} // namespace
