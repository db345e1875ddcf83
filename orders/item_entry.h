#pragma once

#include <QString>

#include <array>
#include <optional>

namespace repquib {

// One item of the order as the item screen hands it to the save: the chosen
// product, the field texts as typed and the quantities already placed in the
// columns of the product's size grid.
struct ItemEntry {
    int pedido = 0;         // the order number
    int manufacturer = 0;   // the order's manufacturer (REPRES.CODIGO)

    // "Não verificar a existência do produto": no catalogue product behind the item.
    bool noProductCheck = false;
    // The chosen product (PRODUTO key and launch mode); unused without product check.
    int codLinha = 0;
    int codClasse = 0;
    int seqUsuario = 0;
    std::optional<int> lanPorRef; // empty when it cannot be read

    QString codDaFabrica; // product code field
    QString descricao;    // description field
    QString corP;         // colour or complement, as typed
    QString unidade;
    QString comDes;       // complement of the description

    // Money and percentage fields, as typed (decimal comma).
    QString valDig;   // unit price
    QString desconto; // discount percentage
    QString percIpi;
    QString subTri;
    QString valDes;   // discount in value per unit

    // Size grid: the grid letter ("A".."G", " " or empty when no size fell into a
    // column), the quantity of each grid column and the item's total quantity
    // (sizes that are no title of the grid count in the total only).
    QString tipo;
    std::array<double, 15> sizes{};
    double quantity = 0;

    bool changeExisting = false; // the user chose to change the item already in the order
    bool launchByColour = false; // items launched by colour: short duplicate message

    // Switches of the order's manufacturer.
    bool withoutIpi = false;          // "sem ipi"
    bool withoutSt = false;           // "sem sub.tributária"
    bool discountOnItems = false;     // "incida sobre os itens (des.mult/tot)"
    bool typedPriceWithTaxes = false; // the order value counts the typed price plus taxes
};

} // namespace repquib
