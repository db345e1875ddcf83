/*
 * Gives one panel the spare room of its parent's box layout, and shifts a layout's contents up by
 * a stored lift.
 */
#include "ui/template/work_area.h"

#include <QBoxLayout>
#include <QWidget>

namespace repquib {

void fillWorkArea(QWidget *tela1)
{
    auto *work = qobject_cast<QBoxLayout *>(tela1->parentWidget() ? tela1->parentWidget()->layout() : nullptr);
    if (!work)
        return;
    // Counting down keeps the remaining indexes valid after a removal.
    for (int i = work->count() - 1; i >= 0; --i) {
        QLayoutItem *item = work->itemAt(i);
        if (item->spacerItem()) {
            work->removeItem(item);
            delete item;
        }
    }
    work->setStretchFactor(tela1, 1);
}

void WorkAreaLayout::setLift(int pixels)
{
    if (pixels == m_lift)
        return;
    m_lift = pixels;
    invalidate();
    if (QWidget *area = parentWidget())
        setGeometry(area->contentsRect());
}

void WorkAreaLayout::setGeometry(const QRect &rect)
{
    // A lift of 100 moves a rect from y 0 to y -100, size unchanged.
    QVBoxLayout::setGeometry(rect.translated(0, -m_lift));
}

} // namespace repquib
