#pragma once

#include "printout/fillers.h"

#include <QHash>

namespace repquib {

// The fill steps that some layouts have of their own, by the name their definition
// files give them:
// - "itemNumberColumn": the item-number column and its caption, shown unless the
//   manufacturer prints orders without item numbers (REPRES.Item "S"). A layout with
//   "itemCaptions" {"withItem", "withoutItem"} gets the matching caption line in
//   `Cabecalho`; one without shows or hides `Cabecalho` with the column.
// - "protocolBox": the two order numbers of the protocol box, by the manufacturer's
//   numbering choice (REPRES.PedRep).
// - "manufacturerHeading": the manufacturer's name or picture (`NomRep`, `ImaRep`) by
//   its REPRES.Prioridade, as the own company's heading goes by its own.
QHash<QString, FillStep> layoutSteps();

} // namespace repquib
