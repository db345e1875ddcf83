/*
 * Recomputes an order from its stored rows and, depending on the entry point, stores the result.
 * The public methods differ only in who holds the transaction and whether anything is written;
 * they meet in recalculationWorkOut, which reads the typed data, works out the figures, lets kept
 * figures replace them and then writes. recalculateOrderWithin enters there directly with a
 * connection of its own choosing.
 */
#include "orders/order_recalculation.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/order_figures.h"
#include "orders/order_xml_copy.h"
#include "orders/posted_figures.h"
#include "orders/sender_figures.h"
#include "orders/typed_order.h"
#include "orders/worked_out_store.h"

#include <optional>

namespace repquib {

OrderCalculationSwitches calculationSwitches(const QString &parEmp)
{
    const ManufacturerFlags flags(parEmp);
    // Designated initializers must follow the declaration order of OrderCalculationSwitches, so
    // reordering its fields breaks this line.
    return {.discountOnItems = flags.cascadeOnItems(),
            .typedPriceWithTaxes = flags.valuedAtTypedPrices(),
            .fourDecimalLines = flags.fourDecimalValues()};
}

OrderRecalculation::OrderRecalculation(TDMTab &dm) : m_dm(dm) {}

OrderTotals OrderRecalculation::runningTotal(const RecalculationInput &input)
{
    return run(input, Writes::None);
}

OrderTotals OrderRecalculation::recalculate(const RecalculationInput &input)
{
    return run(input, Writes::OwnTransaction);
}

OrderTotals OrderRecalculation::recalculateWithin(const RecalculationInput &input)
{
    return run(input, Writes::CallersTransaction);
}

OrderTotals OrderRecalculation::calculate(const RecalculationInput &input, const QString &remark)
{
    return calculate(input, remark, OrderXmlCopy::defaultFolder());
}

OrderTotals OrderRecalculation::calculate(const RecalculationInput &input, const QString &remark,
                                          const QString &copyFolder)
{
    // The totals are committed before the copy is attempted, which is why an error from the copy
    // cannot undo them.
    const OrderTotals totals = recalculate(input);
    OrderXmlCopy(m_dm, copyFolder).write(input.pedido, remark);
    return totals;
}

namespace {

// Works the order out from what was typed and, when asked, writes it in whatever transaction is
// open on the main database.
OrderTotals recalculationWorkOut(FbConnection &db, const RecalculationInput &input, bool write)
{
    const TypedOrder order = readTypedOrder(db, input.pedido);
    // A discount of 0 given by the caller counts as given: with 50 stored, an input of 0
    // calculates with 0, and only an empty option falls back to 50.
    const WorkedOutOrder worked =
        workOutOrder(order, input.switches, input.orderValueDiscount.value_or(order.valueDiscount));
    OrderTotals totals = worked.totals;
    // An order with a posting keeps its items as they were posted and the figures it was posted
    // with; one received without what was typed, that no typed data gave back, its sender's.
    OrderFigures posted;
    // The second source is asked only when the first has nothing to keep, so posted figures win
    // over the sender's. posted is read only when one of them answered true.
    const bool itemsKept =
        keepPostedFigures(db, input.pedido, posted) || keepStoredSenderFigures(db, input.pedido, posted);
    if (itemsKept) {
        totals.valorPedido = posted.total;
        totals.totDes = posted.discount;
        totals.totIpi = posted.ipi;
        totals.totSubTri = posted.st;
    }
    // The kept figures are already in totals here, so a running total also shows them instead of
    // the newly worked out ones.
    if (!write)
        return totals;

    // The header is stored in both cases, but kept items must not be overwritten with worked out
    // values that would no longer match the kept totals.
    if (!itemsKept)
        storeWorkedOutItems(db, order, worked, input.sizesAsStored);
    storeWorkedOutHeader(db, input.pedido, totals);
    return totals;
}

} // namespace

OrderTotals recalculateOrderWithin(FbConnection &main, const RecalculationInput &input)
{
    return recalculationWorkOut(main, input, true);
}

OrderTotals OrderRecalculation::run(const RecalculationInput &input, Writes writes)
{
    FbConnection &db = m_dm.DalmorQuib;
    std::optional<FbTransaction> transaction;
    // For CallersTransaction nothing is opened or committed here: the writes rely on the
    // transaction the caller already holds. If the work throws, the commit below is not reached.
    if (writes == Writes::OwnTransaction)
        transaction.emplace(db);
    const OrderTotals totals = recalculationWorkOut(db, input, writes != Writes::None);
    if (transaction)
        transaction->commit();
    return totals;
}

} // namespace repquib
