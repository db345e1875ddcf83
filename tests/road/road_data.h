#pragma once

#include <QString>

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
inline constexpr int kSalesPersonCode = 1;

// The clients: a company (CNPJ) and a person (CPF), codes 1 and 2.
inline const QString kStore = fullWidth(QStringLiteral("LOJA DE CALCADOS E CONFECCOES PRIMEIRO PASSO"), 80);
inline const QString kStoreCnpj = QStringLiteral("11222333000181");
inline const QString kPerson = fullWidth(QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA"), 80);
inline const QString kPersonCpf = QStringLiteral("39053344705");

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
// The sheet's lines: titles on line 1, the shoes from line 2, "FIM" on line 4, the shirts from line 5.
inline constexpr int kShoesFirstLine = 2;
inline constexpr int kShirtsFirstLine = 5;

} // namespace typed
} // namespace repquib::testing::road
