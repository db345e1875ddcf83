/*
 * Tests in SQL whether an order has a posting and, if so, replaces calculated figures by the
 * stored ones. The test is built in one place and pasted into the queries, so the yes/no question
 * and the reading of figures agree on what a posting is.
 */
#include "orders/posted_figures.h"

#include "data/statement.h"
#include "platform/shown_number.h"

namespace repquib {

QString hasPostingCondition(const QString &header)
{
    // One of the three signs is enough, and a null VALORENTREGUE counts as zero. The outer
    // parentheses let callers put "and" or "not" before the whole. The header name is pasted in as
    // SQL text, so it must be an alias from the code, not typed input.
    return QStringLiteral("(coalesce(%1.VALORENTREGUE, 0) <> 0 "
                          "or exists (select 1 from NFPED n where n.PEDIDO = %1.PEDIDO) "
                          "or exists (select 1 from COMVEN m where m.PEDIDO = %1.PEDIDO))")
        .arg(header);
}

bool hasPosting(FbConnection &main, int pedido)
{
    return !Statement(main, QStringLiteral("select c.PEDIDO from CAPPED c where c.PEDIDO = ? and %1")
                                .arg(hasPostingCondition(QStringLiteral("c"))))
                .scalar({pedido})
                .isNull();
}

// When no row meets the condition the figures are left untouched. The condition is pasted into the
// query and has to name the header row "c".
bool keepHeaderFigures(FbConnection &main, int pedido, const QString &condition, OrderFigures &figures)
{
    Statement kept(main, QStringLiteral("select c.VALORPEDIDO, c.TOTDES, c.TOTIPI, c.TOTSUBTRI from CAPPED c "
                                        "where c.PEDIDO = ? and %1")
                             .arg(condition));
    kept.exec({pedido});
    if (!kept.next())
        return false;
    figures.total = kept.number(0);
    figures.discount = kept.number(1);
    figures.ipi = kept.number(2);
    figures.st = kept.number(3);
    // The net is not read but derived: a total of 1150 with IPI 100 and ST 50 gives 1000. The
    // discount is not subtracted here.
    figures.net = roundShown(figures.total - figures.ipi - figures.st, 4);
    return true;
}

bool keepPostedFigures(FbConnection &main, int pedido, OrderFigures &figures)
{
    return keepHeaderFigures(main, pedido, hasPostingCondition(QStringLiteral("c")), figures);
}

} // namespace repquib
