#pragma once

namespace repquib::testing::road {

class Installation;

// What the user typed on the road, read back from an installation's tables column by column:
// the company, the manufacturers, the sales person, the clients and the orders with their items
// and cascades. A text field left empty keeps the stored mark "..".
void expectStoredAsTyped(const Installation &computer);

} // namespace repquib::testing::road
