/*
 * Seeds and counts the catalogue rows that make up one product, for tests that need a product
 * without going through a window. The three-part key is written to four tables, which name its
 * columns differently, so both functions must agree on those names. A test inserts first and then
 * counts per table to see what a save or delete left behind.
 */
#pragma once

#include "catalogue/product_record.h"
#include "tests/registrations/registration_fixture.h"

namespace repquib::testing {

// Puts a product with one size, one colour and one price reference into the catalogue.
inline void insertProduct(const RegistrationFixture &f, ChaveProduto key, const QString &code,
                          const QString &collection = QStringLiteral(".."))
{
    // Here LINHA holds the collection's name, while the key's first part goes to COD_LINHA. The
    // code serves as both supplier and factory code, so a search by either finds the row.
    f.insert(QStringLiteral("PRODUTO"), {{QStringLiteral("COD_LINHA"), key.linha},
                                         {QStringLiteral("COD_CLASSE"), key.classe},
                                         {QStringLiteral("SEQ_USUARIO"), key.seq},
                                         {QStringLiteral("COD_DO_FORNECEDOR"), code},
                                         {QStringLiteral("COD_DA_FABRICA"), code},
                                         {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO ") + code},
                                         {QStringLiteral("LINHA"), collection},
                                         {QStringLiteral("PRECO_VENDA"), 10.0}});
    f.insert(QStringLiteral("TAMPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), key.linha},
                                        {QStringLiteral("CODIGOCLASSE"), key.classe},
                                        {QStringLiteral("SEQUENCIA"), key.seq},
                                        {QStringLiteral("SEQUENCIATAM"), 1},
                                        {QStringLiteral("TAMANHO"), QStringLiteral("P")}});
    // Size and colour rows carry their own sequence, 1, after the product's key, so more could be
    // added under the same key.
    f.insert(QStringLiteral("CORPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), key.linha},
                                        {QStringLiteral("CODIGOCLASSE"), key.classe},
                                        {QStringLiteral("SEQUENCIA"), key.seq},
                                        {QStringLiteral("SEQUENCIACOR"), 1},
                                        {QStringLiteral("DESCRICAO"), QStringLiteral("AZUL")}});
    // In this table LINHA is the key's first part, not the collection as in PRODUTO.
    f.insert(QStringLiteral("PREPRO"), {{QStringLiteral("LINHA"), key.linha},
                                        {QStringLiteral("CLASSE"), key.classe},
                                        {QStringLiteral("SEQ"), key.seq},
                                        {QStringLiteral("REFERENCIA"), QStringLiteral("R1")},
                                        {QStringLiteral("PRECO"), 5.0}});
}

// How many rows of a dependent table (or of PRODUTO) carry the product's key.
inline int rowsOf(const RegistrationFixture &f, const QString &table, ChaveProduto key)
{
    const bool prices = table == QLatin1String("PREPRO");
    const bool product = table == QLatin1String("PRODUTO");
    // A table name other than the two tested above, including one in lower case, falls through to
    // the size and colour column names.
    const QString where = product  ? QStringLiteral("COD_LINHA = %1 and COD_CLASSE = %2 and SEQ_USUARIO = %3")
                          : prices ? QStringLiteral("LINHA = %1 and CLASSE = %2 and SEQ = %3")
                                   : QStringLiteral("CODIGOFORNECEDOR = %1 and CODIGOCLASSE = %2 and SEQUENCIA = %3");
    // The key is filled in first; then both texts go in together. For key 1, 2, 3 in PREPRO the
    // filter reads LINHA = 1 and CLASSE = 2 and SEQ = 3.
    return scalar(f.dm().DalmorQuibTransFB,
                  QStringLiteral("select count(*) from %1 where %2").arg(table, where.arg(key.linha).arg(key.classe).arg(key.seq)))
        .toInt();
}

} // namespace repquib::testing
