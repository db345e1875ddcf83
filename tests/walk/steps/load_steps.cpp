// The central office loads orders (095): a load by product built from some orders, the quantity to
// load of some lines typed lower than ordered (a load cut short), and the load effectuated: each
// item then holds the pieces loaded.
#include "data/dmtab.h"
#include "data/statement.h"
#include "stock/load_building.h"
#include "stock/load_effectuation.h"
#include "stock/load_lists.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world.h"

#include <QDateTime>

namespace repquib::testing::walk {

namespace {

// One row of CARGA as the load was built. The quantity counts ten-thousandths of a piece, so 7
// pieces are 70000.
struct LoadLine {
    int id = 0;
    int pedido = 0;
    int item = 0;
    qint64 quantity = 0;
};

// Reads every row into the vector before returning, so the caller can write quantities back
// without a query still open over the same table. Rounding guards the conversion from double: a
// bare cast could lose one ten-thousandth.
std::vector<LoadLine> linesOf(Stored &stored, const QString &load)
{
    std::vector<LoadLine> lines;
    Statement rows(stored.main(), QStringLiteral("select ID, PEDIDO, ITEMPED, QTDPED from CARGA where DESCRICAONOMECARGA = ? "
                                                 "order by ID"));
    rows.exec({load});
    while (rows.next())
        lines.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt(),
                         std::llround(rows.number(3) * 10000)});
    return lines;
}

StepOutcome loadOrders(StepContext &context)
{
    Stored &stored = context.here.stored();
    std::vector<HeldOrder> orders = heldOrders(context, stored);
    std::erase_if(orders, [](const HeldOrder &held) { return held.stored.figures[4] <= 0; });
    if (orders.empty())
        return StepOutcome::NothingToDo;
    QList<int> chosen;
    std::map<int, ModelOrder *> byNumber;
    // Draws one to three orders. Each is erased from the candidates once taken, so none is chosen
    // twice, and the loop ends early when fewer are held than were drawn.
    for (int count = context.random.uniform(1, 3); count > 0 && !orders.empty(); --count) {
        const int at = context.random.pick(orders);
        chosen << orders[static_cast<std::size_t>(at)].stored.pedido;
        byNumber[orders[static_cast<std::size_t>(at)].stored.pedido] = orders[static_cast<std::size_t>(at)].order;
        orders.erase(orders.begin() + at);
    }
    MontagemCarga building(context.here.dm());
    // The load is built at the walk's time, set before the building starts.
    building.agora = context.world.now();
    const CargaMontada load = building.MontaCargaProduto(chosen);
    if (load.NomCar.isEmpty())
        return StepOutcome::NothingToDo;
    // The user types lower quantities to load on some lines.
    std::map<std::pair<int, int>, qint64> loaded;
    for (const LoadLine &line : linesOf(stored, load.NomCar)) {
        qint64 quantity = line.quantity;
        if (context.random.chance(40) && quantity >= 20000) {
            // Integer arithmetic from left to right keeps whole pieces: 70000 with a draw of 3
            // gives 7, 21, 2, then 20000. The result is always below the quantity ordered, and may
            // be 0, as 2 pieces with a draw of 1 give.
            quantity = quantity / 10000 * context.random.uniform(1, 9) / 10 * 10000;
            if (!gravaQuantidadeCarga(context.here.dm(), line.id, static_cast<double>(quantity) / 10000))
                throw StepFailure(QStringLiteral("the quantity of load line %1 was not written").arg(line.id));
            see(context, QStringLiteral("order %1, item %2: %3 of %4 to load")
                             .arg(line.pedido)
                             .arg(line.item)
                             .arg(typedNumber(quantity), typedNumber(line.quantity)));
        }
        loaded[{line.pedido, line.item}] = quantity;
    }
    // Each order loaded holds, from now on, what was typed with the pieces loaded.
    std::vector<std::pair<ModelOrder *, OrderVersion>> versions;
    for (const auto &[pedido, order] : byNumber) {
        // Read before the load is effectuated, so the version starts from what was typed. Stored
        // lines and version items are paired by position, which needs both in the same order; an
        // item outside the load keeps its typed quantity.
        OrderVersion version = stored.typed(pedido);
        const std::vector<StoredLine> lines = stored.lines(pedido);
        for (std::size_t i = 0; i < lines.size() && i < version.items.size(); ++i) {
            const auto found = loaded.find({pedido, lines[i].item});
            if (found != loaded.end())
                version.items[i].typed.quantity = found->second;
        }
        versions.emplace_back(order, version);
    }
    const CargaEfetivada done = EfetivacaoCarga(context.here.dm()).efetiva(load.NomCar);
    if (done.resultado != CargaEfetivada::Resultado::Efetivada)
        throw StepFailure(QStringLiteral("the load %1 was not effectuated").arg(load.NomCar));
    // The model takes the new versions only once the load is effectuated; a failure above throws
    // and leaves the orders' histories as they were.
    for (auto &[order, version] : versions)
        order->versions.push_back(version);
    see(context, QStringLiteral("load %1 of %2 orders effectuated").arg(load.NomCar).arg(chosen.size()));
    return StepOutcome::Done;
}

} // namespace

// The kill step kill.load.effectuate finds this step by its own name without the prefix, so
// renaming one means renaming the other.
std::vector<StepKind> loadSteps()
{
    return {
        {.name = "load.effectuate", .weight = 4, .sites = {Site::C}, .run = loadOrders},
    };
}

} // namespace repquib::testing::walk
