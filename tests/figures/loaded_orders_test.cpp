// Orders whose load carried fewer pieces than their sizes ordered, made as a user makes them:
// every reader of the line totals and the header counts what was loaded (the order window, the
// papers, the most sold products, the ABC curve, the purchase reports and the invoice posting's
// commission), and a later calculation keeps it. Every figure below is worked out by hand from
// the order calculation's steps: a line is its pieces times its unit price, the header adds up
// its lines to the cent.
#include "tests/figures/loaded_orders.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "platform/report/report.h"
#include "reports/abc_curve_101.h"
#include "reports/order_purchase.h"
#include "reports/product_share_report_074.h"
#include "reports/report_request.h"
#include "registrations/own_company.h"
#include "registrations/registration_store.h"
#include "tests/notice_catcher.h"
#include "tests/pdf_text.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

// Today as the period of a report: both ends.
ReportRequest today()
{
    ReportRequest request;
    request.periodos << DatePeriod{QDate::currentDate(), QDate::currentDate()};
    request.periodos << DatePeriod{QDate::currentDate(), QDate::currentDate()};
    request.periodos << DatePeriod{QDate::currentDate(), QDate::currentDate()};
    return request;
}

class LoadedShort : public LoadedOrders {
protected:
    // The most sold products (074) of today as printed, blanks made one.
    QString mostSold()
    {
        TRepForDet074 window(dm());
        std::optional<report::PreparedReport> shown;
        window.preview = [&shown](report::PreparedReport prepared, const QString &) { shown = std::move(prepared); };
        window.show();
        window.FormActivate();
        const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        window.DatPedIni()->setText(date);
        window.DatPedFin()->setText(date);
        window.Executa->click();
        EXPECT_TRUE(shown.has_value());
        if (!shown)
            return QString();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("074.pdf"));
        report::savePdf(*shown, path);
        return pdfText(path).simplified();
    }

    // The ABC curve's pieces and amount of the code in the first period: "QTDA/VALA".
    QString abcCurve(const QString &code)
    {
        ReportRows rows = AbcCurveReport::dataSet();
        AbcCurveReport::build(dm(), today(), code, rows);
        EXPECT_EQ(rows.rowCount(), 1);
        if (rows.rowCount() != 1)
            return QString();
        return QString::number(rows.value(0, QStringLiteral("QTDA")).toDouble(), 'f', 4) + QLatin1Char('/')
               + QString::number(rows.value(0, QStringLiteral("VALA")).toDouble(), 'f', 4);
    }

    // The purchase reports' lines of the order (063, 098): "PRECOTOTAL/cost", in item order.
    QStringList purchases(int pedido)
    {
        OrderPurchases purchases;
        purchases.read(dm(), today());
        QStringList out;
        for (const PurchaseLine &line : purchases.lines(pedido))
            out << QString::number(line.precoTotal, 'f', 4) + QLatin1Char('/') + QString::number(line.custo, 'f', 4);
        return out;
    }

    // What the posting wrote: "VALOR/COMISSAODIGITADA" of the invoice and
    // "VALORENTREGUE/VALORCOMISSAO/SALDOCOMISSAO" of the order.
    QStringList posted(int pedido)
    {
        QStringList out;
        for (const QVariantList &row : rows(QStringLiteral("select VALOR, COMISSAODIGITADA from NFPED where PEDIDO = :PEDIDO"),
                                            {{QStringLiteral("PEDIDO"), pedido}}))
            out << QString::number(row.at(0).toDouble(), 'f', 4) + QLatin1Char('/') + QString::number(row.at(1).toDouble(), 'f', 4);
        for (const QVariantList &row : rows(QStringLiteral("select VALORENTREGUE, VALORCOMISSAO, SALDOCOMISSAO from CAPPED "
                                                           "where PEDIDO = :PEDIDO"),
                                            {{QStringLiteral("PEDIDO"), pedido}})) {
            QStringList values;
            for (const QVariant &value : row)
                values << QString::number(value.toDouble(), 'f', 4);
            out << values.join(QLatin1Char('/'));
        }
        return out;
    }
};

} // namespace

