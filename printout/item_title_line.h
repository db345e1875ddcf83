#pragma once

#include <QString>

namespace repquib {

struct FillContext;
class PrintoutPolicy;

// The column-title line of the item-list layouts 4 and 5 as several order-list windows
// print it: the whole line goes into the narrow `Cabecalho` over the item numbers, which
// shows the part of it that fits its box; with REPRES.Item "S" the line without item
// numbers (six blanks first, so the box shows nothing) and the item numbers hidden,
// otherwise the line with item numbers ("It." first) and the numbers shown. Unlike the
// order window's step it never hides `Cabecalho`. A missing object or an unreadable
// choice ends the step where it got.
void itemTitleLine(FillContext &context);

// Puts itemTitleLine in place of the order window's "itemNumberColumn" on layouts 4 and 5.
void useItemTitleLine(PrintoutPolicy &policy);

// The two lines, 131 and 130 characters.
QString itemTitleLineWithoutItem();
QString itemTitleLineWithItem();

} // namespace repquib
