#pragma once

namespace repquib {

// Hands the order window the maker of its item screen's "MAIS VENDIDOS" and
// "DO EXCEL" panels.
void registerItemLaunchPanels();

} // namespace repquib
