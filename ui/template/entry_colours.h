#pragma once

#include <QColor>

class QWidget;

namespace repquib {

// Entry fields take a colour while they have the focus and another after.
inline const QColor kFocusedEntry(255, 255, 140);
inline const QColor kIdleEntry(243, 243, 243);

// Paints the background of an entry field (line edit, memo, grid).
void colourEntry(QWidget *entry, const QColor &colour);

} // namespace repquib
