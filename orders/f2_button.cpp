/*
 * Puts a field and a new F2 button side by side in a cell widget that takes over the field's place
 * on its screen. The cell must replace the field in its grid before the field moves into the
 * cell's own row.
 */
#include "orders/f2_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

namespace repquib {

QToolButton *f2ButtonBeside(QWidget *field, const QString &name)
{
    QWidget *screen = field->parentWidget();
    auto *cell = new QWidget(screen);
    cell->setObjectName(name + QStringLiteral("Cell"));
    if (QLayout *layout = screen->layout()) {
        QList<QGridLayout *> grids = layout->findChildren<QGridLayout *>();
        if (auto *own = qobject_cast<QGridLayout *>(layout))
            grids.prepend(own);
        for (QGridLayout *grid : std::as_const(grids)) {
            if (grid->indexOf(field) >= 0) {
                // replaceWidget hands the old layout item to the caller, hence the delete; the
                // field itself survives, since a layout item does not own its widget.
                delete grid->replaceWidget(field, cell);
                break;
            }
        }
    }
    // A field of fixed width keeps its column narrow; a wide one still takes the room.
    const bool fixedWidth = field->maximumWidth() < QWIDGETSIZE_MAX;
    cell->setSizePolicy(fixedWidth ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *button = new QToolButton(cell);
    button->setObjectName(name);
    button->setText(QStringLiteral("F2"));
    button->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    // Adding the field to the row makes the cell its parent.
    row->addWidget(field);
    row->addWidget(button);
    return button;
}

} // namespace repquib
