#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace repquib {

class TDMTab;

// The columns of the chosen product that the item screen shows; estoque is the product's
// own as read with it, its code's once the screen shows it.
struct ProductRow {
    QVariant descricao, codDaFabrica, codLinha, codClasse, seqUsuario;
    QVariant precoVenda, estoque, unidade, percIpi, subTri;
    QVariant lanPorRef, seqTam;
};

// The item fields filled from a product; a field left empty keeps what it held
// (a product whose key or stock cannot be read ends the fill there).
struct ProductDataFields {
    std::optional<QString> desP, codDaFabrica;
    std::optional<int> codLinha, codClasse, seqUsuario;
    std::optional<QString> lPreco, estLab, unidade, percIpi, subTri;
    std::optional<QString> valDig;
    double precoPro = 0;                // reference price: the table price, else the list price
    std::optional<double> precoProOri;  // base of the value discount
    std::optional<double> preco; // list price
};

// The product's data as the item fields show them. precoPro is the table price
// already found (0 when none); clientSt the manufacturer-and-client ST percentage,
// which wins over the product's own.
ProductDataFields showProductData(const ProductRow &row, double precoPro, std::optional<double> clientSt);

// The texts of the price label and the unit price for a price (nothing for 0).
struct TablePriceTexts {
    QString lPreco, valDig;
};
std::optional<TablePriceTexts> tablePriceTexts(double price);

// The client's latest earlier order of the manufacturer holding the product.
struct LastClientPrice {
    QString line1; // "Ult.Ped. <pedido> em: <data>"
    QString line2; // "Preço: R$ ...     S/Ipi: R$ ...     Qtd.: ..."
};

// Catalogue and order reads of the item screen.
class ProductData {
public:
    explicit ProductData(TDMTab &dm);

    // The product's price in one price-table reference; 0 when it has none there.
    double tablePrice(int linha, int classe, int seq, const QString &reference);
    // The ST percentage agreed for the manufacturer and the client, if any.
    std::optional<double> clientSt(int codRep, int codCli);
    // The stock the screen shows for the product: its code's, over every manufacturer's
    // product of the code (data/code_stock.h); nothing when the product is gone.
    std::optional<QVariant> codeStock(const ProductRow &row);
    // Leaves the order being entered out; both lines empty when no order holds it.
    LastClientPrice lastClientPrice(const QString &code, int client, int manufacturer, int currentPedido);

private:
    TDMTab &m_dm;
};

} // namespace repquib
