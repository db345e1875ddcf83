// Commission forecast (063) over 10,000 orders of 10 items each: the builder, beside the
// engine's own client interface selecting the same rows (the orders with their client
// names, their items, the catalogue's purchase prices, the rates) and doing the same
// arithmetic order by order.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/database_file.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "finance/commission.h"
#include "orders/money_text.h"
#include "reports/commission_forecast_063.h"
#include "reports/report_request.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QPair>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace {

using namespace repquib;
using namespace Firebird;

// Times the commission forecast for one year of generated orders in two ways. forecastFixture()
// fills the databases once, on first use, and both benchmarks read the same rows from it. The
// builder benchmark goes through TDMTab and CommissionForecastReport; the raw one loads rates,
// prices and items into hash maps, then walks the orders and works out each commission from those
// maps. The generated rows are chosen to reach each branch of that arithmetic, so the rules in the
// fixture and in the raw loop should be read together.
const int kForecastOrders = bench::dataSize(10000, 50);
const int kForecastItems = bench::dataSize(10, 3);
const int kForecastProducts = bench::dataSize(400, 40);
// The raw selects repeat this year as date literals and forecastYear() holds its last day, so the
// three change together.
const QDate kForecastFirstDay(2024, 1, 1);

// 42 gives "PRD-0042". The catalogue and the order items both take their codes from here, which is
// what lets an item find its price.
QString forecastProductCode(int n)
{
    return QStringLiteral("PRD-%1").arg(n, 4, 10, QLatin1Char('0'));
}

struct ForecastFixture {
    // First member, so destroyed last, after the connections to the files inside it.
    QTemporaryDir dir;
    std::unique_ptr<TDMTab> dm;
    std::unique_ptr<bench::RawDatabase> rawMain;
    std::unique_ptr<bench::RawDatabase> rawMaster;

