/*
 * Works out stock per factory code, adding up the products that share one.
 */
#include "data/code_stock.h"

#include "data/statement.h"

namespace repquib {

// SQL equality ignores trailing blanks, so the lengths are compared too. A product without a code
// matches nothing; the sum is then null and its own ESTOQUE is used.
QString codeStockColumn(const QString &table)
{
    return QStringLiteral("coalesce((select sum(CODE_STOCK.ESTOQUE) from PRODUTO CODE_STOCK "
                          "where CODE_STOCK.COD_DA_FABRICA = %1.COD_DA_FABRICA "
                          "and char_length(CODE_STOCK.COD_DA_FABRICA) = char_length(%1.COD_DA_FABRICA)), %1.ESTOQUE)")
        .arg(table);
}

std::optional<QVariant> codeStockOf(FbConnection &master, int linha, int classe, int seq)
{
    Statement select(master, QStringLiteral("select ") + codeStockColumn(QStringLiteral("PRODUTO"))
                                 + QStringLiteral(" from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?"));
    select.exec({linha, classe, seq});
    // No product has this key, which differs from a product whose stock is null.
    if (!select.next())
        return std::nullopt;
    return select.value(0);
}

// Leaves the given product out of the sum; with no other product the null sum becomes 0.
double codeStockBesides(FbConnection &master, const QString &code, int linha, int classe, int seq)
{
    Statement select(master, QStringLiteral("select sum(ESTOQUE) from PRODUTO where COD_DA_FABRICA = ? "
                                            "and char_length(COD_DA_FABRICA) = ? "
                                            "and not (COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?)"));
    return select.scalar({code, static_cast<int>(code.size()), linha, classe, seq}).toDouble();
}

} // namespace repquib
