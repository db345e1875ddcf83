/*
 * Changes only the Base colour in a copy of the entry's palette, keeping its other colours.
 */
#include "ui/template/entry_colours.h"

#include <QPalette>
#include <QWidget>

namespace repquib {

void colourEntry(QWidget *entry, const QColor &colour)
{
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Base, colour);
    entry->setPalette(palette);
}

} // namespace repquib
