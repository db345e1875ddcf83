#pragma once

#include <QColor>

class QLabel;
class QWidget;

namespace repquib {

// The look of a panel that stands over a window's content: its background and a bold heading.
void setPanelLook(QWidget *panel, const QColor &background, QLabel *heading);

} // namespace repquib
