#pragma once

namespace repquib::testing {

// How an order comes to print on each of the 22 layouts: the order window's layout type and the
// manufacturer's address flag (TIPEND; a client whose delivery street is its main street prints
// as with flag 1), and the caption of the total the layout prints.
struct LayoutChoice {
    int layout;
    int type;
    int addressFlag;
    const char *totalCaption;
};

inline constexpr LayoutChoice kLayoutChoices[] = {
    {1, 0, 0, "Tot.  C /  Imp.:"},   {2, 0, 1, "Tot.  C /  Imp.:"},   {3, 3, 0, "Tot.  C /  Imp.:"},
    {4, 2, 1, "Tot.  C /  Imp.:"},   {5, 2, 0, "Tot.  C /  Imp.:"},   {6, 5, 1, "Tot.  C /  Imp.:"},
    {7, 5, 0, "Tot.  C /  Imp.:"},   {8, 4, 1, "Total Pedido:"},      {9, 6, 1, "Total Pedido:"},
    {10, 7, 0, "Tot.  C /  Imp.:"},  {11, 7, 1, "Tot.  C /  Imp.:"},  {12, 8, 1, "Total Pedido:"},
    {13, 8, 0, "Total Pedido:"},     {14, 10, 1, "Tot.Pedido:"},      {15, 10, 0, "Tot.Pedido:"},
    {16, 11, 0, "Tot.  C /  Imp.:"}, {17, 11, 1, "Tot.  C /  Imp.:"}, {18, 9, 1, "Total Pedido:"},
    {19, 9, 0, "Total Pedido:"},     {20, 12, 0, "Tot.Pedido:"},      {21, 1, 0, "Tot.  C /  Imp.:"},
    {22, 1, 1, "Tot.  C /  Imp.:"},
};

} // namespace repquib::testing
