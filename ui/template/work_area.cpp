#include "ui/template/work_area.h"

#include <QBoxLayout>
#include <QWidget>

namespace repquib {

void fillWorkArea(QWidget *tela1)
{
    auto *work = qobject_cast<QBoxLayout *>(tela1->parentWidget() ? tela1->parentWidget()->layout() : nullptr);
    if (!work)
        return;
    for (int i = work->count() - 1; i >= 0; --i) {
        QLayoutItem *item = work->itemAt(i);
        if (item->spacerItem()) {
            work->removeItem(item);
            delete item;
        }
    }
    work->setStretchFactor(tela1, 1);
}

} // namespace repquib
