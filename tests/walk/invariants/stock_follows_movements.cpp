// A factory code's stock moves with its movements: between two replacements of a computer's
// products, what its products hold plus what went out (MOVESTS) less what came in (MOVESTE) stays
// what it was.
#include "data/statement.h"
#include "tests/walk/invariants/invariants.h"

#include <cmath>

namespace repquib::testing::walk {

namespace {

std::map<QString, qint64> stockEffect(Stored &stored)
{
    std::map<QString, qint64> effect;
    const auto add = [&](FbConnection &db, const QString &sql, int sign) {
        Statement rows(db, sql);
        rows.exec();
        while (rows.next())
            effect[rows.value(0).toString().trimmed()] += sign * std::llround(rows.number(1) * 10000);
    };
    add(stored.masterData(), QStringLiteral("select COD_DA_FABRICA, sum(ESTOQUE) from PRODUTO group by COD_DA_FABRICA"), 1);
    add(stored.main(), QStringLiteral("select PRODUTO, sum(QTDSAIDA) from MOVESTS group by PRODUTO"), 1);
    add(stored.main(), QStringLiteral("select PRODUTO, sum(QUANTIDADE) from MOVESTE group by PRODUTO"), -1);
    return effect;
}

} // namespace

void checkStockFollowsMovements(InvariantContext &context)
{
    for (const Site site : kSites) {
        const std::map<QString, qint64> effect = stockEffect(context.stored(site));
        std::optional<std::map<QString, qint64>> &base = context.model.stockBase(site);
        if (!base) {
            base = effect;
            continue;
        }
        for (const auto &[code, was] : *base) {
            const auto now = effect.find(code);
            const qint64 is = now == effect.end() ? 0 : now->second;
            if (is != was)
                context.add("stock follows movements", site,
                            QStringLiteral("code %1: stock plus exits less entries %2 where it was %3")
                                .arg(code, amountText(is), amountText(was)));
        }
    }
}

} // namespace repquib::testing::walk
