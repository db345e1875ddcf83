#pragma once

#include "orders/held_products.h"
#include "orders/product_data.h"
#include "orders/size_grid.h"

#include <QString>

class QWidget;

#include <array>
#include <optional>
#include <vector>

namespace repquib {

// What the order window keeps about the item under entry on its item screen,
// between the handlers of its fields.
struct ItemScreenState {
    // The product search as the user types.
    QString TesPro;        // code of the first product the last search found; empty when none
    QString CodProProximo; // the search pattern
    QString ProIgual;      // a code shared by several products: the lookup starts with it
    int NumLer = 0;        // times in a row a shared code went through the lookup
    QString CodEscolhido;  // code last taken from the product grid
    QString FilCol;        // the order's collection, taken when the code field is entered
    std::vector<ProductRow> found; // the rows of the product grid
    HeldProducts held;             // the manufacturer's products, read when the code field is entered

    // The chosen product.
    std::optional<ProductRow> product;
    int CodLinha = 0, CodClasse = 0, SeqUsuario = 0;
    int CodLinhaS = 0, CodClasseS = 0, SeqUsuarioS = 0; // handed back to the lookup

    // Prices of the chosen product.
    double PrecoPro = 0;    // reference price: the table price, else the list price
    double PrecoProOri = 0; // base of the value discount
    double Preco = 0;       // list price

    // The size slots: the product's sizes as built, and the click counters.
    std::vector<ProductSize> sizes;
    SlotTexts gridTitles; // the titles of the product's grid; empty when it has none
    std::array<double, kSizeSlots> WT{};
    int SemGrade = 0;
    double QtdTot = 0;

    // The item calculation shown in "Valor Líquido".
    double ValLiq = 0;
    double ValLiqComImp = 0;
    QString Des;

    int FieldsOfOrder = 0; // the order the item fields were last filled for
    int ConPerMul = 0;  // the item has cascade discounts not yet saved
    int DesMulItem = 0; // the discount panel works on the item (1) or the template (0)
    int Alterou = 0;    // the user chose to change an item already in the order
    int RetItem = 0;    // 9 after an item save: the order total is only shown
    int CanCor = 0;
    int LanPorCor = 0;
    double Teste = 0; // verdict of the last entry check; 0 = refused
    // A field whose refusal is sending the focus back to it: the other fields left
    // meanwhile are not checked.
    const QWidget *Refused = nullptr;
};

} // namespace repquib
