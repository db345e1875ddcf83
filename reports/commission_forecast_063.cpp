/*
 * Forecasts the commission of each order in the requested period and appends one row per order to
 * TCapPed. build loads the sales people's rates and the purchase lines up front, then walks the
 * priced orders, looking up each manufacturer and sales person once and keeping the answer.
 * forecastRate picks the percentage that applies and forecastCommission turns it into money.
 * Products without a purchase price are collected along the way and returned to the caller.
 */
#include "reports/commission_forecast_063.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "finance/commission.h"
#include "orders/money_text.h"
#include "reports/report_request.h"

#include <QDate>
#include <QHash>
#include <QPair>

namespace repquib {

namespace {

std::optional<double> forecastNumber(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// A manufacturer as the forecast prints and weighs it.
struct ForecastManufacturer {
    QString nome;
    std::optional<int> comIpi; // empty without a manufacturer row or without COMIPI
};

} // namespace

// The later source wins. With COMISSAO 3, a VENREPCOM rate of 2.5 and PERCOMVEN 0, the result is
// 0.025; with PERCOMVEN 4 it is 0.04. A VENREPCOM rate of 0 does replace COMISSAO, while a
// PERCOMVEN of 0 counts as not set.
double forecastRate(std::optional<double> comissao, std::optional<double> venRepCom, double perComVen)
{
    double percent = comissao.value_or(0.0);
    if (venRepCom)
        percent = *venRepCom;
    if (perComVen != 0)
        percent = perComVen;
    return percentFraction(percent);
}

double forecastCommission(const std::vector<PurchaseLine> &lines, double rate, std::optional<int> comIpi,
                          double valorPedido)
{
    double total = 0;
    for (const PurchaseLine &line : lines) {
        if (!line.found)
            continue;
        double margin = line.precoTotal - line.custo;
        // An empty comIpi also compares unequal to 0, so the taxes come off unless COMIPI is
        // explicitly 0. For a price of 100, cost 60, IPI 5 and tax substitution 3, the margin is
        // 32, or 40 with COMIPI 0.
        if (comIpi != 0)
            margin = margin - line.ipi - line.subTri;
        // Rounded per line and again after each addition, so the total is a sum of rounded
        // amounts: a margin of 32 at 0.025 adds 0.80.
        total = roundMoney(total + roundMoney(margin * rate));
    }
    // Reached with 0 when there are no lines, when none was found, or when gains and losses cancel
    // out. An order worth 200 at 0.025 then gives 5.00. A negative total is returned as it is.
    return total != 0 ? total : roundMoney(valorPedido * rate);
}

ReportRows CommissionForecastReport::dataSet()
{
    // Names as wide as the columns they come from: the report prints them whole.
    return ReportRows(QStringLiteral("frxDBDatasetCapPed"), {{QStringLiteral("PEDIDO"), FieldType::Integer},
                                                             {QStringLiteral("REPRESENTADA"), FieldType::Text, 80},
                                                             {QStringLiteral("CLIENTE"), FieldType::Text, 80},
                                                             {QStringLiteral("DataPedido"), FieldType::Date},
                                                             {QStringLiteral("ValorPedido"), FieldType::Currency},
                                                             {QStringLiteral("ValorComissao"), FieldType::Currency}});
}

QStringList CommissionForecastReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed,
                                            const RunProgress &progress)
{
    TCapPed.clear();
    // The sales people's rates per manufacturer, the whole table once.
    QHash<QPair<int, int>, std::optional<double>> venRepCom;
    {
        Statement rates(dm.DalmorQuib, QStringLiteral("select CODVEN, CODREP, PERCOM from VENREPCOM"));
        rates.exec();
        // A row with a null PERCOM is stored as an empty rate. The lookup further down also gives
        // an empty rate for a missing pair, so both cases fall back to COMISSAO.
        while (rates.next()) {
            const QPair<int, int> key{rates.value(0).toInt(), rates.value(1).toInt()};
            if (!venRepCom.contains(key)) // the first row found, as a search would
                venRepCom.insert(key, forecastNumber(rates.value(2)));
        }
    }
    OrderPurchases purchases;
    // Read for the same request as the orders, so the loop only has to look up each order's lines
    // by number.
    purchases.read(dm, request);

    Statement manufacturerRead(dm.DalmorQuibTransFB, QStringLiteral("select NOME, COMIPI from REPRES where CODIGO = ?"));
    Statement sellerRead(dm.DalmorQuibTransFB, QStringLiteral("select COMISSAO from VENDEDOR where CODIGO = ?"));
    QHash<int, ForecastManufacturer> manufacturers;
    QHash<int, std::optional<double>> sellers;

    SharedQuery &q = dm.QCapPed;
    openPricedOrders(q, request);
    QStringList missingPrice;
    const int rows = q.recordCount();
    for (int row = 0; row < rows; ++row) {
        const int pedido = q.value(row, kPricedPedido).toInt();
        if (progress)
            progress(pedido);
        const int fornecedor = q.value(row, kPricedFornecedor).toInt();
        auto manufacturer = manufacturers.constFind(fornecedor);
        if (manufacturer == manufacturers.constEnd()) {
            // A manufacturer that isn't found is kept as well, with an empty name and empty
            // comIpi, so that its other orders don't repeat the read.
            ForecastManufacturer m;
            manufacturerRead.exec({fornecedor});
            if (manufacturerRead.next()) {
                m.nome = manufacturerRead.value(0).toString();
                if (!manufacturerRead.value(1).isNull())
                    m.comIpi = manufacturerRead.value(1).toInt();
            }
            manufacturerRead.close();
            manufacturer = manufacturers.insert(fornecedor, m);
        }
        const int vendedor = q.value(row, kPricedVendedor).toInt();
        auto seller = sellers.constFind(vendedor);
        if (seller == sellers.constEnd()) {
            // An empty commission is remembered too; forecastRate treats it as 0.
            seller = sellers.insert(vendedor, forecastNumber(sellerRead.scalar({vendedor})));
            sellerRead.close();
        }
        const double rate = forecastRate(*seller, venRepCom.value({vendedor, fornecedor}),
                                         forecastNumber(q.value(row, kPricedPerComVen)).value_or(0.0));
        const double valorPedido = forecastNumber(q.value(row, kPricedValorPedido)).value_or(0.0);
        const std::vector<PurchaseLine> &lines = purchases.lines(pedido);
        for (const PurchaseLine &line : lines) {
            // Lines that weren't found are left out because they add nothing to the margin. A null
            // purchase price counts the same as 0.
            if (line.found && line.precoCompra.value_or(0.0) == 0 && !missingPrice.contains(line.produto))
                missingPrice << line.produto;
        }
        const QVariant dataPedido = q.value(row, kPricedDataPedido);
        // An order without a date is given 01/01/1900, so the date column is never null. Value and
        // commission are both turned into printed cents only here, after the calculation.
        TCapPed.append({pedido, manufacturer->nome, q.text(row, kPricedNomeCliente),
                        dataPedido.isNull() ? QVariant(QDate(1900, 1, 1)) : dataPedido, printedCents(valorPedido),
                        printedCents(forecastCommission(lines, rate, manufacturer->comIpi, valorPedido))});
    }
    return missingPrice;
}

} // namespace repquib
