/*
 * Reads products of PRODUTO and changes their stock and prices through one connection, without
 * starting or committing a transaction. The selects share one column list and one reader, and the
 * statements on a single product share one key condition, so a change to either list must be made
 * on both sides. somaEstoque moves a product's own stock by a difference, while fixaEstoque starts
 * from the figure wanted for the whole factory code.
 */
#include "stock/product_stock.h"

#include "data/code_stock.h"
#include "data/statement.h"
#include "orders/money_text.h"

namespace repquib {

namespace {

const QString kColumns = QStringLiteral(
    "select COD_LINHA, COD_CLASSE, SEQ_USUARIO, COD_DA_FABRICA, DESCRICAO, ESTOQUE, PRECO_VENDA, PRECO_COMPRA, "
    "PRECO_MINIMO, ") + codeStockColumn(QStringLiteral("PRODUTO")) + QStringLiteral(" from PRODUTO ");

// Reads by position, in the order of kColumns; value(9) is the column that codeStockColumn adds.
std::optional<StockProduct> firstProduct(Statement &select)
{
    if (!select.next())
        return std::nullopt;
    StockProduct p;
    p.key = {select.value(0).toInt(), select.value(1).toInt(), select.value(2).toInt(), select.value(3).toString()};
    p.descricao = select.value(4).toString();
    p.estoque = select.value(5).toDouble();
    p.precoVenda = select.value(6).toDouble();
    p.precoCompra = select.value(7).toDouble();
    p.precoMinimo = select.value(8).toDouble();
    p.estoqueDoCodigo = select.value(9).toDouble();
    select.close();
    return p;
}

// Same order as the four placeholders of kKeyCondition; in the updates these values follow those
// of the set clause.
QVariantList keyValues(const ProductKey &key)
{
    return {key.codLinha, key.codClasse, key.seqUsuario, key.codDaFabrica};
}

const QString kKeyCondition = QStringLiteral(
    "where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ? and COD_DA_FABRICA = ?");

} // namespace

std::optional<StockProduct> ProductStock::doFornecedor(int codLinha, const QString &codDaFabrica)
{
    Statement select(m_master, kColumns + QStringLiteral("where COD_LINHA = ? and COD_DA_FABRICA = ? "
                                                         "order by COD_CLASSE, SEQ_USUARIO"));
    select.exec({codLinha, codDaFabrica});
    return firstProduct(select);
}

std::optional<StockProduct> ProductStock::produto(const ProductKey &key)
{
    Statement select(m_master, kColumns + kKeyCondition);
    select.exec(keyValues(key));
    return firstProduct(select);
}

bool ProductStock::somaEstoque(const ProductKey &key, double delta, const std::optional<Precos> &precos)
{
    const std::optional<StockProduct> product = produto(key);
    if (!product)
        return false;
    // Rounding keeps binary remainders out of the table: 0.1 plus 0.2 is stored as 0.3.
    const double estoque = roundMoney(product->estoque + delta);
    if (precos) {
        Statement update(m_master, QStringLiteral("update PRODUTO set PRECO_VENDA = ?, PRECO_COMPRA = ?, "
                                                  "PRECO_MINIMO = ?, ESTOQUE = ? ")
                                       + kKeyCondition);
        update.exec(QVariantList{precos->venda, precos->compra, precos->minimo, estoque} + keyValues(key));
    } else {
        Statement update(m_master, QStringLiteral("update PRODUTO set ESTOQUE = ? ") + kKeyCondition);
        update.exec(QVariantList{estoque} + keyValues(key));
    }
    return true;
}

bool ProductStock::fixaEstoque(const ProductKey &key, double estoque)
{
    // With a figure of 100 and 30 held by the code's other products, this one gets 70; with a
    // figure of 20 it gets -10.
    const double besides = codeStockBesides(m_master, key.codDaFabrica, key.codLinha, key.codClasse, key.seqUsuario);
    Statement update(m_master, QStringLiteral("update PRODUTO set ESTOQUE = ? ") + kKeyCondition);
    update.exec(QVariantList{roundMoney(estoque - besides)} + keyValues(key));
    return update.rowsAffected() > 0;
}

} // namespace repquib
