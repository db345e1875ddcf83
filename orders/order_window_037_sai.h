#pragma once

namespace repquib::order_window_sai {

// Who moves the focus, as the item screen's code field reads it (the window's Sai).
constexpr int kSaiConfirm = 0;   // Enter was pressed: leaving the field looks the code up
constexpr int kSaiScreen = 999;  // the window moves the focus: no look-up
constexpr int kSaiWriting = 777; // the window writes the code: no search either
constexpr int kSaiGrid = 888;    // a product is taken from the grid
constexpr int kSaiHeader = 111;  // the header is not saved

} // namespace repquib::order_window_sai
