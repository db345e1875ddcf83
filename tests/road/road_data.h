#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace repquib::testing::road {

// A name as long as its column, as a user fills a field to its end: the words repeated up to
// the width, never ending in a blank.
inline QString fullWidth(const QString &words, int width)
{
    QString text;
    while (text.size() < width)
        text += words + QLatin1Char(' ');
    text.truncate(width);
    if (text.endsWith(QLatin1Char(' ')))
        text[width - 1] = QLatin1Char('X');
    return text;
}

// What the road types, shared by its stages and the checks at its end.
namespace typed {

inline const QString kCompany = fullWidth(QStringLiteral("QUIB REPRESENTACOES COMERCIAIS LTDA"), 80);
inline const QString kCompanyCnpj = QStringLiteral("11444777000161");

// The two manufacturers, codes 2 and 3 as the first two registered.
inline const QString kShoes = fullWidth(QStringLiteral("CALCADOS PASSO FIRME INDUSTRIA E COMERCIO"), 80);
inline const QString kShoesCnpj = QStringLiteral("33000167000101");
inline const QString kShirts = fullWidth(QStringLiteral("CONFECCOES BOA LINHA TEXTIL"), 80);
inline const QString kShirtsCnpj = QStringLiteral("60746948000112");
inline constexpr int kShoesCode = 2;
inline constexpr int kShirtsCode = 3;

// The sales person, code 1, with the password for the central office's updates (six
// characters: as many as the update panel takes).
inline const QString kSalesPerson = fullWidth(QStringLiteral("RENATO VENDEDOR DA SILVA"), 40);
inline const QString kSalesPersonCpf = QStringLiteral("52998224725");
inline const QString kSalesPersonPassword = QStringLiteral("Rota86");
inline const QString kSalesPersonCommission = QStringLiteral("3");
inline constexpr int kSalesPersonCode = 1;

// The invoice the central office posts for the laptop's first order, whole: the manufacturer's
// commission typed (5 % of 3.345,83: the manufacturer counts the taxes in).
inline const QString kInvoice = QStringLiteral("000123");
inline const QString kManufacturerCommission = QStringLiteral("5");
inline const QString kInvoiceCommission = QStringLiteral("167,29");

// The clients: a company (CNPJ) and a person (CPF), codes 1 and 2.
inline const QString kStore = fullWidth(QStringLiteral("LOJA DE CALCADOS E CONFECCOES PRIMEIRO PASSO"), 80);
inline const QString kStoreCnpj = QStringLiteral("11222333000181");
inline const QString kPerson = fullWidth(QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA"), 80);
inline const QString kPersonCpf = QStringLiteral("39053344705");
// The store's contact and e-mail, typed at its registration after its tax number was refused
// half typed; the person's e-mail, typed once she is saved (her field then shows the empty mark).
inline const QString kStoreContact = fullWidth(QStringLiteral("JOAO PEREIRA DOS SANTOS"), 30);
inline const QString kStoreEmail = QStringLiteral("compras@lojaprimeiropasso.com.br");
inline const QString kPersonEmail = QStringLiteral("maria.oliveira@provedor.com.br");
// The store's postal code and phone, typed at its registration; the person's registration date,
// typed over the one the first "Grava" proposed (today) after a click in its middle.
inline const QString kStoreCep = QStringLiteral("01310100");
inline const QString kStorePhone = QStringLiteral("1133334444");
inline const QString kPersonSince = QStringLiteral("15032021");
// The person's remark, typed on the laptop once the update brought her back (empty).
inline const QString kPersonRemark = QStringLiteral("ENTREGAR SOMENTE PELA MANHA");

// The products of the workbook: two blocks, the shoes' ended by "FIM", then the shirts'.
// Code, description, unit, price and IPI only: no sizes or colours (their items have no grid letter).
struct Product {
    QString code;
    QString description;
    QString unit;
    double price;
    double ipi;
};
inline const Product kTenis{fullWidth(QStringLiteral("TENIS-CORRIDA-44"), 20),
                            fullWidth(QStringLiteral("TENIS DE CORRIDA AMORTECIDO"), 60), QStringLiteral("PAR"), 189.90, 10};
inline const Product kSapato{fullWidth(QStringLiteral("SAPATO-SOCIAL-22"), 20),
                             fullWidth(QStringLiteral("SAPATO SOCIAL EM COURO LEGITIMO"), 60), QStringLiteral("PAR"), 249.50, 10};
inline const Product kCamisa{fullWidth(QStringLiteral("CAMISA-POLO-77"), 20),
                             fullWidth(QStringLiteral("CAMISA POLO EM ALGODAO PENTEADO"), 60), QStringLiteral("UNI"), 79.90, 5};
inline const Product kBermuda{fullWidth(QStringLiteral("BERMUDA-SARJA-11"), 20),
                              fullWidth(QStringLiteral("BERMUDA DE SARJA COM ELASTANO"), 60), QStringLiteral("UNI"), 64.35, 5};
// One item of an order as typed: the product, the quantity, its discount in percent and the
// steps of its cascade of discounts.
struct Item {
    const Product *product;
    int quantity;
    QString discount;
    QStringList cascade;
};
// One order as typed, and the figures of its calculation as the final screen shows them
// (worked out by hand: each discount and cascade step on the unit price to four decimals,
// times the quantity; IPI on the price before the discounts).
struct Order {
    const QString *client;
    const QString *manufacturer;
    std::vector<Item> items;
    QString total;    // "Total do pedido"
    QString discount; // "Tot.Desc.": the gross less the net
    QString pieces;   // "Total de peças"
    // Typed into the header the quick header proposed, when not empty: the buyer, the client's
    // purchase order and the delivery forecast.
    QString buyer;
    QString purchaseOrder;
    QString forecast;
};
// The three orders the laptop takes.
inline const std::vector<Order> &orders()
{
    static const std::vector<Order> list{
        // 12 x 180,405 = 2.164,86 and 4 x 213,3225 (10 then 5 off 249,50) = 853,29; IPI 227,88 + 99,80.
        {&kStore,
         &kShoes,
         {{&kTenis, 12, QStringLiteral("5"), {}}, {&kSapato, 4, QStringLiteral("0"), {QStringLiteral("10"), QStringLiteral("5")}}},
         QStringLiteral("R$ 3.345,83"),
         QStringLiteral("R$ 258,65"),
         QStringLiteral("16"),
         {},
         {},
         {}},
        // 30 x 75,9529 (3 then 2 off 79,90) = 2.278,587; IPI 119,85.
        {&kStore, &kShirts, {{&kCamisa, 30, QStringLiteral("3"), {QStringLiteral("2")}}}, QStringLiteral("R$ 2.398,44"),
         QStringLiteral("R$ 118,41"), QStringLiteral("30"), {}, {}, {}},
        // 2 x 215,568 (4 then 10 off 249,50) = 431,136; IPI 49,90. The person has no contact:
        // her buyer is typed, with the purchase order and the forecast.
        {&kPerson, &kShoes, {{&kSapato, 2, QStringLiteral("4"), {QStringLiteral("10")}}}, QStringLiteral("R$ 481,04"),
         QStringLiteral("R$ 67,86"), QStringLiteral("2"), fullWidth(QStringLiteral("PAULA COMPRAS"), 40),
         fullWidth(QStringLiteral("OC-2026-77"), 15), fullWidth(QStringLiteral("EM 30 DIAS"), 20)},
    };
    return list;
}

// The summary of the first order's printout (its label, then its figure): the same figures as
// its final screen, and the gross, net and IPI they come from.
inline const std::vector<std::pair<QString, QString>> kPrintedSummary{
    {QStringLiteral("Tot.Itens:"), QStringLiteral("16")},          {QStringLiteral("Tot.Bruto:"), QStringLiteral("3.276,80")},
    {QStringLiteral("Tot.Desc.:"), QStringLiteral("258,65")},      {QStringLiteral("Tot.Sem Imp.:"), QStringLiteral("3.018,15")},
    {QStringLiteral("Tot.de Ipi:"), QStringLiteral("327,68")},     {QStringLiteral("Tot. C / Imp.:"), QStringLiteral("3.345,83")},
};
// Its two lines' unit price and value with IPI, side by side: 180,405 + 18,99 and 213,3225 +
// 24,95 a unit.
inline const QStringList kPrintedLines{QStringLiteral("199,395 2.392,74"), QStringLiteral("238,2725 953,09")};

// The sheet's lines: titles on line 1, the shoes from line 2, "FIM" on line 4, the shirts from line 5.
inline constexpr int kShoesFirstLine = 2;
inline constexpr int kShirtsFirstLine = 5;

} // namespace typed
} // namespace repquib::testing::road