    ForecastFixture()
    {
        // Set before the databases and TDMTab are made, and left in force for the rest of the
        // process.
        qputenv("REPQUIB_HOME", dir.path().toUtf8());
        const QString folder = dir.path() + QStringLiteral("/DadosFB");
        bench::makeFreshDatabases(folder);
        dm = std::make_unique<TDMTab>();
        dm->useDatabasesIn(folder);
        std::mt19937 random(20261213);
        {
            // The master data has its own connection and its own transaction, committed and out of
            // scope before the orders are begun.
            FbTransaction master(dm->DalmorQuibTransFB);
            // COMIPI comes out as 1, 0, 1: the taxes are taken off the margin for manufacturers 1
            // and 3 but not for 2.
            for (int code = 1; code <= 3; ++code)
                insertRow(dm->QTransf, schemaTable(QStringLiteral("REPRES")),
                          {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("FABRICA %1").arg(code)},
                           {QStringLiteral("COMIPI"), code % 2}});
            // Sellers 1 to 7 get 3, 4, 5, 2, 3, 4 and 5 per cent.
            for (int code = 1; code <= 7; ++code)
                insertRow(dm->QTransf, schemaTable(QStringLiteral("VENDEDOR")),
                          {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("VENDEDOR %1").arg(code)},
                           {QStringLiteral("COMISSAO"), 2 + code % 4}});
            std::uniform_int_distribution<int> price(500, 20000);
            // Product n belongs to manufacturer 1 + n % 3, a rule the order items rely on. Each
            // fiftieth product has a null purchase price, to reach the case where a product is
            // known but its cost is not.
            for (int n = 1; n <= kForecastProducts; ++n)
                insertRow(dm->QTransf, schemaTable(QStringLiteral("PRODUTO")),
                          {{QStringLiteral("COD_LINHA"), 1 + n % 3}, {QStringLiteral("COD_CLASSE"), 1},
                           {QStringLiteral("SEQ_USUARIO"), n}, {QStringLiteral("COD_DA_FABRICA"), forecastProductCode(n)},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1").arg(n)},
                           {QStringLiteral("PRECO_COMPRA"), n % 50 == 0 ? QVariant() : QVariant(price(random) / 100.0)}});
            master.commit();
        }
        FbTransaction transaction(dm->DalmorQuib);
        for (int code = 1; code <= 200; ++code)
            insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                      {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("CLIENTE %1 LTDA").arg(code)}});
        // Gives sellers 1, 3, 5 and 7 a special 3 per cent with manufacturers 2, 1, 3 and 2
        // respectively. The other pairs have no row and fall back on the seller's own rate.
        for (int ven = 1; ven <= 7; ven += 2)
            insertRow(dm->QServ, schemaTable(QStringLiteral("VENREPCOM")),
                      {{QStringLiteral("CODVEN"), ven}, {QStringLiteral("CODREP"), 1 + ven % 3}, {QStringLiteral("PERCOM"), 3}});
        std::uniform_int_distribution<int> client(1, 200);
        std::uniform_int_distribution<int> product(1, kForecastProducts);
        std::uniform_int_distribution<int> pieces(1, 60);
        std::uniform_int_distribution<int> cents(1000, 30000);
        const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
        const TableDef &impped = schemaTable(QStringLiteral("IMPPED"));
        for (int pedido = 1; pedido <= kForecastOrders; ++pedido) {
            const int fornecedor = 1 + pedido % 3;
            double value = 0;
            for (int item = 1; item <= kForecastItems; ++item) {
                // Products of the order's manufacturer, now and then one missing from the catalogue.
                int n = product(random);
                // Moves n to a product of this manufacturer: n = 100 with manufacturer 3 becomes
                // 99 + 2 = 101, and 1 + 101 % 3 is 3 again. The result can also be 0, which the
                // test below turns into "SEM-CAD", or one past the last product, 401 out of 400,
                // whose code is not in the catalogue either.
                n = n - n % 3 + fornecedor - 1;
                const double qtd = pieces(random);
                const double typed = cents(random) / 100.0;
                value += qtd * typed;
                insertRow(dm->QServ, impped,
                          {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("ITEM"), item},
                           {QStringLiteral("FORNECEDOR"), fornecedor}, {QStringLiteral("SEQ"), item},
                           {QStringLiteral("PRODUTO"), n % 97 == 0 ? QStringLiteral("SEM-CAD") : forecastProductCode(n)},
                           {QStringLiteral("QTDTOTAL"), qtd}, {QStringLiteral("VALORDIGITADO"), typed},
                           {QStringLiteral("PRECOTOTAL"), roundMoney(qtd * typed)}, {QStringLiteral("IPIPER"), item % 3 == 0 ? 10.0 : 0.0},
                           {QStringLiteral("SUBTRI"), item % 5 == 0 ? 7.0 : 0.0}});
            }
            // Written after its items because VALORPEDIDO is their sum. The dates spread over the
            // whole year: order 1 falls on 1 January and the last one 365 days later, on 31
            // December, as 2024 is a leap year. Each eleventh order has a rate of its own, 4 per
            // cent.
            insertRow(dm->QServ, capped,
                      {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOCLIENTE"), client(random)},
                       {QStringLiteral("CODIGOFORNECEDOR"), fornecedor}, {QStringLiteral("CODIGOVENDEDOR"), 1 + pedido % 7},
                       {QStringLiteral("DATAPEDIDO"), kForecastFirstDay.addDays(pedido * 365 / kForecastOrders)},
                       {QStringLiteral("VALORPEDIDO"), roundMoney(value)}, {QStringLiteral("PERCOMVEN"), pedido % 11 == 0 ? 4.0 : 0.0}});
        }
        transaction.commit();
        // Opened after the commit, so the selects find the rows in place.
        rawMain = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::Main)));
        rawMaster = std::make_unique<bench::RawDatabase>(QDir(folder).filePath(databaseFileName(Database::MasterData)));
    }
};

