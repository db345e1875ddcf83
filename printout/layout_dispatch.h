#pragma once

namespace repquib {

// The order layout (1 to 22) for a layout type (0 to 12, the index of the order
// window's combo TipRel) and an address flag; 0 when there is none. Types with two
// layouts take the flag 0 or 1 only; types with one take it whatever the flag.
int layoutFor(int layoutType, int addressFlag);

} // namespace repquib
