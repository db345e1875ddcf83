#pragma once

#include <QString>

#include <optional>

namespace repquib {

class FbConnection;

// A product by its key in the catalogue (PRODUTO), with the factory code that stock
// entries, lots and stock movements carry.
struct ProductKey {
    int codLinha = 0;   // the manufacturer, who is also the supplier of its stock entries
    int codClasse = 0;
    int seqUsuario = 0;
    QString codDaFabrica;
};

struct StockProduct {
    ProductKey key;
    QString descricao;
    double estoque = 0;  // the product's own; an empty stock reads as 0
    double estoqueDoCodigo = 0; // its code's, over every manufacturer's product of it: the one shown
    double precoVenda = 0;
    double precoCompra = 0;
    double precoMinimo = 0;
};

// The products as the stock windows read and write them, on the master-data database
// and inside the transaction the caller holds there. Stocks are computed with four
// decimals. Throws DbError.
class ProductStock {
public:
    explicit ProductStock(FbConnection &master) : m_master(master) {}

    // The supplier's product with this factory code (the first by key); a factory code
    // is not unique across manufacturers.
    std::optional<StockProduct> doFornecedor(int codLinha, const QString &codDaFabrica);
    // The product of that key and factory code.
    std::optional<StockProduct> produto(const ProductKey &key);

    // Adds delta to the product's stock; with prices, its sale, purchase and minimum
    // prices become them. False when there is no such product.
    struct Precos {
        double venda = 0;
        double compra = 0;
        double minimo = 0;
    };
    bool somaEstoque(const ProductKey &key, double delta, const std::optional<Precos> &precos = std::nullopt);
    // Sets the stock of the code of the product of that key (data/code_stock.h): the product
    // keeps the figure less what the code's other products hold. False when there is no such
    // product.
    bool fixaEstoque(const ProductKey &key, double estoque);

private:
    FbConnection &m_master;
};

} // namespace repquib
