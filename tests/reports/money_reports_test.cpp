// The money reports 063, 078, 081 and 098 on data the system made itself: orders of June
// 2024 with their items against the catalogue's purchase prices, invoices posted through
// the invoice posting (one sales person, a split, instalments of manufacturers whose
// commission follows the client's payments) and instalments paid since. Each report is run
// through its window and read back from its PDF; the commission arithmetic is checked as
// tables of cases.
#include "data/statement.h"
#include "finance/invoice_posting.h"
#include "orders/money_text.h"
#include "platform/spreadsheet_reader.h"
#include "reports/client_debits_report_081.h"
#include "reports/commission_forecast_063.h"
#include "reports/commission_forecast_report_063.h"
#include "reports/invoiced_commission_078.h"
#include "reports/invoiced_commission_report_078.h"
#include "reports/order_purchase.h"
#include "reports/purchase_sale_price_report_098.h"
#include "tests/notice_catcher.h"
#include "tests/reports/report_fixture.h"
#include "tests/reports/shown_report.h"

#include <QCheckBox>
#include <QRegularExpression>

// Readable values in test failures.
inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << (value.isNull() ? std::string("null") : value.toString().toStdString());
}

namespace repquib::testing {

namespace {

// Yes to every question but the one that would give up an order without a sales person.
class PostingAnswersYes : public PostingQuestions {
public:
    // Order 305 has no sales person, so posting it depends on this No. post() asserts that a plan
    // comes back, and an order given up here would fail every test that calls postInvoices().
    Answer ask(PostingQuestion question, const QString &) override
    {
        return question == PostingQuestion::NoSalesPersonCommission ? Answer::No : Answer::Yes;
    }
};

// The values of one field over a report's rows, in the order the report prints them.
QVariantList column(const ReportRows &rows, const char *field)
{
    QVariantList values;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // A typed null from the database does not compare equal to a default QVariant. Every null
        // is therefore reduced to QVariant(), which is what the expected lists hold for blank
        // fields.
        const QVariant value = rows.value(row, QString::fromLatin1(field));
        values << (value.isNull() ? QVariant() : value);
    }
    return values;
}

// Whole numbers passed here are stored as double, so an expected list holds the same variant type
// that doubles() produces.
QVariantList money(std::initializer_list<double> values)
{
    QVariantList list;
    for (double v : values)
        list << v;
    return list;
}

// Values are rounded to four decimals, so that a computed 23.9999999996 still equals 24 in an
// exact list comparison. Null stays null, which keeps a blank field distinct from an amount of 0.
QVariantList doubles(const ReportRows &rows, const char *field)
{
    QVariantList values;
    for (const QVariant &v : column(rows, field))
        values << (v.isNull() ? QVariant() : QVariant(std::round(v.toDouble() * 10000) / 10000));
    return values;
}

// The PDF's text with its runs of blanks made one.
QString simplified(const QString &text)
{
    // Line breaks are not in the pattern and survive. An expected row such as "301 01/06/2024 ..."
    // therefore matches only when all its fields stand on one line of the extracted text.
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

} // namespace

// Manufacturers 3 "MALHAS SERRA" (COMIPI 1) and 10 "TECIDOS DEZ" (COMIPI 0) pay their
// commission at invoicing; 12 "COUROS DOZE" (COMIPI 1) as the client pays, in instalments.
// Sales people 20 (5 %, 3 % at manufacturer 10) and 21 (2 %).
//
//   order  date   client manuf. seller  value    PERCOMVEN  items (pieces × typed price, purchase price)
//   301    01/06  10     10     20      1000,00  0          TEC-01 10 × 100 (60,00)
//   302    02/06  11     3      20      1210,00  4          MAL-01 10 × 100 IPI 10 % (50,00); MAL-02 2 × 50 IPI 10 % (0)
//   303    03/06  12     10     21       800,00  0          TEC'02 5 × 100 (none); SEM-09 3 × 100 (not in the catalogue)
//   304    04/06  10     10     21       700,00  0          SEM-01 7 × 100 (not in the catalogue)
//   305    05/06  11     3      -        300,00  0          none: typed with its total only, IPI 50,00
//   306-309 of May at manufacturer 12, typed with their totals only, posted in June with
//   instalments (postInvoices).
// The orders with items are calculated as the order window calculates them: 302 holds its
// lines with their IPI, 1.100,00 and 110,00, and IPI 110,00 in all.
class MoneyReports : public ReportFixture {
protected:
    // The order of steps matters: item() reads the manufacturer from the order's header, so
    // headers precede items, and calculateOrder() runs last because it needs the items.
    MoneyReports()
    {
        insert(QStringLiteral("REPRES"), {{"CODIGO", 3}, {"NOME", "MALHAS SERRA"}, {"PERCENTUALCOMISSAO", 5}, {"COMIPI", 1}, {"PAGCOM", 0}});
        insert(QStringLiteral("REPRES"), {{"CODIGO", 10}, {"NOME", "TECIDOS DEZ"}, {"PERCENTUALCOMISSAO", 4}, {"COMIPI", 0}, {"PAGCOM", 0}});
        insert(QStringLiteral("REPRES"), {{"CODIGO", 12}, {"NOME", "COUROS DOZE"}, {"PERCENTUALCOMISSAO", 5}, {"COMIPI", 1}, {"PAGCOM", 1}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 20}, {"NOME", "PAULO LIMA"}, {"COMISSAO", 5}, {"CONCOM", 0}});
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 21}, {"NOME", "ANA REIS"}, {"COMISSAO", 2}, {"CONCOM", 0}});
        // With PERCOMVEN 0 on order 301, this 3 % replaces the sales person's general 5 %, giving
        // (1000 − 600) × 3 % = 12,00 in the forecast.
        insert(QStringLiteral("VENREPCOM"), {{"CODVEN", 20}, {"CODREP", 10}, {"PERCOM", 3}});
        product(10, 1, "TEC-01", 60.0);
        // No price at all here and a price of 0 for MAL-02 are separate cases. The forecast names
        // both products in its notice, report 098 only this one. The apostrophe also means that a
        // lookup pasting the code unescaped into SQL would fail.
        product(10, 2, "TEC'02", QVariant());
        product(3, 1, "MAL-01", 50.0);
        product(3, 2, "MAL-02", 0.0);

        const QDate june(2024, 6, 1);
        // A value of 0 marks an order whose amount comes from its items; calculateOrder() below
        // fills it in.
        order(301, june, 10, 10, 20, 0, 0, 4, 0);
        order(302, june.addDays(1), 11, 3, 20, 0, 4, 5, 0);
        order(303, june.addDays(2), 12, 10, 21, 0, 0, 4, 0);
        order(304, june.addDays(3), 10, 10, 21, 0, 0, 4, 0);
        order(305, june.addDays(4), 11, 3, QVariant(), 300, 0, 5, 50);
        item(301, 1, "TEC-01", 10, 100, 0);
        item(302, 1, "MAL-01", 10, 100, 10);
        item(302, 2, "MAL-02", 2, 50, 10);
        item(303, 1, "TEC'02", 5, 100, 0);
        item(303, 2, "SEM-09", 3, 100, 0);
        item(304, 1, "SEM-01", 7, 100, 0);
        // 302 becomes 10 × 100 plus 10 % = 1100,00 and 2 × 50 plus 10 % = 110,00, together
        // 1210,00. Order 305 is left out because it has no items and must keep its typed 300,00.
        for (const int pedido : {301, 302, 303, 304})
            calculateOrder(pedido);
    }

    // The class is fixed at 1, so two products of one manufacturer are told apart by seq and code;
    // give each its own.
    void product(int manufacturer, int seq, const char *code, const QVariant &purchasePrice)
    {
        insert(QStringLiteral("PRODUTO"), {{"COD_LINHA", manufacturer}, {"COD_CLASSE", 1}, {"SEQ_USUARIO", seq},
                                           {"COD_DA_FABRICA", QString::fromLatin1(code)}, {"DESCRICAO", "PRODUTO"},
                                           {"PRECO_COMPRA", purchasePrice}});
    }

    // An order's header; one with items takes its value, pieces and IPI from them at its calculation,
    // one given a value here is typed with its total only.
    void order(int pedido, const QDate &date, int client, int manufacturer, const QVariant &seller, double value,
               double perComVen, double perComRep, double totIpi)
    {
        // Only a non-zero value registers the order as typed by its total. An order passed with 0
        // needs items and a calculation afterwards, or it stays at 0.
        if (value != 0)
            allowOrderTypedByItsTotal(f.folder(), pedido);
        // PERCOMVEN 0 means that the order has no rate of its own, so the rate falls back to the
        // manufacturer's or the sales person's.
        insert(QStringLiteral("CAPPED"), {{"PEDIDO", pedido}, {"DATAPEDIDO", date},
                                          {"CODIGOCLIENTE", client}, {"CODIGOFORNECEDOR", manufacturer},
                                          {"CODIGOVENDEDOR", seller}, {"VALORPEDIDO", value}, {"QTDTOTAL", 10},
                                          {"PERCOMVEN", perComVen}, {"PERCOMREP", perComRep}, {"TOTIPI", totIpi},
                                          {"TOTSUBTRI", 0.0}, {"CONDICAOPAGAMENTO", "30/60"}, {"LANCADO", 0},
                                          {"CANCELADO", 0}, {"PROGRAMADO", 0}});
    }

    // An item as the item screen saves it; its order's calculation prices it.
    void item(int pedido, int number, const char *code, double pieces, double typed, double ipi)
    {
        // The manufacturer is read back from the header instead of being passed in, so item and
        // order cannot disagree. order() must have run first for the same number.
        const int manufacturer = Statement(dm().DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?"))
                                   .scalar({pedido})
                                   .toInt();
        // SEQUSUARIO takes the item's number, not the product's catalogue sequence: TEC'02 is item
        // 1 of order 303 but sequence 2 in PRODUTO. The expected results rely on a match by
        // PRODUTO. Matching by sequence would find TEC-01 at 60,00 and give (500 − 300) × 2 % = 4
        // instead of 10.
        insert(QStringLiteral("IMPPED"), {{"PEDIDO", pedido}, {"ITEM", number}, {"FORNECEDOR", manufacturer}, {"CLASSE", 1},
                                          {"SEQUSUARIO", number}, {"SEQ", number}, {"PRODUTO", QString::fromLatin1(code)},
                                          {"DESCRICAO", "PRODUTO"}, {"QTDTOTAL", pieces}, {"VALORDIGITADO", typed},
                                          {"PERCDES", 0.0}, {"VALDES", 0.0}, {"IPIPER", ipi}, {"IPI", 0.0},
                                          {"SUBTRI", 0.0}});
    }

    // Posts the whole order as one invoice on the day given, with the commission typed.
    void post(int pedido, const char *nf, const QDate &day, const char *commission, const char *perRep, const char *perVen)
    {
        // The invoice value is whatever the order holds now, so items must already be calculated,
        // and any change to VALORPEDIDO meant for after the posting has to come later.
        const double value = Statement(dm().DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"))
                                 .scalar({pedido})
                                 .toDouble();
        PostingRequest r;
        r.pedido = pedido;
        // The request carries text as typed in the window: 1210 becomes "1210,00", with a decimal
        // comma and no thousands separator.
        r.ValEnt = QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        // The three amounts arrive as plain strings in the order commission, manufacturer's
        // percentage, sales person's percentage. The compiler cannot catch two of them swapped.
        r.ComPed = QString::fromLatin1(perRep);
        r.ComVen = QString::fromLatin1(perVen);
        r.ValCom = QString::fromLatin1(commission);
        r.ConPag = QStringLiteral("30/60");
        r.NotFis = QString::fromLatin1(nf);
        r.DatFat = day.toString(QStringLiteral("dd/MM/yyyy"));
        // Taken from the text set above, so the original commission equals the typed one and the
        // posting sees no change by the user.
        r.ValComOri = typedNumberOrZero(r.ValCom);
        PostingAnswersYes answers;
        InvoicePosting posting(dm());
        const PostingOutcome outcome = posting.plan(r, answers);
        // A failed ASSERT leaves only this helper, before the empty plan is dereferenced. The
        // calling test records the failure but carries on with its next statement.
        ASSERT_TRUE(outcome.plan) << (outcome.refusal ? outcome.refusal->message.toStdString() : std::string("given up"));
        posting.write(*outcome.plan);
    }

    void execute(const QString &sql, const QVariantList &values = {})
    {
        Statement(dm().DalmorQuib, sql).exec(values);
    }

    // Invoices of June. At invoicing: 301 by sales person 20, 302 split 60/40 between 20 and
    // 21, 304 and 305 (no sales person, no movement). With instalments due 30 and 60 days
    // later at manufacturer 12: 306 (client 11, 1.100,00 with 100,00 of IPI, 5 %), 307
    // (client 11, 300,00, 5 %), 308 (client 10, 700,00, 4 %) and 309 (client 10, 1.000,00,
    // 4 %). Then orders 304 and 308 are deleted, order 307's value is set to 0 and the first
    // instalment of 309 is paid.
    void postInvoices()
    {
        // The May order dates lie outside the periods the tests ask for, so these orders'
        // instalments cannot enter the July and August list through the order date.
        const QDate may(2024, 5, 6);
        order(306, may, 11, 12, 20, 1100, 0, 5, 100);
        order(307, may, 11, 12, 21, 300, 0, 5, 50);
        order(308, may, 10, 12, 21, 700, 0, 4, 0);
        order(309, may, 10, 12, 20, 1000, 0, 4, 0);
        // The shares must be stored before order 302 is posted, since the posting is what turns
        // them into one movement per sales person. The values go in by position and depend on
        // RATCOM's column order.
        execute(QStringLiteral("insert into RATCOM values (302, 20, 60)"));
        execute(QStringLiteral("insert into RATCOM values (302, 21, 40)"));
        // The commission is typed, not computed here. For 301 it is 1000,00 × 4 % = 40,00; for 306
        // below, the IPI comes off first: (1100 − 100) × 5 % = 50,00.
        post(301, "NF301", QDate(2024, 6, 5), "40,00", "4,00", "3,00");
        post(302, "NF302", QDate(2024, 6, 12), "50,00", "5,00", "5,00");
        post(304, "NF304", QDate(2024, 6, 20), "28,00", "4,00", "2,00");
        post(305, "NF305", QDate(2024, 6, 25), "15,00", "5,00", "2,00");
        post(306, "NF306", QDate(2024, 6, 12), "50,00", "5,00", "5,00");
        post(307, "NF307", QDate(2024, 6, 25), "15,00", "5,00", "2,00");
        post(308, "NF308", QDate(2024, 6, 20), "28,00", "4,00", "2,00");
        post(309, "NF309", QDate(2024, 6, 5), "40,00", "4,00", "5,00");
        // Deleting has to wait until after the posting, which reads the header. What remains are a
        // movement of 304 and two instalments of 308 without an order, the source of the blank
        // fields in reports 078 and 081.
        execute(QStringLiteral("delete from CAPPED where PEDIDO in (304, 308)"));
        for (const int deleted : {304, 308})
            allowOrderHeaderGone(f.folder(), deleted);
        // The instalments of 150,00 each were already created from the old value. Only the divisor
        // of the tax share becomes 0, while TOTIPI still holds 50.
        execute(QStringLiteral("update CAPPED set VALORPEDIDO = 0 where PEDIDO = 307"));
        // Invoiced on 05/06, the first instalment falls due 30 days later, on 05/07. Moving that
        // posting date without changing this condition would leave nothing paid and break the open
        // and paid cases of report 081.
        execute(QStringLiteral("update DEBCLI set SITUACAO = 1, DATAPAGAMENTO = '2024-07-06' "
                               "where NRPEDIDO = 309 and DATAVENCIMENTO = '2024-07-05'"));
    }
};

TEST(ForecastRate, TheOrderOverridesTheManufacturerWhichOverridesTheSalesPerson)
{
    // Percentages go in and a fraction comes out: 12.5 gives 0.125. An absent manufacturer rate
    // arrives as nullopt, whereas the order's own rate is a plain number in which 0 means not set.
    const struct {
        const char *name;
        std::optional<double> comissao;
        std::optional<double> venRepCom;
        double perComVen;
        double rate;
    } cases[] = {
        {"the sales person alone", 5.0, std::nullopt, 0, 0.05},
        {"his rate at the manufacturer", 5.0, 3.0, 0, 0.03},
        {"the order's own", 5.0, 3.0, 4, 0.04},
        {"the order's own without a manufacturer rate", 5.0, std::nullopt, 4, 0.04},
        {"no sales person", std::nullopt, std::nullopt, 0, 0.0},
        {"a manufacturer row without a rate keeps the sales person's", 5.0, std::nullopt, 0, 0.05},
        {"twelve and a half", 12.5, std::nullopt, 0, 0.125},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(forecastRate(c.comissao, c.venRepCom, c.perComVen), c.rate) << c.name;
}

TEST(ForecastCommission, MarginsOverPurchaseCostTimesTheRateElseTheOrderValue)
{
    // One line of 1000,00, 10 pieces at a purchase price of 60,00, IPI 100,00.
    PurchaseLine line;
    // The cost is entered by hand as 10 × 60 = 600, and the cases that vary the cost change custo
    // alone. The dear line keeps its price of 60 and still expects (1000 − 1200) × 5 % = −10.
    line.produto = QStringLiteral("P");
    line.found = true;
    line.precoCompra = 60.0;
    line.precoTotal = 1000;
    line.custo = 600;
    line.ipi = 100;
    PurchaseLine missing = line;
    // Price and cost stay filled in, so only found decides. If the two lines were counted anyway,
    // the result would be 2 × 400 × 5 % = 40 instead of the expected 100.
    missing.found = false;
    PurchaseLine noPrice = line;
    // The cost goes to 0 together with the price. The line still counts as found, so its full 1000
    // × 5 % = 50 is expected and not the order value.
    noPrice.precoCompra.reset();
    noPrice.custo = 0;
    PurchaseLine dear = line;
    dear.custo = 1200;
    PurchaseLine even = line;
    // The margin is exactly 0, which is treated like having no usable lines: 2000 × 5 % = 100, not
    // a commission of 0.
    even.custo = 1000;
    const struct {
        const char *name;
        std::vector<PurchaseLine> lines;
        std::optional<int> comIpi;
        double commission;
    } cases[] = {
        {"COMIPI 0 keeps the taxes in the margin", {line}, 0, 20.0},
        {"COMIPI 1 takes the IPI out", {line}, 1, 15.0},
        {"no manufacturer counts as COMIPI not 0", {line}, std::nullopt, 15.0},
        {"products missing from the catalogue: the order value", {missing, missing}, 0, 100.0},
        {"no lines: the order value", {}, 0, 100.0},
        {"margins that cancel out: the order value", {even}, 0, 100.0},
        {"a line without a purchase price counts its whole total", {noPrice}, 0, 50.0},
        {"a line dearer than its total lowers the commission below 0", {dear}, 0, -10.0},
    };
    // The order value of 2000 differs from the line total of 1000, so falling back to it is
    // recognisable. With COMIPI 1 the single line gives (1000 − 600 − 100) × 5 % = 15.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(forecastCommission(c.lines, 0.05, c.comIpi, 2000), c.commission) << c.name;
}

TEST_F(MoneyReports, CommissionForecastWorksEachOrderOutFromItsItems)
{
    Shown<TRepForDet063> shown(dm());
    shown.period("01/06/2024", "30/06/2024");
    NoticeCatcher catcher;
    const QString text = simplified(shown.runText());
    // This is a reference to the window's own rows, so after each later runText() the same name
    // shows the new run's result.
    const ReportRows &rows = shown.window.TCapPed;
    EXPECT_EQ(column(rows, "PEDIDO"), (QVariantList{301, 302, 303, 304, 305}));
    // 301: (1000 − 600) × 3 %; 302, its line totals holding their IPI: (1100 − 500 − 100) × 4 %
    // + (110 − 0 − 10) × 4 %; 303: TEC'02 without a price at 2 %; 304: nothing found, 700 × 2 %;
    // 305: no rate.
    EXPECT_EQ(doubles(rows, "ValorComissao"), money({12, 24, 10, 14, 0}));
    EXPECT_EQ(column(rows, "REPRESENTADA").first(), QVariant(QStringLiteral("TECIDOS DEZ")));
    EXPECT_EQ(column(rows, "CLIENTE").first(), QVariant(QStringLiteral("ARMAZEM CENTRAL LTDA")));
    // MAL-02 appears because a price of 0 counts as none here. SEM-09 and SEM-01 are absent from
    // the catalogue and are not named.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PROBLEMA COM O PREÇO DE COMPRA DO PRODUTO: MAL-02, TEC'02")})
        << "one notice names every product without a price";
    EXPECT_TRUE(text.contains(QStringLiteral("PREVISÃO DE COMISSÃO")));
    EXPECT_TRUE(text.contains(QStringLiteral("301 01/06/2024 ARMAZEM CENTRAL LTDA TECIDOS DEZ 1.000,00 12,00"))) << text.toStdString();
    // The orders add up to 1000 + 1210 + 800 + 700 + 300 = 4010, the commissions to 12 + 24 + 10 +
    // 14 + 0 = 60.
    EXPECT_TRUE(text.contains(QStringLiteral("Totais: 4.010,00 60,00"))) << text.toStdString();

    // The manufacturer filter narrows the orders and shows in the title; an empty period has zero totals.
    shown.filter(Filtro::Representada, 10, QStringLiteral("TECIDOS DEZ"));
    const QString filtered = simplified(shown.runText());
    EXPECT_EQ(column(rows, "PEDIDO"), (QVariantList{301, 303, 304}));
    // Orders 301, 303 and 304 remain: 1000 + 800 + 700 = 2500 and 12 + 10 + 14 = 36. The filter
    // stays set when the period changes below.
    EXPECT_TRUE(filtered.contains(QStringLiteral("Totais: 2.500,00 36,00"))) << filtered.toStdString();
    shown.period("01/01/2020", "31/01/2020");
    EXPECT_TRUE(simplified(shown.runText()).contains(QStringLiteral("Totais: 0,00 0,00")));
}

TEST_F(MoneyReports, PurchaseSaleSetsEachOrderAgainstItsPurchaseCostAndWritesItsWorkbook)
{
    Shown<TRepForDet098> shown(dm());
    shown.period("01/06/2024", "30/06/2024");
    NoticeCatcher catcher;
    const QString text = simplified(shown.runText());
    const ReportRows &rows = shown.window.TCapPed;
    EXPECT_EQ(column(rows, "PEDIDO"), (QVariantList{301, 302, 303, 304, 305}));
    EXPECT_EQ(doubles(rows, "ValorPedido"), money({1000, 1210, 800, 700, 300}));
    // For 302 only MAL-01 adds cost, 10 × 50 = 500. Lines without a price or missing from the
    // catalogue add 0, so for 303 and 304 the whole order value becomes the result.
    EXPECT_EQ(doubles(rows, "ValorCompra"), money({600, 500, 0, 0, 0}));
    EXPECT_EQ(doubles(rows, "Resultado"), money({400, 710, 800, 700, 300}));
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PROBLEMA COM O PREÇO DE COMPRA DO PRODUTO: TEC'02 Pedido: 303")})
        << "a price of 0 adds 0 without a word; a missing one is named with its order";
    EXPECT_TRUE(text.contains(QStringLiteral("301 01/06/2024 ARMAZEM CENTRAL LTDA 1.000,00 600,00 400,00"))) << text.toStdString();
    // Purchases come to 600 + 500 = 1100, leaving 4010 − 1100 = 2910. The sales side keeps its
    // taxes, as 1210 for order 302 shows.
    EXPECT_TRUE(text.contains(QStringLiteral("Totais: 4.010,00 1.100,00 2.910,00"))) << text.toStdString();

    shown.filter(Filtro::Cliente, 10, QStringLiteral("ARMAZEM CENTRAL LTDA"));
    catcher.notices.clear();
    // No report run comes between the filter and this click, so the workbook has to fetch its rows
    // under the new client filter by itself.
    shown.window.SpeedButton2->click();
    // Asserted, not just expected, because opened[0] is read next and would be out of range if no
    // file had been opened.
    ASSERT_EQ(opened.size(), 1);
    const SpreadsheetGrid sheet = readSpreadsheet(opened[0]);
    // The checks count rows and columns from 1 as a spreadsheet shows them, while the grid is
    // addressed from 0.
    auto cell = [&sheet](int row, int column) { return sheet.cell(row - 1, column - 1); };
    EXPECT_EQ(cell(1, 1), QStringLiteral("Demonstrativo de preço compra x vendas"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("Cliente: ARMAZEM CENTRAL LTDA"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("Vendedor: SEM FILTRO"));
    // Rows 4 and 6 are empty separators around the headings in row 5, so the data starts at row 7.
    EXPECT_EQ(cell(4, 1), QString());
    const QStringList headings{"PEDIDO", "CLIENTE", "DATA PEDIDO", "VALOR PEDIDO", "VALOR COMPRA", "DIFERENÇA"};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(cell(5, c), headings[c - 1]);
    EXPECT_EQ(cell(6, 1), QString());
    EXPECT_EQ(cell(7, 1), QStringLiteral("301"));
    EXPECT_EQ(cell(7, 2), QStringLiteral("ARMAZEM CENTRAL LTDA"));
    EXPECT_EQ(cell(7, 4), QStringLiteral("1000"));
    EXPECT_EQ(cell(7, 5), QStringLiteral("600"));
    EXPECT_EQ(cell(7, 6), QStringLiteral("400"));
    EXPECT_EQ(cell(8, 1), QStringLiteral("304"));
    // Client 10 has two orders in June, 301 and 304, in rows 7 and 8. An added totals row would
    // make this 9.
    EXPECT_EQ(sheet.rowCount(), 8) << "no totals row";
}

TEST_F(MoneyReports, ClientDebitsListThePostedInstalmentsByClientWithTheirCommission)
{
    // The invoices must exist before the report runs, since its rows are the instalments they
    // create.
    postInvoices();
    Shown<TRepForDet081> shown(dm());
    // The due dates run from 05/07, 309's first, to 24/08, 307's second, so all eight instalments
    // fall within the period.
    shown.period("01/07/2024", "31/08/2024");
    NoticeCatcher catcher;
    const QString text = simplified(shown.runText());
    const ReportRows &rows = shown.window.TDebCli;
    // In manufacturer and client order: client 10 (the deleted 308, then 309), then client 11 (306, 307).
    EXPECT_EQ(column(rows, "CodCli"),
              (QVariantList{"10 - ARMAZEM CENTRAL LTDA", "10 - ARMAZEM CENTRAL LTDA", "10 - ARMAZEM CENTRAL LTDA",
                            "10 - ARMAZEM CENTRAL LTDA", "11 - BAZAR DAS FLORES ME", "11 - BAZAR DAS FLORES ME",
                            "11 - BAZAR DAS FLORES ME", "11 - BAZAR DAS FLORES ME"}));
    EXPECT_EQ(column(rows, "CodRep").first(), QVariant(QStringLiteral("12 - COUROS DOZE")));
    EXPECT_EQ(column(rows, "Ped"), (QVariantList{QVariant(), QVariant(), 309, 309, 306, 306, 307, 307}))
        << "the deleted order's instalments keep their place with the order's fields empty";
    // Each posted order value is split into two equal instalments. Client 10 therefore totals 700
    // + 1000 = 1700 and client 11 totals 1100 + 300 = 1400, the group totals checked below.
    EXPECT_EQ(doubles(rows, "Valor"), money({350, 350, 500, 500, 550, 550, 150, 150}));
    // 309: no taxes, 4 %; 306: COMIPI 1 takes out the taxes' share (100 of 1100) before 5 %;
    // 307: an order value of 0 gives no tax share; the deleted order has none.
    EXPECT_EQ(doubles(rows, "ValCom"), (QVariantList{QVariant(), QVariant(), 20.0, 20.0, 25.0, 25.0, 7.5, 7.5}));
    // The notice counts instalments, not orders: the 2 are both rows of the single deleted order
    // 308.
    EXPECT_EQ(catcher.notices, QStringList{ClientDebitsReport::missingOrdersNotice(2)});
    EXPECT_TRUE(text.contains(QStringLiteral("DÉBITOS DOS CLIENTES")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sem Filtro Cliente")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sem Filtro Vendedor")));
    EXPECT_TRUE(text.contains(QStringLiteral("TODOS")));
    EXPECT_EQ(text.count(QStringLiteral("11 - BAZAR DAS FLORES ME")), 1) << "one group per client and manufacturer";
    EXPECT_LT(text.indexOf(QStringLiteral("1.700,00")), text.indexOf(QStringLiteral("11 - BAZAR DAS FLORES ME")))
        << "client 10's group total closes his group" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.400,00"))) << "client 11's group total";
    EXPECT_TRUE(text.contains(QStringLiteral("Totais: 3.100,00"))) << text.toStdString();

    // A manufacturer, client or seller of 0 means no filter. The sales person case still expects
    // 308's two rows of 350 although that order is deleted, so the filter cannot depend on the
    // order's header.
    const struct {
        const char *name;
        TituloSituacao situacao;
        int manufacturer, client, seller;
        QVariantList values;
        const char *title;
    } cases[] = {
        {"open only", TituloSituacao::EmAberto, 0, 0, 0, money({350, 350, 500, 550, 550, 150, 150}), "EM ABERTOS"},
        {"paid only", TituloSituacao::Pagos, 0, 0, 0, money({500}), "OS PAGOS"},
        {"a manufacturer without instalments", TituloSituacao::Todos, 10, 0, 0, {}, "TODOS"},
        {"a client", TituloSituacao::Todos, 0, 10, 0, money({350, 350, 500, 500}), "CLIENTE 10"},
        {"a sales person", TituloSituacao::Todos, 0, 0, 21, money({350, 350, 150, 150}), "VENDEDOR 21"},
    };
    for (const auto &c : cases) {
        // The same window serves all cases, so situation and all three filters are set anew each
        // time; otherwise one case would narrow the next.
        shown.window.setSituacao(c.situacao);
        shown.filters(c.manufacturer, c.client, c.seller);
        const QString filtered = shown.runText();
        EXPECT_EQ(doubles(rows, "Valor"), c.values) << c.name;
        EXPECT_TRUE(filtered.contains(QString::fromUtf8(c.title))) << c.name;
    }
}

TEST_F(MoneyReports, CommissionsPostedAreGroupedByManufacturerAsTextAndColumnsHide)
{
    postInvoices();
    Shown<TRepForDet078> shown(dm());
    shown.period("01/06/2024", "30/06/2024");
    NoticeCatcher catcher;
    const QString text = simplified(shown.runText());
    EXPECT_EQ(errors, QStringList());
    const ReportRows &rows = shown.window.TComVen;
    // "10 - ..." sorts before "3 - ...": the groups follow the text.
    EXPECT_EQ(column(rows, "Representada"),
              (QVariantList{"10 - TECIDOS DEZ", "10 - TECIDOS DEZ", "3 - MALHAS SERRA", "3 - MALHAS SERRA"}));
    // Order 302 appears twice, once for each sales person in its split. Order 305 has no movement,
    // and 306 to 309 belong to manufacturer 12, whose commission follows the client's payments.
    EXPECT_EQ(column(rows, "PEDIDO"), (QVariantList{301, 304, 302, 302}));
    EXPECT_EQ(column(rows, "Cliente").at(1), QVariant()) << "the deleted order's client prints blank";
    // Only 304 counts here. The other deleted order, 308, has no row in this report.
    EXPECT_EQ(catcher.notices, QStringList{InvoicedCommissionReport::blanksNotice(1)});
    EXPECT_LT(text.indexOf(QStringLiteral("10 - TECIDOS DEZ")), text.indexOf(QStringLiteral("3 - MALHAS SERRA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sem Filtro Representada")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sem Filtro Vendedor")));

    // Each group's sums and the report's equal the COMVEN sums.
    for (const int manufacturer : {3, 10}) {
        // This query has no date condition, while the report covers June only. They agree because
        // every posting at manufacturers 3 and 10 is dated in June; one outside that month would
        // break the comparison.
        Statement sums(dm().DalmorQuib, QStringLiteral("select sum(COMISSAODIGITADA), sum(COMISSAOVENDEDOR) from COMVEN "
                                                       "where CODIGOREPRESENTADA = ?"));
        sums.exec({manufacturer});
        ASSERT_TRUE(sums.next());
        // Both sums are formatted the Brazilian way and joined by one blank, so they match only as
        // neighbours on a line of the simplified text.
        const QString line = QStringLiteral("%1 %2")
                                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(sums.value(0).toDouble(), 'f', 2),
                                      QLocale(QLocale::Portuguese, QLocale::Brazil).toString(sums.value(1).toDouble(), 'f', 2));
        EXPECT_TRUE(text.contains(line)) << manufacturer << " " << line.toStdString() << "\n" << text.toStdString();
    }

    const struct {
        const char *name;
        // A pointer to member lets each case name its check box before there is a window to take
        // it from; it is applied to shown.window in the loop.
        QCheckBox *TRepForDet078::*box;
        QStringList gone;
    } cases[] = {
        {"ValPed", &TRepForDet078::ValPed, {"Vl.Pedido"}},
        {"ComRep", &TRepForDet078::ComRep, {"Per.Rp."}},
        {"ComVen", &TRepForDet078::ComVen, {"Per.Vn."}},
        {"ValComRep", &TRepForDet078::ValComRep, {"Com.Rep."}},
    };
    for (const auto &c : cases) {
        // Every run ticks exactly one box and clears the others, so a column hidden in the
        // previous case is back. A ticked box hides its column.
        for (const auto &other : cases)
            (shown.window.*other.box)->setChecked(other.box == c.box);
        const QString hidden = shown.runText();
        for (const QString &word : c.gone)
            EXPECT_FALSE(hidden.contains(word)) << c.name << " still prints " << word.toStdString();
        // A heading that no box removes must still print; without this check an empty report would
        // pass the absence checks above.
        EXPECT_TRUE(hidden.contains(QStringLiteral("Comissão"))) << c.name;
    }
}

} // namespace repquib::testing
