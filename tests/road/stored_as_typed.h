#pragma once

namespace repquib::testing::road {

class Installation;

// What the user typed on the road, read back from an installation's tables column by column:
// the company, the manufacturers, the sales person, the clients and the orders with their items
// and cascades. A text field left empty keeps the stored mark "..".
void expectStoredAsTyped(const Installation &computer);
// What the user typed on the laptop once its update came back: the person's remark.
void expectTypedAfterTheUpdate(const Installation &laptop);

} // namespace repquib::testing::road