ForecastFixture &forecastFixture()
{
    // Whichever benchmark runs first builds it, before its timed loop.
    static ForecastFixture instance;
    return instance;
}

ReportRequest forecastYear()
{
    ReportRequest request;
    request.periodos = {DatePeriod{kForecastFirstDay, QDate(2024, 12, 31)}};
    return request;
}

void BM_Report063_Builder(benchmark::State &state)
{
    ForecastFixture &f = forecastFixture();
    // One ReportRows serves all passes; the counter below is the row count the last build left in
    // it.
    ReportRows rows = CommissionForecastReport::dataSet();
    for (auto _ : state)
        CommissionForecastReport::build(*f.dm, forecastYear(), rows);
    state.counters["orders"] = rows.rowCount();
}
REPQUIB_BENCHMARK(BM_Report063_Builder)->Unit(benchmark::kMillisecond);

using bench::RawRow;

void rawSelect(bench::RawDatabase &db, const char *sql, const std::function<void(const RawRow &)> &each)
{
    db.select(sql, each);
}

// The same commissions through the engine's interface: the rates, the catalogue's prices,
// the items and the orders each read once, the margins worked out line by line.
void BM_Report063_Raw(benchmark::State &state)
{
    ForecastFixture &f = forecastFixture();
    // One item as the arithmetic needs it. The fields follow the order of columns 1 to 7 in the
    // item select, which fills them by position.
    struct Line {
        int fornecedor;
        std::string produto;
        double qtd, typed, total, ipiPer, subTri;
    };
    int orders = 0;
    double sum = 0;
    for (auto _ : state) {
        // The maps are made inside the loop, so each pass pays for all the selects. They must be
        // complete before the orders are read, as the last callback looks everything up in them.
        QHash<QPair<int, int>, double> venRepCom;
        rawSelect(*f.rawMain, "select CODVEN, CODREP, cast(PERCOM as double precision) from VENREPCOM",
                  [&](const RawRow &r) { venRepCom.insert({r.integer(0), r.integer(1)}, r.number(2)); });
        // Product 42 has the key "PRD-0042|1". A key that is not there and an empty optional mean
        // different things: the first leaves the item out, the second counts its cost as zero.
        std::unordered_map<std::string, std::optional<double>> prices; // code + "|" + manufacturer
        rawSelect(*f.rawMaster, "select COD_DA_FABRICA, COD_LINHA, cast(PRECO_COMPRA as double precision) from PRODUTO",
                  [&](const RawRow &r) {
                      prices.emplace(r.text(0) + '|' + std::to_string(r.integer(1)),
                                     r.isNull(2) ? std::nullopt : std::optional<double>(r.number(2)));
                  });
        QHash<int, int> comIpi;
        rawSelect(*f.rawMaster, "select CODIGO, COMIPI from REPRES", [&](const RawRow &r) { comIpi.insert(r.integer(0), r.integer(1)); });
        QHash<int, double> comissao;
        rawSelect(*f.rawMaster, "select CODIGO, cast(COMISSAO as double precision) from VENDEDOR",
                  [&](const RawRow &r) { comissao.insert(r.integer(0), r.number(1)); });
        QHash<int, std::vector<Line>> items;
        // Joined to the orders only for the date range. Sorting by ITEM keeps each order's lines
        // in sequence, and so the order in which rounded amounts are added up.
        rawSelect(*f.rawMain,
                  "select i.PEDIDO, i.FORNECEDOR, i.PRODUTO, cast(i.QTDTOTAL as double precision),"
                  " cast(i.VALORDIGITADO as double precision), cast(i.PRECOTOTAL as double precision),"
                  " cast(i.IPIPER as double precision), cast(i.SUBTRI as double precision)"
                  " from CAPPED c join IMPPED i on i.PEDIDO = c.PEDIDO"
                  " where c.DataPedido between '2024-01-01' and '2024-12-31' order by i.PEDIDO, i.ITEM",
                  [&](const RawRow &r) {
                      items[r.integer(0)].push_back(
                          {r.integer(1), r.text(2), r.number(3), r.number(4), r.number(5), r.number(6), r.number(7)});
                  });
        // Reset on each pass, so the counter gives the orders of one pass and not of all of them.
        orders = 0;
        sum = 0;
        // The left join keeps an order whose client is not found.
        rawSelect(*f.rawMain,
                  "select c.PEDIDO, c.DATAPEDIDO, cast(c.VALORPEDIDO as double precision), c.CODIGOFORNECEDOR,"
                  " c.CODIGOVENDEDOR, cast(c.PERCOMVEN as double precision), cl.NOME"
                  " from CAPPED c left join CLIENTE cl on cl.CODIGO = c.CODIGOCLIENTE"
                  " where c.DataPedido between '2024-01-01' and '2024-12-31' order by c.PEDIDO",
                  [&](const RawRow &r) {
                      const int fornecedor = r.integer(3);
                      const int vendedor = r.integer(4);
                      // The rate is settled in three steps, the later one winning: the seller's
                      // own, the one for seller and manufacturer, the order's own if not zero.
                      // Order 9 (seller 3, manufacturer 1) goes from 5 to 3 per cent; order 198,
                      // the same pair but a multiple of 11, ends at 4.
                      double percent = comissao.value(vendedor);
                      if (const auto rate = venRepCom.constFind({vendedor, fornecedor}); rate != venRepCom.constEnd())
                          percent = *rate;
                      if (r.number(5) != 0)
                          percent = r.number(5);
                      // The fraction itself is rounded before it multiplies any margin.
                      const double rate = roundMoney(percent / 100.0);
                      double total = 0;
                      // An order without items gives an empty list, which leaves total at 0.
                      for (const Line &line : items.value(r.integer(0))) {
                          const auto price = prices.find(line.produto + '|' + std::to_string(line.fornecedor));
                          if (price == prices.end())
                              continue;
                          // Both taxes are worked out per piece, and the second is charged on the
                          // price with the first included: typed 100.00 with 10 and 7 per cent
                          // gives 10.00, then 7 per cent of 110.00, 7.70.
                          const double ipiUnit = roundMoney(line.ipiPer / 100.0 * line.typed);
                          const double stUnit = roundMoney(line.subTri / 100.0 * (line.typed + ipiUnit));
                          // 10 pieces at 20.00 bought at 12.50 leave 200.00 - 125.00 = 75.00; with
                          // a null purchase price the margin is the full 200.00.
                          double margin = line.total - (price->second ? roundMoney(*price->second * line.qtd) : 0.0);
                          // Takes the taxes off for manufacturers with COMIPI set. In the example
                          // above, 10 per cent is 2.00 a piece, so 75.00 falls to 55.00.
                          if (comIpi.value(fornecedor) != 0)
                              margin = margin - roundMoney(ipiUnit * line.qtd) - roundMoney(stUnit * line.qtd);
                          // Each line is rounded before it is added, and the sum again after.
                          // Rounding just once at the end could give other cents.
                          total = roundMoney(total + roundMoney(margin * rate));
                      }
                      // When the items yield nothing, the commission is taken on the order's value
                      // instead: 1,000.00 at 0.03 gives 30.00. A total that cancels out to exactly
                      // zero goes the same way.
                      sum += total != 0 ? total : roundMoney(r.number(2) * rate);
                      // The client's name has no part in the sum; it is read here so that fetching
                      // it counts in the time.
                      benchmark::DoNotOptimize(r.text(6));
                      ++orders;
                  });
    }
    state.counters["orders"] = orders;
    // Uses the sum, so that the arithmetic cannot be optimized away.
    benchmark::DoNotOptimize(sum);
}
REPQUIB_BENCHMARK(BM_Report063_Raw)->Unit(benchmark::kMillisecond);

} // namespace
