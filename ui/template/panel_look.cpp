/*
 * Changes copies of the panel's palette and the heading's font, so everything else set in them is
 * kept.
 */
#include "ui/template/panel_look.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace repquib {

void setPanelLook(QWidget *panel, const QColor &background, QLabel *heading)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, background);
    panel->setPalette(palette);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
}

} // namespace repquib
