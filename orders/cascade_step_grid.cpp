/*
 * Turns discount steps into grid rows and typed text into a checked percentage for the panels. It
 * keeps no state of its own. A grid must go through prepareCascadeGrid first, because
 * showCascadeSteps fills two columns without creating them.
 */
#include "orders/cascade_step_grid.h"

#include "orders/money_text.h"
#include "platform/shown_number.h"
#include "ui/template/message_window.h"

#include <QHeaderView>
#include <QTableWidget>

namespace repquib {

QString cascadePercentText(double percent)
{
    return shownNumber(percent, 3, false);
}

std::optional<double> typedStepPercent(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The check comes before the conversion, so readTypedPercent only gets text that
    // percentRefusal has accepted.
    if (const QString refusal = percentRefusal(QStringLiteral("Desconto(%)"), text, PercentUse::Discount);
        !refusal.isEmpty()) {
        MostraMensagem(0, refusal);
        return std::nullopt;
    }
    return readTypedPercent(text);
}

void prepareCascadeGrid(QTableWidget *grid)
{
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QStringLiteral("SEQ"), QStringLiteral("PERCENTUAL")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
}

void showCascadeSteps(QTableWidget *grid, const std::vector<SeqPercent> &steps)
{
    // Going to zero rows first deletes the old cells and drops the current one, so nothing of the
    // previous list remains.
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(steps.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const SeqPercent &step = steps[static_cast<size_t>(row)];
        auto *seq = new QTableWidgetItem(QString::number(step.seq));
        auto *percent = new QTableWidgetItem(cascadePercentText(step.percentual));
        seq->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, 0, seq);
        grid->setItem(row, 1, percent);
    }
    // With three steps row 2 becomes current, so a delete right after takes the last step. An
    // empty list leaves no current row.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(grid->rowCount() - 1, 1);
}

} // namespace repquib