// Ten sandals at 50,00 (sizes 35: 4 and 36: 6) make a line of 500,00, at manufacturer 2 (its
// default commission set to 0 in its registration, so that the posting reckons the product's
// 10 %) and at the own company. One load by class lowered to 8 on both lines in its lines grid
// gives each item 8 pieces: its line 8 x 50,00 = 400,00, each order 400,00 of 8 pieces with
// nothing off, and so after a later calculation. The order window shows 400,00 and both papers
// print it; the most sold products (the own company's) print the sandal at 400,00 for 8 pieces
// (its whole share, 100,0); the ABC curve and the purchase reports count 8 pieces of 400,00 (cost
// 8 x 50,00). Manufacturer 2's order posted in 045 in two invoices of 200,00: the product's 10 %
// of the line, 40,00, is the order's commission; the first invoice is half of 400,00, and the
// panel proposes 20,00, leaving 20,00 to receive; the second 20,00 more, leaving nothing. Counted
// at the 10 pairs ordered the commission would be 50,00 (25,00 a half).
TEST_F(LoadedShort, EveryReaderCountsTheLineAtThePiecesLoaded)
{
    constexpr int kOther = RealisticInstallation::kWithSizeGrids;
    RegistrationStore(dm().QRep, QStringLiteral("REPRES")).update(kOther, {{QStringLiteral("PERCENTUALCOMISSAO"), 0.0}});
    const QString otherCode = QStringLiteral("SAN-BLOCO-COURO-0035");
    const QString ownCode = QStringLiteral("QB-SANDALIA-COURO-35");
    const int ofOther = order(kOther, {item(sandal(kOther, otherCode, QStringLiteral("50,00")), QStringLiteral("50,00"),
                                            QStringLiteral("PRETO"), {{35, 4}, {36, 6}})});
    const int ofOwn = order(kOwn, {item(sandal(kOwn, ownCode, QStringLiteral("50,00")), QStringLiteral("50,00"),
                                        QStringLiteral("PRETO"), {{35, 4}, {36, 6}})});
    for (const int pedido : {ofOther, ofOwn}) {
        ASSERT_EQ(lines(pedido), QStringList{QStringLiteral("10.0000/50.0000/500.0000")});
        ASSERT_EQ(header(pedido), QStringLiteral("500.0000/0.0000/10.0000"));
    }

    loadShort({ofOther, ofOwn}, {{{ofOther, 1}, QStringLiteral("8")}, {{ofOwn, 1}, QStringLiteral("8")}});
    const auto loaded = [&](const char *when) {
        for (const int pedido : {ofOther, ofOwn}) {
            SCOPED_TRACE(std::string(when) + ", order " + std::to_string(pedido));
            EXPECT_EQ(lines(pedido), QStringList{QStringLiteral("8.0000/50.0000/400.0000")});
            EXPECT_EQ(header(pedido), QStringLiteral("400.0000/0.0000/8.0000"));
            EXPECT_EQ(stored(pedido), (HeaderFigures{4000000, 0, 0, 0}));
            EXPECT_EQ(shownAndPrinted(pedido), QStringList(4, QStringLiteral("400,00")));
        }
    };
    loaded("effectuated");

    const QString sold = mostSold();
    EXPECT_TRUE(sold.contains(ownCode + QStringLiteral(" SANDÁLIA FEMININA COURO LEGÍTIMO PRETO 400,00 8 100,0")))
        << sold.toStdString();
    EXPECT_FALSE(sold.contains(otherCode)) << "another manufacturer's";
    for (const QString &code : {otherCode, ownCode})
        EXPECT_EQ(abcCurve(code), QStringLiteral("8.0000/400.0000")) << code.toStdString();
    for (const int pedido : {ofOther, ofOwn})
        EXPECT_EQ(purchases(pedido), QStringList{QStringLiteral("400.0000/400.0000")}) << pedido;

    NoticeCatcher notices;
    EXPECT_EQ(postInWindow(ofOther, QStringLiteral("200,00")), QStringLiteral("20,00"));
    EXPECT_EQ(posted(ofOther), (QStringList{QStringLiteral("200.0000/20.0000"), QStringLiteral("200.0000/20.0000/20.0000")}));
    EXPECT_EQ(postInWindow(ofOther, QStringLiteral("200,00")), QStringLiteral("20,00"));
    EXPECT_EQ(posted(ofOther), (QStringList{QStringLiteral("200.0000/20.0000"), QStringLiteral("200.0000/20.0000"),
                                            QStringLiteral("400.0000/40.0000/0.0000")}));
    EXPECT_TRUE(notices.notices.isEmpty()) << notices.notices.join(QLatin1Char('|')).toStdString();

    calculate(ofOther);
    calculate(ofOwn);
    loaded("calculated again");
}

// The own company's sandal at 181,993 under line totals of four decimals (its switch on 021): one
// pair black (35: 1) and ten caramel (35: 4, 36: 6), lines of 181,993 and 1.819,93, the order
// 2.001,923, stored 2.001,92. The caramel loaded 8: 8 x 181,993 = 1.455,944, the order
// 181,993 + 1.455,944 = 1.637,937, stored, shown and printed 1.637,94 of 9 pieces, and the most sold
// products print the sandal so (counted at the 10 pairs ordered: 2.001,92).
TEST_F(LoadedShort, TheTwoItemOrderIsCountedAtThePiecesLoaded)
{
    installation().changeOwnCompany([](OwnCompany &c) { c.ParEmp.setBox(ManufacturerFlags::CasaDecimalValor, true); });
    const ChaveProduto product = sandal(kOwn, QStringLiteral("QB-SANDALIA-COURO-36"), QStringLiteral("181,993"));
    const int pedido = order(kOwn, {item(product, QStringLiteral("181,993"), QStringLiteral("PRETO"), {{35, 1}}),
                                    item(product, QStringLiteral("181,993"), QStringLiteral("CARAMELO"), {{35, 4}, {36, 6}})});
    ASSERT_EQ(lines(pedido), (QStringList{QStringLiteral("1.0000/181.9930/181.9930"),
                                          QStringLiteral("10.0000/181.9930/1819.9300")}));
    ASSERT_EQ(header(pedido), QStringLiteral("2001.9200/0.0000/11.0000"));

    loadShort({pedido}, {{{pedido, 2}, QStringLiteral("8")}});
    EXPECT_EQ(lines(pedido), (QStringList{QStringLiteral("1.0000/181.9930/181.9930"),
                                          QStringLiteral("8.0000/181.9930/1455.9440")}));
    EXPECT_EQ(header(pedido), QStringLiteral("1637.9400/0.0000/9.0000"));
    EXPECT_EQ(shownAndPrinted(pedido), QStringList(4, QStringLiteral("1.637,94")));
    const QString sold = mostSold();
    EXPECT_TRUE(sold.contains(QStringLiteral("QB-SANDALIA-COURO-36 SANDÁLIA FEMININA COURO LEGÍTIMO PRETO 1.637,94 9 100,0")))
        << sold.toStdString();
}

} // namespace repquib::testing
