#pragma once

#include "orders/item_entry.h"
#include "orders/item_save.h"

#include <QString>

#include <vector>

namespace repquib {

class TDMTab;

// One line of the colour list of a launch by reference (TLanConRef).
struct ColourLine {
    int item = 0;         // line number, 1, 2, 3 ... in list order
    QString referencia;   // the colour's name, which the user may change
    int qtd = 0;          // quantity typed for the colour
    int fornecedor = 0;   // the product's key
    int classe = 0;
    int seqUsuario = 0;
};

// The product's colours (CORPRO) as the list starts: quantities 0, numbered in
// the order read, by name when the manufacturer asks for it (switch 34).
std::vector<ColourLine> colourList(TDMTab &dm, int codLinha, int codClasse, int seqUsuario, bool byName);

// Mode 2 ("Por Côres"): one item whose description lists every colour with its
// quantity and whose quantity is the total.
struct SingleLaunch {
    QString description; // "CAMISA AZUL->12 VERDE->6 "
    int total = 0;
};
SingleLaunch singleLaunch(const QString &productDescription, const std::vector<ColourLine> &lines);

// Saves the single item of mode 2 from the item screen as it stands (price,
// taxes, colour); nothing when the total is 0 (saved false, no message).
ItemSaveResult saveSingleLaunch(TDMTab &dm, ItemEntry screen, const QString &productDescription,
                                const std::vector<ColourLine> &lines);

// Mode 3 ("Por Côres gera lançameto em linha"): one item per colour with a
// quantity, whose colour key is the colour's line number; the price, IPI and ST
// typed once apply to every one. Returns the result of each save, in list order.
std::vector<ItemSaveResult> saveLaunchPerColour(TDMTab &dm, ItemEntry screen, const std::vector<ColourLine> &lines);

} // namespace repquib
